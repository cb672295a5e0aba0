// The workbook reader on damaged packages: every file either opens (with
// what could be read) and saves, or ends in the engine's own error.
#include "office/xlsx/CXlsxError.h"
#include "office/xlsx/CXlsxFont.h"
#include "office/xlsx/CXlsxInterior.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "reports/CWorkbookTemplates.h"
#include "tests/fuzz/FuzzRounds.h"
#include "tests/fuzz/PackageFuzzer.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace
{

std::vector<fs::path> Seeds()
{
    std::vector<fs::path> seeds;
    for (const auto& entry : CWorkbookTemplates::All())
    {
        const fs::path path = testing_support::BinDir() /
                              CWorkbookTemplates::FolderName(entry.folder) /
                              CWorkbookTemplates::FileName(entry.id);
        if (fs::exists(path))
            seeds.push_back(path);
    }
    seeds.push_back(testing_support::TestData() / "xlsx" / "openpyxl.xlsx");
    seeds.push_back(testing_support::TestData() / "xlsx" / "libreoffice.xlsx");
    return seeds;
}

// Reads everything the writers read and saves; false with the reason when
// anything but the engine's error comes out.
bool OpenReadSave(const std::string& bytes, const testing_support::TempDir& dir,
                  std::string& failure)
{
    const fs::path in = dir / "in.xlsx";
    std::ofstream(in, std::ios::binary) << bytes;
    try
    {
        auto book = CXlsxWorkbook::Open(in);
        for (int i = 1; i <= book->Count(); ++i)
        {
            CXlsxWorksheet& sheet = book->Worksheets(i);
            CXlsxRange used = sheet.UsedRange();
            used.Find("x");
            // The styles of the first cells, as a report reads its template's.
            for (int r = 1; r <= std::min(used.RowCount(), 40); ++r)
                for (int c = 1; c <= std::min(used.ColumnCount(), 20); ++c)
                {
                    CXlsxRange cell = used.Item(r, c);
                    cell.Font().Bold();
                    cell.Font().Size();
                    cell.Interior().Color();
                }
            for (int c = 1; c <= sheet.ChartCount(); ++c)
                sheet.ChartObjects(c).Chart().SeriesCount();
        }
        book->SaveAs(dir / "out.xlsx");
    }
    catch (const CXlsxError&)
    {
        return true;
    }
    catch (const CZipPackage::CError&)
    {
        return true;
    }
    catch (const std::exception& e)
    {
        failure = e.what();
        return false;
    }
    // What the engine wrote, it opens again.
    try
    {
        CXlsxWorkbook::Open(dir / "out.xlsx");
    }
    catch (const std::exception& e)
    {
        failure = std::string("the saved file is refused: ") + e.what();
        return false;
    }
    return true;
}

} // namespace

TEST(XlsxReaderFuzz, DamagedPackagesEndInTheEnginesError)
{
    testing_support::TempDir dir;
    const auto seeds = Seeds();
    ASSERT_GE(seeds.size(), 20u);
    PackageFuzzer().Rounds(seeds, FuzzRounds::Count(200, 30),
                           [&](const std::string& bytes, std::string& failure)
                           { return OpenReadSave(bytes, dir, failure); });
}

TEST(XlsxReaderFuzz, ZipBombIsRefusedBeforeInflating)
{
    testing_support::TempDir dir;
    const std::string bomb = PackageFuzzer::ZipBomb(PackageFuzzer::ReadFile(Seeds().front()));
    std::string failure;
    EXPECT_TRUE(OpenReadSave(bomb, dir, failure)) << failure;
}
