#include "reports/CReportQueries.h"
#include "tests/reports/ReportsFixture.h"

#include <optional>
#include <tuple>

class ReportQueriesTest : public ReportsDbTest
{
protected:
    void SetUp() override
    {
        ReportsDbTest::SetUp();
        q.SetActivity(kActivity);
        q.m_machineType = 2;
    }
    CReportQueries q{m_db};
};

TEST_F(ReportQueriesTest, HeaderTextsSplitTheStoredName)
{
    EXPECT_EQ(q.GetActivityName(), "Name of the activity:Quiz 1");
    EXPECT_EQ(q.GetActivityDate(), "Date of the activity:2013-05-06 09:10:11");
    EXPECT_EQ(q.GetActivityClassName(), "Class:7A");
    // A name no longer than the stamp has no name part.
    EXPECT_EQ(CReportQueries::NamePart("2013-05-06 09:10:11"), "");
    q.SetActivity("missing2013-05-06 09:10:11");
    EXPECT_EQ(q.GetActivityClassName(), "Class:");
    EXPECT_EQ(q.GetMachineType(), 2);
    EXPECT_EQ(q.GetQuestionCount(), 0);
}

TEST_F(ReportQueriesTest, QuestionValues)
{
    EXPECT_EQ(q.GetQuestionCount(), 5);
    EXPECT_EQ(q.GetParticipantCount(), 3);
    EXPECT_EQ(q.GetQuestionTitle(1), "Capital of France?");
    EXPECT_EQ(q.GetQuestionTitle(2), "Sky is blue");
    EXPECT_EQ(q.GetQuestionTitle(9), "");
    EXPECT_EQ(q.GetRightAnswer(3), "AC");
    EXPECT_EQ(q.GetQuestionType(4), 2);
    EXPECT_EQ(q.GetQuestionType(9), -1);
    EXPECT_EQ(q.GetOptionCount(1), 4);
    EXPECT_EQ(q.GetOptionCount(4), 0);
    EXPECT_EQ(q.GetQuestionTypes(6), (std::vector<int>{0, 0, 1, 2, 0, 0}));
    // Free-style activities have the host's whole key range, read from nowhere.
    q.m_isFreeStyle = 1;
    EXPECT_EQ(q.GetOptionCount(4), 10);
    q.m_machineType = 7;
    EXPECT_EQ(q.GetOptionCount(4), 6);
}

TEST_F(ReportQueriesTest, TrueFalseCodeOfTwoOptionQuestions)
{
    struct Case
    {
        const char* a;
        const char* b;
        int code;
        const char* shownA; // option A without its letter
    } cases[] = {
        {"A.True", "B.False", 1, "True"},
        {"A.False", "B.True", 2, "False"},
        {"A.Yes", "B.Y", 3, "Yes"},
        {"A. True", "B. False", 1, "True"}, // a blank after the letter is no part of the word
        {"A.Red", "B.Blue", -1, "Red"},
        {"A.Red", "B.True", 15, "Red"}, // an unknown A, then a true B
    };
    for (const Case& c : cases)
    {
        Exec("UPDATE QUESTION SET ItemA='" + std::string(c.a) + "', ItemB='" + c.b +
             "' WHERE QU_NO=2;");
        std::vector<std::string> texts;
        EXPECT_EQ(q.GetQuestionRecord(&texts, 2, 2, false), c.code) << c.a << " " << c.b;
        EXPECT_EQ(texts[0], c.shownA);
    }
    EXPECT_EQ(q.GetQuestionRecord(nullptr, 4, 1, false), -1);
    EXPECT_EQ(q.GetQuestionRecord(nullptr, 2, 99, false), 0);
}

TEST_F(ReportQueriesTest, MarkingRules)
{
    struct Case
    {
        int question, type;
        const char* answer;
        int machineType;
        int mark;
    } cases[] = {
        {2, 0, "T", 2, 1},     // true word is option A, the right answer
        {2, 0, "F", 2, 0},     //
        {2, 0, "T", 1, 0},     // MT310 compares the letter unchanged
        {3, 1, "CA", 2, 1},    // multiple choice: order does not matter
        {3, 1, "ca", 2, 1},    // nor case
        {3, 1, "A", 2, 0},     //
        {4, 2, "Paris", 2, 1}, // cloze compared exactly
        {4, 2, "paris", 2, 0}, //
        {5, 0, "A", 2, 0},     // "nocorrect" marks every answer 0
        {1, 0, "None", 2, 0},  //
    };
    for (const Case& c : cases)
    {
        Exec("UPDATE ACTION_TABLE SET MACHINE_TYPE=" + std::to_string(c.machineType) + ";");
        EXPECT_EQ(q.MarkAnswer(c.answer, c.question, c.type, CReportQueries::MarkRule::ByStudentNo),
                  c.mark)
            << "question " << c.question << " answer " << c.answer;
    }
    // Only the student-name rule compares cloze answers without regard to case.
    EXPECT_EQ(q.MarkAnswer("paris", 4, 2, CReportQueries::MarkRule::ByStudentName), 1);
    EXPECT_EQ(q.MarkAnswer("__", 1, 0, CReportQueries::MarkRule::ByStudentId), -1);
}

TEST_F(ReportQueriesTest, OptionCountsAndOtherAnswers)
{
    Exec("INSERT INTO ANSWER (STUDENT_NO, ACT_NO, QU_NO, ANS_RATE) VALUES (4, 100, 1, 'E'),"
         " (4, 100, 1, 'AB'), (4, 100, 1, 'b'), (4, 100, 1, 'NONE'), (4, 100, 1, 'D');");
    std::vector<int> counts;
    EXPECT_EQ(q.GetAnswers(counts, 4, 1, -1), 3);
    EXPECT_EQ(counts, (std::vector<int>{0, 1, 1, 1}));
    // True/false keys count for the option that reads as that word.
    EXPECT_EQ(q.GetAnswers(counts, 2, 2, 1), 0);
    EXPECT_EQ(counts, (std::vector<int>{1, 1}));
}

TEST_F(ReportQueriesTest, CountsAreKeptByQuestionNumber)
{
    // Question 4 has no answer of a known student: it keeps 0 and question 5
    // does not move up into its place.
    Exec("UPDATE ANSWER SET STUDENT_NO=99 WHERE QU_NO=4;");
    EXPECT_EQ(q.GetAnswerCounts(6), (std::vector<int>{2, 3, 3, 0, 1, 0}));
    EXPECT_EQ(q.GetResponseCounts(5), (std::vector<int>{3, 2, 3, 0, 3}));
}

TEST_F(ReportQueriesTest, AnswerListsKeyedByStudent)
{
    const auto answers = q.GetAnswersByStudentNo(10, 3);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0].name, "Ann"); // by student ID, not by number
    EXPECT_EQ(answers[0].answer, "CA");
    EXPECT_EQ(answers[0].mark, 1);
    EXPECT_EQ(answers[2].name, "Cid");
    EXPECT_EQ(answers[2].mark, 0);
    EXPECT_EQ(q.GetAnswersByStudentNo(1, 3).size(), 1u);
    EXPECT_EQ(q.GetAnswerNames(5, 1), (std::vector<std::string>{"Ann", "Bob", "", "", ""}));
    EXPECT_EQ(q.GetStudentIds(4), (std::vector<std::string>{"001", "002", "003", ""}));
    EXPECT_EQ(q.GetStudentMarks(3), (std::vector<int>{20, 0, 0}));
    EXPECT_EQ(q.GetFirstAnsweredQuestions(3), (std::vector<int>{1, 1, 2}));
}

// A report reads every question's answers in one query; each question's
// list, its limit and the order of its ties stay those of its own query.
TEST_F(ReportQueriesTest, AnswerListsReadOnceAreEachQuestionsOwn)
{
    // Ann's ID twice (a second member), answers of one student repeated and
    // differing in case, and a member of another class.
    Exec("INSERT INTO STUDENT (STUDENT_NO, STUDENT_ID, STUDENT_NAME) VALUES (5, '001', 'Abe');"
         "INSERT INTO CLASSSET_STUDENTANDCLASS (STUDENT_NO, CLASS_NO, DEVICE_NO, GROUP_NO) VALUES"
         " (5, 1, 5, 0);"
         "INSERT INTO ANSWER (STUDENT_NO, ACT_NO, QU_NO, ANS_RATE, ANS_MARK, GRP_NO) VALUES"
         " (5, 100, 1, 'A', 0, 0), (5, 100, 1, 'B', 5, 0), (2, 100, 2, 'f', 0, 0),"
         " (3, 100, 2, 't', 0, 0), (3, 100, 2, 'T', 0, 0), (5, 100, 4, '__', 0, 0),"
         " (4, 100, 1, 'B', 5, 0);");
    using Row = std::tuple<int, std::string, std::string, std::string, int>;
    auto rows = [](const std::vector<CReportQueries::MarkedAnswer>& list)
    {
        std::vector<Row> out;
        for (const auto& a : list)
            out.emplace_back(a.studentNo, a.studentId, a.name, a.answer, a.mark);
        return out;
    };
    std::vector<std::vector<Row>> each, once;
    for (bool readOnce : {false, true})
    {
        std::optional<CReportQueries::ReadOnce> kept;
        if (readOnce)
            kept.emplace(q);
        auto& lists = readOnce ? once : each;
        for (int question = 0; question <= 6; ++question)
            for (int n : {0, 1, 2, 3, 10})
            {
                lists.push_back(rows(q.GetAnswersByStudentNo(n, question)));
                lists.push_back(rows(q.GetAnswersByStudentId(n, question)));
            }
    }
    EXPECT_EQ(once, each);
    // Ties of one ID come in the order of their answers; one answer of one
    // ID is one row, however many members gave it.
    const CReportQueries::ReadOnce kept(q);
    EXPECT_EQ(rows(q.GetAnswersByStudentId(10, 1)),
              (std::vector<Row>{{5, "001", "Abe", "A", 0},
                                {2, "001", "Abe", "B", 1},
                                {3, "002", "Bob", "C", 0},
                                {1, "003", "Cid", "__", -1}}));
    // Answers differing only in case are one answer of their student.
    EXPECT_EQ(q.GetAnswersByStudentId(10, 2).size(), 5u);
}

// Read once, the list by ID and answer is made from the rows as read where
// each of its groups is a single row, and by the grouping query where rows
// group: either way its rows, their order and the case of every text stay
// those of each question's own query.
TEST_F(ReportQueriesTest, AnswersByIdReadOnceKeepTheGroupingsOrderAndCase)
{
    using Row = std::tuple<int, std::string, std::string, std::string, int>;
    struct Case
    {
        const char* what;
        const char* members;    // STUDENT_NO, STUDENT_ID, STUDENT_NAME of class 1
        const char* answers;    // STUDENT_NO, QU_NO, ANS_RATE of the activity
        std::vector<Row> first; // question 1 (right answer B)
    } cases[] = {
        {"IDs differing in case are one ID; its answers in their order",
         "(10, 'ab', 'Ann'), (11, 'AB', 'Bob')",
         "(10, 1, 'c'), (11, 1, 'B'), (10, 2, 'T')",
         {{11, "AB", "Bob", "B", 1}, {10, "ab", "Ann", "c", 0}}},
        {"IDs and answers ordered without regard to case",
         "(10, 'x1', 'Ann'), (11, 'Y0', 'Bob')",
         "(11, 1, 'C'), (10, 1, 'B'), (10, 1, 'a')",
         {{10, "x1", "Ann", "a", 0}, {10, "x1", "Ann", "B", 1}, {11, "Y0", "Bob", "C", 0}}},
        {"letters beyond A-Z keep their case",
         "(10, 'Ã©', 'Ann'), (11, 'Ã', 'Bob'), (12, 'z', 'Cid')",
         "(10, 1, 'A'), (11, 1, 'A'), (12, 1, 'A')",
         {{12, "z", "Cid", "A", 0}, {11, "Ã", "Bob", "A", 0}, {10, "Ã©", "Ann", "A", 0}}},
        {"no ID and no answer come first",
         "(10, NULL, 'Ann'), (11, '', NULL)",
         "(11, 1, '__'), (10, 1, 'b'), (10, 1, NULL), (10, 1, '')",
         {{10, "", "Ann", "", 0},
          {10, "", "Ann", "", 0},
          {10, "", "Ann", "b", 1},
          {11, "", "", "__", -1}}},
        {"one answer of two members of one ID is one row",
         "(10, 'ab', 'Ann'), (11, 'AB', 'Bob'), (12, 'c', 'Cid')",
         "(10, 1, 'b'), (11, 1, 'B'), (12, 1, 'A'), (12, 2, 'F'), (10, 2, 'f')",
         {{10, "ab", "Ann", "b", 1}, {12, "c", "Cid", "A", 0}}},
        {"a member listed twice answers once",
         "(10, 'ab', 'Ann'), (10, 'ab', 'Ann')",
         "(10, 1, 'A')",
         {{10, "ab", "Ann", "A", 0}}},
    };
    auto rows = [](const std::vector<CReportQueries::MarkedAnswer>& list)
    {
        std::vector<Row> out;
        for (const auto& a : list)
            out.emplace_back(a.studentNo, a.studentId, a.name, a.answer, a.mark);
        return out;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string members = c.members;
        // The member listed twice keeps its one STUDENT row.
        const bool twice = members.find("(10, 'ab', 'Ann'), (10,") != std::string::npos;
        Exec(std::string("DELETE FROM ANSWER; DELETE FROM CLASSSET_STUDENTANDCLASS WHERE "
                         "CLASS_NO=1; DELETE FROM STUDENT WHERE STUDENT_NO >= 10;"
                         "INSERT INTO STUDENT (STUDENT_NO, STUDENT_ID, STUDENT_NAME) VALUES ") +
             (twice ? "(10, 'ab', 'Ann')" : c.members) +
             ";INSERT INTO CLASSSET_STUDENTANDCLASS (STUDENT_NO, CLASS_NO) SELECT STUDENT_NO, 1 "
             "FROM STUDENT WHERE STUDENT_NO >= 10;" +
             (twice ? "INSERT INTO CLASSSET_STUDENTANDCLASS (STUDENT_NO, CLASS_NO) VALUES (10, 1);"
                    : "") +
             "CREATE TEMP TABLE T (S, Q, A); INSERT INTO T VALUES " + c.answers +
             ";INSERT INTO ANSWER (STUDENT_NO, ACT_NO, QU_NO, ANS_RATE) SELECT S, 100, Q, A "
             "FROM T;");
        std::vector<std::vector<Row>> each, once;
        for (bool readOnce : {false, true})
        {
            std::optional<CReportQueries::ReadOnce> kept;
            if (readOnce)
                kept.emplace(q);
            for (int question = 0; question <= 3; ++question)
                for (int n : {0, 1, 2, 10})
                    (readOnce ? once : each).push_back(rows(q.GetAnswersByStudentId(n, question)));
        }
        EXPECT_EQ(once, each);
        const CReportQueries::ReadOnce kept(q);
        EXPECT_EQ(rows(q.GetAnswersByStudentId(10, 1)), c.first);
    }
}

// Read once for all questions, a question's type and right answer are those
// its own query finds: the first row of a number stored twice, -1 and ""
// for a number not stored.
TEST_F(ReportQueriesTest, QuestionFactsReadOnceAreEachQuestionsOwn)
{
    Exec("INSERT INTO QUESTION (QU_NO, TEST_NO, QU_TITLE, QU_TYPE, RIGHT_ANS) VALUES"
         " (2, 10, 'Again2013-05-06 09:10:11', 1, 'AB'), (7, 10, 'Untyped2013-05-06 09:10:11',"
         " NULL, NULL), (3, 11, 'Other test2013-05-06 09:10:11', 2, 'x');");
    using Facts = std::tuple<int, std::string>;
    std::vector<Facts> each, once;
    for (int question = 0; question <= 8; ++question)
        each.emplace_back(q.GetQuestionType(question), q.GetRightAnswer(question));
    {
        const CReportQueries::ReadOnce kept(q);
        for (int question = 0; question <= 8; ++question)
            once.emplace_back(q.GetQuestionType(question), q.GetRightAnswer(question));
    }
    EXPECT_EQ(once, each);
    EXPECT_EQ(once[2], Facts(0, "A"));
    EXPECT_EQ(once[3], Facts(1, "AC")); // trimmed
    EXPECT_EQ(once[7], Facts(0, ""));
    EXPECT_EQ(once[8], Facts(-1, ""));
}

TEST_F(ReportQueriesTest, SingleAnswerOwners)
{
    std::vector<int> marks, owners;
    q.GetQuestionAnswerMarks(marks, owners, 5);
    // Only question 5 has exactly one answer: Ann's, the first participant.
    EXPECT_EQ(marks, (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(owners, (std::vector<int>{-1, -1, -1, -1, 0}));
    std::vector<std::string> ids, names;
    EXPECT_FALSE(q.GetAnswerMarks(ids, names, marks, 3)); // more rows than asked for
    EXPECT_EQ(names, (std::vector<std::string>{"", "", ""}));
}

TEST_F(ReportQueriesTest, PresenceSpansEveryRollCallOfTheClass)
{
    Exec("INSERT INTO STUDENT_PRESENT (ACT_NO, CLASS_NO, STUDENT_NO, PRESENT_STATE, PRESENT_TIME)"
         " VALUES (100, 1, 2, 1, '2013-05-06 09:10:11'), (100, 1, 1, 0, '2013-05-06 09:10:11'),"
         " (100, 1, 3, 1, '2013-05-06 09:10:11'), (200, 1, 2, 0, '2013-06-01 08:00:00'),"
         " (300, 2, 4, 1, '2014-01-01 08:00:00');");
    EXPECT_EQ(q.GetPresenceTimeRange(), "From 2013-05-06 09:10:11 To 2013-06-01 08:00:00");
    int absent = -1, present = -1;
    EXPECT_EQ(q.GetPresentStudentNames(absent, present),
              (std::vector<std::string>{"Cid", "Ann", "Bob"}));
    EXPECT_EQ(absent, 1);
    EXPECT_EQ(present, 2);
    q.GetPresenceCount(2, absent, present);
    EXPECT_EQ(absent, 1);
    EXPECT_EQ(present, 1);
}

TEST_F(ReportQueriesTest, HistoryValuesFollowTheirActivity)
{
    Exec("INSERT INTO ACTION_TABLE (ACT_NO, ACT_NAME, ACT_MODE, TEST_NO, CLASS_NO) VALUES"
         " (101, 'Empty2013-05-07 09:10:11', 0, 11, 1);");
    EXPECT_EQ(q.GetTotalPoints({101, 100}), (std::vector<int>{0, 20}));
    EXPECT_EQ(q.GetAnswerStudentCounts({101, 100}), (std::vector<int>{0, 3}));
    EXPECT_EQ(q.GetFullMarks({100, 101}), (std::vector<int>{20, 0}));
    int no = 0;
    EXPECT_TRUE(q.GetStudentNoById("002", 1, no));
    EXPECT_EQ(no, 3);
    EXPECT_FALSE(q.GetStudentNoById("002", 2, no));
}
