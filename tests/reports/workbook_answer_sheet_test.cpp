/*
 * Checks the answer-sheet workbooks, the reading and updating of a sheet as a database table, and
 * the table of template names. The answer-sheet tests build templates from the XML descriptions in
 * the source tree, save them to a temporary folder and pass the path to the check under test. The
 * table tests write a workbook, close it, run SQL on it through CAdoDatabase and open the file
 * again to see what was stored. Tests that read sheets as tables first create a Registered, which
 * makes the table source known.
 */
#include "app/db/CAdoDatabase.h"
#include "app/db/CXlsxTableSource.h"
#include "office/xlsx/CXlsxInterior.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxTemplateBuilder.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "reports/AnswerSheetChecks.h"
#include "reports/CWorkbookTemplates.h"
#include "tests/support/TestEnvironment.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using testing_support::SourceDir;
using testing_support::TempDir;

namespace
{

// The shipped answer-sheet template, made from its description.
std::unique_ptr<CXlsxWorkbook> AnswerSheetTemplate(const std::string& name)
{
    // The description's file name goes to the builder along with its text. The source tree is read
    // here, not the built output folder, so these tests do not need the shipped files.
    const auto path = SourceDir() / "res/workbooks" / (name + ".xml");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return CXlsxTemplateBuilder::Build(text.str(), path.filename().string());
}

// The file lives in the caller's TempDir, so the returned path is good only as long as that
// object. A second call with the same name and folder writes to the same path.
std::string SaveTemplate(const std::string& name, const TempDir& dir)
{
    const std::string path = (dir / (name + ".sep")).string();
    AnswerSheetTemplate(name)->SaveAs(path);
    return path;
}

// Declared as a local at the top of a test so that registration comes before the first SQL or row
// check. It has no destructor of its own, so leaving the test does not undo the registration.
struct Registered
{
    Registered() { CXlsxTableSource::Register(); }
};

} // namespace

// CheckAnswerSheetWorkbook returns 0 for a workbook whose headers suit the host type and 1 for one
// that does not. Each template is tried on the host types it serves and on one belonging to the
// other.
TEST(AnswerSheetChecks, HeaderRowsByHostType)
{
    TempDir dir;
    const std::string sheet310 = SaveTemplate("Exam_310", dir);
    const std::string sheet620 = SaveTemplate("Exam_620", dir);
    struct
    {
        // A reference, so the two path strings above must outlive the table.
        const std::string& file;
        int hostType;
        int result;
    } cases[] = {
        {sheet310, 1, 0}, {sheet310, 5, 0}, {sheet310, 7, 0},
        {sheet310, 8, 0}, {sheet310, 2, 1}, // P1 holds SurveyWeightA where OptionF is expected
        {sheet620, 2, 0}, {sheet620, 3, 0}, {sheet620, 4, 0},
        {sheet620, 6, 0}, {sheet620, 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckAnswerSheetWorkbook(c.file, c.hostType), c.result)
            << c.file << " on host type " << c.hostType;

    // Case is ignored; a number where a name belongs fails; one sheet fails.
    auto book = AnswerSheetTemplate("Exam_620");
    // The same book is changed step by step. The lower-case B1 is still there when C1 of the
    // second sheet becomes a number, but it has just passed, so the failure that follows comes
    // from C1.
    book->Worksheets(1).Range("B1").SetValue("testid");
    book->SaveAs(dir / "lower.sep");
    EXPECT_EQ(CheckAnswerSheetWorkbook((dir / "lower.sep").string(), 2), 0);
    book->Worksheets(2).Range("C1").SetValue(3.0);
    book->SaveAs(dir / "number.sep");
    EXPECT_EQ(CheckAnswerSheetWorkbook((dir / "number.sep").string(), 2), 1);
    // The only sheet gets a name, AnswerSheet, and nothing else.
    CXlsxWorkbook single(nullptr, 1);
    single.Worksheets(1).SetName("AnswerSheet");
    single.SaveAs(dir / "single.sep");
    EXPECT_EQ(CheckAnswerSheetWorkbook((dir / "single.sep").string(), 2), 1);
}

// Starts from a row that passes and changes one column per case, so a result of 1 can be put down
// to that column. Limits are tried on both sides where they matter: 250 points pass and 251 fail,
// 900 seconds pass and 901 fail.
TEST(AnswerSheetChecks, QuestionRowsAgainstTheEditorsRanges)
{
    Registered registered;
    TempDir dir;
    // One valid row; each case changes one column.
    struct
    {
        // Null leaves the row as it is, which is the first case: it proves the base row valid,
        // without which the failing cases would show nothing.
        const char* column;
        const char* value;
        int hostType;
        int result;
    } cases[] = {
        {nullptr, nullptr, 2, 0},
        {"Point", "0", 2, 1},
        {"Point", "251", 2, 1},
        {"Point", "250", 2, 0},
        {"Point", "10.0000000000000000", 2, 0}, // leading integer 10
        {"TimeLimit", "0", 2, 1},
        {"TimeLimit", "901", 2, 1},
        {"TimeLimit", "900", 2, 0},
        {"RushDeductionPoint", "-1", 2, 1},
        {"RushDeductionPoint", "251", 2, 1},
        {"RushDeductionPoint", "0", 2, 0},
        {"RushTimeLimit", "0", 2, 1},
        {"RushTimeLimit", "241", 2, 1},
        {"RushTimeLimit", "240", 2, 0},
        {"NumberOfOptions", "11", 2, 1},
        {"NumberOfOptions", "6", 5, 1}, // at most 5 on the five-option hosts
        {"QuestionType", "cloze test", 2, 0},
        {"QuestionType", "", 2, 1},
        {"QuestionType", "Multiple Answer", 1, 1}, // host type 1: single answer only
        {"QuestionType", "Multiple Answer", 5, 0},
        {"Answer", "ABF", 5, 1}, // F is beyond E
        {"Answer", "abj", 2, 0}, // letters taken in upper case
        {"Answer", "nocorrectanswer", 5, 0},
        {"Answer", "AB", 2, 0}, // several letters pass for single answer
        {"Answer", "", 2, 1},
        {"DifficultyLevel", "Uncertain", 2, 1},
        {"DifficultyLevel", "hard", 2, 0},
        {"ActivityMode", "Vote", 2, 0},
        {"ActivityMode", "Homework", 2, 1},
    };
    // Gives each case a file of its own: rows0.sep, rows1.sep and so on.
    int n = 0;
    for (const auto& c : cases)
    {
        // Built anew for each case, so that a value from an earlier case cannot linger in the
        // sheet.
        auto book = AnswerSheetTemplate("Exam_620");
        CXlsxWorksheet& sheet = book->Worksheets(2);
        // The position in this list decides the column: Point is third and lands in C2. The names
        // serve only to find the value a case replaces, so the order has to follow the template's
        // header row.
        const std::vector<std::pair<const char*, CXlsxVariant>> row = {
            {"QuestionNo", "1"},      {"QuestionType", "Single Answer"},
            {"Point", "10"},          {"Answer", "B"},
            {"NumberOfOptions", 4.0}, {"ActivityMode", "Normal Quiz"},
            {"TimeLimit", "30"},      {"RushDeductionPoint", "0"},
            {"RushTimeLimit", "30"},  {"DifficultyLevel", "Easy"},
        };
        for (size_t i = 0; i < row.size(); ++i)
        {
            // A replacement is written as text even where the valid row holds a number:
            // NumberOfOptions is 4.0 by default but "11" in its case. The check therefore meets
            // option counts in both forms.
            CXlsxVariant value = row[i].second;
            if (c.column && std::string(c.column) == row[i].first)
                value = std::string(c.value);
            sheet.Cells(2, int(i) + 1).SetValue(value);
        }
        const std::string path = (dir / ("rows" + std::to_string(n++) + ".sep")).string();
        book->SaveAs(path);
        EXPECT_EQ(ValidateAnswerSheetRows(c.hostType, true, path), c.result)
            << (c.column ? c.column : "valid row") << " = " << (c.value ? c.value : "")
            << " on host type " << c.hostType;
    }
    // No rows, or a file that is no workbook: 0, the caller's own reading fails.
    EXPECT_EQ(ValidateAnswerSheetRows(2, true, SaveTemplate("Exam_620", dir)), 0);
    EXPECT_EQ(ValidateAnswerSheetRows(2, false, (dir / "missing.sep").string()), 0);
}

// Follows one workbook through writing, a query, an update and a fresh opening. The inner blocks
// end the life of the writing book and of the database before the next step uses the file.
TEST(WorkbookTable, SheetReadAsTableAndRowUpdateSaved)
{
    Registered registered;
    TempDir dir;
    const std::string path = (dir / "roster.xlsx").string();
    {
        CXlsxWorkbook book(nullptr, 1);
        CXlsxWorksheet& s = book.Worksheets(1);
        s.SetName("Roster");
        s.Range("A1").SetValue("Name");
        s.Range("B1").SetValue("Score");
        // A fill on the header row, which the update does not touch, shows at the end whether
        // saving kept the formats.
        s.Range("A1:B1").Interior().SetColor(0xC0C0C0);
        s.Range("A2").SetValue("Ann");
        s.Range("B2").SetValue(3.75);
        s.Range("A3").SetValue("Bob");
        s.Range("B3").SetValue(12.0);
        book.SaveAs(path);
    }
    {
        CAdoDatabase db;
        // The connection options follow the path after a semicolon in the same string, so the path
        // has to be split off before the file can be opened.
        db.SetExcel12Path(path + ";Extended Properties='Excel 12.0;HDR=Yes;IMEX=2;'");
        ASSERT_TRUE(db.Open());
        // Sheet names match without regard to case; the first row names the columns.
        ASSERT_TRUE(db.OpenSql("SELECT * FROM [roster$];"));
        EXPECT_EQ(db.GetRecordCount(), 2);
        EXPECT_EQ(db.GetValueText("Name", 0), "Ann");
        EXPECT_DOUBLE_EQ(db.GetDouble("score"), 3.75);
        db.CloseRecordset();
        // Values bind to the question marks in order: 20 to Score, "Bob" to Name. Bob stands in
        // sheet row 3, so B3 should change from 12 to 20 and Ann's B2 stay 3.75.
        ASSERT_TRUE(db.OpenSql("UPDATE [Roster$] SET Score = ? WHERE Name = ?", {20, "Bob"}));
        db.Close();
    }
    // Opened again from disk, so the checks see what was saved and not what the database object
    // held in memory.
    auto back = CXlsxWorkbook::Open(path);
    CXlsxWorksheet& s = back->Worksheets(1);
    EXPECT_EQ(s.Value(3, 2), CXlsxVariant(20.0));
    EXPECT_EQ(s.Value(2, 2), CXlsxVariant(3.75));
    EXPECT_EQ(s.Value(1, 1).Text(), "Name");
    EXPECT_EQ(s.Range("B1").Interior().Color(), 0xC0C0C0u); // formats kept
}

// Puts a formula, a date, a boolean and an error beside the updated column. Those kinds would be
// lost if the update wrote cells back as plain text or numbers.
TEST(WorkbookTable, RowUpdateLeavesOtherCellsAsTheyWere)
{
    Registered registered;
    TempDir dir;
    const std::string path = (dir / "marks.xlsx").string();
    {
        CXlsxWorkbook book(nullptr, 1);
        CXlsxWorksheet& s = book.Worksheets(1);
        const char* head[] = {"Name", "Mark", "Double", "Seen", "Passed", "Check"};
        for (int c = 0; c < 6; ++c)
            s.Cells(1, c + 1).SetValue(head[c]);
        // Row 3 is the one updated; row 2 has the same kinds of cell and shows that a row the
        // WHERE clause passes over is kept as well.
        for (int r = 2; r <= 3; ++r)
        {
            s.Cells(r, 1).SetValue(r == 2 ? "Ann" : "Bob");
            s.Cells(r, 2).SetValue(double(r));
            // The cell gets a value and then a formula: row 3 holds 6 and B3*2. Only the formula
            // is compared later, because Mark goes from 3 to 9 and the stored 6 no longer matches
            // it.
            s.SetValue(r, 3, 2.0 * r);
            s.CellAt(r, 3).SetFormula("B" + std::to_string(r) + "*2");
            s.Cells(r, 4).SetValue(CXlsxVariant::Date(39908.75)); // 5 April 2009, 18:00
            s.Cells(r, 5).SetValue(CXlsxVariant::Bool(true));
            s.Cells(r, 6).SetValue(CXlsxVariant::Error("#N/A"));
        }
        book.SaveAs(path);
    }
    {
        CAdoDatabase db;
        db.SetExcel12Path(path + ";Extended Properties='Excel 12.0;HDR=Yes;IMEX=2;'");
        ASSERT_TRUE(db.Open());
        // The sheet was never named, so this relies on Sheet1 being the name a new workbook gives
        // its first sheet.
        ASSERT_TRUE(db.OpenSql("UPDATE [Sheet1$] SET Mark = ? WHERE Name = ?", {9, "Bob"}));
        db.Close();
    }
    auto back = CXlsxWorkbook::Open(path);
    CXlsxWorksheet& s = back->Worksheets(1);
    EXPECT_EQ(s.Value(3, 2), CXlsxVariant(9.0));
    for (int r = 2; r <= 3; ++r)
    {
        SCOPED_TRACE(r);
        EXPECT_EQ(s.FindCell(r, 3)->Formula(), "B" + std::to_string(r) + "*2");
        // Value2 gives the bare serial number and Value the typed date. Both are checked, since a
        // date saved as a plain number would still pass the first.
        EXPECT_EQ(s.Value2(r, 4), CXlsxVariant(39908.75));
        EXPECT_TRUE(s.Value(r, 4).IsDate());
        EXPECT_EQ(s.Value(r, 5), CXlsxVariant::Bool(true));
        EXPECT_EQ(s.Value(r, 6), CXlsxVariant::Error("#N/A"));
    }
}

// Covers the lookup from an asked name to the shipped one, then checks the descriptions in the
// source tree against the same table.
TEST(CWorkbookTemplates, OneTableForEveryTemplateName)
{
    // The spellings the program used map to the shipped file names.
    struct
    {
        // Matched without regard to case, with the old extension replaced: .xlt gives .xltx and
        // .xls gives .xlsx. A name already in shipped form maps to itself, and an unknown one
        // gives an empty string.
        const char* asked;
        const char* shipped;
    } cases[] = {
        {"Results by question report_S.XLT", "Results by question report_S.xltx"},
        {"results of survey.xlt", "Results of Survey.xltx"},
        {"Exam_310.xlt", "Exam_310.xltx"},
        {"Weigth.xls", "Weigth.xlsx"},
        {"Exam_310.xltx", "Exam_310.xltx"},
        {"Unknown.xlt", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CWorkbookTemplates::ShippedName(c.asked), c.shipped) << c.asked;
    // A fixed count, to be changed together with the list whenever a report template is added or
    // removed.
    EXPECT_EQ(CWorkbookTemplates::ReportTemplates().size(), 17u);

    // Every description in res/ makes a template the table knows, in its folder.
    for (const auto& entry : std::filesystem::directory_iterator(SourceDir() / "res/workbooks"))
    {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // Holds folder and file name together; the lookup below takes the file name alone.
        const std::filesystem::path out =
            CXlsxTemplateBuilder::OutputName(text.str(), entry.path().filename().string());
        const std::string shipped = CWorkbookTemplates::ShippedName(out.filename().string());
        EXPECT_EQ(shipped, out.filename().string()) << entry.path();
        // One table entry has to match in both name and folder. FolderName is joined to the file
        // name without a separator, so it must bring its own for the text to equal the output
        // path.
        bool placed = false;
        for (const auto& e : CWorkbookTemplates::All())
            placed |= CWorkbookTemplates::FileName(e.id) == shipped &&
                      CWorkbookTemplates::FolderName(e.folder) + shipped == out.string();
        EXPECT_TRUE(placed) << out;
    }
}
