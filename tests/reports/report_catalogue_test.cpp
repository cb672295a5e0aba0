/*
 * These tests pin down which reports are offered for an activity and which writer each one leads
 * to. The catalogue is tested first, with tables of plain values and no database. The model tests
 * then drive CReportsModel as its window would: fill the filters, change a selection, click a row,
 * and read the lists it publishes. Their rows come from the fixture's database plus two activities
 * added in SetUp, and the order of calls matters, because each change of a filter fills the lists
 * again.
 */
#include "reports/CReportCatalogue.h"
#include "reports/CReportsModel.h"
#include "tests/reports/ReportsFixture.h"

using Writer = CReportCatalogue::Writer;

// The lists are compared as vectors, so the order of the kinds counts as much as their presence.
// Being in group mode puts the group report in front of the others, as the first case shows. A
// mode without reports and an unknown one such as 99 both give an empty list, not an error.
TEST(ReportCatalogue, KindsOfferedByModeGroupAndHost)
{
    struct Case
    {
        int mode;
        bool group;
        int family;
        std::vector<std::string> kinds;
    } cases[] = {
        {0,
         true,
         2,
         {"Results by question in group mode", "Results by question report(Graphics)",
          "Results by question report(No Graphics)", "Graphical result by question type",
          "Results by participants' responses", "Results by participants' scores"}},
        // An MT310 or MI150 host never offers the question-type chart.
        {5,
         false,
         1,
         {"Results by question report(Graphics)", "Results by question report(No Graphics)",
          "Results by participants' responses", "Results by participants' scores"}},
        {3,
         false,
         2,
         {"Results by question and scores in rush", "Results by participants' scores"}},
        {4, true, 7, {"Results by question in group mode", "Results of elimination"}},
        {6, false, 2, {"Results of oral quiz"}},
        {11, false, 2, {"Results of survey"}},
        {12, false, 2, {"Results by roll call"}},
        {13, false, 2, {}}, // quick grouping
        {99, false, 2, {}},
    };
    // Prints the mode on a failure, which identifies the case because no mode appears twice in the
    // table.
    for (const Case& c : cases)
        EXPECT_EQ(CReportCatalogue::KindsForActivity(c.mode, c.group, c.family), c.kinds) << c.mode;
}

// Dispatch finds the writer from the displayed texts, ignoring upper and lower case in both. A
// kind that does not fit the mode gives None, as does the group report when the activity is not in
// group mode. The class history needs no mode at all, so its mode text may be empty.
TEST(ReportCatalogue, DispatchByModeTextAndKind)
{
    struct Case
    {
        const char* mode;
        const char* kind;
        bool group;
        Writer writer;
    } cases[] = {
        {"Testing ---> Homework", "results by question report(graphics)", false,
         Writer::QuestionReport},
        {"GAMING ---> MULTIPLE MODE", "Graphical result by question type", false,
         Writer::QuestionTypeChart},
        {"Testing ---> Normal Quiz", "Results by question in group mode", false, Writer::None},
        {"Testing ---> Normal Quiz", "Results by question in group mode", true,
         Writer::GroupReport},
        {"Ad-hoc ---> Grade(2)", "Results of survey", false, Writer::SurveyReport},
        // Every kind offered has its writer, the points tables included.
        {"Ad-hoc ---> Ad Oral Quiz", "Results of oral quiz", false, Writer::OralQuizReport},
        {"ad-hoc ---> ad lib quiz", "Results of lib quiz", false, Writer::LibQuizReport},
        {"Ad-hoc ---> Ad Oral Quiz", "Results of lib quiz", false, Writer::None},
        {"Ad-hoc ---> Ad Oral Quiz", "Results by question in group mode", true,
         Writer::GroupReport},
        {"Gaming ---> Rush Quiz", "Results by question report(Graphics)", false, Writer::None},
        {"", "Result by class", false, Writer::ClassHistoryReport},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CReportCatalogue::Dispatch(c.mode, c.kind, c.group), c.writer)
            << c.mode << " / " << c.kind;
    // The picture follows the same pairing as the writer: a vote report asked for in a rush quiz
    // has no picture, and the answer is an empty name.
    EXPECT_EQ(CReportCatalogue::PreviewPicture("Testing ---> Paper Quiz",
                                               "Graphical result by question type", true),
              "Results by question type2007.jpg");
    EXPECT_EQ(CReportCatalogue::PreviewPicture("Gaming ---> Rush Quiz", "Results of vote", true),
              "");
    // Nine modes for an MT620 host, ten (no homework) for MT310 and MI150.
    EXPECT_EQ(CReportCatalogue::ModeFilter(CReportCatalogue::HostFamily(2)).size(), 9u);
    EXPECT_EQ(CReportCatalogue::ModeFilter(CReportCatalogue::HostFamily(5)).size(), 10u);
    // Entries count from 0, so this is the third one; its position in the filter differs from its
    // actMode of 3.
    EXPECT_EQ(CReportCatalogue::ModeFilter(CReportCatalogue::HostFamily(8))[2].actMode, 3);
}

// Starts each test with the view by activity already filled, holding three activities: "Quiz 1"
// from the base fixture, a vote and a group quiz of class 7B.
class ReportsModelTest : public ReportsDbTest
{
protected:
    void SetUp() override
    {
        ReportsDbTest::SetUp();
        // The stored names carry the date at their end, which the model has to split off. The
        // dates are one day apart, so that the order of the list is unambiguous.
        Exec(
            "INSERT INTO ACTION_TABLE (TestID, ACT_NO, ACT_NAME, ACT_MODE, ACT_DATE, TEST_NO, "
            "CLASS_NO, SUBJECT_NO, IS_GRP, MACHINE_TYPE) VALUES "
            "(5, 101, 'Vote2013-05-07 09:10:11', 14, '2013-05-07 09:10:11', 10, 1, 1, 0, 2), "
            "(5, 102, 'Group quiz2013-05-08 09:10:11', 0, '2013-05-08 09:10:11', 10, 2, 1, 1, 2);");
        // The filters have to be filled before their selections are passed back, since these are
        // positions in the lists just built.
        model.FillQueryCombos(0);
        model.OnFilterChanged(0, model.m_classSel, model.m_subjectSel, model.m_modeSel);
    }
    // Constructed with the fixture object, before SetUp has added any rows; the lists are
    // therefore filled in SetUp and not here. The picture directory needs its final slash, as the
    // file name is appended directly.
    CReportsModel model{m_db, 2, true, "/pictures/"};
};

// The newest activity comes first: the group quiz of 8 May, the vote of 7 May, then "Quiz 1" of 6
// May at index 2.
TEST_F(ReportsModelTest, ByActivityListsNewestFirstAndSplitsTheName)
{
    EXPECT_EQ(model.m_classes, (std::vector<std::string>{"All Classes", "7A", "7B"}));
    EXPECT_EQ(model.m_modes.size(), 10u);
    ASSERT_EQ(model.m_activities.size(), 3u);
    EXPECT_EQ(model.m_activities[2].name, "Quiz 1");
    EXPECT_EQ(model.m_activities[2].date, "2013-05-06 09:10:11");
    // The first row is selected and offers its kinds: the group quiz first.
    EXPECT_EQ(model.m_reports.front(), "Results by question in group mode");
    // Clicked rows count from 1, so row 3 is m_activities[2], the quiz.
    model.OnActivityClicked(3);
    std::string selection;
    ASSERT_TRUE(model.GetSelection(selection));
    EXPECT_EQ(selection, kActivity);
    EXPECT_EQ(model.m_reports.front(), "Results by question report(Graphics)");
    // Unlike the rows above, report positions count from 0: after the two question reports,
    // position 2 is the chart by question type.
    model.OnReportSelected(2);
    EXPECT_EQ(model.ChooseWriter(), Writer::QuestionTypeChart);
    EXPECT_EQ(model.PreviewPicturePath(), "/pictures/Results by question type2007.jpg");

    // Filtering by class 7B and by the vote mode.
    model.OnFilterChanged(0, 2, 0, 0);
    ASSERT_EQ(model.m_activities.size(), 1u);
    EXPECT_EQ(model.m_activities[0].name, "Group quiz");
    // The last number is a position in the mode filter and not the stored ACT_MODE, which is 14
    // for the vote.
    model.OnFilterChanged(0, 0, 0, 8);
    ASSERT_EQ(model.m_activities.size(), 1u);
    EXPECT_EQ(model.m_reports, (std::vector<std::string>{"Results of vote"}));
    // A kind being offered is not enough to enable generating; the flag stays off after this
    // change of filter.
    EXPECT_FALSE(model.m_canGenerate);
}

TEST_F(ReportsModelTest, ByClassAndByStudent)
{
    // The first argument picks the view: 0 by activity, 1 by class, 2 by student.
    model.OnFilterChanged(1, 0, 0, 0);
    EXPECT_EQ(model.m_modes.size(), 10u);     // the mode filter is kept, only disabled
    ASSERT_EQ(model.m_classTests.size(), 2u); // the vote is no test
    EXPECT_EQ(model.m_classTests[0].actNo, 102);
    // Refers into the model's own list, so it must not be used after the next OnFilterChanged,
    // which may fill that list again.
    const auto& quiz = model.m_classTests[1];
    EXPECT_EQ(quiz.className, "7A");
    EXPECT_EQ(quiz.testTitle, "Unit test");
    EXPECT_EQ(quiz.average, "6.67"); // full mark 20 over 3 answers
    EXPECT_EQ(quiz.fullPoints, "20");
    EXPECT_EQ(quiz.count, "3");
    // With no answers there is nothing to divide by, and the average has to read "0".
    EXPECT_EQ(model.m_classTests[0].average, "0"); // nobody answered
    std::string selection;
    // In this view the selection comes from the check marks, so it stays empty until one is set on
    // the row itself.
    EXPECT_FALSE(model.GetSelection(selection));
    model.m_classTests[1].checked = true;
    EXPECT_TRUE(model.GetSelection(selection));
    EXPECT_EQ(model.m_reports, (std::vector<std::string>{"Result by class"}));

    model.OnFilterChanged(2, 0, 0, 0);
    EXPECT_EQ(model.m_classes, (std::vector<std::string>{"7A", "7B"})); // no "All" entry
    EXPECT_EQ(model.m_subjects, (std::vector<std::string>{"General", "Maths"}));
    // Without the "All" entry the positions move down by one: class 0 is now 7A, and subject 1 is
    // Maths.
    model.OnFilterChanged(2, 0, 1, 0);
    ASSERT_EQ(model.m_students.size(), 3u);
    EXPECT_EQ(model.m_students[0].id, "001");
    model.OnStudentClicked(1);
    ASSERT_EQ(model.m_studentTests.size(), 1u);
    // Here the title keeps the date attached to the test's name, while the view by activity shows
    // the two apart.
    EXPECT_EQ(model.m_studentTests[0].title, "Unit test2013-05-06 09:10:11");
    EXPECT_EQ(model.m_studentTests[0].points, "20");
    EXPECT_EQ(model.m_studentTests[0].classAverage, "6.67");
}

// With neither students in classes nor activities, the class selection becomes -1 although "All
// Classes" is still listed. That -1 is passed back as the filter and must give empty lists rather
// than be used as a position.
TEST_F(ReportsModelTest, NoClassWithStudentsRunsNoQuery)
{
    Exec("DELETE FROM CLASSSET_STUDENTANDCLASS; DELETE FROM ACTION_TABLE;");
    // A fresh model is needed, since SetUp has already filled the fixture's one from the rows
    // deleted above.
    CReportsModel empty(m_db, 1, true, "/p/");
    empty.FillQueryCombos(0);
    EXPECT_EQ(empty.m_classSel, -1);
    EXPECT_EQ(empty.m_classes, (std::vector<std::string>{"All Classes"}));
    empty.OnFilterChanged(0, -1, 0, 0);
    EXPECT_TRUE(empty.m_activities.empty());
    EXPECT_TRUE(empty.m_reports.empty());
    // With no report to show, the path falls back to the default picture instead of being empty.
    EXPECT_EQ(empty.PreviewPicturePath(), "/p/Default.JPG");
}
