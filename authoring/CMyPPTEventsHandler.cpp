/*
 * Receives the presentation application's events and carries them into the template page, the
 * running activity and the program's records of open presentations. Install creates the single
 * instance and advises the application; from then on the application calls the event methods until
 * Disconnect. The handlers share their state through theApp and g_quizSession. One order matters
 * across them: m_closingByProgram is set before a presentation is closed here, and
 * PresentationClose uses it up.
 */
#include "authoring/CMyPPTEventsHandler.h"

#include "activity/launcher/CActivityPanelDlg.h"
#include "activity/runner/CActivityRunDlg.h"
#include "activity/runner/CRunScreen.h"
#include "activity/runner/RunModes.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "authoring/CTemplateNaming.h"
#include "host/HostConstants.h"
#include "office/package/TextCase.h"
#include "office/pptx/CPptAppDriver.h"
#include "office/pptx/CPptDocumentWindow.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptPresentations.h"
#include "office/pptx/CPptSelection.h"
#include "office/pptx/CPptShapeRange.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlideRange.h"
#include "office/pptx/CPptSlideShowView.h"
#include "office/pptx/CPptSlideShowWindow.h"
#include "office/pptx/CPptSlides.h"
#include "res/StringTable.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

namespace
{

// Owns the one sink. Being a function's static, it is created on first use and is empty before
// Install and after Uninstall.
std::unique_ptr<CMyPPTEventsHandler>& Instance()
{
    static std::unique_ptr<CMyPPTEventsHandler> sink;
    return sink;
}

// 1 for MT310 and MI150 hosts, 2 for MT620, 0 for none: read when an event
// arrives, so a host switched since start-up is followed.
int HostFamilyNow()
{
    switch (theApp.GetHostType())
    {
    case HOST_MT620:
    case HOST_MT620_NONE:
        return 2;
    case HOST_MT310:
    case HOST_MT310_NONE:
    case HOST_MI150:
    case HOST_MI150_NONE:
        return 1;
    default:
        return 0;
    }
}
} // namespace

CMyPPTEventsHandler::CMyPPTEventsHandler(CActivityPanelDlg* panel) : m_owner(panel) {}

// The application was given a plain pointer to this object, so it must be unadvised before the
// object goes.
CMyPPTEventsHandler::~CMyPPTEventsHandler()
{
    Disconnect();
}

// May be called repeatedly: while the same application runs and the cookie is set, nothing
// happens. After a restart Running() yields another object, so the old registration is dropped and
// a new one made.
bool CMyPPTEventsHandler::Connect()
{
    auto running = CPptApplication::Running();
    if (!running)
        return false;
    if (m_app.lock() == running && m_cookie)
        return true;
    Disconnect();
    m_cookie = running->Advise(this);
    m_app = running;
    return true;
}

// m_app is weak and does not keep the application alive; if it has ended there is nothing to
// unadvise. Clearing the cookie makes a second call harmless, and 0 means not advised.
void CMyPPTEventsHandler::Disconnect()
{
    if (auto app = m_app.lock(); app && m_cookie)
        app->Unadvise(m_cookie);
    m_cookie = 0;
    m_app.reset();
}

bool CMyPPTEventsHandler::IsConnected() const
{
    auto app = m_app.lock();
    return app && m_cookie && app == CPptApplication::Running();
}

void CMyPPTEventsHandler::Install(CActivityPanelDlg* panel)
{
    // The assignment destroys an earlier sink, which disconnects itself, before the new one
    // connects; two sinks are thus not advised at the same time.
    Instance() = std::make_unique<CMyPPTEventsHandler>(panel);
    Instance()->Connect();
}

CMyPPTEventsHandler* CMyPPTEventsHandler::Get()
{
    return Instance().get();
}

void CMyPPTEventsHandler::Uninstall()
{
    Instance().reset();
}

// Does nothing until the page has set its control. A selection without shapes throws in the
// look-up, and the choice then keeps what it showed.
void CMyPPTEventsHandler::WindowSelectionChange(const CPptSelection& selection)
{
    auto* combo = dynamic_cast<wxItemContainer*>(m_shapeNameCombo);
    if (!combo)
        return;
    int index = 0;
    try
    {
        index = CTemplateNaming::IndexOfShapeName(selection.GetShapeRange().GetName());
    }
    catch (const CPptError&)
    {
        return;
    }
    // An index past the end clears the choice: with 5 entries, index 4 selects the last and index
    // 5 selects none.
    if (auto* choice = dynamic_cast<wxChoice*>(m_shapeNameCombo))
        choice->SetSelection(index < static_cast<int>(choice->GetCount()) ? index : wxNOT_FOUND);
    else if (auto* box = dynamic_cast<wxComboBox*>(m_shapeNameCombo))
        box->SetSelection(index < static_cast<int>(box->GetCount()) ? index : wxNOT_FOUND);
}

// The list is cut down to the one selected slide's name; either control may be missing.
void CMyPPTEventsHandler::SlideSelectionChanged(const CPptSlideRange& range)
{
    auto* list = dynamic_cast<wxListBox*>(m_slideNameList);
    auto* edit = dynamic_cast<wxTextCtrl*>(m_slideNameEdit);
    if (!list && !edit)
        return;
    try
    {
        auto presentation = g_pptApp->GetActivePresentation();
        std::string name = presentation->GetSlides().Item(range.GetSlideIndex())->GetName();
        if (list)
        {
            list->Clear();
            list->Append(wxString::FromUTF8(name));
        }
        // ChangeValue sends no text event, so showing the name is not taken for typing.
        if (edit)
            edit->ChangeValue(wxString::FromUTF8(name));
    }
    catch (const CPptError&)
    {
        // No selection, no slide: nothing to show.
    }
}

// Ends the question of the slide just left: the devices are told to stop, the question state is
// read afresh, and the strip and timer are set for the mode and host family.
void CMyPPTEventsHandler::SlideShowNextSlide(const std::shared_ptr<CPptSlideShowWindow>& window)
{
    CActivityRunDlg* run = g_activityRunDlg;
    // Slide events matter only while an activity runs.
    if (!run || !run->IsActivityRunning() || !window)
        return;
    try
    {
        // Called for its exception alone: a view that shows no slide throws, and the event is then
        // ignored.
        window->GetView()->GetSlide();
    }
    catch (const CPptError&)
    {
        return;
    }
    const std::string& mode = g_quizSession.m_activityMode;
    auto is = [&mode](const char* m) { return RunModes::Is(mode, m); };
    const int family = HostFamilyNow();
    const bool multi = g_quizSession.m_multiModeMT620 || g_quizSession.m_multiModeMT310;
    // Family 0 has no device command, so nothing is sent; the screen is still refreshed.
    auto stop = [&]
    {
        if (family == 2)
            run->m_core.SendQuestionCommand(CActivityRunCore::SESSION_CLOSE);
        else if (family == 1)
            run->m_core.SendShortStopFrame();
    };
    // The strip rule differs by mode: here and in a vote it is hidden unless the family is 2, in a
    // survey only when it is 2. An MT310 host in a normal quiz therefore loses the strip, but
    // keeps it in a survey.
    if (is(RunModes::NormalQuiz) || is(RunModes::RushQuiz) || is(RunModes::Elimination))
    {
        stop();
        run->m_core.RefreshQuestionState();
        if (family != 2)
            run->ShowDeviceStrip(false);
        run->ShowAnswerTimer(multi);
    }
    else if (is(RunModes::Survey))
    {
        stop();
        run->m_core.RefreshQuestionState();
        if (family == 2)
            run->ShowDeviceStrip(false);
    }
    else if (is(RunModes::Vote))
    {
        stop();
        run->m_core.RefreshQuestionState();
        if (family != 2)
            run->ShowDeviceStrip(false);
        run->ShowAnswerTimer(false);
    }
    run->m_core.UpdatePageLabel();
}

// Closes the run window only if an activity is running; the main window is restored in either
// case.
void CMyPPTEventsHandler::SlideShowEnd(const std::shared_ptr<CPptPresentation>&)
{
    if (CActivityRunDlg* run = g_activityRunDlg; run && run->IsActivityRunning())
        run->Close();
    CActivityRunDlg::RestoreMainWindow();
}

void CMyPPTEventsHandler::PresentationOpen(const std::shared_ptr<CPptPresentation>&) {}

void CMyPPTEventsHandler::SetLoadButton(bool loaded)
{
    if (m_owner)
        m_owner->SetLoadButtonState(loaded);
}

void CMyPPTEventsHandler::ClearRecords()
{
    theApp.SetQuizPresentation({});
    theApp.SetOpenPresentation({});
}

// Leaves the newly created presentation alone and closes the one recorded as open, asking first if
// it has unsaved changes. Flags and records are cleared even when that one stays open.
void CMyPPTEventsHandler::NewPresentation(const std::shared_ptr<CPptPresentation>& created)
{
    if (theApp.m_pMainWnd)
        SetLoadButton(false);
    theApp.m_editPresentationOpen = 0;
    theApp.m_quizLoaded = 0;
    // Copied before the loop, because the close event of a presentation closed below clears the
    // record.
    const std::string open = theApp.GetOpenPresentation();
    try
    {
        CPptPresentations presentations = g_pptApp->GetPresentations();
        // Counts down because closing shortens the collection: after closing item 2 of 3, the old
        // item 3 moves to place 2, and it was already visited.
        for (int i = presentations.GetCount(); i >= 1; --i)
        {
            auto presentation = presentations.Item(i);
            // The new presentation is never the one open for editing, even
            // while both are untitled.
            if (presentation == created || open.empty() ||
                !EqualNoCase(presentation->GetFullName(), open))
                continue;
            // One the teacher would neither save nor drop stays open.
            if (!presentation->GetSaved() &&
                !theApp.SaveChangedPresentation(presentation, CStringTable::Load(IDS_SAVE_CHANGES),
                                                wxYES_NO))
                continue;
            // Must precede Close(): PresentationClose reads it to tell this closing from the
            // teacher's own.
            g_quizSession.m_closingByProgram = 1;
            presentation->Close();
        }
    }
    catch (const CPptError&)
    {
        // A presentation that cannot be saved or closed stays open.
    }
    ClearRecords();
}

// A closing by the program resets flags and records but leaves the Load button alone. Otherwise
// the closing presentation is compared with both records, and only a match clears the matching
// one.
void CMyPPTEventsHandler::PresentationClose(const std::shared_ptr<CPptPresentation>& closing)
{
    if (g_quizSession.m_closingByProgram)
    {
        // Used up by one event, so the next closing by the teacher is handled in full.
        g_quizSession.m_closingByProgram = 0;
        ClearRecords();
        theApp.m_editPresentationOpen = 0;
        theApp.m_quizLoaded = 0;
        return;
    }
    if (!closing)
        return;
    auto clearAll = [this]
    {
        theApp.m_editPresentationOpen = 0;
        theApp.m_quizLoaded = 0;
        SetLoadButton(false);
    };
    try
    {
        const std::string name = closing->GetFullName();
        if (closing->GetPath().empty())
        {
            // Never saved: nothing of it can be the loaded quiz any more.
            ClearRecords();
            clearAll();
        }
        if (EqualNoCase(name, theApp.GetQuizPresentation()))
        {
            theApp.SetQuizPresentation({});
            clearAll();
        }
        else if (EqualNoCase(name, theApp.GetOpenPresentation()))
        {
            theApp.SetOpenPresentation({});
            clearAll();
        }
        else if (g_pptApp->GetPresentations().GetCount() <= 1)
            clearAll();
    }
    catch (const CPptError&)
    {
        // A failing look-up ends the handler quietly.
    }
}
