/*
 * Runs deck commands on the presentation the shared driver g_pptApp holds active, and turns engine
 * errors from closing, deleting, opening and creating into a message and a plain return value.
 * Closing is a chain: COpenDeck::Leave settles unsaved changes, the presentation is closed, and
 * the engine is restarted once nothing is active. The slide window is the other shared party: it
 * is told when slides were deleted, is handed the deck after an open or a new one, and must be
 * closed before a restart.
 */
#include "authoring/CPresentationCommands.h"

#include "activity/launcher/CLoadPromptDlg.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "authoring/COpenDeck.h"
#include "authoring/CSlideWindow.h"
#include "office/package/TextCase.h"
#include "office/pptx/CPptAppDriver.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptDocumentWindow.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "res/StringTable.h"
#include "ui/CSystemSetupRules.h"

#include <wx/utils.h>

#include <optional>

namespace
{

constexpr unsigned IDS_SELECT_SLIDE_TO_DELETE = 131;
constexpr unsigned IDS_DELETE_SLIDE_QUESTION = 60;

void ShowError(const CPptError& error, wxWindow* parent)
{
    CUiService::Message(error.what(), wxOK | wxICON_WARNING, parent);
}

} // namespace

// An engine error becomes null here, so callers test a pointer; RestartWhenNoneActive reads that
// null as nothing being left open.
std::shared_ptr<CPptPresentation> CPresentationCommands::ActivePresentation()
{
    try
    {
        return g_pptApp->GetActivePresentation();
    }
    catch (const CPptError&)
    {
        return nullptr;
    }
}

bool CPresentationCommands::Close(const std::shared_ptr<CPptPresentation>& presentation,
                                  const std::function<bool()>& save, wxWindow* parent)
{
    // Closing after a save that did not happen would lose the teacher's
    // changes.
    if (!COpenDeck::Leave(presentation, CStringTable::Load(IDS_SAVE_CHANGES), wxYES_NO, parent,
                          save))
        return false;
    try
    {
        // Reached only after Leave has settled the changes. A close that throws gives false as
        // well, so CloseActive does not restart the engine over a deck that is still open.
        presentation->Close();
    }
    catch (const CPptError& error)
    {
        ShowError(error, parent);
        return false;
    }
    return true;
}

bool CPresentationCommands::CloseActive(
    const std::function<bool(const std::shared_ptr<CPptPresentation>&)>& save, wxWindow* parent)
{
    std::shared_ptr<CPptPresentation> presentation = ActivePresentation();
    if (!presentation)
        return false;
    // The lambda binds the deck found above, so `save` works on that one even if another becomes
    // active while the question is up.
    if (!Close(
            presentation, [&] { return save(presentation); }, parent))
        return false;
    return RestartWhenNoneActive();
}

CPresentationCommands::DeleteResult CPresentationCommands::DeleteSelectedSlides(wxWindow* parent)
{
    std::shared_ptr<CPptPresentation> presentation = ActivePresentation();
    if (!presentation)
        return DeleteNoPresentation;
    try
    {
        // Declared outside the inner try because the deletion comes after the question: it works
        // on the slides selected when the command began.
        std::optional<CPptSlideRange> range;
        try
        {
            // The inner try separates nothing selected from a failing deletion: an engine error
            // while fetching window, selection or range gives DeleteNoSlide.
            range = g_pptApp->GetActiveWindow()->GetSelection().GetSlideRange();
        }
        catch (const CPptError&)
        {
            CUiService::MessageId(IDS_SELECT_SLIDE_TO_DELETE, wxOK | wxICON_INFORMATION, parent);
            return DeleteNoSlide;
        }
        // Only Yes deletes: the close box keeps the slides.
        if (CUiService::MessageId(IDS_DELETE_SLIDE_QUESTION,
                                  wxYES_NO | wxNO_DEFAULT | wxICON_INFORMATION, parent) != wxYES)
            return DeleteCancelled;
        range->Delete();
    }
    catch (const CPptError& error)
    {
        // A failed deletion returns DeleteCancelled, the same as a No; the message has already
        // told the two apart for the user.
        ShowError(error, parent);
        return DeleteCancelled;
    }
    CSlideWindow::PresentationChanged(presentation.get());
    return DeleteDone;
}

bool CPresentationCommands::RestartWhenNoneActive()
{
    if (ActivePresentation())
        return false;
    // The slide window is bound to the application that is about to quit.
    if (CSlideWindow* window = CSlideWindow::Get())
        window->Close(true);
    // The order matters: Quit is sent over a fresh connection, and that connection is released
    // before the last Connect, so g_pptApp does not keep the one that was told to quit.
    g_pptApp.Release();
    g_pptApp.Connect();
    g_pptApp->Quit();
    g_pptApp.Release();
    g_pptApp.Connect();
    return true;
}

std::string CPresentationCommands::ChooseOpenFile(const std::string& dir,
                                                  const std::string& wildcard, wxWindow* parent)
{
    CSystemSetupRules::BusyScope busy(g_quizSession);
    CUiService::FileRequest request;
    request.defaultDir = dir;
    request.wildcard = wildcard;
    request.overwritePrompt = false;
    return CUiService::ChooseFile(request, parent);
}

bool CPresentationCommands::OpenForEditing(const std::string& path, wxWindow* parent)
{
    try
    {
        theApp.OpenPresentation(path);
    }
    catch (const CPptError& error)
    {
        ShowError(error, parent);
        return false;
    }
    ShowInSlideWindow(parent);
    return true;
}

std::shared_ptr<CPptPresentation> CPresentationCommands::NewPresentation(wxWindow* parent)
{
    // The deck shown is asked about whether or not it is the one recorded
    // as open for editing: the new deck takes its place in the window.
    CSlideWindow* window = CSlideWindow::Get();
    // Fetched before the new deck is shown, as the window answers with the new one afterwards.
    const std::shared_ptr<CPptPresentation> left = window ? window->GetPresentation() : nullptr;
    if (window && !window->LeavePresentation())
        return nullptr;
    try
    {
        CPptApplication& ppt = g_pptApp.Get();
        ppt.SetVisible(-1);
        // State 3 is changed to 2 first, so that the following SetWindowState(3) is a real change
        // of state whichever one the window was in.
        if (ppt.GetWindowState() == 3)
            ppt.SetWindowState(2);
        ppt.SetWindowState(3);
        std::shared_ptr<CPptPresentation> presentation = ppt.GetPresentations().Add(-1);
        ShowInSlideWindow(parent, presentation);
        // Left behind unseen, the old deck would be no one's to save or close.
        if (window && window == CSlideWindow::Get() && left && left != presentation)
            window->CloseUnlessInUse(left);
        return presentation;
    }
    catch (const CPptError& error)
    {
        ShowError(error, parent);
        return nullptr;
    }
}

void CPresentationCommands::ShowInSlideWindow(wxWindow* page,
                                              const std::shared_ptr<CPptPresentation>& presentation)
{
    CSlideWindow::Open(page ? wxGetTopLevelParent(page) : nullptr,
                       presentation ? presentation : ActivePresentation());
}

void CPresentationCommands::RunLoadPrompt(wxWindow* parent)
{
    CLoadPromptDlg prompt(parent);
    CUiService::RunModal(prompt);
}
