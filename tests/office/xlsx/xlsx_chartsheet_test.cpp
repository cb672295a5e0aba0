// Workbooks from teachers' own spreadsheet programs may hold chart sheets
// (and dialog or macro sheets) between their worksheets: they must open, the
// worksheets read and save as usual, and the other sheets come back untouched.
#include "app/db/CAdoDatabase.h"
#include "app/db/CXlsxTableSource.h"
#include "office/package/CZipPackage.h"
#include "office/xlsx/CXlsxApplication.h"
#include "office/xlsx/CXlsxError.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "tests/support/OutsideReaders.h"

#include <gtest/gtest.h>
#include <unistd.h>

using testing_support::HasOpenpyxl;
using testing_support::kNoOpenpyxl;
using testing_support::RunProgram;
using testing_support::TempDir;

namespace
{

// Its drawing's rId1 is looked up in kChartSheetRels and leads to drawing2.xml, whose own rId1
// leads through kDrawingRels to chart2.xml. Relationship ids are local to the part that uses them,
// so the same rId1 can appear at both steps. tabSelected matches the activeTab that
// WriteBookWithChartSheet sets in the workbook part.
const char kChartSheet[] =
    "<chartsheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheetPr/><sheetViews><sheetView tabSelected=\"1\" zoomScale=\"100\" workbookViewId=\"0\"/>"
    "</sheetViews><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
    "header=\"0.3\" footer=\"0.3\"/><drawing r:id=\"rId1\"/></chartsheet>";

// Targets are relative to the folder of the owning part: from xl/chartsheets,
// ../drawings/drawing2.xml means xl/drawings/drawing2.xml. The file name must agree with the entry
// in kKeptParts.
const char kChartSheetRels[] =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/drawing\" Target=\"../drawings/drawing2.xml\"/></Relationships>";

// An absolute anchor places the chart by position and size instead of by cells, since a chart
// sheet has no cell grid. The r:id on the chart element is resolved through kDrawingRels.
const char kDrawing[] =
    "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><xdr:absoluteAnchor>"
    "<xdr:pos x=\"0\" y=\"0\"/><xdr:ext cx=\"8666667\" cy=\"6293304\"/><xdr:graphicFrame "
    "macro=\"\"><xdr:nvGraphicFramePr><xdr:cNvPr id=\"2\" name=\"Chart 1\"/>"
    "<xdr:cNvGraphicFramePr><a:graphicFrameLocks noGrp=\"1\"/></xdr:cNvGraphicFramePr>"
    "</xdr:nvGraphicFramePr><xdr:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/>"
    "</xdr:xfrm><a:graphic><a:graphicData "
    "uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart "
    "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "r:id=\"rId1\"/></a:graphicData></a:graphic></xdr:graphicFrame><xdr:clientData/>"
    "</xdr:absoluteAnchor></xdr:wsDr>";

const char kDrawingRels[] =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/chart\" Target=\"../charts/chart2.xml\"/></Relationships>";

// The series takes its categories from Data!A2:A3 (Ann, Bob) and its values from Data!B2:B3 (3 and
// 5), so the sheet name and the cells have to match what WriteBookWithChartSheet fills in. The two
// axes name each other by id: 1 crosses 2 and 2 crosses 1.
const char kChart[] =
    "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart><c:plotArea>"
    "<c:layout/><c:barChart><c:barDir val=\"col\"/><c:grouping val=\"clustered\"/><c:ser>"
    "<c:idx val=\"0\"/><c:order val=\"0\"/><c:cat><c:strRef><c:f>Data!$A$2:$A$3</c:f>"
    "</c:strRef></c:cat><c:val><c:numRef><c:f>Data!$B$2:$B$3</c:f></c:numRef></c:val></c:ser>"
    "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart><c:catAx><c:axId val=\"1\"/>"
    "<c:scaling><c:orientation val=\"minMax\"/></c:scaling><c:delete val=\"0\"/>"
    "<c:axPos val=\"b\"/><c:crossAx val=\"2\"/></c:catAx><c:valAx><c:axId val=\"2\"/>"
    "<c:scaling><c:orientation val=\"minMax\"/></c:scaling><c:delete val=\"0\"/>"
    "<c:axPos val=\"l\"/><c:crossAx val=\"1\"/></c:valAx></c:plotArea></c:chart>"
    "</c:chartSpace>";

// The chart sheet's own parts, which a save must write back byte for byte.
const std::pair<const char*, const char*> kKeptParts[] = {
    {"xl/chartsheets/sheet1.xml", kChartSheet},
    {"xl/chartsheets/_rels/sheet1.xml.rels", kChartSheetRels},
    {"xl/drawings/drawing2.xml", kDrawing},
    {"xl/drawings/_rels/drawing2.xml.rels", kDrawingRels},
    {"xl/charts/chart2.xml", kChart},
};

// Puts the new text in front of the first occurrence of the marker. It edits its argument and
// returns nothing because ASSERT_NE needs a void function. A missing marker is reported and leaves
// the text unchanged, but ends just this helper: the caller carries on.
void Insert(std::string& text, const std::string& before, const std::string& what)
{
    const size_t at = text.find(before);
    ASSERT_NE(at, std::string::npos) << before;
    text.insert(at, what);
}

// Worksheets "Data" (with a chart of its own, which takes drawing1 and
// chart1) and "Notes", with the chart sheet "Chart1" between them, written by
// hand as a spreadsheet program writes it, and active.
std::filesystem::path WriteBookWithChartSheet(const TempDir& dir)
{
    const std::filesystem::path path = dir / "charted.xlsx";
    {
        // The engine writes an ordinary two-sheet book first; the chart sheet is then added to the
        // saved package, part by part.
        CXlsxWorkbook book(nullptr, 2);
        CXlsxWorksheet& data = book.Worksheets(1);
        data.SetName("Data");
        data.Range("A1").SetValue("Name");
        data.Range("B1").SetValue("Score");
        data.Range("A2").SetValue("Ann");
        data.Range("B2").SetValue(3.0);
        data.Range("A3").SetValue("Bob");
        data.Range("B3").SetValue(5.0);
        // The rectangle is first row, first column, last row, last column, so {2, 2, 3, 2} is
        // B2:B3, the two scores.
        data.AddChart(std::make_unique<CXlsxChart>()).SetSourceData("Data", {2, 2, 3, 2});
        book.Worksheets(2).SetName("Notes");
        book.Worksheets(2).Range("A1").SetValue("note");
        book.SaveAs(path);
    }
    CZipPackage package = CZipPackage::Open(path);
    for (const auto& [part, text] : kKeptParts)
        package.SetPart(part, text);

    // A part needs a content type before a reader can tell what it is, so the chart sheet, its
    // drawing and its chart are each declared here. The names start with a slash, unlike the part
    // names given to SetPart.
    std::string types = package.ReadPart("[Content_Types].xml");
    const std::string ct = "application/vnd.openxmlformats-officedocument.";
    Insert(types, "</Types>",
           "<Override PartName=\"/xl/chartsheets/sheet1.xml\" ContentType=\"" + ct +
               "spreadsheetml.chartsheet+xml\"/><Override PartName=\"/xl/drawings/drawing2.xml\" "
               "ContentType=\"" +
               ct + "drawing+xml\"/><Override PartName=\"/xl/charts/chart2.xml\" ContentType=\"" +
               ct + "drawingml.chart+xml\"/>");
    package.SetPart("[Content_Types].xml", types);

    // The id must be the one that the sheet entry below uses. A number as high as 99 keeps clear
    // of the ids the engine gave to the two worksheets and its other parts.
    std::string rels = package.ReadPart("xl/_rels/workbook.xml.rels");
    Insert(rels, "</Relationships>",
           "<Relationship Id=\"rId99\" Type=\"http://schemas.openxmlformats.org/"
           "officeDocument/2006/relationships/chartsheet\" Target=\"chartsheets/sheet1.xml\"/>");
    package.SetPart("xl/_rels/workbook.xml.rels", rels);

    // The order of the sheet entries is the order of the tabs, so going in front of Notes makes
    // Chart1 the second of three sheets. Its sheetId of 9 leaves a gap after the worksheets' ids,
    // which the save test uses to check how the next id is chosen.
    std::string workbook = package.ReadPart("xl/workbook.xml");
    Insert(workbook, "<sheet name=\"Notes\"",
           "<sheet name=\"Chart1\" sheetId=\"9\" r:id=\"rId99\"/>");
    // activeTab counts from 0 over sheets of every kind, so 1 is Chart1. The 13 below is the
    // length of activeTab="0".
    const size_t active = workbook.find("activeTab=\"0\"");
    // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded here
    // and the if below guards the replacement.
    EXPECT_NE(active, std::string::npos);
    if (active != std::string::npos)
        workbook.replace(active, 13, "activeTab=\"1\"");
    package.SetPart("xl/workbook.xml", workbook);
    package.Save(path);
    return path;
}

// Walks the tabs by their 1-based position over sheets of every kind, and marks those that are not
// worksheets. The test book gives Data, "Chart1 (other)", Notes, so one comparison checks names,
// order and kinds.
std::vector<std::string> SheetOrder(const CXlsxWorkbook& book)
{
    std::vector<std::string> names;
    for (int i = 1; i <= book.SheetCount(); ++i)
        names.push_back(book.SheetName(i) + (book.IsWorksheet(i) ? "" : " (other)"));
    return names;
}

// Compares the saved parts with the very strings that were put in, so even a harmless reformatting
// of the XML fails. A missing part ends the helper at once, as there is nothing to compare.
void ExpectChartSheetKept(const std::filesystem::path& path)
{
    CZipPackage saved = CZipPackage::Open(path);
    for (const auto& [part, text] : kKeptParts)
    {
        ASSERT_TRUE(saved.HasPart(part)) << part;
        EXPECT_EQ(saved.ReadPart(part), text) << part;
    }
    // The parts alone are not enough: without its content type the chart sheet would no longer be
    // recognised as one.
    EXPECT_NE(saved.ReadPart("[Content_Types].xml").find("/xl/chartsheets/sheet1.xml"),
              std::string::npos);
}

} // namespace

// Opens the book, checks how the two ways of counting sheets differ, edits around the chart sheet
// and saves over the same file. The result is checked both as raw parts and through the engine,
// since either view alone could hide a loss.
TEST(XlsxChartSheet, KeptInPlaceThroughAnEditAndASave)
{
    TempDir dir;
    const std::filesystem::path path = WriteBookWithChartSheet(dir);
    const std::vector<std::string> order = {"Data", "Chart1 (other)", "Notes"};
    {
        auto book = CXlsxWorkbook::Open(path);
        EXPECT_EQ(SheetOrder(*book), order);
        // Worksheets count and index past the chart sheet.
        ASSERT_EQ(book->Count(), 2);
        EXPECT_EQ(book->Worksheets(2).Name(), "Notes");
        // The lookup ignores case and gives the position among worksheets: Notes is 2 here, though
        // it is the third tab. A chart sheet's name gives 0, the same as no worksheet.
        EXPECT_EQ(book->IndexOf("notes"), 2);
        EXPECT_EQ(book->IndexOf("Chart1"), 0);
        EXPECT_THROW(book->Worksheets("Chart1"), CXlsxError);
        // Two worksheets make 3 out of range here, while SheetName counts the chart sheet as well
        // and so fails only from 4.
        EXPECT_THROW(book->Worksheets(3), CXlsxError);
        EXPECT_THROW(book->SheetName(4), CXlsxError);
        // The chart sheet is active: the active worksheet falls back to the first.
        EXPECT_EQ(book->ActiveSheet().Name(), "Data");
        // Its name is taken for worksheets too.
        EXPECT_THROW(book->AddWorksheet("chart1"), CXlsxError);
        // Renaming goes through the same check as adding, again without regard to case.
        EXPECT_THROW(book->Worksheets(2).SetName("CHART1"), CXlsxError);

        book->Worksheets("Notes").Range("B2").SetValue(42.0);
        // A chart on the second worksheet wants drawing2 and chart2, which the
        // chart sheet holds.
        CXlsxWorksheet& notes = book->Worksheets(2);
        // The source is the single cell B2, filled just above. Had the new chart been written as
        // drawing2 or chart2, ExpectChartSheetKept would find the chart sheet's parts overwritten.
        notes.AddChart(std::make_unique<CXlsxChart>()).SetSourceData("Notes", {2, 2, 2, 2});
        CXlsxWorksheet& added = book->AddWorksheet();
        // Two worksheets and one chart sheet are present, and the new sheet is expected to be
        // Sheet3, not Sheet4.
        EXPECT_EQ(added.Name(), "Sheet3");
        book->Save();
    }
    ExpectChartSheetKept(path);
    const std::string workbook = CZipPackage::Open(path).ReadPart("xl/workbook.xml");
    // Although ActiveSheet answered with Data, the save must still name the chart sheet as the
    // active tab: the fallback is for callers and is not written to the file.
    EXPECT_NE(workbook.find("activeTab=\"1\""), std::string::npos);
    EXPECT_NE(workbook.find("name=\"Chart1\" sheetId=\"9\""), std::string::npos);
    // The added worksheet takes a sheet id the chart sheet does not hold.
    EXPECT_NE(workbook.find("name=\"Sheet3\" sheetId=\"10\""), std::string::npos);

    auto back = CXlsxWorkbook::Open(path);
    EXPECT_EQ(SheetOrder(*back),
              (std::vector<std::string>{"Data", "Chart1 (other)", "Notes", "Sheet3"}));
    // Value takes the row first, then the column: (2, 2) is B2, and (3, 1) below is A3.
    EXPECT_EQ(back->Worksheets("Notes").Value(2, 2), CXlsxVariant(42.0));
    EXPECT_EQ(back->Worksheets("Data").Value(3, 1).Text(), "Bob");
    // Data keeps its own chart and Notes has the one added; the chart sheet's chart is counted for
    // neither.
    ASSERT_EQ(back->Worksheets("Data").ChartCount(), 1);
    ASSERT_EQ(back->Worksheets("Notes").ChartCount(), 1);
    EXPECT_EQ(back->Worksheets("Notes").ChartObjects(1).Chart().SeriesCount(), 1);

    // A second round through the engine changes nothing of it either.
    back->SaveAs(dir / "again.xlsx");
    ExpectChartSheetKept(dir / "again.xlsx");
    EXPECT_EQ(SheetOrder(*CXlsxWorkbook::Open(dir / "again.xlsx")), SheetOrder(*back));
}

// Both cases swap the whole sheet list of an otherwise good book, so the sheet list alone can
// cause the error. Opening must throw CXlsxError and not return a partly read workbook.
TEST(XlsxChartSheet, OpenErrorsForSheetsWithoutParts)
{
    TempDir dir;
    const std::filesystem::path path = WriteBookWithChartSheet(dir);
    struct
    {
        const char* what;
        const char* sheets;
    } cases[] = {
        // An entry naming no relationship is damage, not another kind of sheet.
        {"dangling id", "<sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/>"
                        "<sheet name=\"Chart1\" sheetId=\"9\" r:id=\"rId404\"/></sheets>"},
        // A workbook of chart sheets alone offers nothing to read.
        {"no worksheet", "<sheets><sheet name=\"Chart1\" sheetId=\"9\" r:id=\"rId99\"/></sheets>"},
    };
    for (const auto& c : cases)
    {
        // Starts again from the intact file for each case and saves under another name, so one
        // case cannot affect the next.
        CZipPackage package = CZipPackage::Open(path);
        std::string workbook = package.ReadPart("xl/workbook.xml");
        const size_t from = workbook.find("<sheets>");
        const size_t to = workbook.find("</sheets>");
        ASSERT_TRUE(from != std::string::npos && to != std::string::npos);
        // The 9 is the length of </sheets>, so the closing tag is replaced too; the replacement
        // texts bring their own.
        workbook.replace(from, to + 9 - from, c.sheets);
        package.SetPart("xl/workbook.xml", workbook);
        package.Save(dir / "broken.xlsx");
        EXPECT_THROW(CXlsxWorkbook::Open(dir / "broken.xlsx"), CXlsxError) << c.what;
    }
}

// Reads the same book through the database layer, where a worksheet is a table named after it with
// a $ at the end. A chart sheet has no rows, so a query on it must fail without spoiling the
// connection for the update that follows.
TEST(XlsxChartSheet, WorksheetsReadAsTablesAndChartSheetIsNone)
{
    CXlsxTableSource::Register();
    TempDir dir;
    const std::filesystem::path path = WriteBookWithChartSheet(dir);
    {
        CAdoDatabase db;
        // HDR=Yes takes the first row as column names. Data has three filled rows, so two records
        // are left, and the columns can be called Name and Score.
        db.SetExcel12Path(path.string() + ";Extended Properties='Excel 12.0;HDR=Yes;IMEX=2;'");
        ASSERT_TRUE(db.Open());
        ASSERT_TRUE(db.OpenSql("SELECT * FROM [Data$];"));
        EXPECT_EQ(db.GetRecordCount(), 2);
        EXPECT_EQ(db.GetValueText("Name", 0), "Ann");
        db.CloseRecordset();
        // Notes holds just the cell A1, which becomes the heading; opening it must succeed with no
        // rows of data below.
        ASSERT_TRUE(db.OpenSql("SELECT * FROM [Notes$];"));
        db.CloseRecordset();
        EXPECT_FALSE(db.OpenSql("SELECT * FROM [Chart1$];"));
        // A change written back saves the file through the engine.
        ASSERT_TRUE(db.OpenSql("UPDATE [Data$] SET Score = ? WHERE Name = ?", {20, "Bob"}));
        // The database is closed before the file is opened again for checking.
        db.Close();
    }
    ExpectChartSheetKept(path);
    auto back = CXlsxWorkbook::Open(path);
    // Bob is in row 3 and Score is column B, so the update changes B3 from 5 to 20. It must come
    // back as a number, not as text.
    EXPECT_EQ(back->Worksheets("Data").Value(3, 2), CXlsxVariant(20.0));
    EXPECT_EQ(SheetOrder(*back), (std::vector<std::string>{"Data", "Chart1 (other)", "Notes"}));
}

// Checks the saved file with a reader that shares no code with the engine, which could otherwise
// misread its own mistakes in the same way it wrote them.
TEST(XlsxChartSheet, OpenpyxlStillSeesTheChartSheetAfterASave)
{
    std::string out;
    // A machine without openpyxl fails this test instead of skipping it.
    ASSERT_TRUE(HasOpenpyxl()) << kNoOpenpyxl;
    TempDir dir;
    auto book = CXlsxWorkbook::Open(WriteBookWithChartSheet(dir));
    book->Worksheets(1).Range("C1").SetValue("edited");
    book->SaveAs(dir / "saved.xlsx");
    // With -c, sys.argv[1] is the first argument after the script, here the path of the saved
    // book. The class name printed for each sheet shows whether openpyxl takes it for a Worksheet
    // or a Chartsheet.
    const char script[] = R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
for sheet in wb.sheetnames:
    print(sheet, type(wb[sheet]).__name__)
print(wb["Data"]["C1"].value)
)";
    ASSERT_EQ(RunProgram({"/usr/bin/python3", "-c", script, (dir / "saved.xlsx").string()}, out), 0)
        << out;
    EXPECT_EQ(out, "Data Worksheet\nChart1 Chartsheet\nNotes Worksheet\nedited\n");
}

// A chart's own style and colour parts (as the spreadsheet program writes
// them) stay with the chart through a save and a copy to another workbook.
TEST(XlsxChartParts, StyleAndColourPartsTravelWithTheirChart)
{
    TempDir dir;
    {
        CXlsxWorkbook book(nullptr, 1);
        CXlsxWorksheet& s = book.Worksheets(1);
        s.SetValue(1, 1, 2.0);
        s.AddChart(std::make_unique<CXlsxChart>()).SetSourceData(s.Name(), {1, 1, 1, 1});
        book.SaveAs(dir / "styled.xlsx");
    }
    CZipPackage package = CZipPackage::Open(dir / "styled.xlsx");
    // Common beginning of the two relationship types below, chartColorStyle and chartStyle.
    const char* rels = "http://schemas.microsoft.com/office/2011/relationships/";
    package.SetPart("xl/charts/style1.xml", "<cs:chartStyle xmlns:cs=\"urn:cs\" id=\"201\"/>");
    package.SetPart("xl/charts/colors1.xml", "<cs:colorStyle xmlns:cs=\"urn:cs\" meth=\"cycle\"/>");
    package.SetPart("xl/charts/_rels/chart1.xml.rels",
                    std::string("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/"
                                "2006/relationships\"><Relationship Id=\"rId2\" Type=\"") +
                        rels +
                        "chartColorStyle\" Target=\"colors1.xml\"/><Relationship "
                        "Id=\"rId1\" Type=\"" +
                        rels +
                        "chartStyle\" Target=\"style1.xml\"/>"
                        "</Relationships>");
    std::string types = package.ReadPart("[Content_Types].xml");
    // Goes in front of the closing tag, so the new entry stays inside the Types element.
    types.insert(types.rfind("</Types>"),
                 "<Override PartName=\"/xl/charts/style1.xml\" "
                 "ContentType=\"application/vnd.ms-office.chartstyle+xml\"/>");
    package.SetPart("[Content_Types].xml", types);
    package.Save(dir / "styled.xlsx");

    CXlsxApplication app;
    CXlsxWorkbook& templ = app.Workbooks().Add(dir / "styled.xlsx");
    CXlsxWorkbook& report = app.Workbooks().Add();
    // The paste lands on the active sheet of the report at the selected cell, so copying,
    // activating, selecting and pasting have to come in this order.
    templ.Worksheets(1).ChartObjects(1).Chart().ChartArea().Copy();
    report.Worksheets(1).Activate();
    report.Worksheets(1).Range("C3").Select();
    report.Worksheets(1).Paste();
    report.SaveAs(dir / "report.xlsx");
    // The report shows that the parts go along with a copied chart; saving the template again
    // shows that they survive a plain save.
    templ.SaveAs(dir / "again.xlsx");
    for (const char* file : {"report.xlsx", "again.xlsx"})
    {
        SCOPED_TRACE(file);
        CZipPackage out = CZipPackage::Open(dir / file);
        // Each of the two books holds a single chart, so in both it is expected as chart1, with
        // its style and colours numbered 1 as well.
        ASSERT_TRUE(out.HasPart("xl/charts/_rels/chart1.xml.rels"));
        const std::string chartRels = out.ReadPart("xl/charts/_rels/chart1.xml.rels");
        // The text searched for runs from the end of the type into the target, so it proves that
        // the style relationship itself points to style1.xml.
        EXPECT_NE(chartRels.find("chartStyle\" Target=\"style1.xml\""), std::string::npos)
            << chartRels;
        EXPECT_EQ(out.ReadPart("xl/charts/colors1.xml"),
                  "<cs:colorStyle xmlns:cs=\"urn:cs\" meth=\"cycle\"/>");
        EXPECT_NE(out.ReadPart("[Content_Types].xml").find("chartstyle+xml"), std::string::npos);
        EXPECT_EQ(CXlsxWorkbook::Open(dir / file)->Worksheets(1).ChartCount(), 1);
    }
}
