/*
 * Stores quiz activities with known contents in a test database by imitating what a finished run
 * leaves behind and passing it to CActivityResultsWriter. The class has to be inserted first,
 * because preparing an activity copies the class, teacher and subject numbers and the roster size
 * kept from that insert. Preparing then builds a fresh session and run input, and saving reads
 * both, so a test may change them in between. Answers, points and seconds come from fixed formulas
 * of row and column, which lets a test compute any stored value. Failed inserts are reported
 * through non-fatal expectations, so the code after them still runs.
 */
#include "tests/support/ActivityFixture.h"

#include "activity/runner/CActivityResultsWriter.h"
#include "activity/runner/RunModes.h"
#include "app/db/CAdoDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace testing_support
{

// A session exists from the start because Session() dereferences the pointer without a check;
// Prepare replaces it for each activity.
ActivityFixture::ActivityFixture(CAdoDatabase& db)
    : m_db(db), m_session(std::make_unique<CQuizSession>())
{
}

ActivityFixture::~ActivityFixture() = default;

void ActivityFixture::Exec(const std::string& sql)
{
    m_db.CloseRecordset2();
    EXPECT_TRUE(m_db.OpenSql2(sql)) << sql;
    m_db.CloseRecordset2();
}

// Each call inserts a new teacher and subject along with the class, and the members remember only
// the latest numbers. A second call therefore redirects all later activities to the new class.
int ActivityFixture::AddClass(int students, int groups, const std::string& name)
{
    m_db.CloseRecordset2();
    EXPECT_TRUE(m_db.OpenSql2("INSERT INTO TEACHER (TEACHER_NAME) VALUES ('Teacher One')"));
    // Each number has to be fetched before the next INSERT, since GetLastInsertNo reports only the
    // latest one.
    m_teacherNo = static_cast<int>(m_db.GetLastInsertNo());
    EXPECT_TRUE(m_db.OpenSql2("INSERT INTO SUBJECT (SUBJECT_NAME) VALUES ('Maths')"));
    m_subjectNo = static_cast<int>(m_db.GetLastInsertNo());
    EXPECT_TRUE(m_db.OpenSql2("INSERT INTO CLASS (CLASS_NAME) VALUES (?)", {name}));
    m_classNo = static_cast<int>(m_db.GetLastInsertNo());
    for (int k = 1; k <= students; ++k)
    {
        char id[64];
        // The id doubles as the login id that Prepare rebuilds, so the format must stay the same
        // in both places. The buffer leaves room for a class name of 59 bytes before "-001" would
        // be cut.
        std::snprintf(id, sizeof id, "%s-%03d", name.c_str(), k);
        EXPECT_TRUE(m_db.OpenSql2(
            "INSERT INTO STUDENT (STUDENT_ID, STUDENT_NAME, CLASS_NO) VALUES (?, ?, ?)",
            {std::string(id), "Pupil " + std::to_string(k), m_classNo}));
        int studentNo = static_cast<int>(m_db.GetLastInsertNo());
        // Device numbers follow the roster position. Groups are dealt in turn: with 2 groups,
        // students 1 to 6 get 1, 2, 1, 2, 1, 2. With no groups the column is 0, which also avoids
        // a modulo by zero.
        EXPECT_TRUE(
            m_db.OpenSql2("INSERT INTO CLASSSET_STUDENTANDCLASS (STUDENT_NO, CLASS_NO, "
                          "DEVICE_NO, GROUP_NO) VALUES (?, ?, ?, ?)",
                          {studentNo, m_classNo, k, groups > 0 ? (k - 1) % groups + 1 : 0}));
    }
    m_students = students;
    m_groups = groups;
    m_className = name;
    return m_classNo;
}

// The pattern mixes right, wrong and missing answers. Row 1 gives (1*1+1)%4 = 2, so "C", in column
// 1 and "None" in column 4, because 1+4 is divisible by 5.
std::string ActivityFixture::Answer(int k, int n)
{
    if ((k + n) % 5 == 0)
        return "None";
    return std::string(1, "ABCD"[(k * n + k) % 4]);
}

// Questions count from 1, so question 1 is "A", question 4 "D" and question 5 "A" again.
std::string ActivityFixture::RightAnswer(int question)
{
    return std::string(1, "ABCD"[(question - 1) % 4]);
}

// Minutes start at 5 and carry into the hour: n = 0 gives 09:05:03 and n = 55 gives 10:00:03.
std::string ActivityFixture::Time(int n)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "2009-03-02 %02d:%02d:03", 9 + (5 + n) / 60, (5 + n) % 60);
    return buf;
}

// Works from the roster outwards: student lists first, then questions, then the columns asked,
// then the logins, and only then the answers, which need all of these. The values special to one
// mode come last, since roll call overrides a count set earlier.
void ActivityFixture::Prepare(const Activity& activity)
{
    // Questions are numbered from 1 within the session's slots, so the last
    // slot is the most a session can hold.
    m_activity = activity;
    // The code below reads the stored copy through `a`, so the limited count also sizes the slide
    // list and the columns. FillAnswers uses the same copy to find the online questions.
    m_activity.questions = std::min(activity.questions, CQuizSession::QUESTION_SLOTS - 1);
    const Activity& a = m_activity;
    // Session and input are both replaced, so nothing from the previous activity leaks in.
    // FillAnswers depends on this, as it increments the answer counts without clearing them.
    m_session = std::make_unique<CQuizSession>();
    m_input = CRunResultsInput();
    CQuizSession& s = *m_session;
    // Host types 2 and 6 are handled as one family and the rest as the other. In MultipleMode this
    // sets exactly one of the two multi-mode flags.
    const bool mt620 = a.hostType == 2 || a.hostType == 6;
    // Participation by group is separate from `groupMode`: free style sets the latter while its
    // students still take part individually.
    const bool group = EqualNoCase(a.participation, "Group");

    s.m_studentCount = m_students;
    s.m_classNo = m_classNo;
    s.m_teacherNo = m_teacherNo;
    s.m_subjectNo = m_subjectNo;
    s.m_className = m_className;
    s.m_activityMode = a.mode;
    s.m_participation = a.participation;
    s.m_multiModeMT620 = RunModes::Is(a.mode, RunModes::MultipleMode) && mt620;
    s.m_multiModeMT310 = RunModes::Is(a.mode, RunModes::MultipleMode) && !mt620;
    s.m_titleIdText = "7";
    if (group)
        s.PrepareStudentsGroup();
    else
        s.PrepareStudents();
    s.Reset(a.hostType);

    m_input.m_hostType = a.hostType;
    m_input.m_hostFamily = mt620 ? 2 : 1;
    m_input.m_quizFilePath = "/home/teacher/quiz.pptx";
    m_input.m_answerSheetPath = "/home/teacher/sheet.sep";
    m_input.m_freeStyle = a.freeStyle ? 1 : 0;
    m_input.m_groupMode = a.groupMode ? 1 : 0;

    // Questions; in the modes asked in any order a teaching slide comes first.
    const bool handRaise = RunModes::Is(a.mode, RunModes::HandRaise);
    // `groupMode` switches this off even for a mode that IsAnyOrder accepts, because those
    // questions advance by number.
    const bool byItem = !a.groupMode && RunModes::IsAnyOrder(a.mode);
    const int firstSlide = byItem && !handRaise ? 2 : 1;
    // Index 0 is unused. With 4 questions and a teaching slide the list has 6 entries: slide 1 is
    // the teaching slide and question q sits on slide q + 1.
    m_input.m_slideTypes.assign(static_cast<std::size_t>(a.questions + firstSlide), 0);
    if (firstSlide == 2)
        m_input.m_slideTypes[1] = 4;
    for (int q = 1; q <= a.questions; ++q)
    {
        s.m_questionTitles[q] = a.freeStyle ? "" : "Question " + std::to_string(q);
        s.m_optionCount[q] = 4;
        for (int o = 0; o < 4; ++o)
            s.m_optionTexts[q][o] =
                std::string(1, static_cast<char>('A' + o)) + ". Option " + std::to_string(o + 1);
        s.m_correctAnswers[q] = RightAnswer(q);
        s.m_questionPoints[q] = Points(q);
        s.m_rushDeductions[q] = 2;
        s.m_questionTimes[q] = 30;
        s.m_questionTypes[q] = a.freeStyle ? 2 : 0;
    }
    s.m_loadedQuestions = a.questions;
    s.m_questionCount = a.freeStyle ? 99 : a.questions;

    // Columns of the per-student rows and the question each one asked.
    const int asked = a.asked > 0 ? a.asked : a.questions;
    // Maps a column to its question, with index 0 as filler so that columns count from 1. A 0 at a
    // real column marks an online question, which has no slide.
    std::vector<int> questionOf(1, 0);
    if (byItem)
    {
        m_input.m_askedItems.assign(1, 0);
        m_input.m_itemOfSlide.assign(static_cast<std::size_t>(a.questions + 1), 0);
        for (int n = 1; n <= asked; ++n)
        {
            int q = a.questions - n + 1; // asked from the last slide back
            // Stores the slide rather than the question. With 4 questions behind a teaching slide,
            // the items are slides 5, 4, 3, 2 while questionOf holds 4, 3, 2, 1.
            m_input.m_askedItems.push_back(q + firstSlide - 1);
            if (handRaise)
                m_input.m_itemOfSlide[static_cast<std::size_t>(q)] = n;
            questionOf.push_back(q);
        }
        m_input.m_onlineAnswers.assign(1, "");
        // Online questions always take the last columns, and their right answers alternate "B",
        // "C" from the first. FillAnswers relies on that position to look them up.
        for (int o = 1; o <= a.onlineQuestions; ++o)
        {
            m_input.m_askedItems.push_back(-1);
            m_input.m_onlineAnswers.push_back(o % 2 ? "B" : "C");
            questionOf.push_back(0);
        }
        s.m_itemCount = static_cast<int>(questionOf.size()) - 1;
        if (handRaise)
            m_input.m_handQuestionCount = s.m_itemCount;
    }
    else
    {
        // In group mode `asked` may differ from the number loaded: the free style entry of
        // AddEveryMode loads 4 questions but has 3 columns.
        const int columns = a.groupMode ? asked : a.questions;
        for (int q = 1; q <= columns; ++q)
            questionOf.push_back(q);
        s.m_itemCount = columns;
    }
    if (RunModes::Is(a.mode, RunModes::AdOralQuiz))
        s.m_oralItemCount = s.m_itemCount;
    for (int n = 1; n < static_cast<int>(questionOf.size()); ++n)
        s.m_questionMarks[n] = 1;

    // Participants: by roster position, or on MT620 by login position, the
    // first student of the roster not logging in and the others in reverse.
    if (mt620)
    {
        m_input.m_loginIds.assign(1, "");
        // With 6 students, login 1 is student 006 and login 5 is student 002, giving 5 logins.
        // Answer row r therefore belongs to a different student than on the other hosts.
        for (int k = m_students; k >= 2; --k)
        {
            char id[64];
            std::snprintf(id, sizeof id, "%s-%03d", m_className.c_str(), k);
            m_input.m_loginIds.push_back(id);
        }
        m_input.m_loginCount = m_students - 1;
    }
    else
    {
        m_input.m_loginIds.assign(1, "");
        for (int k = 1; k <= m_students; ++k)
        {
            char id[64];
            std::snprintf(id, sizeof id, "%s-%03d", m_className.c_str(), k);
            m_input.m_loginIds.push_back(id);
        }
        m_input.m_loginCount = m_students;
    }
    // The login count, item count and online answers must be set by now, as FillAnswers reads all
    // three.
    FillAnswers(static_cast<int>(questionOf.size()) - 1, questionOf);
    s.m_activeStudents = m_input.m_loginCount;

    if (group)
    {
        s.m_groupFinalPoints.assign(static_cast<std::size_t>(m_groups + 1), 0.0f);
        s.m_groupAddedPoints.assign(static_cast<std::size_t>(m_groups + 1), 0.0f);
        // Group 2 gets 21.5 final and 1.0 added points. These are set directly, not summed from
        // the members' answers, and a float holds them exactly.
        for (int g = 1; g <= m_groups; ++g)
        {
            s.m_groupFinalPoints[static_cast<std::size_t>(g)] = 10.75f * g;
            s.m_groupAddedPoints[static_cast<std::size_t>(g)] = 0.5f * g;
        }
    }
    if (RunModes::Is(a.mode, RunModes::Survey))
    {
        m_input.m_surveyItemNames.assign(1, "");
        m_input.m_surveyItemScores.assign(1, 0.0f);
        for (int k = 1; k <= s.m_itemCount; ++k)
        {
            m_input.m_surveyItemNames.push_back("Item " + std::to_string(k));
            m_input.m_surveyItemScores.push_back(1.5f * k);
        }
        s.m_surveyList1 = {"a"};
        s.m_surveyList2 = {"b"};
    }
    if (RunModes::Is(a.mode, RunModes::RollCall))
    {
        // The second student of the roster is absent.
        m_input.m_absentFlags.assign(static_cast<std::size_t>(m_students + 1), 0);
        if (m_students >= 2)
            m_input.m_absentFlags[2] = 1;
        m_input.m_absentCount = m_students >= 2 ? 1 : 0;
        s.m_activeStudents = m_students - m_input.m_absentCount;
    }
    // Six students choose 1, 2, 0, 1, 2, 0, so the writer also meets students without a choice.
    if (RunModes::Is(a.mode, RunModes::QuickGrouping))
        for (int k = 1; k <= m_students; ++k)
            s.m_groupChoice[static_cast<std::size_t>(k)] = k % 3; // 0: no group chosen
}

// Fills the grid row by row while adding up totals per student, per column and for the class.
// Question 1 in column 1 shows the rule: row 2 answers "A", which is right, and gets 11 points and
// 4 seconds.
void ActivityFixture::FillAnswers(int columns, const std::vector<int>& questionOf)
{
    CQuizSession& s = *m_session;
    const int rows = m_input.m_loginCount;
    s.m_classTotalPoints = 0;
    for (int r = 1; r <= rows; ++r)
    {
        int total = 0, time = 0;
        for (int n = 1; n <= columns; ++n)
        {
            std::string answer = Answer(r, n);
            int q = questionOf[static_cast<std::size_t>(n)];
            // The subtraction turns the column into a position among the online questions. With 4
            // slide items and 1 online, column 5 gives 5 - (5 - 1) = 1, the first online answer.
            std::string right =
                q > 0 ? RightAnswer(q)
                      : CRunResultsInput::At(m_input.m_onlineAnswers,
                                             n - (s.m_itemCount - m_activity.onlineQuestions));
            int points = answer == right ? (q > 0 ? Points(q) : 5) : 0;
            int seconds = answer == "None" ? 0 : Seconds(r, n);
            s.m_answers[static_cast<std::size_t>(r)][n] = answer;
            s.m_points[static_cast<std::size_t>(r)][n] = points;
            s.m_answerTimes[static_cast<std::size_t>(r)][n] = seconds;
            total += points;
            time += seconds;
            // Points can stand for correctness because each right answer earns at least 5.
            if (points > 0)
                ++s.m_rightCounts[n];
            else if (answer == "None")
                ++s.m_noAnswerCounts[n];
            else
                ++s.m_wrongCounts[n];
        }
        s.m_totalPoints[static_cast<std::size_t>(r)] = total;
        s.m_totalTimes[static_cast<std::size_t>(r)] = time;
        s.m_classTotalPoints += total;
    }
    // Without rows the rates stay untouched, which avoids dividing by zero. If column 1 asks
    // question 1 of 5 rows, there is 1 right, 3 wrong and 1 missing answer: 0.2, 0.6 and 0.2.
    for (int n = 1; n <= columns && rows > 0; ++n)
    {
        s.m_rightRates[n] = static_cast<float>(s.m_rightCounts[n]) / rows;
        s.m_wrongRates[n] = static_cast<float>(s.m_wrongCounts[n]) / rows;
        s.m_noAnswerRates[n] = static_cast<float>(s.m_noAnswerCounts[n]) / rows;
    }
}

// Picks the writer's entry point by the mode held in the session, so a mode changed through
// Session() counts. A result of 0 alone does not prove failure, as quick grouping yields it too;
// Error() tells them apart.
int ActivityFixture::Save(const std::string& name)
{
    CActivityResultsWriter writer(m_db, *m_session, m_input);
    // The counter advances even if saving fails, so times follow the number of attempts. The clock
    // returns this one value however often the writer asks.
    std::string time = Time(m_saves++);
    writer.SetClock([time] { return time; });
    bool ok;
    if (RunModes::Is(m_session->m_activityMode, RunModes::RollCall))
        ok = writer.SaveRollCall(name);
    else if (RunModes::Is(m_session->m_activityMode, RunModes::QuickGrouping))
        ok = writer.SaveGrouping();
    else
        ok = writer.SaveResults(name);
    m_error = writer.GetError();
    return ok ? writer.GetActivityNo() : 0;
}

int ActivityFixture::Add(const Activity& activity)
{
    Prepare(activity);
    return Save(activity.name);
}

std::map<std::string, int> ActivityFixture::AddEveryMode()
{
    if (m_classNo == 0)
        AddClass();
    struct Entry
    {
        const char* key;
        Activity activity;
    };
    auto make = [](const char* mode, int host, const char* name)
    {
        Activity a;
        a.mode = mode;
        a.hostType = host;
        a.name = name;
        return a;
    };
    // A vector keeps the order of saving, which matters because quick grouping regroups the class
    // and has to come last. The returned map is sorted by key and does not show that order.
    std::vector<Entry> entries = {
        {"normal", make(RunModes::NormalQuiz, 1, "Normal")},
        {"normal620", make(RunModes::NormalQuiz, 2, "Normal620")},
        {"paper", make(RunModes::PaperQuiz, 1, "Paper")},
        {"homework", make(RunModes::Homework, 2, "Homework")},
        {"rush", make(RunModes::RushQuiz, 1, "Rush")},
        {"rush620", make(RunModes::RushQuiz, 2, "Rush620")},
        {"elimination", make(RunModes::Elimination, 7, "Elimination")},
        {"multiple", make(RunModes::MultipleMode, 2, "Multiple")},
        {"handraise", make(RunModes::HandRaise, 1, "HandRaise")},
        {"vote", make(RunModes::Vote, 2, "Vote")},
        {"oral", make(RunModes::AdOralQuiz, 1, "Oral")},
        {"survey", make(RunModes::Survey, 2, "Survey")},
        {"rollcall", make(RunModes::RollCall, 1, "RollCall")},
        {"group", make(RunModes::NormalQuiz, 2, "Group")},
        {"grouprush", make(RunModes::RushQuiz, 1, "GroupRush")},
        {"freestyle", make(RunModes::NormalQuiz, 2, "FreeStyle")},
        {"grouping", make(RunModes::QuickGrouping, 1, "Grouping")},
    };
    for (auto& e : entries)
    {
        std::string key = e.key;
        if (key == "normal" || key == "multiple")
            e.activity.onlineQuestions = 1;
        if (key == "group" || key == "grouprush")
        {
            e.activity.participation = "Group";
            e.activity.groupMode = true;
        }
        if (key == "freestyle")
        {
            e.activity.groupMode = true;
            e.activity.freeStyle = true;
            e.activity.asked = 3;
        }
    }
    std::map<std::string, int> acts;
    for (auto& e : entries)
    {
        int act = Add(e.activity);
        // Quick grouping has no activity number, so an empty error text is its sign of success.
        bool stored =
            act > 0 || (RunModes::Is(e.activity.mode, RunModes::QuickGrouping) && m_error.empty());
        EXPECT_TRUE(stored) << e.key << ": " << m_error;
        acts[e.key] = act;
    }
    return acts;
}

} // namespace testing_support
