/*
 * Drives the workbook model from outside: cell addresses, date serials, style records, sheets,
 * ranges and charts. Small helpers are checked against tables of cases, while the larger tests
 * build a book in memory, save it into a temporary directory and compare what a second book reads
 * from the file. Where the model cannot make the markup a test needs, the saved package is opened
 * with CZipPackage, its parts are changed as plain text and it is saved again before the workbook
 * opens it. Expected part texts therefore depend on the writer's attribute order and part names as
 * well as on the values.
 */
#include "office/package/CZipPackage.h"
#include "office/xlsx/CXlsxAddress.h"
#include "office/xlsx/CXlsxApplication.h"
#include "office/xlsx/CXlsxError.h"
#include "office/xlsx/CXlsxFont.h"
#include "office/xlsx/CXlsxInterior.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxSeries.h"
#include "office/xlsx/CXlsxStyles.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "tests/support/TestEnvironment.h"

#include <cmath>
#include <gtest/gtest.h>

using testing_support::TempDir;

namespace
{

// The result is a separate book read from the file, so a check on it covers writer and reader
// together, which a check on `book` would not. The default name is the same at each call, so a
// test that saves more than once into one directory and wants to keep both files has to pass a
// name.
std::unique_ptr<CXlsxWorkbook> SaveAndReopen(CXlsxWorkbook& book, const TempDir& dir,
                                             const std::string& name = "book.xlsx")
{
    book.SaveAs(dir / name);
    return CXlsxWorkbook::Open(dir / name);
}

} // namespace

TEST(XlsxAddress, ColumnNamesAndReferences)
{
    // Column letters count in base 26 without a zero digit, so the cases sit where a letter is
    // added: ZZ is 26 * 26 + 26 = 702 and the next column is AAA, 676 + 26 + 1 = 703. The last
    // column, XFD, is 24 * 676 + 6 * 26 + 4 = 16384.
    struct
    {
        int column;
        const char* name;
    } columns[] = {
        {1, "A"},   {26, "Z"},   {27, "AA"},   {30, "AD"},     {52, "AZ"},
        {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"},
    };
    for (const auto& c : columns)
    {
        EXPECT_EQ(CXlsxAddress::ColumnName(c.column), c.name);
        EXPECT_EQ(CXlsxAddress::ColumnNumber(c.name), c.column);
    }
    // Columns count from 1, which leaves 0 and the empty string free to mean "no such column" in
    // the two directions.
    EXPECT_EQ(CXlsxAddress::ColumnName(0), "");
    EXPECT_EQ(CXlsxAddress::ColumnNumber("XFE"), 0); // one past the last column

    // A rectangle is first row, first column, last row, last column: $B$2:$C$9 is {2, 2, 9, 3}.
    // I8:A1 has to come out sorted as {1, 1, 8, 9}, so that callers can rely on the first corner
    // being the top left one.
    struct
    {
        const char* text;
        bool ok;
        CXlsxRect rect;
    } rects[] = {
        {"A1", true, {1, 1, 1, 1}},
        {"$B$2:$C$9", true, {2, 2, 9, 3}},
        {"I8:A1", true, {1, 1, 8, 9}}, // corners in either order
        {"A0", false, {}},
        {"1A", false, {}},
        {"A1:", false, {}},
        {"A1048577", false, {}}, // one row too far
    };
    for (const auto& r : rects)
    {
        CXlsxRect rect;
        EXPECT_EQ(CXlsxAddress::ParseRect(r.text, rect), r.ok) << r.text;
        // The rectangle is compared only after a successful parse; what a failed one leaves in
        // `rect` is not promised here.
        if (r.ok)
            EXPECT_EQ(rect, r.rect) << r.text;
    }

    // A name is left bare only if a formula could not read it as something else: blanks, brackets,
    // an apostrophe, a leading digit or the shape of a cell reference call for quotes. An
    // apostrophe inside the quotes is doubled.
    struct
    {
        const char* sheet;
        const char* quoted;
    } names[] = {
        {"Sheet1", "Sheet1"},
        {"By question(Graphics)", "'By question(Graphics)'"},
        {"Results of Grade", "'Results of Grade'"},
        {"It's", "'It''s'"},
        {"AB12", "'AB12'"}, // reads as a cell
        {"1st", "'1st'"},
    };
    for (const auto& n : names)
    {
        EXPECT_EQ(CXlsxAddress::QuoteSheetName(n.sheet), n.quoted);
        std::string sheet;
        CXlsxRect rect;
        // Composing and parsing have to be inverses: A2:A5 on the sheet It's is written with
        // 'It''s' in front, and the parser must hand back the name without the outer quotes and
        // with a single apostrophe.
        ASSERT_TRUE(CXlsxAddress::ParseQualified(CXlsxAddress::Qualified(n.sheet, {2, 1, 5, 1}),
                                                 sheet, rect));
        EXPECT_EQ(sheet, n.sheet);
        EXPECT_EQ(rect, (CXlsxRect{2, 1, 5, 1}));
    }
}

TEST(XlsxVariant, DateSerialsFollowTheSpreadsheetCalendar)
{
    // Serial 1 is 1 January 1900. As serial 60 is given to a 29 February 1900, each date from 1
    // March 1900 on lies one higher than a true count of days would put it, and the conversion has
    // to step over that day in both directions.
    struct
    {
        double serial;
        int y, m, d;
    } cases[] = {
        {1, 1900, 1, 1},         {59, 1900, 2, 28},
        {60, 1900, 2, 29}, // the leap day spreadsheets count though it never was
        {61, 1900, 3, 1},        {39908, 2009, 4, 5},
        {39908.75, 2009, 4, 5}, // time of day is dropped
        {2958465, 9999, 12, 31},
    };
    for (const auto& c : cases)
    {
        int y, m, d;
        ASSERT_TRUE(CXlsxVariant::DateFromSerial(c.serial, y, m, d)) << c.serial;
        EXPECT_EQ(std::tie(y, m, d), std::tie(c.y, c.m, c.d)) << c.serial;
        double serial;
        ASSERT_TRUE(CXlsxVariant::SerialFromDate(c.y, c.m, c.d, serial));
        // The way back starts from a date without a time, so 39908.75 returns as 39908; flooring
        // the expected serial lets one table serve both directions.
        EXPECT_EQ(serial, std::floor(c.serial));
    }
    // These fall just outside the calendar: 0 is the day before the first, 2958466 the day after
    // 31 December 9999, and 2009 was no leap year, so its 29 February has no serial.
    int y, m, d;
    EXPECT_FALSE(CXlsxVariant::DateFromSerial(0, y, m, d));
    EXPECT_FALSE(CXlsxVariant::DateFromSerial(2958466, y, m, d));
    double serial;
    EXPECT_FALSE(CXlsxVariant::SerialFromDate(2009, 2, 29, serial));
}

TEST(XlsxStyles, ColoursAndDateFormats)
{
    // COLORREF is 0x00BBGGRR; the file holds ARGB.
    EXPECT_EQ(CXlsxStyles::ArgbFromColorref(0x0000FF), "FFFF0000");
    // 16738252 is 0xFF67CC: blue FF, green 67, red CC. Written red first behind an opaque alpha it
    // becomes FF CC 67 FF. The three bytes differ, so a missing swap of red and blue would show.
    EXPECT_EQ(CXlsxStyles::ArgbFromColorref(16738252), "FFCC67FF");
    EXPECT_EQ(CXlsxStyles::ColorrefFromArgb("FFCC67FF"), 16738252u);

    // A letter makes a date only where it stands for a date or time part. The d of [Red] and the
    // letters of the quoted "day" must be passed over, yet the bracketed [h] is elapsed hours and
    // does count, so brackets cannot simply be skipped whole.
    struct
    {
        const char* code;
        bool date;
    } codes[] = {
        {"General", false},    {"0.00%", false},    {"#,##0", false},     {"yyyy-mm-dd", true},
        {"d/m/yy h:mm", true}, {"[h]:mm:ss", true}, {"[Red]0.00", false}, {"\"day\" 0", false},
        {"@", false},          {"0.00E+00", false}, {"mmm-yy", true},     {"0;[Red]-0", false},
    };
    for (const auto& c : codes)
        EXPECT_EQ(CXlsxStyles::IsDateCode(c.code), c.date) << c.code;

    // Formats by id: built-in dates, East Asian date ids, and a custom code
    // under an id that would otherwise be a date.
    CXlsxStyles styles;
    styles.Load("<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                "<numFmts count=\"1\"><numFmt numFmtId=\"30\" formatCode=\"0.0\"/></numFmts>"
                "<cellXfs count=\"6\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/>"
                "<xf numFmtId=\"31\"/><xf numFmtId=\"57\"/><xf numFmtId=\"30\"/>"
                "<xf numFmtId=\"40\"/></cellXfs></styleSheet>",
                "xl/styles.xml");
    // One entry for each xf of the sheet above, in order: formats 0, 14, 31, 57, 30 and 40. The
    // fifth is false because the numFmt entry gives id 30 the code 0.0, and the file's own code
    // goes before the built-in meaning of the id.
    const bool dates[] = {false, true, true, true, false, false};
    for (int xf = 0; xf < 6; ++xf)
        EXPECT_EQ(styles.IsDateFormat(xf), dates[xf]) << xf;
}

// What the object model reads of a font, a fill and a border, from records
// as producers write them, and from records with a child repeated hundreds
// of thousands of times (the first counts), through the cell formats.
TEST(XlsxStyles, LooksAreReadFromTheFirstOfEachChild)
{
    // These 200000 sizes of 9 are put behind the size of 16 in the last font and ahead of its bold
    // and colour. The reader must keep the 16 and still reach the children after the run; the
    // length makes a lookup that rescans the children for each one noticeably slow.
    const std::string flood = []
    {
        std::string sizes;
        for (int i = 0; i < 200000; ++i)
            sizes += "<sz val=\"9\"/>";
        return sizes;
    }();
    CXlsxStyles styles;
    // The four cell formats pair the records on purpose: plain ones, a fully set one, one with
    // switched-off or unreadable values, and one whose fill and border index 9 lies past lists of
    // three and two records.
    styles.Load("<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                "<fonts><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
                "<font><b/><i val=\"0\"/><u/><sz val=\"14.5\"/><color rgb=\"FF0000FF\"/>"
                "<name val=\"Arial\"/></font>"
                "<font><b val=\"0\"/><u val=\"none\"/><sz val=\"abc\"/></font>"
                "<font><sz val=\"16\"/>" +
                    flood +
                    "<b/><color rgb=\"FF00FF00\"/></font></fonts>"
                    "<fills><fill><patternFill patternType=\"none\"/></fill>"
                    "<fill><patternFill patternType=\"gray125\"/></fill>"
                    "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFF0000\"/>"
                    "</patternFill></fill></fills>"
                    "<borders><border><left/><right/></border>"
                    "<border><left style=\"none\"/><bottom style=\"thin\"/></border>"
                    "</borders><cellXfs>"
                    "<xf fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
                    "<xf fontId=\"1\" fillId=\"2\" borderId=\"1\">"
                    "<alignment wrapText=\"1\"/></xf>"
                    "<xf fontId=\"2\" fillId=\"1\" borderId=\"0\"/>"
                    "<xf fontId=\"3\" fillId=\"9\" borderId=\"9\"/></cellXfs></styleSheet>",
                "xl/styles.xml");
    // A flag element without a val means on, while val="0" and an underline of "none" mean off. A
    // size that is not a number reads as 0 and a missing name as empty. The gray125 pattern does
    // not count as a fill, and the second border has lines through its thin bottom although its
    // left side says none.
    const struct
    {
        bool bold, italic, underline;
        double size;
        uint32_t color;
        std::string name;
        uint32_t fill;
        bool solid, lines, wraps;
    } cases[] = {
        {false, false, false, 11, 0, "Calibri", CXlsxStyles::FillLook::kNone, false, false, false},
        {true, false, true, 14.5, 0xFF0000, "Arial", 0x0000FF, true, true, true},
        {false, false, false, 0, 0, "", CXlsxStyles::FillLook::kNone, false, false, false},
        // Indexes past the lists read the first record.
        {true, false, false, 16, 0x00FF00, "", CXlsxStyles::FillLook::kNone, false, false, false},
    };
    for (int xf = 0; xf < int(std::size(cases)); ++xf)
    {
        SCOPED_TRACE(xf);
        const auto& c = cases[xf];
        const CXlsxStyles::FontLook& font = styles.FontOf(xf);
        EXPECT_EQ(font.bold, c.bold);
        EXPECT_EQ(font.italic, c.italic);
        EXPECT_EQ(font.underline, c.underline);
        EXPECT_EQ(font.size, c.size);
        EXPECT_EQ(font.color, c.color);
        EXPECT_EQ(font.name, c.name);
        EXPECT_EQ(styles.FillOf(xf).color, c.fill);
        EXPECT_EQ(styles.FillOf(xf).solid, c.solid);
        EXPECT_EQ(styles.HasLines(xf), c.lines);
        EXPECT_EQ(styles.WrapsText(xf), c.wraps);
    }
    // A record made by an edit is read as it is made.
    const int edited = styles.Edit(3, "font", [](pugi::xml_node font) { font.remove_child("b"); });
    // The edit begins with the font of format 3 and takes away its one b child. Bold has to go
    // while the size of 16 and the green stay, and the index that Edit returned must be readable
    // at once, without loading the styles again.
    EXPECT_FALSE(styles.FontOf(edited).bold);
    EXPECT_EQ(styles.FontOf(edited).size, 16);
    EXPECT_EQ(styles.FontOf(edited).color, 0x00FF00u);
}

TEST(XlsxWorkbook, NewWorkbookRoundTripsValuesFormatsAndLayout)
{
    TempDir dir;
    CXlsxWorkbook book;
    ASSERT_EQ(book.Count(), 3);
    EXPECT_EQ(book.Worksheets(1).Name(), "Sheet1");
    CXlsxWorksheet& sheet = book.Worksheets(1);
    sheet.SetName("Results of Grade");
    // The angle brackets, the ampersand and the quotes have a meaning in XML, so this text returns
    // intact only if the writer escapes it and the reader undoes that exactly once.
    sheet.Cells(1, 1).SetValue("Name of the activity: <Quiz & \"Co\">");
    sheet.Cells(2, 1).SetValue(3.6);
    sheet.Cells(3, 1).SetValue(CXlsxVariant::Date(39908));
    sheet.Cells(4, 1).SetValue(CXlsxVariant::Bool(true));
    // Blanks at the ends belong to the value and may not be trimmed on the way out or in.
    sheet.Cells(5, 1).SetValue("  padded  ");
    sheet.Cells(2, 2).SetValue(0.25);
    sheet.Range("B2").SetNumberFormat("0.00%");
    sheet.Range("A1:C1").Merge();
    // A1 gets its bold, its colour and its alignment through separate calls. Each has to build on
    // the format the cell already has, since bold and colour are both expected after the reload;
    // B2 does the same with a number format, a fill and borders.
    sheet.Range("A1").Font().SetBold(true);
    sheet.Range("A1").Font().SetColor(16738252);
    sheet.Range("A2:B2").Interior().SetColor(0x008000);
    sheet.Range("A2:B3").SetAllBorders("thin", 0x0000FF);
    sheet.Range("A1").SetHorizontalAlignment(CXlsxRange::kAlignCenter);
    // A width set through one cell holds for its whole column and a height for its whole row, so
    // they are read back below by the numbers 3 and 6, with column 4 and row 7 still at the
    // defaults.
    sheet.Range("C1").SetColumnWidth(25.5);
    sheet.Range("A6").SetRowHeight(30);

    auto back = SaveAndReopen(book, dir);
    ASSERT_EQ(back->Count(), 3);
    // The sheet was named "Results of Grade"; finding it in lower case shows that the lookup
    // ignores case.
    CXlsxWorksheet& read = back->Worksheets("results of grade");
    EXPECT_EQ(read.Value(1, 1).Text(), "Name of the activity: <Quiz & \"Co\">");
    EXPECT_EQ(read.Value(2, 1), CXlsxVariant(3.6));
    // The same cell is read in two ways: Value gives a date, Value2 the bare serial 39908. The
    // date must survive the file for the first to work.
    EXPECT_TRUE(read.Value(3, 1).IsDate());
    EXPECT_EQ(read.Value2(3, 1), CXlsxVariant(39908.0));
    EXPECT_EQ(read.Value(4, 1), CXlsxVariant::Bool(true));
    EXPECT_EQ(read.Value(5, 1).Text(), "  padded  ");
    EXPECT_EQ(read.Range("B2").NumberFormat(), "0.00%");
    // B1 lies inside A1:C1 without being its first cell, so membership is asked of the whole area
    // and not of the corner that holds the value.
    EXPECT_TRUE(read.Range("B1").MergeCells());
    ASSERT_EQ(read.MergedAreas().size(), 1u);
    EXPECT_TRUE(read.Range("A1").Font().Bold());
    EXPECT_EQ(read.Range("A1").Font().Color(), 16738252u);
    EXPECT_EQ(read.Range("B2").Interior().Color(), 0x008000u);
    // A1 has a font of its own but no fill, and that has to read as kNoFill and not as some
    // colour.
    EXPECT_EQ(read.Range("A1").Interior().Color(), CXlsxInterior::kNoFill);
    EXPECT_DOUBLE_EQ(read.ColumnWidth(3), 25.5);
    EXPECT_DOUBLE_EQ(read.ColumnWidth(4), CXlsxWorksheet::kDefaultColumnWidth);
    EXPECT_DOUBLE_EQ(read.RowHeight(6), 30);
    EXPECT_DOUBLE_EQ(read.RowHeight(7), CXlsxWorksheet::kDefaultRowHeight);
}

TEST(XlsxWorkbook, RejectsBadNamesAndAddresses)
{
    CXlsxWorkbook book;
    CXlsxWorksheet& sheet = book.Worksheets(1);
    // Names are refused for being empty, for characters such as / and [, for quotes at the ends,
    // for length (the last has 35 characters), and for clashing with another sheet. The clash
    // ignores case: "sheet3" collides with Sheet3.
    for (const char* bad :
         {"", "a/b", "x[1]", "Sheet2", "sheet3", "'quoted'", "a name that is longer than 31 chars"})
        EXPECT_THROW(sheet.SetName(bad), CXlsxError) << bad;
    // An apostrophe is barred only at the ends of a name; inside it is allowed and is doubled when
    // the name is quoted.
    EXPECT_NO_THROW(sheet.SetName("Teacher's sheet"));
    EXPECT_THROW(sheet.Range("A0"), CXlsxError);
    EXPECT_THROW(sheet.Cells(0, 1), CXlsxError);
    // A new book has three sheets, so 4 is the first number past the end.
    EXPECT_THROW(book.Worksheets(4), CXlsxError);
    EXPECT_THROW(book.Worksheets("missing"), CXlsxError);
    EXPECT_THROW(book.Save(), CXlsxError); // no file yet
}

TEST(XlsxWorkbook, BrokenPartsNameThePartAndOffset)
{
    TempDir dir;
    CXlsxWorkbook book;
    // The intact file is kept as the source of both damaged ones, so each of them has exactly one
    // thing wrong with it.
    book.SaveAs(dir / "good.xlsx");
    CZipPackage package = CZipPackage::Open(dir / "good.xlsx");
    package.SetPart("xl/worksheets/sheet2.xml", "<worksheet><sheetData><row></sheetData>");
    package.Save(dir / "bad.xlsx");
    try
    {
        CXlsxWorkbook::Open(dir / "bad.xlsx");
        // FAIL returns from the test, so nothing after the catch block runs if the broken sheet
        // opens.
        FAIL() << "a broken sheet was accepted";
    }
    catch (const CXlsxError& e)
    {
        // In the broken sheet the row is still open when sheetData closes. The message has to
        // carry the part's name and a position, as a package holds many XML parts and "malformed
        // XML" alone would not tell which one to look at.
        const std::string text = e.what();
        EXPECT_NE(text.find("xl/worksheets/sheet2.xml"), std::string::npos) << text;
        EXPECT_NE(text.find("offset"), std::string::npos) << text;
    }
    package = CZipPackage::Open(dir / "good.xlsx");
    package.RemovePart("xl/workbook.xml");
    package.Save(dir / "noworkbook.xlsx");
    EXPECT_THROW(CXlsxWorkbook::Open(dir / "noworkbook.xlsx"), CXlsxError);
}

TEST(XlsxWorkbook, UnknownMarkupAndPartsSurviveASave)
{
    TempDir dir;
    CXlsxWorkbook book;
    book.Worksheets(1).Cells(1, 1).SetValue("x");
    book.Worksheets(1).Range("B1").Interior().SetColor(0xFF);
    book.SaveAs(dir / "a.xlsx");
    CZipPackage package = CZipPackage::Open(dir / "a.xlsx");
    // The edits below are made on the text the writer produced. If a find came back with npos,
    // replace would throw std::out_of_range, so a change in the written form stops the test here
    // instead of letting it pass unnoticed.
    std::string sheet = package.ReadPart("xl/worksheets/sheet1.xml");
    // A hidden row, a formatted empty row and a hidden sheet.
    sheet.replace(sheet.find("<row r=\"1\""), 10, "<row r=\"1\" hidden=\"1\"");
    // A replace of length 0 is an insertion: the new row goes in just before the closing tag and
    // so after the existing rows, which have to stay in ascending order.
    sheet.replace(sheet.find("</sheetData>"), 0, "<row r=\"3\" s=\"1\" customFormat=\"1\"/>");
    std::string workbook = package.ReadPart("xl/workbook.xml");
    workbook.replace(workbook.find("name=\"Sheet3\""), 13, "name=\"Sheet3\" state=\"hidden\"");
    package.SetPart("xl/workbook.xml", workbook);
    // The 12 characters replaced are the closing tag itself, which is why the new text ends with
    // it again.
    sheet.replace(sheet.find("</worksheet>"), 12,
                  "<pageSetup orientation=\"landscape\"/><headerFooter><oddHeader>Kept</oddHeader>"
                  "</headerFooter></worksheet>");
    package.SetPart("xl/worksheets/sheet1.xml", sheet);
    package.SetPart("customXml/item1.xml", "<data>kept</data>");
    package.SetPart("xl/calcChain.xml", "<calcChain/>");
    package.Save(dir / "a.xlsx");

    auto edited = CXlsxWorkbook::Open(dir / "a.xlsx");
    // The change is made on the very sheet that holds the added markup, in row 2 between the
    // hidden row 1 and the formatted row 3. The extras therefore have to survive the writing of a
    // changed sheet, not only of an untouched one.
    edited->Worksheets(1).Cells(2, 2).SetValue(7.0);
    edited->Save();
    CZipPackage after = CZipPackage::Open(dir / "a.xlsx");
    EXPECT_EQ(after.ReadPart("customXml/item1.xml"), "<data>kept</data>");
    const std::string written = after.ReadPart("xl/worksheets/sheet1.xml");
    EXPECT_NE(written.find("orientation=\"landscape\""), std::string::npos);
    EXPECT_NE(written.find("<oddHeader>Kept</oddHeader>"), std::string::npos);
    // Elements stay in the order readers require.
    EXPECT_LT(written.find("<sheetData"), written.find("<pageSetup"));
    EXPECT_LT(written.find("<pageSetup"), written.find("<headerFooter"));
    EXPECT_NE(written.find("hidden=\"1\""), std::string::npos);
    // The empty row is expected character for character. It has no cells, so a writer that went by
    // cells alone would lose it together with its format.
    EXPECT_NE(written.find("<row r=\"3\" s=\"1\" customFormat=\"1\"/>"), std::string::npos);
    EXPECT_NE(after.ReadPart("xl/workbook.xml").find("state=\"hidden\""), std::string::npos);
    auto again = CXlsxWorkbook::Open(dir / "a.xlsx");
    EXPECT_EQ(again->Worksheets(1).Value(2, 2), CXlsxVariant(7.0));
}

TEST(XlsxWorkbook, PicturesInDrawingsSurviveASave)
{
    // A picture beside a chart (its relationship holding the id the chart
    // would otherwise take) and a picture alone on the second sheet.
    TempDir dir;
    {
        // The book lives in a block of its own and is gone before its file is taken apart below.
        CXlsxWorkbook book;
        CXlsxWorksheet& s = book.Worksheets(1);
        s.Cells(1, 1).SetValue(3.0);
        s.AddChart(std::make_unique<CXlsxChart>()).SetSourceData(s.Name(), {1, 1, 1, 1});
        book.SaveAs(dir / "p.xlsx");
    }
    // The picture is anchored at column 1, row 1, which count from 0 and so mean B2. Two of its
    // values matter later: it refers to its image as rId1, and its object id is 7.
    const std::string pic =
        "<xdr:oneCellAnchor><xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff>"
        "<xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>"
        "<xdr:ext cx=\"952500\" cy=\"952500\"/><xdr:pic><xdr:nvPicPr>"
        "<xdr:cNvPr id=\"7\" name=\"Logo\"/><xdr:cNvPicPr/></xdr:nvPicPr><xdr:blipFill>"
        "<a:blip r:embed=\"rId1\"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill>"
        "<xdr:spPr><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic>"
        "<xdr:clientData/></xdr:oneCellAnchor>";
    const std::string drawingOpen =
        "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/"
        "spreadsheetDrawing\" xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    auto rels = [&](const std::string& body)
    {
        return "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
               "relationships\">" +
               body + "</Relationships>";
    };
    // Relationship ids hold only within one rels part, so both drawings can use rId1 for the same
    // image.
    const std::string imageRel =
        "<Relationship Id=\"rId1\" Type=\"" + rel + "image\" Target=\"../media/image1.png\"/>";
    {
        CZipPackage package = CZipPackage::Open(dir / "p.xlsx");
        std::string drawing = package.ReadPart("xl/drawings/drawing1.xml");
        // The chart moves to rId2 to leave rId1 to the picture. This must agree with the
        // relationships written for drawing1 below, where rId2 is the chart.
        drawing.replace(drawing.find("r:id=\"rId1\""), 11, "r:id=\"rId2\"");
        drawing.replace(drawing.find("<xdr:twoCellAnchor"), 0, pic);
        // What stands before the root element is cut off first. The next line replaces everything
        // up to the first '>', and that has to be the end of the root tag and not of an XML
        // declaration.
        drawing.replace(0, drawing.find("<xdr:wsDr"), "");
        drawing.replace(0, drawing.find('>') + 1, drawingOpen);
        package.SetPart("xl/drawings/drawing1.xml", drawing);
        package.SetPart("xl/drawings/_rels/drawing1.xml.rels",
                        rels(imageRel + "<Relationship Id=\"rId2\" Type=\"" + rel +
                             "chart\" Target=\"../charts/chart1.xml\"/>"));
        package.SetPart("xl/drawings/drawing2.xml", drawingOpen + pic + "</xdr:wsDr>");
        package.SetPart("xl/drawings/_rels/drawing2.xml.rels", rels(imageRel));
        package.SetPart("xl/media/image1.png", "PNG bytes");
        std::string sheet = package.ReadPart("xl/worksheets/sheet2.xml");
        sheet.replace(sheet.find("</worksheet>"), 0, "<drawing r:id=\"rId1\"/>");
        package.SetPart("xl/worksheets/sheet2.xml", sheet);
        package.SetPart("xl/worksheets/_rels/sheet2.xml.rels",
                        rels("<Relationship Id=\"rId1\" Type=\"" + rel +
                             "drawing\" Target=\"../drawings/drawing2.xml\"/>"));
        // A package has to state a content type for its parts; the image gets one through its file
        // extension.
        std::string types = package.ReadPart("[Content_Types].xml");
        types.replace(types.find("</Types>"), 0,
                      "<Default Extension=\"png\" ContentType=\"image/png\"/>");
        package.SetPart("[Content_Types].xml", types);
        package.Save(dir / "p.xlsx");
    }

    // The second round opens a file that this writer has already written, so ids that only hold
    // for one save would show. Only sheet 2 is changed; the drawing on sheet 1 must survive
    // without being touched. The count of 1 also shows that the picture is not taken for a chart.
    for (int round = 0; round < 2; ++round)
    {
        auto book = CXlsxWorkbook::Open(dir / "p.xlsx");
        ASSERT_EQ(book->Worksheets(1).ChartCount(), 1);
        book->Worksheets(2).Cells(5, 5).SetValue(double(round));
        book->Save();
    }
    CZipPackage after = CZipPackage::Open(dir / "p.xlsx");
    EXPECT_EQ(after.ReadPart("xl/media/image1.png"), "PNG bytes");
    for (const char* sheet : {"sheet1", "sheet2"})
    {
        SCOPED_TRACE(sheet);
        const std::string sheetRels =
            after.ReadPart(std::string("xl/worksheets/_rels/") + sheet + ".xml.rels");
        // The drawing is looked up through the sheet's relationships, so the check does not depend
        // on the number the writer gave it. From "../drawings/drawing1.xml" the substring drops
        // the first three characters and stops at the closing quote, leaving
        // "drawings/drawing1.xml", to which "xl/" is added.
        const size_t at = sheetRels.find("../drawings/drawing");
        ASSERT_NE(at, std::string::npos);
        const std::string drawing = sheetRels.substr(at + 3, sheetRels.find('"', at) - at - 3);
        const std::string xml = after.ReadPart("xl/" + drawing);
        EXPECT_NE(xml.find("name=\"Logo\""), std::string::npos);
        EXPECT_NE(xml.find("r:embed=\"rId1\""), std::string::npos);
        // The relationships of a part lie in a _rels folder beside it under the part's own name
        // plus ".rels", hence the cut after the last slash.
        const std::string drawingRels =
            after.ReadPart("xl/drawings/_rels/" + drawing.substr(drawing.rfind('/') + 1) + ".rels");
        EXPECT_NE(drawingRels.find("Id=\"rId1\" Type=\"" + rel +
                                   "image\" Target=\"../media/image1.png\""),
                  std::string::npos);
    }
    // The chart took another relationship and an object id of its own.
    const std::string drawing1 = after.ReadPart("xl/drawings/drawing1.xml");
    // The chart names its part with r:id and the picture its image with r:embed, so this search
    // concerns the chart alone. Its object id is expected to be 8, the next after the picture's 7.
    EXPECT_EQ(drawing1.find("r:id=\"rId1\""), std::string::npos);
    EXPECT_NE(drawing1.find("<xdr:cNvPr id=\"8\""), std::string::npos);
    auto back = CXlsxWorkbook::Open(dir / "p.xlsx");
    EXPECT_EQ(back->Worksheets(1).ChartCount(), 1);
    EXPECT_EQ(back->Worksheets(1).ChartObjects(1).Chart().SeriesCount(), 1);
}

TEST(XlsxWorkbook, TemplateBecomesAnUnnamedWorkbookAndSavesAsWorkbook)
{
    TempDir dir;
    CXlsxWorkbook source;
    source.Worksheets(1).Cells(1, 1).SetValue("Header");
    // The extension decides the kind of file: .xltx has to be declared as a template in the
    // content types.
    source.SaveAs(dir / "t.xltx");
    EXPECT_NE(
        CZipPackage::Open(dir / "t.xltx").ReadPart("[Content_Types].xml").find("template.main"),
        std::string::npos);

    CXlsxApplication app;
    CXlsxWorkbook& book = app.Workbooks().Add(dir / "t.xltx");
    // The new book has the template's content but no file name, and a book without one refuses
    // Save, so the template cannot be overwritten by accident.
    EXPECT_TRUE(book.FullName().empty());
    book.SaveAs(dir / "out.xlsx");
    // The content type must change with the kind of file; leaving the template's type in a file
    // named .xlsx would contradict its extension.
    const std::string types = CZipPackage::Open(dir / "out.xlsx").ReadPart("[Content_Types].xml");
    EXPECT_NE(types.find("sheet.main"), std::string::npos);
    EXPECT_EQ(types.find("template.main"), std::string::npos);
    EXPECT_THROW(app.Workbooks().Add(dir / "missing.xltx"), CXlsxError);
}

TEST(XlsxRange, CopyAcrossWorkbooksCarriesValuesFormatsAndMerges)
{
    TempDir dir;
    CXlsxApplication app;
    {
        CXlsxWorkbook templ;
        CXlsxWorksheet& t = templ.Worksheets(1);
        t.Range("A1").SetValue("Title");
        t.Range("A1:I1").Merge();
        t.Range("A1").Font().SetBold(true);
        t.Range("A1").Font().SetSize(14);
        t.Range("A2:C2").Interior().SetColor(0xC0C0C0);
        t.Range("A2:C2").SetAllBorders("medium", 0x000080);
        t.Range("C2").SetNumberFormat("0.00%");
        t.Range("C2").SetValue(0.5);
        templ.SaveAs(dir / "templ.xltx");
    }
    // The reference to the first book is still used after a second one is added, so adding a book
    // must not move those already held.
    CXlsxWorkbook& out = app.Workbooks().Add();
    CXlsxWorkbook& templ = app.Workbooks().Add(dir / "templ.xltx");
    CXlsxWorksheet& o = out.Worksheets(1);
    // B11 is filled beforehand because the blank but shaded B2 of the template will land on it:
    // the copy moves rows 1 and 2 to rows 10 and 11. Both the text and the red fill have to give
    // way.
    o.Range("B11").SetValue("overwritten by a blank source cell");
    o.Range("B11").Interior().SetColor(0x0000FF);
    templ.Worksheets(1).Range("A1:I2").Copy(o.Range("A10"));
    // A one-row pattern copied to several places, as the writers do.
    for (int row : {20, 21})
        templ.Worksheets(1).Range("A2:C2").Copy(o.Range("A" + std::to_string(row)));

    auto back = SaveAndReopen(out, dir);
    CXlsxWorksheet& r = back->Worksheets(1);
    EXPECT_EQ(r.Value(10, 1).Text(), "Title");
    EXPECT_TRUE(r.Range("A10").Font().Bold());
    EXPECT_DOUBLE_EQ(r.Range("A10").Font().Size(), 14);
    ASSERT_EQ(r.MergedAreas().size(), 1u);
    // The merged A1:I1 has to move with the copy to A10:I10, which is row 10, columns 1 to 9.
    EXPECT_EQ(r.MergedAreas()[0], (CXlsxRect{10, 1, 10, 9}));
    EXPECT_EQ(r.Range("B11").Interior().Color(), 0xC0C0C0u);
    EXPECT_TRUE(r.Value(11, 2).IsEmpty());
    EXPECT_EQ(r.Range("C21").NumberFormat(), "0.00%");
    EXPECT_EQ(r.Value(21, 3), CXlsxVariant(0.5));
    CZipPackage package = CZipPackage::Open(dir / "book.xlsx");
    // The border came from the other book's styles, so its record has to be added to the styles of
    // this book; copying only a format index would point into the wrong list.
    EXPECT_NE(package.ReadPart("xl/styles.xml").find("style=\"medium\""), std::string::npos);
    // The template was only read.
    EXPECT_TRUE(templ.FullName().empty());
}

// Cells name their texts in their workbook's pool: a copy into another
// workbook must take its texts along, and every save numbers the shared
// texts afresh.
TEST(XlsxRange, CopiedCellsKeepTheirTextsAfterTheSourceIsGone)
{
    TempDir dir;
    CXlsxWorkbook out(nullptr, 2);
    {
        // The source book is destroyed at the end of this block, before the first value of the
        // copy is read. A cell that still leaned on the source's texts would fail below.
        CXlsxWorkbook from(nullptr, 1);
        CXlsxWorksheet& f = from.Worksheets(1);
        f.SetValue(1, 1, std::string("Participant ") + std::string(40, 'x')); // not a short text
        f.SetValue(1, 2, CXlsxVariant::Error("#DIV/0!"));
        f.SetValue(1, 3, CXlsxVariant::Bool(true));
        f.SetValue(1, 4, 2.5);
        // The order matters: the sheet's SetValue drops a formula, so the cached value has to be
        // set first and the formula put on the cell afterwards.
        f.SetValue(1, 5, "cached");
        f.CellAt(1, 5).SetFormula("A1&\"\"");
        f.Range("A1:E1").Copy(out.Worksheets(1).Range("B2"));
    }
    CXlsxWorksheet& o = out.Worksheets(1);
    const std::string participant = "Participant " + std::string(40, 'x');
    EXPECT_EQ(o.Value(2, 2).Text(), participant);
    EXPECT_EQ(o.Value(2, 3), CXlsxVariant::Error("#DIV/0!"));
    EXPECT_EQ(o.Value(2, 4), CXlsxVariant::Bool(true));
    EXPECT_EQ(o.Value(2, 5), CXlsxVariant(2.5));
    EXPECT_EQ(o.Value(2, 6).Text(), "cached");
    // From A1 to B2 is one row down and one column right, so E1 lands on row 2, column 6 and its
    // relative reference A1 turns into B2.
    EXPECT_EQ(o.FindCell(2, 6)->Formula(), "B2&\"\"");
    // The same text on the other sheet is one shared string.
    out.Worksheets(2).SetValue(7, 1, participant);
    out.Worksheets(2).SetValue(8, 1, "only here");

    // A value set on a formula cell through the cell keeps the formula, the
    // sheet's SetValue drops it, and clearing keeps the format.
    CXlsxWorksheet::Cell& cell = o.CellAt(2, 6);
    // The cell needs the pool handed to it because it does not know its workbook. Through this
    // path the formula stays beside the new value.
    cell.SetValue(7.0, out.Strings());
    EXPECT_EQ(cell.Formula(), "B2&\"\"");
    EXPECT_EQ(cell.Value(), CXlsxVariant(7.0));
    cell.ClearValue();
    EXPECT_TRUE(cell.HasFormula());
    EXPECT_TRUE(cell.IsEmpty());
    o.SetValue(2, 6, "no formula");
    EXPECT_FALSE(o.FindCell(2, 6)->HasFormula());
    o.SetStyleAt(2, 6, 1);
    o.CellAt(2, 6).Clear();
    EXPECT_TRUE(o.FindCell(2, 6)->IsEmpty());
    EXPECT_EQ(o.StyleAt(2, 6), 1);
    // A format index this large is refused with an error instead of being cut down to fit the
    // cell.
    EXPECT_THROW(o.SetStyleAt(2, 7, 1 << 24), CXlsxError);

    // Saved twice, the second time after a text went and another came.
    for (int save = 0; save < 2; ++save)
    {
        SCOPED_TRACE(save);
        if (save == 1)
            o.SetValue(2, 3, "later");
        auto back = SaveAndReopen(out, dir, "pooled" + std::to_string(save) + ".xlsx");
        EXPECT_EQ(back->Worksheets(1).Value(2, 2).Text(), participant);
        EXPECT_EQ(back->Worksheets(1).Value(2, 3),
                  save == 0 ? CXlsxVariant::Error("#DIV/0!") : CXlsxVariant("later"));
        ASSERT_NE(back->Worksheets(1).FindCell(2, 6), nullptr); // blank, formatted
        EXPECT_TRUE(back->Worksheets(1).FindCell(2, 6)->IsEmpty());
        EXPECT_EQ(back->Worksheets(2).Value(7, 1).Text(), participant);
        EXPECT_EQ(back->Worksheets(2).Value(8, 1).Text(), "only here");
        const std::string sst = CZipPackage::Open(dir / ("pooled" + std::to_string(save) + ".xlsx"))
                                    .ReadPart("xl/sharedStrings.xml");
        // The first save has two shared texts, the participant and "only here"; the participant
        // counts once though it stands on both sheets. The error value is not among them, nor are
        // "cached" and "no formula", which no cell holds any more. Replacing the error with
        // "later" makes three.
        const std::string unique = save == 0 ? "2" : "3";
        EXPECT_NE(sst.find("uniqueCount=\"" + unique + "\""), std::string::npos) << sst;
    }
}

TEST(XlsxRange, FindAndUsedRange)
{
    CXlsxWorkbook book;
    CXlsxWorksheet& sheet = book.Worksheets(1);
    EXPECT_EQ(sheet.UsedRect(), (CXlsxRect{1, 1, 1, 1})); // empty sheet
    sheet.Range("B2").SetValue("Student Name");
    sheet.Range("D2").SetValue("Name");
    sheet.Range("B5").SetValue(12.0);
    sheet.Range("E7").Interior().SetColor(0xFF); // a format alone counts
    // The rectangle runs from B2, the first value, to E7, which has nothing but a fill: rows 2 to
    // 7, columns 2 to 5.
    EXPECT_EQ(sheet.UsedRect(), (CXlsxRect{2, 2, 7, 5}));

    struct
    {
        const char* what;
        const char* found; // empty: not found
    } cases[] = {
        {"Name", "D2"},         // whole-cell match only
        {"student name", "B2"}, // case is ignored
        {"12", "B5"},           // numbers as they show
        {"Nam", ""},
    };
    for (const auto& c : cases)
    {
        // Find gives back something that tests false when there is no match, so the address is
        // read only behind that test.
        auto found = sheet.UsedRange().Find(c.what);
        EXPECT_EQ(found ? found->Address() : "", c.found) << c.what;
    }

    // The first cell of the range is reached last.
    CXlsxWorksheet& other = book.Worksheets(2);
    // The search begins after A1, the first cell of the range, so C1 wins although A1 matches as
    // well. Once C1 is emptied the search comes round to A1.
    other.Range("A1").SetValue("key");
    other.Range("C1").SetValue("KEY");
    EXPECT_EQ(other.UsedRange().Find("key")->Address(), "C1");
    other.Range("C1").ClearContents();
    EXPECT_EQ(other.UsedRange().Find("key")->Address(), "A1");
}

// Rows are found by number; a block copied down its own sheet adds rows
// past the last while the source rows are being read, and rows made in any
// order are walked in order.
TEST(XlsxRange, CopyDownItsOwnSheetAndRowsWalkedInOrder)
{
    TempDir dir;
    CXlsxWorkbook book;
    CXlsxWorksheet& sheet = book.Worksheets(1);
    // Each value tells where it came from: row 2, column 3 holds 23, so a copy that lands in the
    // wrong place is seen at once.
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 4; ++c)
            sheet.Range(CXlsxAddress::CellName(r, c)).SetValue(r * 10 + c);
    // The height has to travel with the copies although A1:D3 does not span whole rows; row 2
    // becomes rows 11, 1001 and 100001.
    sheet.SetRowHeight(2, 30);
    // Each copy reaches well past the rows held so far.
    for (int to : {10, 1000, 100000})
        sheet.Range("A1:D3").Copy(sheet.Range("A" + std::to_string(to)));
    // Made last, far up, and then removed again.
    sheet.Range("B5").SetValue("between");
    // Row 5 held nothing but this cell, so it has to disappear from the rows altogether, as the
    // list below shows.
    sheet.EraseCell(5, 2);
    sheet.Range("A7").SetValue("kept");

    std::vector<int> rows;
    for (const auto& [row, data] : sheet.Rows())
        rows.push_back(row);
    const std::vector<int> expected{1,    2,    3,    7,      10,     11,    12,
                                    1000, 1001, 1002, 100000, 100001, 100002};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(sheet.Rows().size(), expected.size());
    // lower_bound gives the first held row at or after the number: nothing lies between 12 and
    // 1000, so 13 leads to 1000, and past 100002 it gives end.
    EXPECT_EQ(sheet.Rows().lower_bound(13)->first, 1000);
    EXPECT_EQ(sheet.Rows().lower_bound(100003), sheet.Rows().end());
    EXPECT_EQ(sheet.Rows().find(5), sheet.Rows().end());

    auto back = SaveAndReopen(book, dir);
    CXlsxWorksheet& r = back->Worksheets(1);
    for (int to : {1, 10, 1000, 100000})
    {
        SCOPED_TRACE(to);
        // `dr` counts from 0 while the source rows count from 1, hence the + 1: row 1001, column 4
        // must hold 24.
        for (int dr = 0; dr < 3; ++dr)
            for (int c = 1; c <= 4; ++c)
                EXPECT_EQ(r.Value(to + dr, c), CXlsxVariant((dr + 1) * 10 + c));
        EXPECT_DOUBLE_EQ(r.RowHeight(to + 1), 30);
    }
    EXPECT_EQ(r.Value(7, 1).Text(), "kept");
    EXPECT_TRUE(r.Value(5, 2).IsEmpty());
    EXPECT_EQ(r.UsedRect(), (CXlsxRect{1, 1, 100002, 4}));
    // The last row of a sheet can be held.
    r.Range("A" + std::to_string(CXlsxAddress::kMaxRows)).SetValue("last");
    EXPECT_EQ(r.Rows().lower_bound(100003)->first, CXlsxAddress::kMaxRows);
}

TEST(XlsxChart, TemplateChartPastedAndPointedAtTheReport)
{
    TempDir dir;
    CXlsxApplication app;
    {
        CXlsxWorkbook templ;
        CXlsxWorksheet& t = templ.Worksheets(1);
        for (int i = 0; i < 3; ++i)
        {
            t.Cells(3 + i, 1).SetValue(std::string(1, char('A' + i)));
            t.Cells(3 + i, 9).SetValue(0.1 * (i + 1));
        }
        // The sheet takes ownership of the chart, so after the move only the reference returned by
        // AddChart may be used.
        auto chart = std::make_unique<CXlsxChart>(CXlsxChart::kColumnClustered);
        chart->GetAnchor() = {9, 1, 16, 14};
        CXlsxChart& added = t.AddChart(std::move(chart));
        added.SetSourceData(t.Name(), {3, 9, 5, 9});
        added.SetTitle("Template title");
        templ.SaveAs(dir / "s.xltx");
    }
    CXlsxWorkbook& out = app.Workbooks().Add();
    CXlsxWorkbook& templ = app.Workbooks().Add(dir / "s.xltx");
    CXlsxWorksheet& o = out.Worksheets(1);
    // A name with an apostrophe, a blank and brackets makes the chart's references need quoting.
    // It is set before the source data is assigned, as that call is given the sheet's name.
    o.SetName("It's (Graphics)");
    for (int i = 0; i < 4; ++i)
    {
        o.Cells(10 + i, 1).SetValue("Option " + std::to_string(i + 1));
        o.Cells(10 + i, 9).SetValue(i * 2.5);
    }
    ASSERT_EQ(templ.Worksheets(1).ChartCount(), 1);
    templ.Worksheets(1).ChartObjects(1).Chart().ChartArea().Copy();
    // Paste takes no target; it uses the active sheet's selection, so J8 has to be selected before
    // it.
    o.Activate();
    o.Range("J8").Select();
    o.Paste();
    CXlsxChart& chart = o.ChartObjects(1).Chart();
    chart.SetChartType(CXlsxChart::kColumn3DClustered);
    chart.SetHasTitle(false);
    // The template's chart covered three cells on its own sheet; now it covers the four of I10:I13
    // here. One column gives one series, which is why asking for a second must throw.
    chart.SetSourceData(o.Name(), {10, 9, 13, 9}, 2);
    chart.SeriesCollection(1).SetHasDataLabels(false);
    chart.SeriesCollection(1).SetXValues(o.Range("A10:A13"));
    chart.ChartGroups(1).SetVaryByCategories(true);
    EXPECT_THROW(chart.SeriesCollection(2), CXlsxError);
    EXPECT_THROW(chart.ChartGroups(2), CXlsxError);

    auto back = SaveAndReopen(out, dir);
    CXlsxWorksheet& r = back->Worksheets(1);
    ASSERT_EQ(r.ChartCount(), 1);
    CXlsxChart& read = r.ChartObjects(1).Chart();
    EXPECT_EQ(read.ChartType(), CXlsxChart::kColumn3DClustered);
    EXPECT_FALSE(read.HasTitle());
    EXPECT_TRUE(read.VaryByCategories());
    // The anchor counts from 0, so J8 is row 7, column 9. The paste moves the chart but keeps its
    // size: the template's anchor ran from row 1 to row 14, which is 13 rows.
    EXPECT_EQ(read.GetAnchor().fromRow, 7);
    EXPECT_EQ(read.GetAnchor().fromCol, 9);
    EXPECT_EQ(read.GetAnchor().toRow - read.GetAnchor().fromRow, 13);
    ASSERT_EQ(read.SeriesCount(), 1);
    EXPECT_EQ(read.SeriesCollection(1).Values(), "'It''s (Graphics)'!$I$10:$I$13");
    EXPECT_EQ(read.SeriesCollection(1).XValues(), "'It''s (Graphics)'!$A$10:$A$13");
    EXPECT_FALSE(read.SeriesCollection(1).HasDataLabels());
    // Caches carry the values for readers that do not recalculate.
    const std::string part = CZipPackage::Open(dir / "book.xlsx").ReadPart("xl/charts/chart1.xml");
    // 7.5 is the last value, 3 * 2.5, and Option 4 the last category. The template had only three
    // points, so finding the fourth shows that the caches were filled from this sheet's cells and
    // not carried over.
    EXPECT_NE(part.find("<c:v>7.5</c:v>"), std::string::npos);
    EXPECT_NE(part.find("<c:v>Option 4</c:v>"), std::string::npos);
}
