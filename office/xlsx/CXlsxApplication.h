#pragma once

#include "office/xlsx/CXlsxChart.h"
#include "office/xlsx/CXlsxWorkbooks.h"

#include <memory>
#include <string>

// The spreadsheet application as the report writers drive it: its open
// workbooks, the alert switch and the clipboard that carries a copied chart
// from a template to a report. Everything runs in this process.
class CXlsxApplication
{
public:
    CXlsxApplication();
    ~CXlsxApplication();
    CXlsxApplication(const CXlsxApplication&) = delete;
    CXlsxApplication& operator=(const CXlsxApplication&) = delete;

    CXlsxWorkbooks& Workbooks() { return m_workbooks; }
    // The version the engine answers to: it writes the newer file formats.
    static std::string Version() { return "12.0"; }
    // The folder of the running program.
    static std::string Path();
    bool DisplayAlerts() const { return m_displayAlerts; }
    void SetDisplayAlerts(bool display) { m_displayAlerts = display; }
    // Kept for callers that hand the application to the user; nothing here
    // outlives Quit, so it changes nothing.
    bool UserControl() const { return m_userControl; }
    void SetUserControl(bool user) { m_userControl = user; }
    // Drops every open workbook unsaved and the clipboard.
    void Quit();

    void SetClipboardChart(const CXlsxChart& chart);
    const CXlsxChart* ClipboardChart() const { return m_clipboard.get(); }

private:
    CXlsxWorkbooks m_workbooks;
    bool m_displayAlerts = true;
    bool m_userControl = false;
    std::unique_ptr<CXlsxChart> m_clipboard;
};
