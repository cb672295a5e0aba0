#include "office/xlsx/CXlsxError.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "reports/CExcelWorkbook.h"
#include "tests/support/TestEnvironment.h"

#include <fstream>
#include <gtest/gtest.h>

using testing_support::TempDir;

namespace
{

// A workbook with two sheets; the second's used range begins at B2.
std::string MakeBook(const TempDir& dir)
{
    CXlsxWorkbook book(nullptr, 2);
    CXlsxWorksheet& s = book.Worksheets(1);
    s.SetName("Students");
    s.Range("A1").SetValue("Student Name");
    s.Range("C1").SetValue("Student name");
    s.Range("A2").SetValue(3.6);
    s.Range("B2").SetValue(CXlsxVariant::Date(39908)); // 5 April 2009 in a date format
    s.Range("C2").SetValue(39908.0);
    s.Range("D2").SetValue("12abc");
    s.Range("E2").SetValue("abc");
    s.Range("F2").SetValue(-7.9);
    s.Range("G2").SetValue(CXlsxVariant::Bool(true));
    CXlsxWorksheet& t = book.Worksheets(2);
    t.SetName("Teachers");
    t.Range("B2").SetValue("ID");
    t.Range("C3").SetValue("below right");
    const std::string path = (dir / "people.xlsx").string();
    book.SaveAs(path);
    return path;
}

} // namespace

TEST(CExcelWorkbook, TypedGettersFollowTheCellValue)
{
    TempDir dir;
    CExcelWorkbook wb;
    ASSERT_TRUE(wb.Open(MakeBook(dir)));
    EXPECT_TRUE(wb.IsOpen());
    struct
    {
        int column;
        const char* text;
        const char* numberText;
        int integer;
        double real;
        const char* date;
    } cases[] = {
        {1, "3.6", "4", 3, 3.6, "1900-1-3"},             // a double
        {2, "2009-04-5", "", 39908, 39908, "2009-4-5"},  // a date cell
        {3, "39908", "39908", 39908, 39908, "2009-4-5"}, // the same day as a plain number
        {4, "12abc", "12abc", 12, 12, "12abc"},          // leading number of a text
        {5, "abc", "abc", 0, 0, "abc"},                  // text without a number
        {6, "-7.9", "-8", -7, -7.9, ""},                 // negative: truncated toward zero
        {7, "", "", 0, 0, ""},                           // a truth value is none of these
        {8, "", "", 0, 0, ""},                           // an empty cell
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(wb.GetCellText(2, c.column), c.text);
        EXPECT_EQ(wb.GetCellNumberText(2, c.column), c.numberText);
        EXPECT_EQ(wb.GetCellInt(2, c.column), c.integer);
        EXPECT_DOUBLE_EQ(wb.GetCellDouble(2, c.column), c.real);
        EXPECT_EQ(wb.GetCellDate(2, c.column), c.date);
    }
    CXlsxVariant value;
    ASSERT_TRUE(wb.GetCellValue(2, 2, value));
    EXPECT_EQ(value, CXlsxVariant(39908.0)); // Value2: no date kind
}

TEST(CExcelWorkbook, SheetsFindAndUsedRange)
{
    TempDir dir;
    CExcelWorkbook wb;
    ASSERT_TRUE(wb.Open(MakeBook(dir)));
    EXPECT_EQ(wb.GetSheetCount(), 2);
    EXPECT_EQ(wb.GetSheetIndex("teachers"), 2);
    EXPECT_EQ(wb.GetSheetIndex("nobody"), 0);
    EXPECT_EQ(wb.GetSheetName(2), "Teachers");
    EXPECT_EQ(wb.GetSheetName(3), "");

    int row = -1, column = -1;
    EXPECT_FALSE(wb.FindCell("Name", row, column)); // whole-cell match only
    EXPECT_EQ(row, -1);
    // Present in A1 and C1 (any case): C1, as the search reaches A1 last.
    ASSERT_TRUE(wb.FindCell("student name", row, column));
    EXPECT_EQ(std::pair(row, column), std::pair(1, 3));
    EXPECT_EQ(wb.GetUsedRowCount(), 2);
    EXPECT_EQ(wb.GetUsedColumnCount(), 7);

    for (int bad : {0, 3})
    {
        EXPECT_FALSE(wb.SelectSheet(bad));
        EXPECT_EQ(wb.GetCellText(1, 1), "Student Name"); // still the first sheet
    }
    ASSERT_TRUE(wb.SelectSheet(2));
    // Used range from B2: Find gives sheet coordinates, the getters count
    // from the used range's corner.
    ASSERT_TRUE(wb.FindCell("ID", row, column));
    EXPECT_EQ(std::pair(row, column), std::pair(2, 2));
    EXPECT_EQ(wb.GetCellText(1, 1), "ID");
    EXPECT_EQ(wb.GetCellText(2, 2), "below right");
    EXPECT_EQ(wb.GetUsedRowCount(), 2);
}

TEST(CExcelWorkbook, WritesAndSavesUnderANewName)
{
    TempDir dir;
    const std::string source = MakeBook(dir);
    const std::string target = (dir / "copy.xlsx").string();
    {
        CExcelWorkbook wb;
        ASSERT_TRUE(wb.Open(source));
        EXPECT_FALSE(wb.Save()); // made from the file, so it has no name yet
        EXPECT_TRUE(wb.SetCellText(2, 2, "0042"));
        EXPECT_TRUE(wb.SaveAs(target));
        wb.SetCellText(3, 1, "second save");
        EXPECT_TRUE(wb.SaveAs(target)); // replaces without a question
        EXPECT_FALSE(wb.SaveAs((dir / "no such folder" / "x.xlsx").string()));
    }
    CExcelWorkbook back;
    ASSERT_TRUE(back.Open(target));
    EXPECT_EQ(back.GetCellText(2, 2), "0042"); // kept as typed
    EXPECT_EQ(back.GetCellText(3, 1), "second save");
    CExcelWorkbook original;
    ASSERT_TRUE(original.Open(source));
    EXPECT_EQ(original.GetCellText(2, 2), "2009-04-5"); // the source is only read
}

TEST(CExcelWorkbook, EveryMemberFailsCleanlyWithoutAnOpenWorkbook)
{
    TempDir dir;
    {
        std::ofstream(dir / "text.sep") << "not a workbook";
    }
    for (const std::string path : {(dir / "missing.xlsx").string(), (dir / "text.sep").string()})
    {
        CExcelWorkbook wb;
        EXPECT_FALSE(wb.Open(path)) << path;
        EXPECT_FALSE(wb.IsOpen());
        EXPECT_EQ(wb.GetSheetCount(), 0);
        EXPECT_EQ(wb.GetSheetIndex("MAIN"), 0);
        EXPECT_EQ(wb.GetSheetName(1), "");
        EXPECT_FALSE(wb.SelectSheet(1));
        EXPECT_EQ(wb.GetUsedRowCount(), 0);
        EXPECT_EQ(wb.GetUsedColumnCount(), 0);
        int row = -7, column = -7;
        EXPECT_FALSE(wb.FindCell("x", row, column));
        EXPECT_EQ(row, -7);
        CXlsxVariant value;
        EXPECT_FALSE(wb.GetCellValue(1, 1, value));
        EXPECT_FALSE(wb.SetCellText(2, 2, "1"));
        EXPECT_EQ(wb.GetCellText(2, 2), "");
        EXPECT_EQ(wb.GetCellNumberText(2, 2), "");
        EXPECT_EQ(wb.GetCellInt(2, 2), 0);
        EXPECT_EQ(wb.GetCellDouble(2, 2), 0.0);
        EXPECT_EQ(wb.GetCellDate(2, 2), "");
        EXPECT_FALSE(wb.Save());
        EXPECT_FALSE(wb.SaveAs((dir / "out.xlsx").string()));
    }
    // A cell outside the sheet is a clean failure too.
    const std::string source = MakeBook(dir);
    CExcelWorkbook wb;
    ASSERT_TRUE(wb.Open(source));
    EXPECT_EQ(wb.GetCellText(0, 0), "");
    EXPECT_FALSE(wb.SetCellText(0, 3, "x"));
}
