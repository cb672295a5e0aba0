#pragma once

#include <string>

// The eight settings of a question as the property boxes of its slide hold
// them, with the values a new or repaired question starts from.
class CQuestionProperties
{
public:
    std::string m_mode = "Single Answer";
    std::string m_mark = "10";
    std::string m_time = "30";
    std::string m_level = "Uncertain";
    std::string m_deduceMark = "10";
    std::string m_rushTime = "30";
    std::string m_answer = "nocorrect";
    std::string m_activityMode = "Testing ---> Normal Quiz";
};
