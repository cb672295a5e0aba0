#pragma once

#include <string>
#include <vector>

// How the participant reports show an answer or a right answer of option
// letters: each letter as the text of its option ("A" the first), the
// pieces on lines of their own.
namespace ShownAnswer
{
// Each letter of `letters`, in ascending order when `sorted`, replaced by
// its option's text and joined by CR LF. A letter outside the options shows
// as itself; with `whole` given, it turns the whole text into `whole`.
std::string OptionTexts(std::string letters, const std::vector<std::string>& options, bool sorted,
                        const char* whole = nullptr);
// A right answer that names something: neither empty nor "nocorrect".
bool HasRightAnswer(const std::string& right);
// Single and multiple choice questions (types 0 and 1) answer in letters.
inline bool IsChoice(int type)
{
    return type == 0 || type == 1;
}
} // namespace ShownAnswer
