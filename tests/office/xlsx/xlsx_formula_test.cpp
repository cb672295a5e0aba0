/*
 * Checks what happens to formulas and conditional formats when cells are copied.
 * CXlsxFormula::Shift is tried first on bare text, then through a range copy between two
 * workbooks, and last through the rules of a conditional format. In all three, relative references
 * move by the distance between source and destination while absolute parts stay. The last test
 * writes its rules straight into the saved package, then opens it, copies a block and inspects
 * both the target sheet and its saved parts.
 */
#include "office/package/CZipPackage.h"
#include "office/xlsx/CXlsxFormula.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

// Each case gives a formula, the rows down and columns right it moves, and the text expected. In
// the second case a move of 2 and 2 turns A$1 into C$1 and $A1 into $A3: the dollar sign holds
// only the part it precedes. A reference pushed above row 1 or past XFD, the last column, becomes
// #REF!.
TEST(XlsxFormula, CopiedFormulasMoveTheirRelativeReferences)
{
    struct Case
    {
        const char* formula;
        int rows, columns;
        const char* moved;
    } cases[] = {
        {"A1+B2", 1, 1, "B2+C3"},
        {"$A$1+A$1+$A1", 2, 2, "$A$1+C$1+$A3"},                       // absolute parts stay
        {"SUM(A1:B3)/COUNT(A1:B3)", 1, 0, "SUM(A2:B4)/COUNT(A2:B4)"}, //
        {"\"A1\"&A1", 1, 0, "\"A1\"&A2"},                             // text is not a reference
        {"'It''s A1'!A1+Sheet2!B1", 1, 0, "'It''s A1'!A2+Sheet2!B2"}, // nor a sheet name
        {"LOG10(A1)", 0, 1, "LOG10(B1)"},                             // nor a function name
        {"SUM(A:A)+SUM(1:2)", 1, 1, "SUM(B:B)+SUM(2:3)"},             // whole columns and rows
        {"1.5E+3*A1", 1, 0, "1.5E+3*A2"},                             // nor a number
        {"TRUE", 5, 5, "TRUE"},                                       //
        {"A1*2", -1, 0, "#REF!*2"},                                   // moved off the sheet
        {"XFD1", 0, 1, "#REF!"},                                      //
        {"Table1[Col]+A1", 1, 0, "Table1[Col]+A2"}, // structured reference left alone
    };
    for (const Case& c : cases)
        EXPECT_EQ(CXlsxFormula::Shift(c.formula, c.rows, c.columns), c.moved) << c.formula;
}

TEST(XlsxFormula, RangeCopyShiftsFormulasAcrossWorkbooks)
{
    CXlsxWorkbook from(nullptr, 1), to(nullptr, 1);
    CXlsxWorksheet& s = from.Worksheets(1);
    s.SetValue(1, 1, 2.0);
    // A1:B1 copied to C5 moves 4 rows down and 2 columns right, so this formula lands in D5 and
    // its A1 becomes C5.
    s.CellAt(1, 2).SetFormula("A1*$A$1");
    from.Worksheets(1).Range("A1:B1").Copy(to.Worksheets(1).Range("C5"));
    // FindCell can return null, so this must stop the test before the pointer is used below.
    ASSERT_NE(to.Worksheets(1).FindCell(5, 4), nullptr);
    EXPECT_EQ(to.Worksheets(1).FindCell(5, 4)->Formula(), "C5*$A$1");
}

TEST(XlsxFormula, RangeCopyCarriesConditionalFormats)
{
    testing_support::TempDir dir;
    {
        CXlsxWorkbook book(nullptr, 1);
        book.Worksheets(1).SetValue(2, 2, 1.0);
        book.SaveAs(dir / "cf.xlsx");
    }
    // A rule on B2:C4 and one elsewhere, each with its own differential format.
    CZipPackage package = CZipPackage::Open(dir / "cf.xlsx");
    std::string sheet = package.ReadPart("xl/worksheets/sheet1.xml");
    // The 12 is the length of </sheetData>: the rules go directly after it, as the order of
    // elements in a worksheet requires.
    sheet.insert(sheet.find("</sheetData>") + 12,
                 "<conditionalFormatting sqref=\"B2:C4 H1\"><cfRule type=\"expression\" "
                 "dxfId=\"1\" priority=\"1\"><formula>B2&gt;$A$1</formula></cfRule>"
                 "</conditionalFormatting><conditionalFormatting sqref=\"Z9\"><cfRule "
                 "type=\"expression\" dxfId=\"0\" priority=\"2\"><formula>1</formula></cfRule>"
                 "</conditionalFormatting>");
    package.SetPart("xl/worksheets/sheet1.xml", sheet);
    std::string styles = package.ReadPart("xl/styles.xml");
    // The 17 is the length of the empty dxfs element being replaced. Formats are numbered from 0
    // by position, so bold is 0 and red is 1, the one the B2:C4 rule uses.
    styles.replace(styles.find("<dxfs count=\"0\"/>"), 17,
                   "<dxfs count=\"2\"><dxf><font><b/></font></dxf><dxf><font><color "
                   "rgb=\"FFFF0000\"/></font></dxf></dxfs>");
    package.SetPart("xl/styles.xml", styles);
    package.Save(dir / "cf.xlsx");

    auto source = CXlsxWorkbook::Open(dir / "cf.xlsx");
    CXlsxWorkbook target(nullptr, 1);
    // Only B2:C3 of the first rule lies inside A1:C3. Moved 9 rows down and 4 columns right it
    // becomes F11:G12; H1 and Z9 are outside the block and stay behind.
    source->Worksheets(1).Range("A1:C3").Copy(target.Worksheets(1).Range("E10"));
    EXPECT_EQ(target.Worksheets(1).ConditionalFormatRanges(), std::vector<std::string>{"F11:G12"});
    target.SaveAs(dir / "out.xlsx");
    CZipPackage out = CZipPackage::Open(dir / "out.xlsx");
    const std::string written = out.ReadPart("xl/worksheets/sheet1.xml");
    // The rule's formula moves with its range, B2 to F11, while $A$1 stays.
    EXPECT_NE(written.find("<formula>F11&gt;$A$1</formula>"), std::string::npos) << written;
    // The red font came along as the target's first differential format.
    EXPECT_NE(written.find("dxfId=\"0\""), std::string::npos);
    EXPECT_NE(out.ReadPart("xl/styles.xml").find("FFFF0000"), std::string::npos);
}
