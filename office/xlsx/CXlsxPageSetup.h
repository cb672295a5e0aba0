#pragma once

#include "office/xlsx/CXlsxAddress.h"

#include <pugixml.hpp>
#include <string>
#include <vector>

class CXlsxWorksheet;

// How a worksheet prints, as the object model's PageSetup: orientation,
// fitting to pages, and the print area and title rows (which the file keeps
// as names of the workbook). A light handle that reads and writes through
// its sheet.
class CXlsxPageSetup
{
public:
    enum Orientation
    {
        kPortrait = 1,
        kLandscape = 2,
    };

    explicit CXlsxPageSetup(CXlsxWorksheet& sheet) : m_sheet(&sheet) {}

    // Whether the sheet was given an orientation, a scale or pages to fit.
    bool IsSet() const;

    int GetOrientation() const;
    void SetOrientation(int orientation);
    // Pages wide and tall the sheet is shrunk to fit; 0 for "as many as it
    // takes". Both 0 while the sheet prints at its scale.
    bool FitsToPages() const;
    int FitToPagesWide() const;
    int FitToPagesTall() const;
    void SetFitToPages(int wide, int tall);

    // "$A$1:$K$30", empty for the whole used range.
    std::string PrintArea() const;
    void SetPrintArea(const std::string& area);
    // "$1:$5", empty for none.
    std::string PrintTitleRows() const;
    void SetPrintTitleRows(const std::string& rows);

    // For a sheet fitted to one page wide: sets the row breaks so no chart
    // (with the row above it) and no merged area is cut by a page break
    // where it fits on one page.
    // The pages are reckoned on the smaller of A4 and Letter, so the breaks
    // hold on either paper. The sheet's earlier row breaks are replaced.
    void KeepChartsWhole();

    // Gives `target`, when it has no page set-up of its own, the one of
    // `source`; and carries the parts of the print area and title rows of
    // `source` that lie in `from` to that block moved by (rows, columns).
    static void CopyForBlock(CXlsxWorksheet& source, const CXlsxRect& from, CXlsxWorksheet& target,
                             int rows, int columns);

    // The print areas and title rows among the names of a loaded workbook
    // go to their sheets (`sheets` gives each tab's worksheet, or null) and
    // leave the names; WriteNames adds them back to <definedNames> on saving.
    static void TakeNames(pugi::xml_node workbook, const std::vector<CXlsxWorksheet*>& sheets);
    static void WriteNames(pugi::xml_node names, const std::vector<CXlsxWorksheet*>& sheets);

private:
    CXlsxWorksheet* m_sheet;
};
