#pragma once

#include "activity/runner/CRunResultsInput.h"
#include "activity/runner/RunModes.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class CAdoDatabase;
class CQuizSession;
class CDbValue;

// Turns what an activity left in the quiz session into rows of the result
// tables: the activity, its test and questions, statistics, attendance,
// every student's answers and total, group marks and frozen groups, survey
// scores, roll calls and quick groupings. Each save is one transaction: a
// failure rolls everything back and leaves the session as it was, so the
// teacher can try again. No window code; the save dialog shows GetError().
class CActivityResultsWriter
{
public:
    static constexpr const char* kAdOralQuizMode = RunModes::AdOralQuiz;

    CActivityResultsWriter(CAdoDatabase& db, CQuizSession& session, const CRunResultsInput& input);

    // The save time text; tests fix it.
    void SetClock(std::function<std::string()> now) { m_now = std::move(now); }

    // Every mode but Roll Call and Quick Grouping; `name` as typed.
    bool SaveResults(const std::string& name);
    bool SaveRollCall(const std::string& name);
    bool SaveGrouping();

    // Why the last save failed.
    const std::string& GetError() const { return m_error; }
    // ACT_NO given by the last successful save of an activity.
    int GetActivityNo() const { return m_actNo; }

    // Slide number whose Hand-raise question number is `item`; 1 when none.
    int FindHandRaiseQuestion(int item) const;

    // The local time as "%04d-%02d-%02d %02d:%02d:%02d".
    static std::string FormatNowTimestamp();
    // The first `maxChars` characters of UTF-8 `text`.
    static std::string CutChars(const std::string& text, std::size_t maxChars);

private:
    // One QUESTION row to write.
    struct QuestionRow
    {
        int quNo = 0;
        int options = 0;
        std::string title; // without the time text
        bool titleOnlyTime = false;
        int mark = 0;
        int time = 0;
        int level = 0;
        std::string rightAnswer;
        int deduction = 0;
        std::array<std::string, 10> items;
        int type = 0;
        bool done = false; // counts towards the test's full mark
    };
    struct RosterEntry
    {
        int index = 0; // into the session's per-student rows
        int studentNo = 0;
        int groupNo = 0;
        std::string studentId;
        std::string studentName;
    };

    // Writes the QUESTION rows of a group quiz: questions 1 to `count` that
    // are done, numbered 1, 2, 3 ... in that order.
    bool SaveQuestions(int testNo, int count);
    std::vector<QuestionRow> PlanGroupQuestions(int count) const;
    std::vector<QuestionRow> PlanQuestions(std::vector<std::string>& titles) const;
    QuestionRow QuestionOf(int q, int quNo, bool done) const;
    bool WriteQuestions(int testNo, const std::vector<QuestionRow>& rows);
    // The session columns n of the ANSWER rows and their QU_NO.
    std::vector<std::pair<int, int>> AnswerColumns() const;

    bool Run(const std::string& sql, const std::vector<CDbValue>& params);
    bool NextNumber(const std::string& sql, int& number);
    bool ReadRoster(std::vector<RosterEntry>& roster);
    bool LookUpMode(int& modeNo);
    bool AddActivity(const std::string& actName, int testNo, int modeNo, int titleId, bool fullRow);
    bool AddClassPresent();
    // `byLogin`: a roster entry without a login position was absent.
    bool AddStudentPresent(const std::vector<RosterEntry>& roster, bool byLogin);
    bool Fail(const std::string& what);
    bool Begin();
    bool Commit();
    bool RollBack();

    bool IsAnyOrderMode() const;
    bool IsGroupQuiz() const;
    bool IsGroupParticipation() const;
    int DoneFlag(int n) const;

    CAdoDatabase& m_db;
    CQuizSession& m_session;
    const CRunResultsInput& m_input;
    std::function<std::string()> m_now;
    std::string m_time; // the save time of the save in progress
    std::string m_error;
    int m_actNo = 0;
    int m_titleId = 0;
};
