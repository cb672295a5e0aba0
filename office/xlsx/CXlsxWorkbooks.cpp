/*
 * Owns a list of open workbooks and hands out references that stay good as more are added, until
 * Close.
 */
#include "office/xlsx/CXlsxWorkbooks.h"

#include "office/xlsx/CXlsxError.h"
#include "office/xlsx/CXlsxWorkbook.h"

CXlsxWorkbooks::CXlsxWorkbooks(CXlsxApplication& application) : m_application(&application) {}

CXlsxWorkbooks::~CXlsxWorkbooks() = default;

CXlsxWorkbook& CXlsxWorkbooks::Add()
{
    m_books.push_back(std::make_unique<CXlsxWorkbook>(m_application, 3));
    return *m_books.back();
}

CXlsxWorkbook& CXlsxWorkbooks::Add(const std::filesystem::path& templatePath)
{
    m_books.push_back(CXlsxWorkbook::FromTemplate(templatePath, m_application));
    return *m_books.back();
}

CXlsxWorkbook& CXlsxWorkbooks::Open(const std::filesystem::path& path)
{
    // Loading comes first, so a file that throws leaves the list as it was.
    m_books.push_back(CXlsxWorkbook::Open(path, m_application));
    return *m_books.back();
}

CXlsxWorkbook& CXlsxWorkbooks::Item(int index)
{
    if (index < 1 || index > Count())
        throw CXlsxError("no workbook " + std::to_string(index));
    // Index 1 gives m_books[0]; 0 or Count() + 1 has already thrown.
    return *m_books[size_t(index - 1)];
}

void CXlsxWorkbooks::Close()
{
    // Destroys the workbooks, so references from Add, Open and Item dangle afterwards.
    m_books.clear();
}
