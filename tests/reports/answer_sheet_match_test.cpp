#include "office/CXlsxTableSource.h"
#include "reports/CAnswerSheetMatchModel.h"
#include "reports/DbRows.h"
#include "tests/reports/ReportReaders.h"
#include "tests/reports/ReportsFixture.h"

using testing_support::TempDir;

namespace
{

// A free-style rush quiz (110) of 7A with three questions, answered by Ann,
// Bob, Cid and Eve, whose class total is 25.
const char* const kFreeStyle = R"SQL(
INSERT INTO STUDENT (STUDENT_NO, STUDENT_ID, STUDENT_NAME) VALUES (5, '004', 'Eve');
INSERT INTO CLASSSET_STUDENTANDCLASS (STUDENT_NO, CLASS_NO, DEVICE_NO, GROUP_NO) VALUES (5, 1, 4, 0);
INSERT INTO TEST (TEST_NO, TEST_TITLE, TEST_MARK) VALUES (20, 'Free', 3);
INSERT INTO QUESTION (QU_NO, TEST_NO, UP_QU_NO, QU_TITLE, QU_MARK, RIGHT_ANS, QU_TYPE) VALUES
  (1, 20, 0, 'q1', 1, '', 0), (2, 20, 0, 'q2', 1, '', 0), (3, 20, 0, 'q3', 1, '', 0);
INSERT INTO ACTION_TABLE (TestID, ACT_NO, ACT_NAME, ACT_MODE, ACT_DATE, TEST_NO, CLASS_NO, SUBJECT_NO, IS_GRP, MACHINE_TYPE, IS_FREESTYLE) VALUES
  (5, 110, 'Quiz2009-04-05 08:30:00', 3, '2009-04-05 08:30:00', 20, 1, 1, 0, 2, 1);
INSERT INTO ANSWER (STUDENT_NO, ACT_NO, QU_NO, ANS_RATE, ANS_MARK, GRP_NO) VALUES
  (2, 110, 1, 'B', 0, 0), (2, 110, 2, 'c', 0, 0), (2, 110, 3, 'A', 0, 0),
  (3, 110, 1, 'C', 0, 0), (3, 110, 2, 'None', 0, 0), (3, 110, 3, 'A', 0, 0),
  (1, 110, 1, '__', 0, 0), (1, 110, 2, 'B', 0, 0), (1, 110, 3, 'B', 0, 0),
  (5, 110, 1, 'A', 0, 0), (5, 110, 2, 'C', 0, 0), (5, 110, 3, 'A', 0, 0);
INSERT INTO TEST_MARK (TitleID, STUDENT_NO, CLASS_NO, ACT_NO, SUBJECT_NO, MARK) VALUES
  (5, 1, 1, 110, 1, 9), (5, 2, 1, 110, 1, 9), (5, 3, 1, 110, 1, 9), (5, 5, 1, 110, 1, 9);
INSERT INTO STAT_CLASS_MARK (ACT_NO, CLASS_NO, TEST_NO, AVG_MARK, FULL_MARK) VALUES (110, 1, 20, 6.25, 25);
)SQL";

// Fills the family's answer-sheet template with openpyxl: one row per
// question of (type, point, answer, deduction).
const char* const kWriteSheet = R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1]); wb.template = False
wb["MAIN"]["B2"] = 20; wb["MAIN"]["C2"] = "Free"
s = wb["AnswerSheet"]
head = {c.value: c.column for c in s[1]}
for i, spec in enumerate(sys.argv[3:]):
    kind, point, answer, deduction = spec.split("|")
    values = {"QuestionNo": i + 1, "QuestionType": kind, "Point": int(point), "Answer": answer,
              "NumberOfOptions": 4, "ActivityMode": "Rush Quiz", "TimeLimit": 30,
              "RushDeductionPoint": int(deduction), "RushTimeLimit": 10, "DifficultyLevel": "Easy"}
    for name, value in values.items():
        s.cell(i + 2, head[name]).value = value
wb.save(sys.argv[2])
)";

} // namespace

class AnswerSheetMatchTest : public ReportsDbTest
{
protected:
    void SetUp() override
    {
        ReportsDbTest::SetUp();
        Exec(kFreeStyle);
        CXlsxTableSource::Register(); // sheets read as tables, as the program does
    }

    std::string Sheet(const std::string& exam, const std::vector<std::string>& rows)
    {
        if (!HasOpenpyxl())
            ADD_FAILURE() << testing_support::kNoOpenpyxl;
        const std::string path = (m_out / ("sheet" + std::to_string(++m_sheets) + ".sep")).string();
        std::vector<std::string> args{
            "/usr/bin/python3", "-c", kWriteSheet,
            (testing_support::BinDir() / "Systems/module" / exam).string(), path};
        args.insert(args.end(), rows.begin(), rows.end());
        std::string out;
        EXPECT_EQ(testing_support::RunProgram(args, out), 0) << out;
        return path;
    }

    std::string Marks()
    {
        std::string marks;
        ForEachRow(m_db, "SELECT ANS_MARK FROM ANSWER WHERE ACT_NO=110 ORDER BY STUDENT_NO, QU_NO",
                   {}, [&] { marks += std::to_string(m_db.GetLong("ANS_MARK")) + " "; });
        return marks;
    }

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
    EXPECT_EQ(model.m_sheetTotalPoints, 35);
    for (int pass = 0; pass < 2; ++pass) // the same marks on a second import
    {
        ASSERT_TRUE(model.OnClickImport(110));
        // Cid 0 ("__"), -5, 0; Ann 10, 5 ("c"), 20; Bob -5, 0 ("None"), 20; Eve -5, 5, 20.
        EXPECT_EQ(Marks(), "0 -5 0 10 5 20 -5 0 20 -5 5 20 ");
        EXPECT_EQ(model.m_classTotal, 65);
        EXPECT_EQ(model.m_classAverage, 16);
    }
    EXPECT_EQ(Count("SELECT 1 FROM TEST_MARK WHERE ACT_NO=110 AND STUDENT_NO=2 AND MARK=35"), 1);
    EXPECT_EQ(Count("SELECT 1 FROM TEST_MARK WHERE ACT_NO=110 AND STUDENT_NO=1 AND MARK=-5"), 1);
    EXPECT_EQ(Count("SELECT 1 FROM STAT_CLASS_MARK WHERE ACT_NO=110 AND AVG_MARK=16 AND "
                    "FULL_MARK=65"),
              1);
    EXPECT_EQ(Count("SELECT 1 FROM TEST WHERE TEST_NO=20 AND TEST_MARK=35"), 1);
    EXPECT_EQ(Count("SELECT 1 FROM QUESTION WHERE TEST_NO=20 AND QU_NO=2 AND RIGHT_ANS='C' AND "
                    "QU_MARK=5 AND UP_QU_NO=4 AND QU_TYPE=0"),
              1);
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
    EXPECT_FALSE(model.OnClickImport(110));
    ASSERT_EQ(m_ui->shown.size(), 2u);
    EXPECT_EQ(m_ui->shown[1].text,
              "The number of questions and the number of answers in the quiz are not equal.");
    EXPECT_EQ(Marks(), "0 0 0 0 0 0 0 0 0 0 0 0 ");
    EXPECT_EQ(Count("SELECT 1 FROM ACTION_TABLE WHERE ACT_NO=110 AND IS_FREESTYLE=1"), 1);
}
