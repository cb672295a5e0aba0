#pragma once

#include "office/CXlsxStyles.h"
#include "office/CXlsxVariant.h"
#include "office/CXlsxWorksheet.h"
#include "office/CZipPackage.h"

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

    int Count() const { return int(m_sheets.size()); }
    // 1-based; throws CXlsxError when out of range.
    CXlsxWorksheet& Worksheets(int index);
    // By name, without regard to case; throws CXlsxError when there is none.
    CXlsxWorksheet& Worksheets(const std::string& name);
    // 1-based index of a sheet by name without regard to case, 0 when none.
    int IndexOf(const std::string& name) const;
    // Adds a sheet after the last; an empty name gives the next "SheetN".
    CXlsxWorksheet& AddWorksheet(const std::string& name = "");

    CXlsxWorksheet& ActiveSheet();
    void SetActiveSheet(const CXlsxWorksheet& sheet);
    CXlsxStyles& Styles() { return m_styles; }

    // Sheet names compare without regard to (ASCII) case.
    static bool SameName(const std::string& a, const std::string& b);
    // The values of a reference such as "'My sheet'!$A$1:$B$3", by rows.
    bool ReadReference(const std::string& formula, std::vector<CXlsxVariant>& values);

private:
    void LoadPackage(CZipPackage package, const std::string& name);
    std::map<std::string, std::string> BuildParts(bool asTemplate);

    CXlsxApplication* m_application;
    std::filesystem::path m_path;
    CZipPackage m_package; // parts the engine does not rewrite
    pugi::xml_document m_contentTypes;
    pugi::xml_document m_rootRels;
    pugi::xml_document m_workbook;
    pugi::xml_document m_workbookRels;
    std::string m_workbookPart = "xl/workbook.xml";
    std::vector<std::unique_ptr<CXlsxWorksheet>> m_sheets;
    std::vector<int> m_sheetIds;
    std::vector<std::string> m_sheetStates; // "hidden", "veryHidden" or empty
    CXlsxStyles m_styles;
    int m_active = 0;
};
