#pragma once

#include <string>
#include <vector>

class CPptPresentation;

// The summary of a quiz presentation that the test-information dialog
// shows: question and teaching-plan slides, total points and time, the
// questions per difficulty level, and the slides without a correct answer.
class CTestInfoCounts
{
public:
    std::string m_name;
    std::string m_path;
    int m_questionCount = 0;
    int m_totalMark = 0;
    int m_totalTime = 0;
    int m_otherCount = 0;
    int m_easyCount = 0;
    int m_normalCount = 0;
    int m_hardCount = 0;
    int m_answeredCount = 0;
    int m_noAnswerCount = 0;
    int m_teachingPlanCount = 0;
    std::vector<int> m_noAnswerSlides;

    // Counts every slide's property boxes; returns m_noAnswerCount. A slide
    // lacking a box counts as one without a correct answer, of level Other.
    int CountQuestions(CPptPresentation& presentation);
    // "2,5,9," as the dialog lists the slides.
    std::string NoAnswerList() const;
};
