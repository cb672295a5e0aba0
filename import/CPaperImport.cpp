/*
 * Carries one bank import from the template check to the saved presentation. A caller runs
 * CheckTemplate first, then Build, and after Finished may ask MayReplace and call SaveBuilt. The
 * steps hand no presentation to each other: SaveBuilt takes the active presentation of g_pptApp,
 * so no other one may become active in between.
 */
#include "import/CPaperImport.h"

#include "app/CResponseApp.h"
#include "import/CPaperBuilder.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "res/StringTable.h"
#include "ui/CUiService.h"

#include <wx/defs.h>

std::string CPaperImport::TemplatePath()
{
    return theApp.GetTemplateDir() + "Morva_model2.potx";
}

bool CPaperImport::CheckTemplate(wxWindow*)
{
    return theApp.CheckFileOpens(TemplatePath());
}

CPaperImport::Result CPaperImport::Build(const std::string& xmlPath, wxWindow* parent)
{
    g_pptApp->SetVisible(1);
    CPaperBuilder builder;
    builder.SetPresentation(g_pptApp);
    if (!builder.LoadPaper(xmlPath))
    {
        CUiService::MessageId(IDS_XML_INVALID, wxOK | wxICON_INFORMATION, parent);
        return NotABank;
    }
    // The builder reports success as 0, the opposite sense of the true that LoadPaper returns.
    if (builder.BuildPresentation(CResponseApp::GetTempDir(), TemplatePath()) != 0)
    {
        CUiService::MessageId(IDS_XML_INVALID, wxOK | wxICON_INFORMATION, parent);
        return BuildFailed;
    }
    CUiService::MessageId(IDS_IMPORT_FINISHED, wxOK | wxICON_INFORMATION, parent);
    return Finished;
}

bool CPaperImport::MayReplace(const std::string& target, wxWindow* parent)
{
    return CUiService::ConfirmReplace(target, parent);
}

bool CPaperImport::SaveBuilt(const std::string& target, wxWindow* parent)
{
    try
    {
        // Only a CPptError becomes the in-use message and false; any other exception passes on to
        // the caller.
        g_pptApp->GetActivePresentation()->SaveAs(target, 11, -2);
        return true;
    }
    catch (const CPptError&)
    {
        CUiService::Message(CResponseApp::FileInUseText(target), wxOK | wxICON_INFORMATION, parent);
        return false;
    }
}
