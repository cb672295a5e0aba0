#pragma once

#include "ui/CUiService.h"

#include <exception>
#include <functional>
#include <string>

class CXlsxApplication;
class CXlsxWorkbook;

// The frame every report writer runs in: the template check, the output
// file (a Save As dialog or a fresh preview name), building the workbook in
// its own spreadsheet application, saving it, and opening the result.
class CReportOutput
{
public:
    // Checks the report templates in order; the first one that cannot be
    // read has its file error shown by the check, and false comes back.
    static bool CheckTemplates(const std::string& templateDir);

    // A fresh preview path in the reports folder ("rpt" + a unique part +
    // ".xlsx"); empty when the folder takes no file. No file is left behind
    // by the naming itself.
    static std::string MakePreviewPath(const std::string& reportsDir, bool useXlsx);
    // The Save As dialog of a report.
    static CUiService::FileRequest SaveRequest(const std::string& reportsDir, bool useXlsx);
    // The output path: a preview name, else the Save As choice checked for
    // writing (without changing the file); empty when nothing was chosen or
    // the file is held.
    static std::string ChooseOutputPath(bool preview, const std::string& reportsDir, bool useXlsx);
    // The choice of the Save As dialog `request`, checked for writing in the
    // same way; empty when nothing was chosen or the file is held.
    static std::string ChooseSavePath(const CUiService::FileRequest& request);

    // Readies a written report for printing: each sheet without a page
    // set-up of its own (none came with its template) prints one page wide,
    // and no page break cuts a chart.
    static void FitToPageWidth(CXlsxWorkbook& book);

    // How a failed build or save is told to the user.
    using FailureTeller = std::function<void(const std::exception&)>;

    // Builds the report with `write` and saves it to `path` through a
    // temporary file renamed into place. Any error is told by `tell`, by
    // default string 169, and leaves an existing file as it was. The
    // application is quit in every case. True when the report was saved.
    static bool Run(const std::function<CXlsxWorkbook&(CXlsxApplication&)>& write,
                    const std::string& path, const FailureTeller& tell = {});
};
