#pragma once

#include "app/CQuizSession.h"

#include <array>
#include <string>
#include <vector>

class CActivityRunCore;

// What the survey result window shows of one question: how many chose each
// option, the question's points and the participants they refer to.
struct CSurveyResultData
{
    std::string title;
    int optionCount = 0;
    std::array<int, CQuizSession::OPTION_COUNT> counts{};
    std::array<std::string, CQuizSession::OPTION_COUNT> optionTexts;
    float totalPoints = 0.0f;
    int participants = 0;
};

// Survey: the class rates or chooses among the options of each question,
// which carry weights instead of a right answer. At each question's end the
// weights of all answers are summed into the item's score and the choices
// of each option are counted. Runs over the slide show (each question slide
// an item) or, in group participation, by question number.
class CSurvey
{
public:
    using Weights = CQuizSession::OptionValues;
    using Counts = std::array<int, CQuizSession::OPTION_COUNT>;

    explicit CSurvey(CActivityRunCore& core) : m_core(core) {}

    // The survey part of the screen builder: the lists emptied (and, by
    // question number, one empty item per question), the menu and title.
    void BuildSurveyScreen();
    // Start of menu 163: opens the question, or pauses and resumes it.
    void StartSurveyQuestion();
    // An answer of login position `slot` (MT620).
    void RecordSurveyAnswerMT620(int slot, const std::string& keys);
    // A key of remote `device` (MT310/MI150); the slot, -1 when the remote
    // is not in the roster.
    int RecordSurveyAnswer(int device, char key);
    // Stop and time-up: counts and weighs the answers of the question.
    void SurveyTimeUp();

    // Counts the answers that name one of the first `optionCount` options
    // ("a" counts as "A"; "None", several letters or a letter beyond the
    // options count nothing) and returns the sum of their weights.
    static float Tally(const std::vector<std::string>& answers, int optionCount,
                       const Weights& weights, Counts& counts);

    // What the report and the result window of the current question show.
    int ReportRespondents() const;
    CSurveyResultData ResultData() const;

    Weights m_surveyWeights{};
    std::vector<std::string> m_surveyItemNames; // by item, from 0
    std::vector<float> m_surveyItemScores;      // by item, from 0
    std::vector<Counts> m_surveyCounts;         // by question number
    std::vector<int> m_surveyOptionCounts;      // by item, from 0
    std::vector<int> m_surveyRespondents;       // by item, from 0

private:
    void MarkAnswered(int slot);

    CActivityRunCore& m_core;
};
