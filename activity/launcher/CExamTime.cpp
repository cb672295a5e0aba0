/*
 * Checks an exam time and makes numbered working copies of the exam workbook template. The two
 * functions share no state: one returns a message number or 0, the other the path of the opened
 * copy or an empty string after telling the user.
 */
#include "activity/launcher/CExamTime.h"

#include "app/CResponseApp.h"
#include "app/CommonUtils.h"
#include "reports/CWorkbookTemplates.h"
#include "ui/CUiService.h"

#include <filesystem>
#include <system_error>

#include <wx/defs.h>

unsigned CExamTime::Check(int hours, int minutes, int seconds)
{
    if (hours < 0 || hours > 23)
        return 35;
    if (minutes < 0 || minutes > 59)
        return 38;
    if (seconds < 0 || seconds > 59)
        return 109;
    // Each part may be zero alone, but not all three together.
    if (hours == 0 && minutes == 0 && seconds == 0)
        return 173;
    return 0;
}

std::string CExamTime::OpenPaperTemplate(const std::string& templateDir, const std::string& folder)
{
    namespace fs = std::filesystem;
    const std::string source =
        templateDir + CWorkbookTemplates::FileName(CWorkbookTemplates::kExamStandard);
    if (!theApp.CheckFileOpens(source))
    {
        CUiService::Message("Missing Template", wxOK);
        return "";
    }
    // A template opened "as new" is a fresh workbook: the copy is it, and the
    // template itself is never touched.
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Takes the first free number: with Exam_Standard1.xlsx present, the copy becomes
    // Exam_Standard2.xlsx.
    for (int n = 1; n < 1000; ++n)
    {
        const fs::path target = fs::path(folder) / ("Exam_Standard" + std::to_string(n) + ".xlsx");
        if (fs::exists(target, ec))
            continue;
        // A folder that couldn't be created also ends here, since its error isn't checked above.
        if (!fs::copy_file(source, target, ec))
            break;
        OpenInExcel(target.string());
        return target.string();
    }
    CUiService::Message("Missing Template", wxOK);
    return "";
}
