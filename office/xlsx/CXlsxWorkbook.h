#pragma once

#include "office/package/CZipPackage.h"
#include "office/xlsx/CXlsxStringPool.h"
#include "office/xlsx/CXlsxStyles.h"
#include "office/xlsx/CXlsxVariant.h"
#include "office/xlsx/CXlsxWorksheet.h"

#include <filesystem>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

class CXlsxApplication;

// A workbook held in memory: its worksheets, styles and charts, and every
// other part of the package it was loaded from, which a save writes back
// unchanged. Read from and written to .xlsx/.xltx files (and any other name,
// such as .sep, that holds the same package).
class CXlsxWorkbook
{
public:
    // A new workbook with `sheets` empty sheets named "Sheet1", "Sheet2", ...
    explicit CXlsxWorkbook(CXlsxApplication* application = nullptr, int sheets = 3);
    ~CXlsxWorkbook();
    CXlsxWorkbook(const CXlsxWorkbook&) = delete;
    CXlsxWorkbook& operator=(const CXlsxWorkbook&) = delete;

    // Loads a file; throws CXlsxError naming the file
    // and part when it cannot be read.
    static std::unique_ptr<CXlsxWorkbook> Open(const std::filesystem::path& path,
                                               CXlsxApplication* application = nullptr);

    // A new workbook with the content of a template (or any workbook file),
    // which has no file of its own until it is saved.
    static std::unique_ptr<CXlsxWorkbook> FromTemplate(const std::filesystem::path& path,
                                                       CXlsxApplication* application = nullptr);

    // Writes the workbook to `path` (through a temporary file renamed into
    // place) and makes it the workbook's file. A name ending in .xltx or .xlt
    // is written as a template.
    void SaveAs(const std::filesystem::path& path);
    // Writes to the workbook's file; throws when it has none yet.
    void Save();
    const std::filesystem::path& FullName() const { return m_path; }
    CXlsxApplication* Application() const { return m_application; }

    // The worksheets, in tab order. Sheets of other kinds (chart sheets,
    // dialog and macro sheets) are not among them: they are kept as loaded,
    // in their place in the tab order, and only SheetCount, SheetName and
    // IsWorksheet see them.
    int Count() const { return int(m_sheets.size()); }
    // 1-based; throws CXlsxError when out of range.
    CXlsxWorksheet& Worksheets(int index);
    // By name, without regard to case; throws CXlsxError when there is none.
    CXlsxWorksheet& Worksheets(const std::string& name);
    // 1-based index of a worksheet by name without regard to case, 0 when none.
    int IndexOf(const std::string& name) const;
    // Adds a worksheet after the last sheet; an empty name gives the next
    // free "SheetN".
    CXlsxWorksheet& AddWorksheet(const std::string& name = "");

    // Every sheet of whatever kind, in tab order; the index is 1-based and
    // SheetName and IsWorksheet throw CXlsxError when it is out of range.
    int SheetCount() const { return int(m_tabs.size()); }
    std::string SheetName(int index) const;
    bool IsWorksheet(int index) const;
    // Whether a sheet of any kind other than `except` has this name.
    bool NameInUse(const std::string& name, const CXlsxWorksheet* except = nullptr) const;

    // The active worksheet; the first worksheet when the active tab is a
    // sheet of another kind.
    CXlsxWorksheet& ActiveSheet();
    void SetActiveSheet(const CXlsxWorksheet& sheet);
    CXlsxStyles& Styles() { return m_styles; }
    // The texts of the workbook's cells.
    CXlsxStringPool& Strings() { return m_strings; }

    // Sheet names compare without regard to (ASCII) case.
    static bool SameName(const std::string& a, const std::string& b);
    // The values of a reference such as "'My sheet'!$A$1:$B$3", by rows,
    // and the number format of its first cell.
    bool ReadReference(const std::string& formula, std::vector<CXlsxVariant>& values,
                       std::string& formatCode);

private:
    // A place in the tab order: a worksheet (index into m_sheets) or the
    // entry of a sheet of another kind, held in m_keptSheets.
    struct Tab
    {
        int worksheet = -1;
        pugi::xml_node kept;
    };

    void LoadPackage(CZipPackage package, const std::string& name);
    const Tab& TabAt(int index) const;
    // Each tab's worksheet, null for a sheet of another kind.
    std::vector<CXlsxWorksheet*> SheetsByTab() const;
    // The parts to write; sheets go into `streamed`, compressed as they are made.
    std::map<std::string, std::string> BuildParts(bool asTemplate,
                                                  CZipPackage::StreamedParts& streamed);
    // A chart's own parts (style, colours, embedded data) taken from the
    // package with it, and written back beside it.
    void LoadChartParts(CXlsxChart& chart, const CZipPackage& package, const std::string& chartPart,
                        std::vector<std::string>& dropped);
    void SaveChartParts(const CXlsxChart& chart, const std::string& chartPart,
                        std::map<std::string, std::string>& parts,
                        std::vector<std::pair<std::string, std::string>>& overrides);

    CXlsxApplication* m_application;
    std::filesystem::path m_path;
    CZipPackage m_package; // parts the engine does not rewrite
    pugi::xml_document m_contentTypes;
    pugi::xml_document m_rootRels;
    pugi::xml_document m_workbook;
    pugi::xml_document m_workbookRels;
    std::string m_workbookPart = "xl/workbook.xml";
    CXlsxStringPool m_strings; // before the sheets: their cells point into it
    std::vector<std::unique_ptr<CXlsxWorksheet>> m_sheets;
    std::vector<int> m_sheetIds;
    std::vector<std::string> m_sheetStates; // "hidden", "veryHidden" or empty
    std::vector<Tab> m_tabs;
    pugi::xml_document m_keptSheets;
    CXlsxStyles m_styles;
    int m_active = 0; // index into m_tabs
};
