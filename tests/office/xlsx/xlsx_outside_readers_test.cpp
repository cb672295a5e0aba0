// Files the engine writes, read back by the outside readers teachers use.
// Skipped where a reader is not installed.
#include "office/package/CZipPackage.h"
#include "office/xlsx/CXlsxApplication.h"
#include "office/xlsx/CXlsxFont.h"
#include "office/xlsx/CXlsxInterior.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxSeries.h"
#include "office/xlsx/CXlsxTemplateBuilder.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "tests/support/OutsideReaders.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

using testing_support::ConvertWithLibreOffice;
using testing_support::HasLibreOffice;
using testing_support::HasOpenpyxl;
using testing_support::kNoLibreOffice;
using testing_support::kNoOpenpyxl;
using testing_support::RunProgram;
using testing_support::TempDir;

namespace
{

// What openpyxl sees of a workbook, one line per fact. Differences between
// the readers that do not matter are left out here: openpyxl gives whole
// numbers as int and dates as datetime, so values are printed through
// Python's repr of a float and dates by their calendar day.
std::string OpenpyxlView(const std::filesystem::path& path)
{
    static const char script[] = R"(
import sys, datetime, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
for ws in wb.worksheets:
    print("sheet", ws.title)
    for m in sorted(str(r) for r in ws.merged_cells.ranges):
        print("merge", m)
    for row in ws.iter_rows():
        for c in row:
            v = c.value
            if v is None:
                continue
            if isinstance(v, datetime.datetime):
                v = "date " + v.date().isoformat()
            elif isinstance(v, bool):
                v = "bool " + str(v)
            elif isinstance(v, (int, float)):
                v = "num " + repr(float(v))
            else:
                v = "text " + v
            print(c.coordinate, v, "|", c.number_format)
)";
    std::string out;
    EXPECT_EQ(RunProgram({"/usr/bin/python3", "-c", script, path.string()}, out), 0) << out;
    return out;
}

std::string Head(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    return head;
}

} // namespace

TEST(XlsxOutsideReaders, OpenpyxlReadsValuesMergesAndNumberFormats)
{
    ASSERT_TRUE(HasOpenpyxl()) << kNoOpenpyxl;
    TempDir dir;
    CXlsxWorkbook book;
    CXlsxWorksheet& s = book.Worksheets(1);
    s.SetName("It's a report");
    s.Range("A1").SetValue("Ünïcode & <markup>");
    s.Range("A1:C1").Merge();
    s.Range("A2").SetValue(3.6);
    s.Range("B2").SetValue(0.125);
    s.Range("B2").SetNumberFormat("0.00%");
    s.Range("C2").SetValue(CXlsxVariant::Date(39908));
    s.Range("D2").SetValue(CXlsxVariant::Bool(false));
    s.Range("A3:B4").Merge();
    s.Range("A3").Font().SetBold(true);
    book.SaveAs(dir / "r.xlsx");

    EXPECT_EQ(OpenpyxlView(dir / "r.xlsx"), "sheet It's a report\n"
                                            "merge A1:C1\n"
                                            "merge A3:B4\n"
                                            "A1 text Ünïcode & <markup> | General\n"
                                            "A2 num 3.6 | General\n"
                                            "B2 num 0.125 | 0.00%\n"
                                            "C2 date 2009-04-05 | mm-dd-yy\n"
                                            "D2 bool False | General\n"
                                            "sheet Sheet2\n"
                                            "sheet Sheet3\n");
}

TEST(XlsxOutsideReaders, LibreOfficeOpensAReportWithAChart)
{
    ASSERT_TRUE(HasLibreOffice()) << kNoLibreOffice;
    TempDir dir;
    CXlsxApplication app;
    CXlsxWorkbook& book = app.Workbooks().Add();
    CXlsxWorksheet& s = book.Worksheets(1);
    s.SetName("By question(Graphics)");
    for (int i = 0; i < 4; ++i)
    {
        s.Cells(3 + i, 1).SetValue(std::string(1, char('A' + i)));
        s.Cells(3 + i, 9).SetValue(0.2 * (i + 1));
    }
    s.Range("A1").SetValue("Results by question");
    s.Range("A1:I1").Merge();
    s.Range("A1:I1").Interior().SetColor(0xC0C0C0);
    auto chart = std::make_unique<CXlsxChart>(CXlsxChart::kColumn3DClustered);
    chart->GetAnchor() = {9, 1, 16, 15};
    CXlsxChart& added = s.AddChart(std::move(chart));
    added.SetSourceData(s.Name(), {3, 9, 6, 9});
    added.SeriesCollection(1).SetXValues(s.Range("A3:A6"));
    added.SetVaryByCategories(true);
    book.SaveAs(dir / "chart.xlsx");

    // A shipped template, made from its description, goes along.
    std::ifstream description(testing_support::SourceDir() / "res/workbooks/Exam_620.xml");
    std::stringstream text;
    text << description.rdbuf();
    CXlsxTemplateBuilder::Build(text.str(), "Exam_620.xml")->SaveAs(dir / "Exam_620.xltx");

    // Printed, and written back out by LibreOffice, both runs at once.
    const auto converted = testing_support::ConvertWithLibreOfficeSideBySide(
        {{{dir / "chart.xlsx", dir / "Exam_620.xltx"}, "pdf"}, {{dir / "chart.xlsx"}, "xlsx"}},
        dir);
    const auto& pdfs = converted[0];
    for (const auto& pdf : pdfs)
    {
        ASSERT_FALSE(pdf.empty()) << "LibreOffice did not convert a workbook";
        EXPECT_EQ(Head(pdf), "%PDF-") << pdf;
    }

    // LibreOffice writes back only what it understood: the chart and its
    // series must come through its own save.
    const auto again = converted[1][0];
    ASSERT_FALSE(again.empty());
    auto read = CXlsxWorkbook::Open(again);
    ASSERT_EQ(read->Worksheets(1).ChartCount(), 1);
    CXlsxChart& back = read->Worksheets(1).ChartObjects(1).Chart();
    ASSERT_GE(back.SeriesCount(), 1);
    EXPECT_NE(back.SeriesCollection(1).Values().find("$I$3:$I$6"), std::string::npos)
        << back.SeriesCollection(1).Values();
    EXPECT_EQ(read->Worksheets(1).MergedAreas().size(), 1u);

    // The bars carry no fill of their own: LibreOffice colours them from the
    // workbook's theme, and writes them back unfilled when there is none.
    const CZipPackage zip = CZipPackage::Open(again);
    std::string series;
    for (const std::string& name : zip.PartNames())
        if (name.rfind("xl/charts/chart", 0) == 0)
        {
            const std::string& xml = zip.ReadPart(name);
            const size_t from = xml.find("<c:ser>");
            series = xml.substr(from, xml.find("</c:ser>", from) - from);
            break;
        }
    EXPECT_NE(series.find("<c:spPr><a:solidFill>"), std::string::npos) << series;
    EXPECT_EQ(series.find("<c:spPr><a:noFill/>"), std::string::npos) << series;
}

// A chart's values and its value axis show the number format of the cells
// they come from, in openpyxl and through LibreOffice's own save.
TEST(XlsxOutsideReaders, ChartsShowTheNumberFormatOfTheirCells)
{
    ASSERT_TRUE(HasOpenpyxl()) << kNoOpenpyxl;
    ASSERT_TRUE(HasLibreOffice()) << kNoLibreOffice;
    TempDir dir;
    const std::vector<std::string> formats = {"0.00%", "0.0", "General"};
    std::vector<std::filesystem::path> files;
    for (const std::string& format : formats)
    {
        CXlsxWorkbook book;
        CXlsxWorksheet& s = book.Worksheets(1);
        for (int i = 0; i < 3; ++i)
        {
            s.Cells(2 + i, 1).SetValue(std::string(1, char('A' + i)));
            s.Cells(2 + i, 2).SetValue(0.35 * i);
        }
        if (format != "General")
            s.Range("B2:B4").SetNumberFormat(format);
        auto chart = std::make_unique<CXlsxChart>(CXlsxChart::kColumn3DClustered);
        CXlsxChart& added = s.AddChart(std::move(chart));
        added.SetSourceData(s.Name(), {2, 2, 4, 2});
        added.SeriesCollection(1).SetXValues(s.Range("A2:A4"));
        files.push_back(dir / ("chart" + std::to_string(files.size()) + ".xlsx"));
        book.SaveAs(files.back());
    }
    const std::vector<std::string> read = testing_support::OpenpyxlReadEach(R"(
def read(path):
    chart = openpyxl.load_workbook(path).worksheets[0]._charts[0]
    axis = chart.y_axis.numFmt
    print(chart.series[0].val.numRef.numCache.formatCode, axis.formatCode, axis.sourceLinked)
)",
                                                                            files);
    // LibreOffice writes back the format it took for the axis.
    const auto again = ConvertWithLibreOffice(files, "xlsx", dir);
    for (size_t i = 0; i < formats.size(); ++i)
    {
        SCOPED_TRACE(formats[i]);
        EXPECT_EQ(read[i], formats[i] + " " + formats[i] + " True\n");
        ASSERT_FALSE(again[i].empty());
        const CZipPackage zip = CZipPackage::Open(again[i]);
        for (const std::string& name : zip.PartNames())
            if (name.rfind("xl/charts/chart", 0) == 0)
            {
                const std::string& xml = zip.ReadPart(name);
                const size_t axis = xml.find("<c:valAx>");
                ASSERT_NE(axis, std::string::npos);
                EXPECT_NE(xml.find("<c:numFmt formatCode=\"" + formats[i] + "\"", axis),
                          std::string::npos)
                    << xml.substr(axis, xml.find("</c:valAx>") - axis);
            }
    }
}

// Workbooks other programs wrote, edited and saved by the engine, must open
// again in both readers (openpyxl declares the relationship prefix on each
// sheet entry, LibreOffice on the root).
TEST(XlsxOutsideReaders, ForeignWorkbooksSavedByTheEngineOpenEverywhere)
{
    ASSERT_TRUE(HasOpenpyxl()) << kNoOpenpyxl;
    ASSERT_TRUE(HasLibreOffice()) << kNoLibreOffice;
    TempDir dir;
    std::vector<std::filesystem::path> saved;
    for (const char* name : {"openpyxl.xlsx", "libreoffice.xlsx"})
    {
        auto book = CXlsxWorkbook::Open(testing_support::TestData() / "xlsx" / name);
        ASSERT_EQ(book->Count(), 2) << name;
        book->Worksheets(1).Range("A5").SetValue("Added");
        book->AddWorksheet("Added sheet").Range("A1").SetValue(1.0);
        saved.push_back(dir / (std::string("saved-") + name));
        book->SaveAs(saved.back());
        const std::string view = OpenpyxlView(saved.back());
        EXPECT_NE(view.find("sheet Marks\n"), std::string::npos) << name << "\n" << view;
        EXPECT_NE(view.find("A5 text Added"), std::string::npos) << name << "\n" << view;
        EXPECT_NE(view.find("merge A6:C6"), std::string::npos) << name << "\n" << view;
        EXPECT_NE(view.find("sheet Added sheet\n"), std::string::npos) << name << "\n" << view;
        // The chart (one-cell anchored by openpyxl) survives, as openpyxl reads it.
        std::string charts;
        EXPECT_EQ(
            RunProgram({"/usr/bin/python3", "-c",
                        "import sys, openpyxl\n"
                        "print(len(openpyxl.load_workbook(sys.argv[1]).worksheets[0]._charts))",
                        saved.back().string()},
                       charts),
            0);
        EXPECT_EQ(charts, "1\n") << name;
        EXPECT_EQ(CXlsxWorkbook::Open(saved.back())->Count(), 3);
    }
    const auto pdfs = ConvertWithLibreOffice(saved, "pdf", dir);
    for (size_t i = 0; i < pdfs.size(); ++i)
        EXPECT_FALSE(pdfs[i].empty()) << saved[i];
}
