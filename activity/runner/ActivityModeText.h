#pragma once

#include "office/TextCase.h"

#include <string>

// The activity modes as the session holds them (and ACT_MODE names them);
// mode texts are compared without regard to case everywhere.
namespace activity_mode
{
inline constexpr const char* kNormalQuiz = "Testing ---> Normal Quiz";
inline constexpr const char* kPaperQuiz = "Testing ---> Paper Quiz";
inline constexpr const char* kHomework = "Testing ---> Homework";
inline constexpr const char* kRushQuiz = "Gaming ---> Rush Quiz";
inline constexpr const char* kElimination = "Gaming ---> Elimination";
inline constexpr const char* kMultipleMode = "Gaming ---> Multiple Mode";
inline constexpr const char* kAdOralQuiz = "Ad-hoc ---> Ad Oral Quiz";
inline constexpr const char* kHandRaise = "Ad-hoc ---> Hand-raise";
inline constexpr const char* kSurvey = "Ad-hoc ---> Survey";
inline constexpr const char* kRollCall = "Ad-hoc ---> Roll Call";
inline constexpr const char* kQuickGrouping = "Ad-hoc ---> Quick Grouping";
inline constexpr const char* kVote = "Ad-hoc ---> Vote";

inline bool Is(const std::string& mode, const char* text)
{
    return EqualNoCase(mode, text);
}
} // namespace activity_mode
