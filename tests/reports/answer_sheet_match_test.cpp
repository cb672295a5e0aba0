/*
 * Imports answer sheets into a stored free-style activity and checks that its answers are marked
 * again and its totals rewritten. A sheet is written by the editor or by openpyxl, or saved again
 * by LibreOffice; LoadSheet() reads it into the model, and OnClickImport() applies it to activity
 * 110. LoadSheet() has to succeed first, since an import without a sheet does nothing. The results
 * are then read from the tables as well as from the model's fields. Refused sheets and a failed
 * write are checked the same way, to show that the stored marks stay as they were.
 */
#include "app/db/CXlsxTableSource.h"
#include "reports/CAnswerSheetMatchModel.h"
#include "reports/DbRows.h"
#include "tests/reports/AnswerSheetFixture.h"
#include "tests/reports/ReportsFixture.h"

using testing_support::TempDir;

using namespace answer_sheets;

namespace
{

// The same key from every writer: Ann 4 + 3 + 5, Bob 5, Eve 3 + 5, Cid 0
// make the class total 25 of four students again.
const std::vector<std::string> kKey25 = {"Single Answer|4|B|0", "Single Answer|3|C|0",
                                         "Single Answer|5|A|0"};
// Three marks per student, by student number: Cid 0 0 0, Ann 4 3 5, Bob 0 0 5, Eve 0 3 5, which
// makes 0 + 12 + 5 + 8 = 25. The space at the end is there because Marks() puts one after each
// mark.
const char* const kMarks25 = "0 0 0 4 3 5 0 0 5 0 3 5 ";
// A rush key: a wrong answer costs 5 in questions 1 and 2.
const std::vector<std::string> kRushKey = {"Single Answer|10|B|5", "Single Answer|5|C|5",
                                           "Single Answer|20|A|0"};
// Cid 0 ("__"), -5, 0; Ann 10, 5 ("c"), 20; Bob -5, 0 ("None"), 20; Eve -5, 5, 20.
const char* const kRushMarks = "0 -5 0 10 5 20 -5 0 20 -5 5 20 ";

} // namespace

// Adds free-style activity 110, with four students and three questions, to the base database. The
// base's own activity 100 is not free style, so the model does not list it.
class AnswerSheetMatchTest : public ReportsDbTest
{
protected:
    void SetUp() override
    {
        // The base class comes first, because kFreeStyle inserts into the tables it sets up.
        ReportsDbTest::SetUp();
        Exec(kFreeStyle);
        CXlsxTableSource::Register(); // sheets read as tables, as the program does
    }

    // Writes a key with openpyxl and returns its path. "Exam_310.xltx" selects host type 1 and any
    // other name host type 2. A row reads type|points|right answer|points lost when wrong, so
    // "Single Answer|10|B|5" gives 10 for B and takes 5 for another choice. The counter gives each
    // call its own file.
    std::string Sheet(const std::string& exam, const std::vector<std::string>& rows)
    {
        const std::string path = (m_out / ("sheet" + std::to_string(++m_sheets) + ".sep")).string();
        WriteWithOpenpyxl(exam == "Exam_310.xltx" ? 1 : 2, rows, path);
        return path;
    }

    // Joins the marks of activity 110 into one text, so a single comparison covers every student
    // and question. The sort order is what makes it comparable: students by number, and each
    // student's questions in turn.
    std::string Marks()
    {
        std::string marks;
        ForEachRow(m_db, "SELECT ANS_MARK FROM ANSWER WHERE ACT_NO=110 ORDER BY STUDENT_NO, QU_NO",
                   {}, [&] { marks += std::to_string(m_db.GetLong("ANS_MARK")) + " "; });
        return marks;
    }

    // A folder apart from the database's own, for the sheets the tests write.
    TempDir m_out;
    int m_sheets = 0;
};

TEST_F(AnswerSheetMatchTest, ImportRemarksAndRewritesTheActivity)
{
    CAnswerSheetMatchModel model(m_db, 2);
    model.OnInitDialog();
    ASSERT_EQ(model.m_activities.size(), 1u); // only the free-style activity
    const auto& row = model.m_activities[0];
    EXPECT_EQ(row.date, "2009-04-05 08:30:00");
    EXPECT_EQ(row.name, "Quiz");
    EXPECT_EQ(row.average, "6.25");
    EXPECT_EQ(row.questionAmount, "3");

    ASSERT_TRUE(
        model.LoadSheet(Sheet("Exam_620.xltx", {"Single Answer|10|B|5", "Single Answer|5|C|5",
                                                "Single Answer|20|A|0"}),
                        true));
    EXPECT_EQ(model.m_sheetQuestionCount, 3);
    // 10 + 5 + 20; the points lost for wrong answers do not enter the sheet's total.
    EXPECT_EQ(model.m_sheetTotalPoints, 35);
    for (int pass = 0; pass < 2; ++pass) // the same marks on a second import
    {
        ASSERT_TRUE(model.OnClickImport(110));
        // Cid 0 ("__"), -5, 0; Ann 10, 5 ("c"), 20; Bob -5, 0 ("None"), 20; Eve -5, 5, 20.
        EXPECT_EQ(Marks(), "0 -5 0 10 5 20 -5 0 20 -5 5 20 ");
        // Cid -5, Ann 35, Bob 15 and Eve 20 make 65. Over four students that is 16.25, kept as the
        // whole number 16.
        EXPECT_EQ(model.m_classTotal, 65);
        EXPECT_EQ(model.m_classAverage, 16);
    }
    EXPECT_EQ(Count("SELECT 1 FROM TEST_MARK WHERE ACT_NO=110 AND STUDENT_NO=2 AND MARK=35"), 1);
    // A student's sum may fall below zero; it is stored as it is, not raised to 0.
    EXPECT_EQ(Count("SELECT 1 FROM TEST_MARK WHERE ACT_NO=110 AND STUDENT_NO=1 AND MARK=-5"), 1);
    // FULL_MARK holds the sum over the class, 65, while the 35 points that can be reached go to
    // TEST_MARK in TEST.
    EXPECT_EQ(Count("SELECT 1 FROM STAT_CLASS_MARK WHERE ACT_NO=110 AND AVG_MARK=16 AND "
                    "FULL_MARK=65"),
              1);
    EXPECT_EQ(Count("SELECT 1 FROM TEST WHERE TEST_NO=20 AND TEST_MARK=35"), 1);
    EXPECT_EQ(Count("SELECT 1 FROM QUESTION WHERE TEST_NO=20 AND QU_NO=2 AND RIGHT_ANS='C' AND "
                    "QU_MARK=5 AND UP_QU_NO=4 AND QU_TYPE=0"),
              1);
    // An import turns the flag from 1 to 3. The activity must stay in the list afterwards, so that
    // it can be matched again.
    EXPECT_EQ(Count("SELECT 1 FROM ACTION_TABLE WHERE ACT_NO=110 AND IS_FREESTYLE=3"), 1);
    ASSERT_EQ(model.m_activities.size(), 1u);
    EXPECT_EQ(model.m_activities[0].fullPoints, "35");
    EXPECT_TRUE(m_ui->shown.empty());
}

TEST_F(AnswerSheetMatchTest, RefusalsWriteNothing)
{
    CAnswerSheetMatchModel model(m_db, 2);
    model.OnInitDialog();
    EXPECT_FALSE(model.OnClickImport(110)); // no sheet yet: quietly nothing

    // A sheet of the other host family.
    EXPECT_FALSE(model.LoadSheet(Sheet("Exam_310.xltx", {"Single Answer|10|B|5"}), true));
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_EQ(m_ui->shown[0].text, "Incorrect format!");
    EXPECT_FALSE(model.m_bSheetLoaded);

    // Two rows against three questions.
    ASSERT_TRUE(model.LoadSheet(
        Sheet("Exam_620.xltx", {"Single Answer|10|B|5", "Single Answer|5|C|5"}), true));
    // The two-row sheet loads without complaint; its row count is compared with the activity's
    // questions only at import.
    EXPECT_FALSE(model.OnClickImport(110));
    ASSERT_EQ(m_ui->shown.size(), 2u);
    EXPECT_EQ(m_ui->shown[1].text,
              "The number of questions and the number of answers in the quiz are not equal.");
    EXPECT_EQ(Marks(), "0 0 0 0 0 0 0 0 0 0 0 0 ");
    // The flag still being 1 shows that the refusal came before the activity was touched.
    EXPECT_EQ(Count("SELECT 1 FROM ACTION_TABLE WHERE ACT_NO=110 AND IS_FREESTYLE=1"), 1);
}

TEST_F(AnswerSheetMatchTest, SheetsOfEveryWriterOnBothFamilies)
{
    struct Family
    {
        // hostType writes and imports the sheets; otherFamilysHost is used to check that the
        // opposite family refuses them.
        int hostType, otherFamilysHost;
    };
    const Family families[] = {{2, 1}, {1, 2}}; // ten-option and six-option hosts
    struct Sheets
    {
        std::string writer;
        int hostType, otherFamilysHost;
        // The two keys of one writer: key25 has no deductions, rushKey has them on two questions.
        std::filesystem::path key25, rushKey;
    };
    std::vector<Sheets> sheets;
    std::vector<std::filesystem::path> toResave;
    for (const Family& f : families)
    {
        const std::string family = std::to_string(f.hostType);
        Sheets editor{"editor", f.hostType, f.otherFamilysHost,
                      m_out / ("editor25-" + family + ".sep"),
                      m_out / ("editorRush-" + family + ".sep")};
        WriteWithEditor(f.hostType, kKey25, editor.key25);
        WriteWithEditor(f.hostType, kRushKey, editor.rushKey);
        Sheets openpyxl{"openpyxl", f.hostType, f.otherFamilysHost,
                        m_out / ("openpyxl25-" + family + ".sep"),
                        m_out / ("openpyxlRush-" + family + ".sep")};
        WriteWithOpenpyxl(f.hostType, kKey25, openpyxl.key25);
        WriteWithOpenpyxl(f.hostType, kRushKey, openpyxl.rushKey);
        sheets.push_back(editor);
        sheets.push_back(openpyxl);
        // LibreOffice saves one of each writer's sheets again.
        toResave.insert(toResave.end(), {editor.key25, openpyxl.rushKey});
    }
    const auto resaved = ResaveWithLibreOffice(toResave, m_out);
    // Both lists grow by two per family, so resaved[i] and resaved[i + 1] belong to the family of
    // sheets[i]. Each pair holds the editor's key25 and openpyxl's rushKey, which together form
    // one more set. Two families make two such sets, after the four written directly.
    for (size_t i = 0; i + 1 < resaved.size(); i += 2)
        sheets.push_back({"LibreOffice", sheets[i].hostType, sheets[i].otherFamilysHost, resaved[i],
                          resaved[i + 1]});

    for (const Sheets& s : sheets)
    {
        SCOPED_TRACE(s.writer + " on host type " + std::to_string(s.hostType));
        // All sets run on one database, so messages, marks, flag and class statistics go back to
        // their starting values before each.
        m_ui->shown.clear();
        Exec(
            "UPDATE ANSWER SET ANS_MARK=0; UPDATE ACTION_TABLE SET IS_FREESTYLE=1 WHERE "
            "ACT_NO=110; UPDATE STAT_CLASS_MARK SET AVG_MARK=6.25, FULL_MARK=25 WHERE ACT_NO=110;");
        CAnswerSheetMatchModel model(m_db, s.hostType);
        model.OnInitDialog();
        ASSERT_EQ(model.m_activities.size(), 1u);

        // The rush key goes first so that the second import has to replace marks, negative ones
        // included; adding to them would not give kMarks25.
        ASSERT_TRUE(model.LoadSheet(s.rushKey.string(), true));
        ASSERT_TRUE(model.OnClickImport(110));
        EXPECT_EQ(Marks(), kRushMarks);
        EXPECT_EQ(model.m_classTotal, 65);

        // The same data again: 25 over four students, stored as 6.
        ASSERT_TRUE(model.LoadSheet(s.key25.string(), true));
        EXPECT_EQ(model.m_sheetTotalPoints, 12);
        for (int pass = 0; pass < 2; ++pass)
        {
            ASSERT_TRUE(model.OnClickImport(110));
            EXPECT_EQ(Marks(), kMarks25);
        }
        EXPECT_EQ(Count("SELECT 1 FROM STAT_CLASS_MARK WHERE ACT_NO=110 AND AVG_MARK=6 AND "
                        "FULL_MARK=25"),
                  1);
        EXPECT_EQ(Count("SELECT 1 FROM TEST WHERE TEST_NO=20 AND TEST_MARK=12"), 1);
        // The stored average is now 6, so the 6.25 in the list cannot come from that column; it
        // matches 25 divided by four students.
        EXPECT_EQ(model.m_activities[0].average, "6.25");
        EXPECT_EQ(model.m_activities[0].fullPoints, "12");
        EXPECT_TRUE(m_ui->shown.empty());

        // The other family's program refuses the sheet before writing.
        Exec("UPDATE ANSWER SET ANS_MARK=0;");
        // The marks were set to 0 just before, so anything written by this second model would show
        // up in Marks().
        CAnswerSheetMatchModel other(m_db, s.otherFamilysHost);
        other.OnInitDialog();
        EXPECT_FALSE(other.LoadSheet(s.key25.string(), true));
        ASSERT_EQ(m_ui->shown.size(), 1u);
        EXPECT_EQ(m_ui->shown[0].text, "Incorrect format!");
        EXPECT_FALSE(other.OnClickImport(110));
        EXPECT_EQ(Marks(), "0 0 0 0 0 0 0 0 0 0 0 0 ");
    }
}

// Activity 110 is the rush run in class 7A. Of the added ones, 114 has mode 9, above the limit of
// both hosts, and 115 is not free style, so neither is ever expected. 113 has mode 5 and appears
// on host type 2 only.
TEST_F(AnswerSheetMatchTest, ActivitiesByModeAndHostFamily)
{
    // Free-style runs of every mode the filter knows, and one not free style.
    Exec(R"SQL(
INSERT INTO ACTION_TABLE (TestID, ACT_NO, ACT_NAME, ACT_MODE, ACT_DATE, TEST_NO, CLASS_NO, SUBJECT_NO, IS_GRP, MACHINE_TYPE, IS_FREESTYLE) VALUES
  (5, 111, 'Normal2009-04-06 08:30:00', 0, '2009-04-06 08:30:00', 20, 2, 1, 0, 2, 1),
  (5, 112, 'Out2009-04-07 08:30:00', 4, '2009-04-07 08:30:00', 20, 1, 1, 0, 2, 3),
  (5, 113, 'Multiple2009-04-08 08:30:00', 5, '2009-04-08 08:30:00', 20, 1, 1, 0, 2, 1),
  (5, 114, 'Survey2009-04-09 08:30:00', 9, '2009-04-09 08:30:00', 20, 1, 1, 0, 2, 1),
  (5, 115, 'Plain2009-04-10 08:30:00', 0, '2009-04-10 08:30:00', 20, 1, 1, 0, 2, 0);
)SQL");
    struct Case
    {
        // Selections are positions in the filter lists, not stored numbers: 0 means all, class
        // position 2 is 7A because the built-in class takes 1, and mode position 3 finds the
        // activity stored with ACT_MODE 4.
        int hostType, classSel, modeSel;
        std::vector<int> listed; // newest first
    } cases[] = {
        {2, 0, 0, {113, 112, 111, 110}}, // all modes up to 5 on a ten-option host
        {1, 0, 0, {112, 111, 110}},      // up to 4 on a six-option host
        {2, 0, 1, {111}},                // Normal Quiz
        {2, 0, 2, {110}},                // Rush Quiz
        {2, 0, 3, {112}},                // Elimination, matched before
        {2, 2, 0, {113, 112, 110}},      // 7A only (after the built-in class)
        {2, 3, 0, {111}},                // 7B only
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.hostType) + "/" + std::to_string(c.classSel) + "/" +
                     std::to_string(c.modeSel));
        CAnswerSheetMatchModel model(m_db, c.hostType);
        model.OnInitDialog();
        model.m_classSel = c.classSel;
        model.m_modeSel = c.modeSel;
        // Setting the two fields changes nothing by itself; the list follows them only when it is
        // built again.
        model.ListActivities();
        std::vector<int> listed;
        for (const auto& row : model.m_activities)
            listed.push_back(row.actNo);
        EXPECT_EQ(listed, c.listed);
    }

    // Without classes the list stays empty.
    Exec("DELETE FROM CLASSSET_STUDENTANDCLASS; DELETE FROM CLASS;");
    CAnswerSheetMatchModel empty(m_db, 2);
    empty.OnInitDialog();
    EXPECT_EQ(empty.m_classes, std::vector<std::string>{"All Classes"});
    // The "All Classes" entry is still there but not selected. The activities remain stored, yet
    // none is listed without a class.
    EXPECT_EQ(empty.m_classSel, -1);
    EXPECT_TRUE(empty.m_activities.empty());
}

// Student 99 has answers but belongs to no class. The trigger lets the other tables be written and
// refuses only the change of IS_FREESTYLE, so the import fails after earlier steps have already
// been made.
TEST_F(AnswerSheetMatchTest, AFailedWriteLeavesTheActivityAsItWas)
{
    // Answers of a student outside the roster are marked but not counted;
    // a refused last step takes every earlier one back.
    Exec(R"SQL(
INSERT INTO ANSWER (STUDENT_NO, ACT_NO, QU_NO, ANS_RATE, ANS_MARK, GRP_NO) VALUES
  (99, 110, 1, 'B', 0, 0), (99, 110, 2, 'C', 0, 0), (99, 110, 3, 'A', 0, 0);
CREATE TRIGGER refuse_match BEFORE UPDATE OF IS_FREESTYLE ON ACTION_TABLE
  BEGIN SELECT RAISE(ABORT, 'disk full'); END;
)SQL");
    CAnswerSheetMatchModel model(m_db, 2);
    model.OnInitDialog();
    ASSERT_TRUE(model.LoadSheet(Sheet("Exam_620.xltx", kKey25), true));
    EXPECT_FALSE(model.OnClickImport(110));
    ASSERT_EQ(m_ui->shown.size(), 1u);
    EXPECT_NE(m_ui->shown[0].text.find("not imported"), std::string::npos);
    EXPECT_EQ(Count("SELECT 1 FROM ANSWER WHERE ACT_NO=110 AND ANS_MARK<>0"), 0);
    // 9 per student and 3 for the test are the values from before the import. Had the new ones
    // stayed, the students would hold 0, 12, 5 and 8, and the test 12.
    EXPECT_EQ(Count("SELECT 1 FROM TEST_MARK WHERE ACT_NO=110 AND MARK=9"), 4);
    EXPECT_EQ(Count("SELECT 1 FROM TEST WHERE TEST_NO=20 AND TEST_MARK=3"), 1);

    Exec("DROP TRIGGER refuse_match;");
    // The failed attempt keeps the sheet loaded, so the import can be repeated without reading the
    // file again.
    ASSERT_TRUE(model.OnClickImport(110));
    // Student 99 answered B, C and A, all right, and gets 4, 3 and 5. Counting those 12 points
    // would make the class total 37 instead of 25.
    EXPECT_EQ(Count("SELECT 1 FROM ANSWER WHERE ACT_NO=110 AND STUDENT_NO=99 AND ANS_MARK<>0"), 3);
    EXPECT_EQ(model.m_classTotal, 25); // the four of the class
    EXPECT_EQ(model.m_classAverage, 6);
}
