#pragma once

#include "activity/runner/CRunResultsInput.h"
#include "app/CQuizSession.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CAdoDatabase;

namespace testing_support
{

// Fills a database with saved activities exactly as the results writer
// stores them: it builds what a run of each mode leaves in the quiz session
// and the run window, then saves it through the writer. Reports tests read
// the rows back; writer tests check them.
//
// The class ("Class A" unless named) has `students` members "Class A-001"..
// ("Pupil 1"..) on devices 1.., in groups 1..`groups` by turns; answers
// follow a fixed pattern (see Answer()), so every value can be worked out in
// a test. Activities go to the last class added. A test of the reports:
//
//     testing_support::ActivityFixture fixture(m_db); // m_db: a DbTest's database
//     fixture.AddClass();
//     auto acts = fixture.AddEveryMode(); // acts["rollcall"] is that ACT_NO
class ActivityFixture
{
public:
    // One activity to save: the session and the run window's values.
    struct Activity
    {
        std::string mode;
        std::string participation = "Individual";
        int hostType = 1;        // 1 MT310, 2 MT620, 7 MI150
        int questions = 4;       // loaded questions (slides, no teaching slide)
        int asked = 0;           // items asked; 0: every question, in reverse slide order
        int onlineQuestions = 0; // any-order modes: questions asked from the teacher remote
        bool groupMode = false;  // questions move by number (group and free style)
        bool freeStyle = false;
        std::string name = "Quiz";
    };

    explicit ActivityFixture(CAdoDatabase& db);
    ~ActivityFixture();

    // Adds the teacher, the subject and the class; returns CLASS_NO.
    int AddClass(int students = 6, int groups = 2, const std::string& name = "Class A");

    // Builds the session and input of `activity` (AddClass first).
    void Prepare(const Activity& activity);
    CQuizSession& Session() { return *m_session; }
    CRunResultsInput& Input() { return m_input; }

    // Saves what Prepare built through the writer, with the save time
    // Time(n) for the n-th save of this fixture; returns the ACT_NO, 0 when
    // the save failed (the writer's error in Error()).
    int Save(const std::string& name = "Quiz");
    const std::string& Error() const { return m_error; }
    // Prepare and Save in one.
    int Add(const Activity& activity);

    // One activity of every mode the writer stores (every mode of the panel,
    // on both host families, group quizzes, free style, survey, roll call
    // and quick grouping); returns ACT_NO by a short key ("normal",
    // "rush620", "group", "freestyle", "survey", "rollcall", ...). Quick
    // Grouping stores no activity: its key maps to 0; it comes last and
    // regroups the class (students 1, 3, 4, 6 in group 1, 2 and 5 in 2).
    std::map<std::string, int> AddEveryMode();

    // The answer pattern: student row k (roster position on MT310/MI150,
    // login position on MT620) at column n.
    static std::string Answer(int k, int n);
    static std::string RightAnswer(int question); // "A".."D" by turns
    static int Points(int question) { return 10 + question; }
    static int Seconds(int k, int n) { return (k + n) % 7 + 1; }
    // "2009-03-02 09:05:03" and one minute later for each further save.
    static std::string Time(int n);

    int ClassNo() const { return m_classNo; }
    int Students() const { return m_students; }
    int TeacherNo() const { return m_teacherNo; }
    int SubjectNo() const { return m_subjectNo; }

private:
    void Exec(const std::string& sql);
    void FillAnswers(int columns, const std::vector<int>& questionOfColumn);

    CAdoDatabase& m_db;
    std::unique_ptr<CQuizSession> m_session;
    CRunResultsInput m_input;
    Activity m_activity;
    std::string m_error;
    int m_saves = 0;
    int m_classNo = 0;
    int m_students = 0;
    int m_groups = 0;
    std::string m_className;
    int m_teacherNo = 0;
    int m_subjectNo = 0;
};

} // namespace testing_support
