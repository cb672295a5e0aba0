// Damaged workbooks must end in CXlsxError, never in a crash or a hang: each
// case damages one part of a valid workbook in a way seen in broken files.
#include "office/package/CZipPackage.h"
#include "office/xlsx/CXlsxError.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <random>

using testing_support::TempDir;

namespace
{

// Writes a small workbook to disk and reopens it as a package, so the damage is done to parts the
// engine itself wrote. Text, a number, a merge and a chart give the cases different kinds of
// content to spoil. Each call overwrites the same valid.xlsx in the directory.
CZipPackage ValidPackage(const TempDir& dir)
{
    CXlsxWorkbook book;
    CXlsxWorksheet& s = book.Worksheets(1);
    s.Range("A1").SetValue("text");
    s.Range("B2").SetValue(2.5);
    s.Range("A1:B1").Merge();
    auto chart = std::make_unique<CXlsxChart>();
    CXlsxChart& added = s.AddChart(std::move(chart));
    // The four numbers are first row, first column, last row and last column, so this chart draws
    // on the single cell B2.
    added.SetSourceData(s.Name(), {2, 2, 2, 2});
    book.SaveAs(dir / "valid.xlsx");
    return CZipPackage::Open(dir / "valid.xlsx");
}

// Opens the package and reads every cell; a damaged file may load (with what
// could be read) or throw CXlsxError, nothing else.
void OpenOrTypedError(CZipPackage& package, const TempDir& dir, const std::string& what)
{
    package.Save(dir / "damaged.xlsx");
    // Loading, searching and saving share one try, so damage that shows only after the load is
    // held to the same rule.
    try
    {
        auto book = CXlsxWorkbook::Open(dir / "damaged.xlsx");
        // Sheets are numbered from 1. The result of Find is dropped, as the search is there only
        // to go through the cells.
        for (int i = 1; i <= book->Count(); ++i)
            book->Worksheets(i).UsedRange().Find("x");
        book->SaveAs(dir / "resaved.xlsx");
    }
    catch (const CXlsxError&)
    {
    }
    catch (const std::exception& e)
    {
        // ADD_FAILURE does not end the test, so the remaining cases still run and report.
        ADD_FAILURE() << what << ": " << e.what();
    }
}

} // namespace

TEST(XlsxMalformed, DamagedPartsEndInTypedErrors)
{
    TempDir dir;
    struct
    {
        const char* part;
        // Replaces the whole part. Row 9999999 and column ZZZZ, for example, lie beyond the last
        // row 1048576 and the last column XFD.
        const char* text;
    } cases[] = {
        {"xl/worksheets/sheet1.xml",
         "<worksheet><sheetData><row r=\"0\"/></sheetData></worksheet>"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet><sheetData><row r=\"9999999\"/></sheetData></worksheet>"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet><sheetData><row r=\"1\"><c r=\"ZZZZ1\"/></row></sheetData></worksheet>"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet><sheetData><row r=\"2\"><c r=\"A1\"/></row></sheetData></worksheet>"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet><sheetData><row><c t=\"s\"><v>99999</v></c><c t=\"s\"><v>-5</v></c>"
         "</row></sheetData><cols><col min=\"0\" max=\"99999999\" width=\"-3\"/></cols>"
         "<mergeCells><mergeCell ref=\"B9:A1\"/><mergeCell ref=\"nonsense\"/></mergeCells>"
         "</worksheet>"},
        {"xl/worksheets/sheet1.xml", "<notasheet/>"},
        {"xl/styles.xml", "<styleSheet><cellXfs><xf fontId=\"999\" fillId=\"-1\"/></cellXfs>"
                          "</styleSheet>"},
        {"xl/styles.xml", "garbage"},
        {"xl/sharedStrings.xml", "<sst><si><r><t>rich</t></r></si></sst>"},
        {"xl/workbook.xml", "<workbook><sheets><sheet name=\"x\" r:id=\"nope\"/></sheets>"
                            "</workbook>"},
        {"xl/workbook.xml", "<workbook><sheets/></workbook>"},
        {"xl/drawings/drawing1.xml", "<xdr:wsDr><xdr:twoCellAnchor><c:chart r:id=\"rId9\"/>"
                                     "</xdr:twoCellAnchor></xdr:wsDr>"},
        {"xl/charts/chart1.xml", "<c:chartSpace/>"},
        {"_rels/.rels", "<Relationships/>"},
        {"[Content_Types].xml", ""},
    };
    for (const auto& c : cases)
    {
        // A fresh package for each case keeps the damage of one from carrying over to the next.
        CZipPackage package = ValidPackage(dir);
        package.SetPart(c.part, c.text);
        OpenOrTypedError(package, dir, std::string(c.part) + " = " + c.text);
    }

    // Cut every part at random places; a fixed seed keeps failures repeatable.
    std::mt19937 generator(20090405);
    const CZipPackage valid = ValidPackage(dir);
    for (int round = 0; round < 60; ++round)
    {
        CZipPackage package = valid;
        for (const std::string& name : valid.PartNames())
        {
            // Refers to the untouched package, so replacing the part in the copy does not change
            // the text being cut.
            const std::string& text = valid.ReadPart(name);
            // About one part in three is cut in a round. The empty check keeps the modulo below
            // from dividing by zero, and the remainder is always less than the size, so a cut part
            // always loses something: a draw of 1000 on 300 bytes keeps 100.
            if (generator() % 3 == 0 && !text.empty())
                package.SetPart(name, text.substr(0, generator() % text.size()));
        }
        // The generator runs on from round to round, so repeating a failed round needs the rounds
        // before it too.
        OpenOrTypedError(package, dir, "round " + std::to_string(round));
    }
}
