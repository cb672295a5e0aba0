/*
 * Frames the writing of a report: the templates are checked, an output path is picked, and Run
 * builds the workbook in an application of its own, fits it to the page and saves it. An empty
 * path means there is nothing to write to, so a caller has to stop there.
 */
#include "reports/CReportOutput.h"

#include "app/CResponseApp.h"
#include "office/xlsx/CXlsxApplication.h"
#include "office/xlsx/CXlsxPageSetup.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "reports/CReportCatalogue.h"
#include "res/StringTable.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <unistd.h>
#include <wx/defs.h>

namespace
{
constexpr unsigned IDS_ERROR_IN_PROCESS = 169;
}

bool CReportOutput::CheckTemplates(const std::string& templateDir)
{
    for (const std::string& path : CReportCatalogue::TemplatePaths(templateDir))
        if (!theApp.CheckFileOpens(path))
            return false;
    return true;
}

std::string CReportOutput::MakePreviewPath(const std::string& reportsDir, bool useXlsx)
{
    const std::string ext = useXlsx ? ".xlsx" : ".xls";
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        // The placeholder only reserves a unique name; it goes once the
        // report's own name is known to be free.
        std::string pattern = reportsDir + "rptXXXXXX.tmp";
        // The 4 is the length of ".tmp", which mkstemps leaves alone while it fills in the six X.
        // The substr below cuts the same four characters, so "rptAb12Cd.tmp" becomes
        // "rptAb12Cd.xlsx".
        const int fd = ::mkstemps(pattern.data(), 4);
        if (fd < 0)
            return "";
        ::close(fd);
        const std::string report = pattern.substr(0, pattern.size() - 4) + ext;
        std::error_code ec;
        const bool taken = std::filesystem::exists(report, ec);
        std::filesystem::remove(pattern, ec);
        if (!taken)
            return report;
    }
    return "";
}

CUiService::FileRequest CReportOutput::SaveRequest(const std::string& reportsDir, bool useXlsx)
{
    CUiService::FileRequest request;
    request.save = true;
    request.defaultDir = reportsDir;
    request.defaultFile = useXlsx ? ".xlsx" : ".xls";
    request.wildcard = useXlsx ? "MS Excel Files(*.xlsx)|*.xlsx" : "MS Excel Files(*.xls)|*.xls";
    request.overwritePrompt = true;
    return request;
}

std::string CReportOutput::ChooseOutputPath(bool preview, const std::string& reportsDir,
                                            bool useXlsx)
{
    // A preview that gets no name, for instance because the folder takes no file, falls through to
    // the Save As dialog.
    if (preview)
        if (std::string path = MakePreviewPath(reportsDir, useXlsx); !path.empty())
            return path;
    return ChooseSavePath(SaveRequest(reportsDir, useXlsx));
}

std::string CReportOutput::ChooseSavePath(const CUiService::FileRequest& request)
{
    const std::string path = CUiService::ChooseFile(request);
    if (path.empty())
        return "";
    // The check shows the "is in use" message itself.
    if (theApp.IsFileInUse(path))
        return "";
    return path;
}

void CReportOutput::FitToPageWidth(CXlsxWorkbook& book)
{
    // Sheets count from 1. The 0 below sets no limit on the pages down, so a long list runs on
    // over further pages.
    for (int i = 1; i <= book.Count(); ++i)
    {
        CXlsxPageSetup page = book.Worksheets(i).PageSetup();
        if (!page.IsSet())
            page.SetFitToPages(1, 0);
        page.KeepChartsWhole();
    }
}

bool CReportOutput::Run(const std::function<CXlsxWorkbook&(CXlsxApplication&)>& write,
                        const std::string& path, const FailureTeller& tell)
{
    // The application lives for this call only and the workbook is built in it, so saving has to
    // come before Quit.
    CXlsxApplication app;
    try
    {
        app.SetDisplayAlerts(false);
        CXlsxWorkbook& book = write(app);
        FitToPageWidth(book);
        book.SaveAs(path);
        app.Quit();
        return true;
    }
    catch (const std::exception& e)
    {
        // The application is quit before the user is told, so it is not left open while a message
        // box waits.
        theApp.WriteLog(1, std::string("report not written: ") + e.what());
        app.Quit();
        if (tell)
            tell(e);
        else
            CUiService::MessageId(IDS_ERROR_IN_PROCESS, wxOK | wxICON_WARNING);
        return false;
    }
}
