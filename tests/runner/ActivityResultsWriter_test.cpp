/*
 * Saves simulated classroom activities through CActivityResultsWriter and checks the stored rows
 * with SQL. Most tests describe an activity with Make, then either call Fixture().Add, or call
 * Prepare, change the session and call Save. Both give back the new activity number, and the
 * failure test expects 0 from a save that did not work. Expected values are fixed numbers where
 * the fixture's marks are known, and are read from the same CQuizSession where they depend on the
 * generated answers. The remaining tests cover numbering, text cutting, rollback and a closed
 * database.
 */
#include "activity/runner/CActivityResultsWriter.h"
#include "activity/runner/RunModes.h"
#include "res/StringTable.h"
#include "tests/runner/RunnerDbFixture.h"

using testing_support::ActivityFixture;

namespace
{

// The save time expected in the rows. Names and titles carry it as a suffix, so "Quiz" is stored
// as "Quiz2009-03-02 09:05:03".
const std::string kT0 = "2009-03-02 09:05:03";

// Sets three fields only; the others keep the defaults of Activity. Passing "Group" does not
// switch groupMode on, so group tests set that flag themselves.
ActivityFixture::Activity Make(const char* mode, int host, const char* participation = "Individual")
{
    ActivityFixture::Activity a;
    a.mode = mode;
    a.hostType = host;
    a.participation = participation;
    return a;
}

// Query hands every column back as text, so expected numbers have to be turned into strings before
// comparing.
std::string Str(int v)
{
    return std::to_string(v);
}

} // namespace

class ActivityResultsWriterTest : public RunnerDbTest
{
protected:
    // The table name is joined into the SQL because a placeholder can stand only for a value; the
    // activity number is bound.
    long RowsOf(const std::string& table, int act)
    {
        return Count("SELECT * FROM " + table + " WHERE ACT_NO = ?", {act});
    }
    // For tables keyed by test instead of activity: the test number is looked up through
    // ACTION_TABLE. A roll call stores test number 0, and the last condition makes sure that it
    // counts no rows.
    long TestRows(const std::string& table, int act)
    {
        return Count("SELECT * FROM " + table +
                         " WHERE TEST_NO = (SELECT TEST_NO FROM ACTION_TABLE WHERE ACT_NO = ?) "
                         "AND TEST_NO > 0",
                     {act});
    }
};

// How many rows each mode writes to each table (6 students, 4 questions).
TEST_F(ActivityResultsWriterTest, EveryModeWritesItsTables)
{
    struct Expect
    {
        const char* key;
        // The answer count is students times items: 6 * 5 = 30, 6 * 4 = 24, and 6 * 3 = 18 for
        // free style. The initialisers below rely on this field order.
        long test, question, detail, answer, testMark, studentPresent, classPresent, classMark,
            groupMark, groupInfo, grade;
    };
    const Expect table[] = {
        // 4 slides asked plus one online question: 5 items
        {"normal", 1, 5, 5, 30, 6, 6, 1, 1, 0, 0, 0},
        // the student who did not log in still gets answer and mark rows
        {"normal620", 1, 4, 4, 24, 6, 6, 1, 1, 0, 0, 0},
        {"paper", 1, 4, 4, 24, 6, 6, 1, 1, 0, 0, 0},
        {"homework", 1, 4, 4, 24, 6, 6, 1, 1, 0, 0, 0},
        {"rush", 1, 4, 4, 24, 6, 6, 1, 1, 0, 0, 0},
        {"rush620", 1, 4, 4, 24, 6, 6, 1, 1, 0, 0, 0},
        {"elimination", 1, 4, 4, 24, 6, 6, 1, 1, 0, 0, 0},
        // any-order mode: the answers of all 5 items, not only 4 loaded questions
        {"multiple", 1, 5, 5, 30, 6, 6, 1, 1, 0, 0, 0},
        {"handraise", 1, 4, 4, 24, 6, 6, 1, 1, 0, 0, 0},
        {"vote", 1, 4, 4, 24, 6, 6, 1, 1, 0, 0, 0},
        {"oral", 1, 4, 4, 24, 6, 6, 1, 1, 0, 0, 0},
        // a survey writes its test, activity and grades only
        {"survey", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4},
        // a roll call writes no test, questions, answers or marks
        {"rollcall", 0, 0, 0, 0, 0, 6, 1, 0, 0, 0, 0},
        // group quizzes: one mark per group, the groups of every answering student
        {"group", 1, 4, 4, 24, 6, 6, 1, 1, 2, 6, 0},
        {"grouprush", 1, 4, 4, 24, 6, 6, 1, 1, 2, 6, 0},
        // free style: the three questions reached
        {"freestyle", 1, 3, 3, 18, 6, 6, 1, 1, 0, 0, 0},
    };
    auto acts = Fixture().AddEveryMode();
    for (const Expect& e : table)
    {
        // The checks are shared by all rows of the table, so the key is added to a failure message
        // to tell which mode broke.
        SCOPED_TRACE(e.key);
        int act = acts[e.key];
        // Stops before the counts: without a saved activity they would all be compared against a
        // number no row has.
        ASSERT_GT(act, 0);
        EXPECT_EQ(RowsOf("ACTION_TABLE", act), 1);
        EXPECT_EQ(TestRows("TEST", act), e.test);
        EXPECT_EQ(TestRows("QUESTION", act), e.question);
        EXPECT_EQ(RowsOf("STAT_QUS_DETAIL", act), e.detail);
        EXPECT_EQ(RowsOf("ANSWER", act), e.answer);
        EXPECT_EQ(RowsOf("TEST_MARK", act), e.testMark);
        EXPECT_EQ(RowsOf("STUDENT_PRESENT", act), e.studentPresent);
        EXPECT_EQ(RowsOf("CLASS_PRESENT", act), e.classPresent);
        EXPECT_EQ(RowsOf("STAT_CLASS_MARK", act), e.classMark);
        EXPECT_EQ(RowsOf("GROUPMARK", act), e.groupMark);
        EXPECT_EQ(RowsOf("ACTIVITY_GROUP_INFO", act), e.groupInfo);
        EXPECT_EQ(RowsOf("GRADE", act), e.grade);
    }
    // Activities are numbered in save order; each has its own test.
    EXPECT_EQ(Query("SELECT MAX(ACT_NO), COUNT(*) FROM ACTION_TABLE")[0],
              (std::vector<std::string>{"16", "16"}));
    // One less than the 16 activities, because the roll call has test number 0 and is filtered
    // out.
    EXPECT_EQ(Query("SELECT COUNT(DISTINCT TEST_NO) FROM ACTION_TABLE WHERE TEST_NO > 0")[0][0],
              "15");
}

TEST_F(ActivityResultsWriterTest, NormalQuizRowsAsStored)
{
    auto a = Make(RunModes::NormalQuiz, 1);
    // One item on top of the four slides, which makes the five items checked below.
    a.onlineQuestions = 1;
    ASSERT_EQ(Fixture().Add(a), 1) << Fixture().Error();
    const std::string name = "Quiz" + kT0;
    const std::string teacher = Str(Fixture().TeacherNo()), subject = Str(Fixture().SubjectNo()),
                      cls = Str(Fixture().ClassNo());

    // SELECT * ties this check to the column order of the table, so adding or moving a column
    // means changing the expected row too.
    EXPECT_EQ(Query("SELECT * FROM ACTION_TABLE"),
              (Rows{{"7", "1", name, "0", kT0, "1", teacher, cls, subject, "6", "0", "1", "0"}}));
    // Full mark: the four questions asked and the online question, all done.
    EXPECT_EQ(Query("SELECT * FROM TEST"), (Rows{{"1", name, "/home/teacher/quiz.pptx", subject,
                                                  "1", Str(11 + 12 + 13 + 14 + 5)}}));

    // Item 1 asked the last slide (question 4); item 5 is the online question.
    Rows questions = Query("SELECT * FROM QUESTION ORDER BY QU_NO");
    // Must hold before the rows are indexed; reading questions[4] from a shorter result would be
    // undefined behaviour.
    ASSERT_EQ(questions.size(), 5u);
    // There are ten option columns. Four are filled here and the other six are stored as empty
    // strings, not NULL.
    EXPECT_EQ(questions[0], (std::vector<std::string>{"1",
                                                      "1",
                                                      "4",
                                                      "Question 4" + kT0,
                                                      "14",
                                                      "30",
                                                      "0",
                                                      "D",
                                                      "2",
                                                      "A. Option 1",
                                                      "B. Option 2",
                                                      "C. Option 3",
                                                      "D. Option 4",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "0"}));
    // Slides are asked from last to first, so item 4 (index 3) is slide 1.
    EXPECT_EQ(questions[3][3], "Question 1" + kT0);
    // The online question has no slide: its slide number is 0, all ten option columns are empty,
    // and the last column holds 2 where a slide has 0.
    EXPECT_EQ(questions[4],
              (std::vector<std::string>{"5", "1", "0", "It's an online question." + kT0,
                                        "5", "0", "0", "B",
                                        "0", "",  "",  "",
                                        "",  "",  "",  "",
                                        "",  "",  "",  "2"}));

    // The counts and points below are taken from the session that was saved, so the test compares
    // what was held in memory with what was stored. Its arrays are indexed by item number,
    // starting at 1.
    const CQuizSession& s = Fixture().Session();
    Rows detail = Query("SELECT QU_NO, QU_TITLE, RIGHT_NUM, ERROR_NUM, UNANS_NUM, SEQUENCE FROM "
                        "STAT_QUS_DETAIL ORDER BY QU_NO");
    ASSERT_EQ(detail.size(), 5u);
    // ERROR_NUM includes the students who gave no answer. With 2 wrong and 1 unanswered it would
    // be 3, while UNANS_NUM stays 1.
    EXPECT_EQ(detail[0], (std::vector<std::string>{"1", "Question 4" + kT0, Str(s.m_rightCounts[1]),
                                                   Str(s.m_wrongCounts[1] + s.m_noAnswerCounts[1]),
                                                   Str(s.m_noAnswerCounts[1]), "1"}));
    EXPECT_EQ(detail[4][1], "It's an online question." + kT0);

    EXPECT_EQ(Query("SELECT * FROM CLASS_PRESENT"), (Rows{{"1", cls, "6", "0", "6"}}));
    // FULL_MARK in this table is the sum of the points the class earned, not the 55 points the
    // test is worth. The average is multiplied back by the 6 students and compared with a
    // tolerance, since a division by 6 is seldom exact.
    EXPECT_EQ(
        Query("SELECT ACT_NO, CLASS_NO, TEST_NO, ABS(AVG_MARK * 6 - FULL_MARK) < 0.001, FULL_MARK, "
              "PASS_MARK FROM STAT_CLASS_MARK"),
        (Rows{{"1", cls, "1", "1", Str(s.m_classTotalPoints), "0"}}));
    // Nobody was listed absent, so everybody counts as present.
    EXPECT_EQ(Query("SELECT COUNT(*) FROM STUDENT_PRESENT WHERE PRESENT_STATE = 1 AND "
                    "PRESENT_TIME = ? AND CLASS_NO = ?",
                    {kT0, Fixture().ClassNo()})[0][0],
              "6");

    // Student 3 (device 3) at item 2.
    Rows answer = Query("SELECT ANSWER.QU_NO, ANS_TIME, ANS_RATE, ANS_MARK, GRP_NO, "
                        "ANSWER.STUDENT_ID FROM ANSWER JOIN STUDENT USING (STUDENT_NO) WHERE "
                        "STUDENT.STUDENT_NAME = 'Pupil 3' AND QU_NO = 2");
    // On this host the first session index is the device number, so [3][2] is device 3 at item 2.
    // GRP_NO is 0 outside group quizzes.
    EXPECT_EQ(answer, (Rows{{"2", Str(s.m_answerTimes[3][2]), ActivityFixture::Answer(3, 2),
                             Str(s.m_points[3][2]), "0", "Class A-003"}}));
    EXPECT_EQ(
        Query("SELECT TitleID, TEST_MARK.CLASS_NO, SUBJECT_NO, MARK, SEQUENCE, TEST_TIME, GRP_NO "
              "FROM "
              "TEST_MARK JOIN STUDENT USING (STUDENT_NO) WHERE STUDENT_NAME = 'Pupil 3'"),
        (Rows{{"7", cls, subject, Str(s.m_totalPoints[3]), "1", Str(s.m_totalTimes[3]), "0"}}));
}

TEST_F(ActivityResultsWriterTest, LoginPositionsMapToTheRosterOnMT620)
{
    // With host type 2 the session arrays are indexed by login position, not by device number, so
    // the writer has to find the roster student behind each position.
    ASSERT_EQ(Fixture().Add(Make(RunModes::RushQuiz, 2)), 1) << Fixture().Error();
    const CQuizSession& s = Fixture().Session();
    // Pupil 6 logged in first (position 1); Pupil 1 never logged in.
    EXPECT_EQ(Query("SELECT ANS_RATE, ANS_MARK, ANS_TIME FROM ANSWER JOIN STUDENT USING "
                    "(STUDENT_NO) WHERE STUDENT_NAME = 'Pupil 6' AND QU_NO = 3"),
              (Rows{{s.m_answers[1][3], Str(s.m_points[1][3]), Str(s.m_answerTimes[1][3])}}));
    // DISTINCT folds this student's rows into one, so the check passes only if every item was
    // stored as "__" with no points and no time.
    EXPECT_EQ(Query("SELECT DISTINCT ANS_RATE, ANS_MARK, ANS_TIME FROM ANSWER JOIN STUDENT USING "
                    "(STUDENT_NO) WHERE STUDENT_NAME = 'Pupil 1'"),
              (Rows{{"__", "0", "0"}}));
    EXPECT_EQ(Query("SELECT MARK FROM TEST_MARK JOIN STUDENT USING (STUDENT_NO) WHERE "
                    "STUDENT_NAME = 'Pupil 1'"),
              (Rows{{"0"}}));
    // The average is taken over the 5 students who logged in, not over the 6 on the roster. The
    // join needs no condition because each table holds a single row.
    EXPECT_EQ(Query("SELECT MACHINE_TYPE, ABS(AVG_MARK * 5 - FULL_MARK) < 0.001 FROM ACTION_TABLE, "
                    "STAT_CLASS_MARK"),
              (Rows{{"2", "1"}}));
    // Attendance agrees with the five participants counted in CLASS_PRESENT.
    EXPECT_EQ(Query("SELECT IN_PRESENT FROM CLASS_PRESENT"), (Rows{{"5"}}));
    EXPECT_EQ(Query("SELECT STUDENT_NAME FROM STUDENT_PRESENT JOIN STUDENT USING (STUDENT_NO) "
                    "WHERE PRESENT_STATE = 0"),
              (Rows{{"Pupil 1"}}));
}

TEST_F(ActivityResultsWriterTest, GroupQuizRenumbersDoneQuestionsAndFreezesGroups)
{
    auto a = Make(RunModes::NormalQuiz, 2, "Group");
    a.groupMode = true;
    // Prepare and Save are called separately so that the session can be changed between them.
    Fixture().Prepare(a);
    CQuizSession& s = Fixture().Session();
    // A mark of 0 is what leaves a question out of the saved test in this mode.
    s.m_questionMarks[2] = 0; // question 2 was never done
    ASSERT_EQ(Fixture().Save(), 1) << Fixture().Error();

    // Questions 1, 3, 4 become 1, 2, 3, titled with the time alone.
    EXPECT_EQ(Query("SELECT QU_NO, QU_TITLE, QU_MARK FROM QUESTION ORDER BY QU_NO"),
              (Rows{{"1", kT0, "11"}, {"2", kT0, "13"}, {"3", kT0, "14"}}));
    // 38 points: the 12 of the dropped question 2 must not be counted.
    EXPECT_EQ(Query("SELECT TEST_MARK FROM TEST")[0][0], Str(11 + 13 + 14));
    // Answers have to be renumbered together with the questions, or an answer would point at the
    // wrong question or at none.
    EXPECT_EQ(Query("SELECT DISTINCT QU_NO FROM ANSWER ORDER BY QU_NO"),
              (Rows{{"1"}, {"2"}, {"3"}}));
    // Answers of question 3 are stored as number 2 (Pupil 6 is login position 1).
    EXPECT_EQ(Query("SELECT ANS_RATE, GRP_NO FROM ANSWER JOIN STUDENT USING (STUDENT_NO) "
                    "WHERE STUDENT_NAME = 'Pupil 6' AND QU_NO = 2"),
              (Rows{{s.m_answers[1][3], "2"}}));
    // Detail rows keep one empty title per item.
    EXPECT_EQ(Query("SELECT QU_NO, QU_TITLE FROM STAT_QUS_DETAIL ORDER BY QU_NO").size(), 4u);
    // STAT_QUS_DETAIL still has a row 4 although QUESTION now ends at 3: the dropped question is
    // not removed from the detail rows.
    EXPECT_EQ(Query("SELECT QU_TITLE FROM STAT_QUS_DETAIL WHERE QU_NO = 4")[0][0], kT0);

    // Points cut toward zero: 10.75 -> 10, 21.5 -> 21; appended 0.5 -> 0, 1 -> 1.
    EXPECT_EQ(Query("SELECT GROUP_NO, MARK, APPEND_MARK FROM GROUPMARK ORDER BY GROUP_NO"),
              (Rows{{"1", "10", "0"}, {"2", "21", "1"}}));
    // Group, name and class number are stored with the activity itself, so the rows can be read
    // without the class's current grouping.
    EXPECT_EQ(Query("SELECT ACT_NO, GROUP_NO, STUDENT_NAME, CLASS_NO FROM ACTIVITY_GROUP_INFO "
                    "WHERE STUDENT_NAME IN ('Pupil 1', 'Pupil 2') ORDER BY STUDENT_NAME"),
              (Rows{{"1", "1", "Pupil 1", Str(Fixture().ClassNo())},
                    {"1", "2", "Pupil 2", Str(Fixture().ClassNo())}}));
    // A group quiz stores the path of the answer sheet as its address, where the normal quiz
    // stores the presentation.
    EXPECT_EQ(Query("SELECT IS_GRP, TEST_ADDR FROM ACTION_TABLE JOIN TEST USING (TEST_NO)"),
              (Rows{{"1", "/home/teacher/sheet.sep"}}));
}

TEST_F(ActivityResultsWriterTest, AskedQuestionsMakeTheFullMark)
{
    // Two of four questions asked, the last two slides: 14 + 13.
    auto a = Make(RunModes::Elimination, 1);
    a.asked = 2;
    ASSERT_EQ(Fixture().Add(a), 1) << Fixture().Error();
    // Only asked questions count; all four together would give 50.
    EXPECT_EQ(Query("SELECT TEST_MARK FROM TEST")[0][0], "27");
    EXPECT_EQ(Query("SELECT QU_NO, QU_MARK FROM QUESTION ORDER BY QU_NO"),
              (Rows{{"1", "14"}, {"2", "13"}}));
}

TEST_F(ActivityResultsWriterTest, HandRaiseNumbersQuestionsBySlide)
{
    Fixture().Prepare(Make(RunModes::HandRaise, 1));
    // A second writer on the same session, used to call the lookup directly before anything is
    // saved.
    CActivityResultsWriter writer(m_db, Fixture().Session(), Fixture().Input());
    // Item 1 was given to the last slide; an item no slide has gives 1.
    EXPECT_EQ(writer.FindHandRaiseQuestion(1), 4);
    EXPECT_EQ(writer.FindHandRaiseQuestion(4), 1);
    // The fallback looks the same as a real match: item 4 also gives 1, so a caller cannot tell
    // from the result that nothing was found.
    EXPECT_EQ(writer.FindHandRaiseQuestion(9), 1);
    ASSERT_GT(Fixture().Save(), 0) << Fixture().Error();
    EXPECT_EQ(Query("SELECT QU_NO, QU_MARK FROM QUESTION ORDER BY QU_NO"),
              (Rows{{"1", "14"}, {"2", "13"}, {"3", "12"}, {"4", "11"}}));
}

TEST_F(ActivityResultsWriterTest, SurveyStoresScoresOnly)
{
    Fixture().Prepare(Make(RunModes::Survey, 2));
    ASSERT_EQ(Fixture().Save("Poll"), 1) << Fixture().Error();
    // Whole scores come back without decimals, "3" and not "3.0", because the values are compared
    // as text.
    EXPECT_EQ(Query("SELECT ACT_NO, CANDIDATE_NAME, ITEM_NAME, SCORE FROM GRADE ORDER BY SCORE"),
              (Rows{{"1", "Item 1", "", "1.5"},
                    {"1", "Item 2", "", "3"},
                    {"1", "Item 3", "", "4.5"},
                    {"1", "Item 4", "", "6"}}));
    EXPECT_EQ(Query("SELECT ACT_MODE FROM ACTION_TABLE")[0][0], "9");
    // The session outlives the save, and both of its survey lists must be empty afterwards.
    EXPECT_TRUE(Fixture().Session().m_surveyList1.empty());
    EXPECT_TRUE(Fixture().Session().m_surveyList2.empty());
}

TEST_F(ActivityResultsWriterTest, RollCallStoresAttendance)
{
    Fixture().Prepare(Make(RunModes::RollCall, 1));
    ASSERT_EQ(Fixture().Save("Morning"), 1) << Fixture().Error();
    // Machine type and free style are left NULL, not 0, for a roll call, hence the IS NULL tests.
    // The test number is 0 because no test exists.
    EXPECT_EQ(Query("SELECT TEST_NO, ACT_MODE, ACT_NAME, MACHINE_TYPE IS NULL, IS_FREESTYLE IS "
                    "NULL, TestID FROM ACTION_TABLE"),
              (Rows{{"0", "12", "Morning" + kT0, "1", "1", "7"}}));
    EXPECT_EQ(Query("SELECT IN_PRESENT, OUT_PRESENT, STD_NUM FROM CLASS_PRESENT"),
              (Rows{{"5", "1", "6"}}));
    // Pupil 2 was absent: state 0; the others 1.
    EXPECT_EQ(Query("SELECT STUDENT_NAME FROM STUDENT_PRESENT JOIN STUDENT USING (STUDENT_NO) "
                    "WHERE PRESENT_STATE = 0"),
              (Rows{{"Pupil 2"}}));
    EXPECT_EQ(Count("SELECT * FROM STUDENT_PRESENT WHERE PRESENT_STATE = 1"), 5);
    EXPECT_EQ(Count("SELECT * FROM TEST"), 0);
    // Still 6 although only 5 were present: the absent student is not taken out of the session's
    // count.
    EXPECT_EQ(Fixture().Session().m_activeStudents, 6);
}

TEST_F(ActivityResultsWriterTest, FreeStyleAddsItsTitle)
{
    auto a = Make(RunModes::NormalQuiz, 2);
    a.groupMode = true;
    a.freeStyle = true;
    a.asked = 2;
    // An existing title with a high number shows that the new one gets the largest number plus
    // one, 42, and not the row count plus one, 2.
    Exec("INSERT INTO TITLE_ID (TitleID, TestTitle) VALUES (41, 'Old')");
    ASSERT_EQ(Fixture().Add(a), 1) << Fixture().Error();
    EXPECT_EQ(Query("SELECT TitleID, TestTitle FROM TITLE_ID ORDER BY TitleID"),
              (Rows{{"41", "Old"}, {"42", ""}}));
    EXPECT_EQ(Query("SELECT TestID, IS_FREESTYLE, TEST_ADDR FROM ACTION_TABLE JOIN TEST USING "
                    "(TEST_NO)"),
              (Rows{{"42", "1", "ADDRESS"}}));
    // Every student's mark must refer to the new title instead of the one the session had before
    // the save.
    EXPECT_EQ(Query("SELECT DISTINCT TitleID FROM TEST_MARK"), (Rows{{"42"}}));
    // The save also writes the new title number back into the session, as text; the rollback test
    // relies on knowing this.
    EXPECT_EQ(Fixture().Session().m_titleIdText, "42");
}

TEST_F(ActivityResultsWriterTest, NumbersFollowTheLargestGivenNumber)
{
    // The gap between 3 and 40000 must not be filled. Both 40000 and the 70000 below lie beyond a
    // signed 16-bit number (32767), so a narrow type on the way would spoil them.
    Exec("INSERT INTO TEST (TEST_NO) VALUES (3), (40000)");
    Exec("INSERT INTO ACTION_TABLE (ACT_NO) VALUES (70000)");
    Fixture().Prepare(Make(RunModes::PaperQuiz, 1));
    // Save returns the activity number. Test numbers run in their own sequence, so the same save
    // gives activity 70001 and test 40001.
    ASSERT_EQ(Fixture().Save(), 70001) << Fixture().Error();
    EXPECT_EQ(Query("SELECT TEST_NO FROM ACTION_TABLE WHERE ACT_NO = 70001")[0][0], "40001");
    EXPECT_EQ(Query("SELECT DISTINCT TEST_NO FROM QUESTION")[0][0], "40001");
}

TEST_F(ActivityResultsWriterTest, LongTextsAreCut)
{
    Fixture().Prepare(Make(RunModes::PaperQuiz, 1));
    CQuizSession& s = Fixture().Session();
    // Counted in characters: "é" is two bytes.
    s.m_questionTitles[1] = std::string(229, 'x') + "\xC3\xA9" + "y"; // 231 characters
    // Exactly at the limit, so nothing may be cut from this one.
    s.m_questionTitles[2] = std::string(230, 'z');
    // Answers of 49 characters are kept whole, but one of 50 is cut to 45, not to 49.
    s.m_correctAnswers[1] = std::string(49, 'A');
    s.m_correctAnswers[2] = std::string(50, 'B');
    s.m_optionTexts[1][0] = std::string(256, 'o');
    ASSERT_GT(Fixture().Save(), 0) << Fixture().Error();
    Rows q = Query("SELECT QU_TITLE, RIGHT_ANS, length(ItemA) FROM QUESTION ORDER BY QU_NO");
    // The title is cut to 230 characters first and the 19 of the time are added after, so the time
    // is never lost. Only the "y" goes; a cut at 230 bytes would split the "é".
    EXPECT_EQ(q[0][0], std::string(229, 'x') + "\xC3\xA9" + kT0);
    EXPECT_EQ(q[1][0], std::string(230, 'z') + kT0);
    EXPECT_EQ(q[0][1], std::string(49, 'A'));
    EXPECT_EQ(q[1][1], std::string(45, 'B'));
    EXPECT_EQ(q[0][2], "255");
}

TEST_F(ActivityResultsWriterTest, QuickGroupingPutsNoChoiceInGroupOne)
{
    Fixture().Prepare(Make(RunModes::QuickGrouping, 1));
    // The returned number is not checked, since grouping stores no activity; the empty error text
    // is what shows success.
    Fixture().Save();
    EXPECT_EQ(Fixture().Error(), "");
    // Devices 2 and 5 go to group 2. All others are in group 1, including those that chose
    // nothing.
    EXPECT_EQ(Query("SELECT DEVICE_NO, GROUP_NO FROM CLASSSET_STUDENTANDCLASS ORDER BY DEVICE_NO"),
              (Rows{{"1", "1"}, {"2", "2"}, {"3", "1"}, {"4", "1"}, {"5", "2"}, {"6", "1"}}));
    EXPECT_EQ(Count("SELECT * FROM ACTION_TABLE"), 0);
}

TEST_F(ActivityResultsWriterTest, RosterReadStopsAtTheLastMember)
{
    // The class size says 8 but the class has 6 members.
    Fixture().Prepare(Make(RunModes::PaperQuiz, 1));
    Fixture().Session().m_studentCount = 8;
    // Run again so that the session is laid out for the new count of 8 before the save.
    Fixture().Session().PrepareStudents();
    ASSERT_GT(Fixture().Save(), 0) << Fixture().Error();
    EXPECT_EQ(Count("SELECT * FROM TEST_MARK"), 6);
    // Rows written for the two places without a member would show up here with no student number.
    EXPECT_EQ(Count("SELECT * FROM ANSWER WHERE STUDENT_NO = 0 OR STUDENT_NO IS NULL"), 0);
}

// A failure half-way through a save leaves every table and the session as
// they were; the same save succeeds once the cause is gone.
TEST_F(ActivityResultsWriterTest, FailureRollsEverythingBack)
{
    // A free style group quiz writes to all five tables, so each trigger is sure to fire, at a
    // different point of the save.
    const char* failingTables[] = {"TITLE_ID", "TEST", "STAT_QUS_DETAIL", "ANSWER",
                                   "ACTIVITY_GROUP_INFO"};
    Fixture().AddEveryMode(); // earlier activities that must survive
    for (const char* table : failingTables)
    {
        SCOPED_TRACE(table);
        // In SQLite, RAISE(ABORT) undoes only the failing statement and leaves the transaction
        // open. Rows inserted earlier in the save disappear only if the writer rolls back.
        Exec(std::string("CREATE TRIGGER fail BEFORE INSERT ON ") + table +
             " BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        auto a = Make(RunModes::NormalQuiz, 2, "Group");
        a.groupMode = true;
        a.freeStyle = true;
        Fixture().Prepare(a);
        // A known value to look for afterwards, since a free style save replaces it with the new
        // title number.
        Fixture().Session().m_titleIdText = "5";
        // Taken after Prepare, so any difference can only come from the save.
        Rows before = Dump();
        EXPECT_EQ(Fixture().Save(), 0);
        EXPECT_NE(Fixture().Error().find("disk full"), std::string::npos) << Fixture().Error();
        EXPECT_EQ(Dump(), before);
        EXPECT_EQ(Fixture().Session().m_titleIdText, "5");
        // The next round creates a trigger of the same name, which would fail if this one were
        // still there.
        Exec("DROP TRIGGER fail");
        // Saved again without a new Prepare: this works only if the failed attempt left the
        // session complete.
        EXPECT_GT(Fixture().Save(), 0) << Fixture().Error();
    }
    EXPECT_TRUE(m_ui->shown.empty());
}

TEST_F(ActivityResultsWriterTest, ClosedDatabaseFailsWithAReason)
{
    Fixture().Prepare(Make(RunModes::NormalQuiz, 1));
    // Closed only after Prepare, so the save is the first step to meet the closed database.
    m_db.Close();
    CActivityResultsWriter writer(m_db, Fixture().Session(), Fixture().Input());
    EXPECT_FALSE(writer.SaveResults("Quiz"));
    // Read directly after the first call, before the next saves can change the error text.
    EXPECT_FALSE(writer.GetError().empty());
    EXPECT_FALSE(writer.SaveRollCall("Quiz"));
    EXPECT_FALSE(writer.SaveGrouping());
}

TEST(ActivityResultsWriterText, TimestampAndCuts)
{
    std::string now = CActivityResultsWriter::FormatNowTimestamp();
    // The real clock is used here, so only the shape can be checked: 10 characters of date, a
    // space and 8 of time make 19.
    ASSERT_EQ(now.size(), 19u);
    EXPECT_EQ(now[4], '-');
    EXPECT_EQ(now[10], ' ');
    EXPECT_EQ(now[13], ':');
    // Three "é" are six bytes. Two characters must give four bytes; counting bytes would leave a
    // single "é".
    EXPECT_EQ(CActivityResultsWriter::CutChars("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9");
    EXPECT_EQ(CActivityResultsWriter::CutChars("abc", 5), "abc");
    EXPECT_EQ(CActivityResultsWriter::CutChars("abc", 0), "");
}

TEST_F(ActivityResultsWriterTest, AFixtureAskedForMoreQuestionsThanSlotsKeepsToItsSlots)
{
    auto a = Make(RunModes::NormalQuiz, 1);
    a.questions = CQuizSession::QUESTION_SLOTS;
    Fixture().Prepare(a);
    // Questions are numbered from 1 and slot 0 stays unused, so with 10 slots, for example, at
    // most 9 questions fit.
    EXPECT_EQ(Fixture().Session().m_loadedQuestions, CQuizSession::QUESTION_SLOTS - 1);
    EXPECT_EQ(Fixture().Session().m_optionTexts.back()[0], "A. Option 1");
}
