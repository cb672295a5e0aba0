/*
 * These tests write the question reports from the fixture's database, save them as workbooks and
 * check what the saved files hold. Write runs one of the three writer methods, fits the pages to
 * one page wide, saves into a temporary directory and reopens the file. Cell texts and chart
 * counts are then read through openpyxl, while fonts, chart types and series formulas come from
 * the reopened workbook. Later tests compare the layout with the templates the blocks are copied
 * from, and pass the reports through LibreOffice to see that text and charts survive. Expected row
 * numbers follow from the questions and answers in the fixture, so a change to that data moves
 * them.
 */
#include "office/package/CZipPackage.h"
#include "office/xlsx/CXlsxAddress.h"
#include "office/xlsx/CXlsxApplication.h"
#include "office/xlsx/CXlsxFont.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "reports/CQuestionReportWriter.h"
#include "reports/CReportOutput.h"
#include "reports/CReportQueries.h"
#include "tests/reports/ReportReaders.h"
#include "tests/reports/ReportsFixture.h"

#include <map>
#include <set>
#include <sstream>

using testing_support::TempDir;

namespace
{

// One expected entry of the map OpenpyxlCells returns, with the value as text even for numbers,
// such as "0.3333" for one in three.
struct Expected
{
    // Either "Sheet!A7" for a cell or "Sheet#charts" for the number of charts on that sheet. The
    // sheet name is part of the key, so a renamed sheet fails every entry that uses it.
    const char* cell;
    const char* value;
};

} // namespace

// Shares one set of queries, one output directory and one progress log between the reports a test
// writes. Tests call Write first and then look at m_books.back(), the workbook written last.
class QuestionReportsTest : public ReportsDbTest
{
protected:
    void SetUp() override
    {
        // The base class prepares its part before the queries are pointed at the activity under
        // test, so anything added here belongs after this call.
        ReportsDbTest::SetUp();
        m_queries.SetActivity(kActivity);
        m_queries.m_machineType = 2;
    }

    // Builds a report with `write` and saves it under `name`.
    std::filesystem::path Write(const std::string& name,
                                CXlsxWorkbook& (CQuestionReportWriter::*write)())
    {
        // The writer hands back a reference to a workbook, and both the application and the writer
        // are local to this method. Everything that needs the live workbook, fitting and saving
        // included, therefore happens before the return; callers get the path and the reopened
        // copy.
        CXlsxApplication app;
        // The callback appends every reported percentage to m_progress. Nothing here clears the
        // list, so a test that writes twice and checks progress has to clear it in between.
        CReportContext context{m_queries, app,
                               (testing_support::BinDir() / "Systems/module/").string(), true,
                               [this](int p) { m_progress.push_back(p); }};
        CQuestionReportWriter writer(context);
        // The pointer to member lets one helper serve all three report methods, which share this
        // signature.
        CXlsxWorkbook& book = (writer.*write)();
        CReportOutput::FitToPageWidth(book); // as the program saves reports
        const auto path = m_out / name;
        book.SaveAs(path);
        // Reopening from disk means that later checks see what was really saved, not what the
        // writer held in memory.
        m_books.push_back(CXlsxWorkbook::Open(path));
        return path;
    }

    // Checks only the cells listed; other content of the workbook goes unnoticed. The assertion
    // inside leaves this helper alone, so without openpyxl the test is marked failed but its
    // remaining lines still run.
    void ExpectCells(const std::filesystem::path& path, const std::vector<Expected>& expected)
    {
        ASSERT_TRUE(HasOpenpyxl()) << testing_support::kNoOpenpyxl;
        const auto cells = OpenpyxlCells(path);
        for (const Expected& e : expected)
        {
            auto it = cells.find(e.cell);
            // A cell missing from the map compares as "(empty)", so a value written to the wrong
            // row shows up as a readable mismatch under the expected address instead of
            // dereferencing the end iterator.
            EXPECT_EQ(it == cells.end() ? "(empty)" : it->second, e.value) << e.cell;
        }
    }

    // Reads the colour through the workbook classes, since the cell map used by ExpectCells is
    // compared by value only.
    uint32_t FontColour(CXlsxWorksheet& sheet, const std::string& cell)
    {
        return sheet.Range(cell).Font().Color();
    }

    // Built from the base class's m_db, which exists by then because base members are constructed
    // before those of the derived class.
    CReportQueries m_queries{m_db};
    TempDir m_out;
    std::vector<int> m_progress;
    // Reopened workbooks in the order they were written. Declared after m_out, so they are
    // destroyed before the directory object that holds their files.
    std::vector<std::unique_ptr<CXlsxWorkbook>> m_books;
};

// Every question takes 17 rows here, whatever its kind: the titles stand at rows 7, 24, 41, 58 and
// 75. For the first question, the options start five rows below the title, so A is at row 12 and B
// at 13, and the count of those who answered closes the block at row 22. A writer change that
// alters the height of one block shifts all the expected rows after it.
TEST_F(QuestionReportsTest, GraphicsReportBlocksAndCharts)
{
    const auto path = Write("graphics.xlsx", &CQuestionReportWriter::WriteQuestionReport);
    ExpectCells(path, {
                          {"By question(Graphics)#charts", "5"}, // one chart per question
                          {"By question(Graphics)!A3", "Name of the activity:Quiz 1"},
                          {"By question(Graphics)!A5", "Class:7A"},
                          // Single choice at row 7: two answered, one each for B and C.
                          {"By question(Graphics)!A7", "Capital of France?"},
                          {"By question(Graphics)!J7", "B"},
                          {"By question(Graphics)!H22", "2"},
                          {"By question(Graphics)!B13", "Paris"},
                          {"By question(Graphics)!H13", "1"},
                          {"By question(Graphics)!I13", "0.5"},
                          {"By question(Graphics)!I12", "0"},
                          // True/false at row 24: "None" counts as answered, not as a key.
                          {"By question(Graphics)!B29", "True"},
                          {"By question(Graphics)!H29", "1"},
                          {"By question(Graphics)!H27", "1"},
                          {"By question(Graphics)!I27", "0.3333"},
                          // Multiple choice at row 41: participants from row 49.
                          {"By question(Graphics)!A49", "Ann"},
                          {"By question(Graphics)!C49", "CA"},
                          {"By question(Graphics)!A51", "Cid"},
                          {"By question(Graphics)!B52", "0.3333"},
                          {"By question(Graphics)!B53", "0.6667"},
                          {"By question(Graphics)!B54", "1"},
                          {"By question(Graphics)!B55", "3"},
                          // Cloze at row 58: compared exactly.
                          {"By question(Graphics)!C61", "paris"},
                          {"By question(Graphics)!B62", "0.5"},
                          // No right answer at row 75.
                          {"By question(Graphics)!J75", "No answer"},
                      });
    // Worksheets counts from 1, so this is the first and only sheet of interest, taken from the
    // copy reopened by Write.
    CXlsxWorksheet& sheet = m_books.back()->Worksheets(1);
    EXPECT_EQ(FontColour(sheet, "A13"), ReportCells::kHighlight); // option B
    EXPECT_NE(FontColour(sheet, "A12"), ReportCells::kHighlight);
    // The options of the question at row 41 start at row 43, which puts A at 43, B at 44 and C at
    // 45. Its key is "AC".
    EXPECT_EQ(FontColour(sheet, "A43"), ReportCells::kHighlight); // A and C of "AC"
    EXPECT_EQ(FontColour(sheet, "A45"), ReportCells::kHighlight);
    // Ann answered "CA" and is still marked as right, so the order of the letters must not matter
    // when answers are compared with the key. The participant on the next row stays unmarked.
    EXPECT_EQ(FontColour(sheet, "A49"), ReportCells::kHighlight); // Ann's correct answer
    EXPECT_NE(FontColour(sheet, "A50"), ReportCells::kHighlight);
    EXPECT_NE(FontColour(sheet, "A80"), ReportCells::kHighlight); // nothing for "nocorrect"
    // Charts count from 1 and series from 0: chart 2 belongs to the second question, whose block
    // starts at row 24.
    EXPECT_EQ(sheet.ChartObjects(2).Chart().ChartType(), CXlsxChart::kColumn3DClustered);
    // The formula must name the report's own sheet and the rows of this block. A chart copied from
    // a template without moving its references would still plot the cells of another block.
    EXPECT_EQ(sheet.ChartObjects(2).Chart().SeriesFormula(0, "c:val"),
              "'By question(Graphics)'!$I$27:$I$30");
    // Five questions give one step of 20 after each, ending at 100. The exact list also catches a
    // step reported twice or left out.
    EXPECT_EQ(m_progress, (std::vector<int>{20, 40, 60, 80, 100}));
}

// Without charts the blocks shrink to their content, so the start of each depends on the number of
// options before it. Four options take 4 + 7 rows and lead from row 7 to 18; the two of the
// true/false question take 2 + 7 and lead from 18 to 27. Options again start five rows below the
// title, and the total follows the last one: options at rows 12 to 15, total at 16.
TEST_F(QuestionReportsTest, NoGraphicsReportBlocks)
{
    const auto path = Write("plain.xlsx", &CQuestionReportWriter::WriteQuestionReportNoGraphics);
    ExpectCells(path, {
                          {"By question(No Graphics)#charts", "0"},
                          // Single choice at row 7, options with their letters.
                          {"By question(No Graphics)!A12", "A.Rome"},
                          {"By question(No Graphics)!J13", "1"},
                          {"By question(No Graphics)!K13", "0.5"},
                          {"By question(No Graphics)!J16", "2"},
                          {"By question(No Graphics)!K16", "1"},
                          // True/false at row 18 (7 + 4 + 7).
                          {"By question(No Graphics)!J21", "1"},
                          {"By question(No Graphics)!A23", "A.True"},
                          // Multiple choice at row 27: participants from row 35.
                          {"By question(No Graphics)!A35", "Ann"},
                          {"By question(No Graphics)!C39", "3"},
                          {"By question(No Graphics)!G40", "0.3333"},
                          {"By question(No Graphics)!G41", "1"},
                      });
}

// Rows start again at 7 on each sheet, and single-choice blocks keep the step of 17, so the second
// one is titled at row 24. The five questions split into three, one and one; true/false questions
// go with the single-choice ones. Participants of the multiple-choice question start 13 rows below
// its title here, against 8 in the graphics report, where the title is at row 41 and Ann at 49.
TEST_F(QuestionReportsTest, QuestionTypeChartSortsQuestionsBySheet)
{
    const auto path = Write("types.xlsx", &CQuestionReportWriter::WriteQuestionTypeChart);
    ExpectCells(path, {
                          {"Single-choice#charts", "3"},
                          {"Multiple-choice#charts", "1"},
                          {"Non-multiple choice#charts", "1"},
                          {"Single-choice!A1", "Graphical result by question type"},
                          {"Single-choice!A24", "Sky is blue"},
                          {"Multiple-choice!A7", "Primes"},
                          {"Multiple-choice!A20", "Ann"}, // 13 rows below the title
                          {"Non-multiple choice!A7", "City of light"},
                      });
    // Only the end is checked: whatever the steps between, the last value reported has to be 100.
    EXPECT_EQ(m_progress.back(), 100);
}

// A sheet whose kind has no questions is still created and carries a notice in A6, above where the
// first block would start.
TEST_F(QuestionReportsTest, EmptyKindsAndEmptyActivities)
{
    // A paper of single-choice questions only, then one without questions.
    Exec("DELETE FROM QUESTION WHERE QU_NO IN (3, 4);");
    auto path = Write("singles.xlsx", &CQuestionReportWriter::WriteQuestionTypeChart);
    ExpectCells(path,
                {{"Multiple-choice!A6", "No multiple-choice questions in this paper"},
                 {"Non-multiple choice!A6", "No non-multiple choice questions in this paper"}});
    EXPECT_EQ(FontColour(m_books.back()->Worksheets(2), "A6"), 250u);

    Exec("DELETE FROM QUESTION;");
    // The report written above left its percentages in the list; without clearing them the check
    // for an empty list would fail.
    m_progress.clear();
    path = Write("empty.xlsx", &CQuestionReportWriter::WriteQuestionReport);
    // With no question to work through, the writer reports no progress at all, not even a final
    // 100. Code that waits for 100 would not get it from such a report.
    EXPECT_TRUE(m_progress.empty());
    // Only the heading in rows 1 to 5 is in use, so no leftover of a question block may remain
    // below it.
    EXPECT_EQ(m_books.back()->Worksheets(1).UsedRect().row2, 5);
}

// Opens the reports with a program that does not share the workbook code under test, which catches
// files that only our own reader accepts.
TEST_F(QuestionReportsTest, LibreOfficeConvertsEveryReportWithItsCharts)
{
    ASSERT_TRUE(testing_support::HasLibreOffice()) << testing_support::kNoLibreOffice;
    const std::vector<std::filesystem::path> reports = {
        Write("graphics.xlsx", &CQuestionReportWriter::WriteQuestionReport),
        Write("plain.xlsx", &CQuestionReportWriter::WriteQuestionReportNoGraphics),
        Write("types.xlsx", &CQuestionReportWriter::WriteQuestionTypeChart)};
    // Printed, and written back out by LibreOffice, both runs at once.
    const auto converted = testing_support::ConvertWithLibreOfficeSideBySide(
        {{reports, "pdf"}, {reports, "xlsx"}}, m_out);
    // Results come in the order of the requests, PDFs first and workbooks second, and within each
    // in the order of the reports, so one index serves both lists.
    const auto& pdfs = converted[0];
    ASSERT_EQ(pdfs.size(), reports.size());
    for (size_t i = 0; i < pdfs.size(); ++i)
    {
        // Checked before the size is taken, because file_size throws when the file does not exist
        // and would end the test without naming the report.
        ASSERT_FALSE(pdfs[i].empty()) << reports[i];
        EXPECT_GT(std::filesystem::file_size(pdfs[i]), 5000u) << reports[i];
        // One page wide: the first page holds the columns from A to K.
        std::string page;
        // Only page 1 is extracted, and "-" sends the text to standard output, from where it is
        // collected in page. If the sheet were too wide for one page, captions of the right-hand
        // columns would land on a later page and be missing here.
        ASSERT_EQ(testing_support::RunProgram({"/usr/bin/pdftotext", "-layout", "-f", "1", "-l",
                                               "1", pdfs[i].string(), "-"},
                                              page),
                  0)
            << "pdftotext is missing (bash dev.sh test installs it)";
        for (const char* caption : {"Name of the activity", "Right answer", "Rate"})
            EXPECT_NE(page.find(caption), std::string::npos) << reports[i] << "\n" << page;
    }
    // What LibreOffice writes back holds every chart of every sheet, with
    // its bars filled (bars drawn empty come back without a fill).
    const auto& again = converted[1];
    for (size_t i = 0; i < reports.size(); ++i)
    {
        // Names the report in every failure below, since the checks in this loop look the same for
        // all three.
        SCOPED_TRACE(reports[i].filename().string());
        ASSERT_FALSE(again[i].empty());
        auto ours = CXlsxWorkbook::Open(reports[i]);
        auto theirs = CXlsxWorkbook::Open(again[i]);
        // Sheets count from 1, so the loop includes Count() itself. Comparing sheet by sheet also
        // notices a chart that moved to another sheet while the total stayed the same.
        for (int s = 1; s <= ours->Count(); ++s)
            EXPECT_EQ(theirs->Worksheets(s).ChartCount(), ours->Worksheets(s).ChartCount()) << s;
        // The fill of the bars is looked up in the raw XML of the chart parts, so the package is
        // opened directly here.
        const CZipPackage zip = CZipPackage::Open(again[i]);
        for (const std::string& name : zip.PartNames())
        {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test. It keeps "xl/charts/chart1.xml" and passes over parts such as those
            // under "xl/charts/_rels/".
            if (name.rfind("xl/charts/chart", 0) != 0)
                continue;
            const std::string& xml = zip.ReadPart(name);
            // Visits every series of the chart; starting again at at + 1 keeps the search from
            // finding the same tag for ever.
            for (size_t at = xml.find("<c:ser>"); at != std::string::npos;
                 at = xml.find("<c:ser>", at + 1))
            {
                // Cutting the text at the end of this series keeps an empty fill elsewhere in the
                // chart, such as that of the plot area, from being taken for an empty bar.
                const std::string series = xml.substr(at, xml.find("</c:ser>", at) - at);
                EXPECT_EQ(series.find("<c:spPr><a:noFill/>"), std::string::npos) << name;
            }
        }
    }
}

// Compares each report with its template through the text that OpenpyxlLayouts produces, then
// checks by name the few properties that matter most: merged titles, wrapped text, row heights and
// page breaks.
TEST_F(QuestionReportsTest, ReportsKeepTheLayoutOfTheirTemplatesAndPrintOnePageWide)
{
    // An assertion in the test body ends the whole test, so nothing below runs without openpyxl.
    ASSERT_TRUE(HasOpenpyxl()) << testing_support::kNoOpenpyxl;
    // A long option text wraps within the merged option cell and its row grows.
    Exec("UPDATE QUESTION SET ItemB = 'B.Paris, the capital city on the Seine that has been the "
         "seat of the government for centuries, home of the national library, of the great "
         "museums and of the oldest university of the country' WHERE QU_NO = 1;");
    const std::filesystem::path templates = testing_support::BinDir() / "Systems/module/";
    // One report together with the template it must resemble and the features to look for in it.
    struct Report
    {
        const char* file;
        CXlsxWorkbook& (CQuestionReportWriter::*write)();
        const char* templ; // whose widths every sheet has
        std::vector<std::string> sheets;
        std::vector<std::string> merges; // of the first sheet
        // Row 13 in all three: the first question is titled at row 7 and its option B stands six
        // rows lower.
        int longOptionRow;
    };
    const std::vector<Report> reports = {
        {"graphics.xlsx",
         &CQuestionReportWriter::WriteQuestionReport,
         "Results by question report_S.xltx",
         {"By question(Graphics)"},
         {"A1:I1", "A7:I7", "B8:G8", "B12:G12", "B13:G13", "B15:G15"},
         13},
        {"plain.xlsx",
         &CQuestionReportWriter::WriteQuestionReportNoGraphics,
         "Results by question report_NGS.xltx",
         {"By question(No Graphics)"},
         {"A1:I1", "A7:I7", "A12:I12", "A13:I13", "A15:I15"},
         13},
        {"types.xlsx",
         &CQuestionReportWriter::WriteQuestionTypeChart,
         "Results by question report_S.xltx",
         {"Single-choice", "Multiple-choice", "Non-multiple choice"},
         {"A1:I1", "A7:I7", "B12:G12", "B13:G13"},
         13},
    };
    for (const Report& report : reports)
    {
        SCOPED_TRACE(report.file);
        const auto path = m_out / report.file;
        // Goes through CReportOutput::Run instead of the helper Write, so building, fitting and
        // saving are tested together. The progress callback is left empty, which the writers have
        // to accept.
        ASSERT_TRUE(CReportOutput::Run(
            [&](CXlsxApplication& app) -> CXlsxWorkbook&
            {
                CReportContext context{m_queries, app, templates.string(), true, {}};
                // The writer is a temporary that is gone when the lambda returns, while the
                // workbook reference is still used by Run. The workbook must therefore not belong
                // to the writer.
                return (CQuestionReportWriter(context).*report.write)();
            },
            path));
        // Both files are read in one call, and the results keep the order of the paths: report
        // first, template second.
        const auto both = testing_support::OpenpyxlLayouts({path, templates / report.templ});
        const std::string& view = both[0];
        const std::string& templView = both[1];
        const auto widths = LayoutLines(templView, "width", "Results by question");
        // Guards the comparisons that follow: if the template yielded no lines, a report without
        // any widths would match it and pass.
        ASSERT_EQ(widths.size(), 11u) << templView; // A to K
        for (const std::string& sheet : report.sheets)
        {
            EXPECT_EQ(LayoutLines(view, "width", sheet), widths) << sheet;
            EXPECT_EQ(LayoutLines(view, "page", sheet),
                      LayoutLines(templView, "page", "Results by question"))
                << sheet;
        }
        // Checked literally as well, because a comparison with the template alone would also pass
        // if both had lost the setting.
        EXPECT_EQ(*LayoutLines(view, "page", report.sheets[0]).begin(), "landscape 1 0 True");
        const auto merges = LayoutLines(view, "merge", report.sheets[0]);
        for (const std::string& merge : report.merges)
            EXPECT_TRUE(merges.count(merge)) << merge << "\n" << view;
        // The title row keeps the template's height; the long option grows.
        const auto heights = LayoutLines(view, "height", report.sheets[0]);
        // Each line holds the row, a tab and the height, so this is row 7 with a height of 30.
        EXPECT_TRUE(heights.count("7\t30")) << view;
        // Stays 0 when the row has no height of its own, which then fails the check below. The tab
        // in the prefix keeps row 13 from matching rows 130 to 139.
        double longRow = 0;
        for (const std::string& h : heights)
            if (h.rfind(std::to_string(report.longOptionRow) + "\t", 0) == 0)
                longRow = std::stod(h.substr(h.find('\t') + 1));
        // More than two lines of 15 each, so the long text must have taken at least a third line.
        EXPECT_GT(longRow, 2 * 15.0) << view;
        EXPECT_TRUE(LayoutLines(view, "wrap", report.sheets[0]).count("A7"));
        // No page break cuts a chart or parts it from the title row above it.
        for (const std::string& sheet : report.sheets)
            for (const std::string& brk : LayoutLines(view, "break", sheet))
                for (const std::string& chart : LayoutLines(view, "chart", sheet))
                {
                    // A break line gives the row after which the page ends. A chart line starts
                    // with its first and last row; stoi stops at the space after the first number
                    // and skips it before the second. For a chart from row 10 to 20, breaks after
                    // rows 9 to 19 fail: 9 would leave the title row behind, 10 to 19 would cut
                    // the chart. Breaks after 8 or 20 pass.
                    const int after = std::stoi(brk);
                    const int first = std::stoi(chart),
                              last = std::stoi(chart.substr(chart.find(' ')));
                    EXPECT_FALSE(after >= first - 1 && after < last)
                        << sheet << " " << brk << " " << chart;
                }
    }
    // The multiple-choice sheet's title spans the columns the block copies.
    const std::string types = OpenpyxlLayout(m_out / "types.xlsx");
    EXPECT_TRUE(LayoutLines(types, "merge", "Multiple-choice").count("A7:G7")) << types;
}

namespace
{

// Where a block of a template went in a report: `from` of the template, its
// corner copied to `row`, `column` of `sheet`.
struct CopiedBlock
{
    // Also the key under which the template's layout is stored, so it must be one of the four
    // names read by the test.
    const char* templ;
    const char* from;
    const char* sheet;
    int row;
    int column = 1;
};

} // namespace

// Goes further than the checks on widths and titles: every listed block is compared with its
// source range in the template, wherever the report placed it. A new block type needs an entry in
// the table below to be covered.
TEST_F(QuestionReportsTest, EveryCopiedBlockKeepsTheTemplatesHeightsMergesAndAlignment)
{
    ASSERT_TRUE(HasOpenpyxl()) << testing_support::kNoOpenpyxl;
    const std::filesystem::path templates = testing_support::BinDir() / "Systems/module/";
    const char* const S = "Results by question report_S.xltx";
    const char* const NS = "Results by question report_NS.xltx";
    const char* const NGS = "Results by question report_NGS.xltx";
    const char* const NGNS = "Results by question report_NGNS.xltx";
    // Templates and reports are read together. The first member is the key used later for lookups:
    // the file name for a template, a short name for a report.
    const std::vector<std::pair<std::string, std::filesystem::path>> read = {
        {S, templates / S},
        {NS, templates / NS},
        {NGS, templates / NGS},
        {NGNS, templates / NGNS},
        {"graphics", Write("graphics.xlsx", &CQuestionReportWriter::WriteQuestionReport)},
        {"plain", Write("plain.xlsx", &CQuestionReportWriter::WriteQuestionReportNoGraphics)},
        {"types", Write("types.xlsx", &CQuestionReportWriter::WriteQuestionTypeChart)},
    };
    // Filled in the order of read, so that layouts[i] belongs to read[i] when the views are stored
    // by name.
    std::vector<std::filesystem::path> paths;
    for (const auto& [name, path] : read)
        paths.push_back(path);
    const auto layouts = testing_support::OpenpyxlLayouts(paths);
    std::map<std::string, std::string> views;
    for (size_t i = 0; i < read.size(); ++i)
        views[read[i].first] = layouts[i];
    // One of each kind of block the reports copy, where the fixture's
    // questions put it: a single choice of four options, a multiple choice
    // of five, each answered by three participants, and a cloze answered
    // by two.
    const std::map<std::string, std::vector<CopiedBlock>> reports = {
        {"graphics",
         {{S, "A1:I5", "By question(Graphics)", 1},
          {S, "J5:K5", "By question(Graphics)", 5, 10},
          {S, "A6:I21", "By question(Graphics)", 7},
          {S, "J6:K6", "By question(Graphics)", 7, 10},
          {NS, "A6:I6", "By question(Graphics)", 41},
          {S, "A7:G7", "By question(Graphics)", 42},
          {S, "A11:G15", "By question(Graphics)", 43},
          {NS, "A7:I7", "By question(Graphics)", 48},
          {NS, "A8:I8", "By question(Graphics)", 50},
          {NS, "A9:B12", "By question(Graphics)", 52},
          {NS, "A6:I7", "By question(Graphics)", 58},
          {NS, "A8:I8", "By question(Graphics)", 61},
          {NS, "A9:B12", "By question(Graphics)", 62}}},
        {"plain",
         {{NGS, "A1:I5", "By question(No Graphics)", 1},
          {NGS, "A7:K11", "By question(No Graphics)", 7},
          {NGS, "A11:K11", "By question(No Graphics)", 15},
          {NGS, "I13:K13", "By question(No Graphics)", 16, 9},
          {NGS, "A7:K7", "By question(No Graphics)", 27},
          {NGS, "A8:I8", "By question(No Graphics)", 28},
          {NGS, "A10:I10", "By question(No Graphics)", 31},
          {NGNS, "A8:I8", "By question(No Graphics)", 34},
          {NGNS, "A9:I9", "By question(No Graphics)", 36},
          {NGNS, "A10:I13", "By question(No Graphics)", 38},
          {NGNS, "A7:I8", "By question(No Graphics)", 43}}},
        {"types",
         {{S, "A1:I5", "Single-choice", 1},
          {S, "A6:I21", "Single-choice", 7},
          {S, "A1:I5", "Multiple-choice", 1},
          {S, "A6:G7", "Multiple-choice", 7},
          {S, "A11:G20", "Multiple-choice", 9},
          {NS, "A7:I7", "Multiple-choice", 19},
          {NS, "A8:I8", "Multiple-choice", 21},
          {NS, "A9:B12", "Multiple-choice", 23},
          {NS, "A6:I7", "Non-multiple choice", 7},
          {NS, "A8:I8", "Non-multiple choice", 9},
          {NS, "A9:B12", "Non-multiple choice", 11}}},
    };
    for (const auto& [report, blocks] : reports)
        for (const CopiedBlock& b : blocks)
        {
            SCOPED_TRACE(report + " " + b.sheet + " " + b.templ + " " + b.from + " at row " +
                         std::to_string(b.row));
            CXlsxRect from;
            // Turns the A1 text into row and column numbers, from which the size of the block is
            // taken.
            ASSERT_TRUE(CXlsxAddress::ParseRect(b.from, from));
            // Gives the target the size of the source, with both ends included. "A6:I21" has 16
            // rows and 9 columns, so placed at row 7 it covers rows 7 to 22 and columns 1 to 9.
            const CXlsxRect to{b.row, b.column, b.row + from.Rows() - 1,
                               b.column + from.Columns() - 1};
            const auto expected = BlockLayout(views[b.templ], "Results by question", from);
            // A mistyped range or template name would give an empty layout, as looking up an
            // unknown key in views creates an empty text. Two empty layouts would be equal and the
            // check would prove nothing.
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(BlockLayout(views[report], b.sheet, to), expected) << views[report];
        }
    // Print areas and print titles are the template's: none here, so a
    // report prints what it holds.
    for (const auto& [report, sheets] : std::map<std::string, std::vector<std::string>>{
             {"graphics", {"By question(Graphics)"}},
             {"plain", {"By question(No Graphics)"}},
             {"types", {"Single-choice", "Multiple-choice", "Non-multiple choice"}}})
        for (const std::string& sheet : sheets)
            for (const char* kind : {"area", "titles"})
                EXPECT_EQ(
                    LayoutLines(views[report], kind, sheet),
                    LayoutLines(views[report == "plain" ? NGS : S], kind, "Results by question"))
                    << report << " " << sheet << " " << kind;
}
