/*
 * Opens workbook templates from the built output folder and checks that they hold what the report
 * writers rely on. One table, kShipped, lists the blocks, colour cells and chart count expected of
 * a template, and PathOf turns its id into a path. The first test walks the table for those
 * details and then looks for the catalogue's files on disk, while the second hands the same paths
 * to openpyxl and LibreOffice. The last changes one fill in memory to see where the answer colours
 * are read from.
 */
#include "office/xlsx/CXlsxInterior.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "reports/CReportCatalogue.h"
#include "reports/CReportContext.h"
#include "reports/CWorkbookTemplates.h"
#include "tests/reports/ReportReaders.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace
{

// The blocks each writer copies from its template's first sheet, the cells
// whose fill carries an answer colour, and the charts it copies.
struct Shipped
{
    CWorkbookTemplates::Id id;
    // Addresses on the first sheet, in A1 notation; a single cell such as C8 is a block of one row
    // and one column.
    std::vector<const char*> ranges;
    // Either empty or in exactly this order, because the test compares entry i with the colour at
    // index i.
    std::vector<const char*> colourCells; // correct, wrong, no answer
    // Compared for equality, so an extra chart in a template fails just as a lost one does.
    int charts;
};

// When a writer starts copying another block, its range belongs here too, or losing that block
// from the template would go unnoticed.
const Shipped kShipped[] = {
    {CWorkbookTemplates::kParticipantsResponses,
     {"A1:I5", "A11:L11", "A12:L12", "A13:I15"},
     {"A7", "A8", "A9"},
     0},
    {CWorkbookTemplates::kParticipantsScores, {"A1:I5", "A7:J7", "A8:J8", "A12:J14"}, {}, 0},
    {CWorkbookTemplates::kQuestionReportNGNS,
     {"A7:I8", "J7:K7", "A9:I9", "A10:I13", "A15:I24"},
     {},
     0},
    {CWorkbookTemplates::kQuestionReportNGS,
     {"A1:I5", "J5:K5", "A7:K11", "J8:K9", "A11:K11", "I13:K13", "A8:I8", "A10:I10"},
     {},
     0},
    {CWorkbookTemplates::kQuestionReportNS, {"A6:I8", "J6:K6", "A9:B12", "A15:I24"}, {}, 1},
    {CWorkbookTemplates::kQuestionReportS, {"A1:I5", "J5:K5", "A6:I21", "J6:K6", "A11:G20"}, {}, 1},
    {CWorkbookTemplates::kElimination, {"A1:H9", "A13:H14", "H13:H14"}, {"A7", "A8", "A9"}, 0},
    {CWorkbookTemplates::kGrade, {"A1:I5", "A8:B8", "A9:B9", "C8", "C9"}, {}, 0},
    {CWorkbookTemplates::kHandRaise, {"A1:I5", "A7:E9", "A10:E10"}, {}, 0},
    {CWorkbookTemplates::kRushScores, {"A1:P5", "A8:B8", "A9:B9", "C8", "C9"}, {}, 0},
    {CWorkbookTemplates::kRush, {"A1:I11", "A12:I12"}, {"A7", "A8", "A9"}, 0},
    {CWorkbookTemplates::kVote, {"A1:I5", "A7:I9", "A10:I10", "A11:I11"}, {}, 0},
    {CWorkbookTemplates::kGroupMode,
     {"A1:J5", "A7:J9", "A10:J10", "G11:H12"},
     {"J3", "J4", "J5"},
     0},
    {CWorkbookTemplates::kRollCall,
     {"A1:I5", "A7:B7", "A8:B8", "A9:B9", "A10:B10", "A12:D16", "A19:J19", "A24:J24", "A25:J25"},
     {},
     0},
    {CWorkbookTemplates::kClass, {"A1:A5", "A6:D6", "A7:D7"}, {}, 0},
    {CWorkbookTemplates::kStudents, {"A1:A4", "A6:A8", "A9:C9", "A10:C10"}, {}, 0},
    {CWorkbookTemplates::kSurvey, {"A1:I5", "A9:C9"}, {}, 0},
    {CWorkbookTemplates::kOralQuiz, {"A1:I5", "A7:D8"}, {}, 0},
    {CWorkbookTemplates::kWeight, {"A1:D1"}, {}, 0},
    {CWorkbookTemplates::kMergeNewClass, {"A1:E1"}, {}, 0},
    {CWorkbookTemplates::kMerge, {"A1:H1"}, {}, 0},
    {CWorkbookTemplates::kByClass, {"A1:F1"}, {}, 0},
    {CWorkbookTemplates::kByStudent, {"A1:H1"}, {}, 0},
};

// The folder follows from the id through FolderOf, so a template moved to another folder in
// CWorkbookTemplates is looked for there without a change here.
fs::path PathOf(CWorkbookTemplates::Id id)
{
    return testing_support::BinDir() /
           CWorkbookTemplates::FolderName(CWorkbookTemplates::FolderOf(id)) /
           CWorkbookTemplates::FileName(id);
}

} // namespace

TEST(ShippedTemplates, EveryTemplateHoldsTheBlocksItsWritersCopy)
{
    // Same order as colourCells: correct, wrong, no answer. For kElimination, A7 must be 0x008000,
    // A8 0x000080 and A9 0xC0C0C0.
    const uint32_t colours[] = {0x008000, 0x000080, 0xC0C0C0};
    for (const Shipped& s : kShipped)
    {
        SCOPED_TRACE(CWorkbookTemplates::FileName(s.id));
        auto book = CXlsxWorkbook::Open(PathOf(s.id));
        CXlsxWorksheet& sheet = book->Worksheets(1);
        for (const char* range : s.ranges)
        {
            // The first and last rows of a block carry the template's formats
            // (headers keep empty rows between their lines).
            const CXlsxRect rect = sheet.Range(range).Rect();
            // Only the two edge rows are looked at: A1:I5 checks rows 1 and 5 and leaves 2 to 4
            // alone. A one-row block such as A12:L12 checks its row twice, which does no harm.
            for (int r : {rect.row1, rect.row2})
            {
                // One cell with a style other than 0 within the block's own columns is enough;
                // formats to the left or right of the block do not count.
                bool formatted = false;
                for (int c = rect.col1; c <= rect.col2; ++c)
                    formatted = formatted || sheet.StyleAt(r, c) != 0;
                EXPECT_TRUE(formatted) << range << " row " << r;
            }
        }
        for (size_t i = 0; i < s.colourCells.size(); ++i)
            EXPECT_EQ(sheet.Range(s.colourCells[i]).Interior().Color(), colours[i])
                << s.colourCells[i];
        EXPECT_EQ(sheet.ChartCount(), s.charts);
    }
    // Every report template the check names is shipped, and every picture.
    for (const std::string& path :
         CReportCatalogue::TemplatePaths((testing_support::BinDir() / "Systems/module/").string()))
        EXPECT_TRUE(fs::exists(path)) << path;
    for (const std::string& picture : CReportCatalogue::AllPreviewPictures())
        EXPECT_TRUE(fs::exists(testing_support::BinDir() / "Systems/Pictures" / picture))
            << picture;
}

TEST(ShippedTemplates, OutsideReadersOpenEveryTemplate)
{
    // Filled in table order, so books[i] and files[i] below speak of the same template.
    std::vector<fs::path> files;
    for (const Shipped& s : kShipped)
        files.push_back(PathOf(s.id));
    // A machine without openpyxl fails here instead of skipping, so the test cannot pass without
    // the outside reader having run.
    ASSERT_TRUE(HasOpenpyxl()) << testing_support::kNoOpenpyxl;
    const auto books = OpenpyxlCellsOf(files);
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_FALSE(books[i].empty()) << files[i];
    ASSERT_TRUE(testing_support::HasLibreOffice()) << testing_support::kNoLibreOffice;
    testing_support::TempDir dir;
    // LibreOffice converts templates by their content; copies named .xlsx
    // keep the run to one filter.
    std::vector<fs::path> copies;
    for (const fs::path& file : files)
    {
        // The stem alone names the copy, so two templates of one name in different folders would
        // collide: copy_file throws when its target exists.
        copies.push_back(dir / (file.stem().string() + ".xlsx"));
        fs::copy_file(file, copies.back());
    }
    const auto pdfs = testing_support::ConvertWithLibreOffice(copies, "pdf", dir);
    // Stops the test on a differing count, since the loop below uses one index for both lists.
    ASSERT_EQ(pdfs.size(), copies.size());
    for (size_t i = 0; i < pdfs.size(); ++i)
        EXPECT_FALSE(pdfs[i].empty()) << copies[i];
}

TEST(ShippedTemplates, AnswerColoursComeFromTheTemplateOfTheirKind)
{
    auto group = CXlsxWorkbook::Open(PathOf(CWorkbookTemplates::kGroupMode));
    CXlsxWorksheet& sheet = group->Worksheets(1);
    // J4 is the second colour cell of kGroupMode, the one for wrong answers, so only the middle
    // colour may differ below. The change stays in memory, as the book is not saved.
    sheet.Range("J4").Interior().SetColor(0x123456);
    EXPECT_EQ(ReportCells::ReadTemplateColours(sheet, "results by question in group mode"),
              (std::array<uint32_t, 3>{0x008000, 0x123456, 0xC0C0C0}));
    // Other kinds keep the defaults, whatever the sheet holds.
    EXPECT_EQ(ReportCells::ReadTemplateColours(sheet, "Results of vote")[1], 0x000080u);
}
