#pragma once

// The letters of a multiple-answer question's answer form a set: a remote
// that sends "CA" gives the answer AC. The run scores with these as the
// reports mark, so an answer right on the screen is right in every report.
// Header-only, like the text helpers it builds on.

#include "office/package/TextCase.h"

#include <algorithm>
#include <string>

namespace AnswerLetters
{

// The letters in upper case and in alphabetical order: two answers of the
// same letters come out equal.
inline std::string AsSet(std::string letters)
{
    letters = ToUpperAscii(std::move(letters));
    std::sort(letters.begin(), letters.end());
    return letters;
}

// Whether `given` holds the letters of `right`, in any order and case. No
// answer holds none.
inline bool SameSet(const std::string& given, const std::string& right)
{
    return !given.empty() && AsSet(given) == AsSet(right);
}

} // namespace AnswerLetters
