/*
 * Holds the open workbooks and a clipboard with its own copy of a chart.
 */
#include "office/xlsx/CXlsxApplication.h"

#include "office/xlsx/CXlsxWorkbook.h"

#include <system_error>

CXlsxApplication::CXlsxApplication() : m_workbooks(*this) {}

CXlsxApplication::~CXlsxApplication() = default;

std::string CXlsxApplication::Path()
{
    // The link is provided by Linux; if it cannot be read, the error code makes the result empty
    // instead of throwing.
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.parent_path().string();
}

void CXlsxApplication::Quit()
{
    m_workbooks.Close();
    m_clipboard.reset();
}

void CXlsxApplication::SetClipboardChart(const CXlsxChart& chart)
{
    m_clipboard = std::make_unique<CXlsxChart>(chart);
}
