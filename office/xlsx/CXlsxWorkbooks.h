#pragma once

#include <filesystem>
#include <memory>
#include <vector>

class CXlsxApplication;
class CXlsxWorkbook;

// The open workbooks of an application.
class CXlsxWorkbooks
{
public:
    explicit CXlsxWorkbooks(CXlsxApplication& application);
    ~CXlsxWorkbooks();

    // A new workbook with three empty sheets.
    CXlsxWorkbook& Add();
    // A new, unnamed workbook made from a template or any workbook file; the
    // file itself is only read. Throws CXlsxError when it cannot be read.
    CXlsxWorkbook& Add(const std::filesystem::path& templatePath);
    // Opens a workbook file for editing under its own name.
    CXlsxWorkbook& Open(const std::filesystem::path& path);
    int Count() const { return int(m_books.size()); }
    // 1-based; throws CXlsxError when out of range.
    CXlsxWorkbook& Item(int index);
    void Close();

private:
    CXlsxApplication* m_application;
    std::vector<std::unique_ptr<CXlsxWorkbook>> m_books;
};
