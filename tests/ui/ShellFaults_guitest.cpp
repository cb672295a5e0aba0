/*
 * Runs the program's dialogs, message boxes and menu button and checks that titles fit, Enter
 * closes simple boxes, limits are reported and a modal run ends when its window goes. ShowModal
 * blocks its caller, so a test queues its probe with CallAfter beforehand; the probe then runs
 * inside the modal loop, where it measures, presses keys or ends the run. MessageBoxSpy does the
 * same from a modal hook, because the service creates its box itself. Other tests put ScriptedUi
 * in place of the service's real dialogs and read what was requested. g_quizSession is shared by
 * the whole process, so tests that build the main window or the settings page set its state back
 * to idle.
 */
#include "activity/launcher/CStandardAnswerImportDlg.h"
#include "app/CMainDlg.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "host/CHardwareTestDlg.h"
#include "roster/CChangePasswordDlg.h"
#include "roster/CDataManagementDlg.h"
#include "tests/support/ScriptedUi.h"
#include "ui/CAboutDlg.h"
#include "ui/CIconDialog.h"
#include "ui/CMenuButton.h"
#include "ui/CSystemInfoDlg.h"
#include "ui/CSystemSetupBar.h"
#include "ui/CUiService.h"
#include "ui/FitTitle.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <dlfcn.h>

#include <functional>
#include <vector>

namespace
{

// Looks at every message box the real service shows, then answers it.
class MessageBoxSpy : public wxModalDialogHook
{
public:
    // The hook sees every modal dialog of the process while it is registered, so a spy should live
    // only as long as its test.
    MessageBoxSpy() { Register(); }
    ~MessageBoxSpy() override { Unregister(); }

    struct Seen
    {
        bool hasIcon = false;
        int width = 0;
        int titleWidth = 0;
    };
    // One entry for each box, in the order shown.
    std::vector<Seen> seen;
    // The button id that ends the next box; set it before calling Message, which translates it,
    // for example wxID_NO into wxNO.
    int answer = wxID_OK;

protected:
    // Returning wxID_NONE lets the dialog run as usual; another value would become its result
    // without it being shown.
    int Enter(wxDialog* dialog) override
    {
        // The message box passes here twice: before its controls exist and
        // when it really runs.
        if (dialog->GetChildren().empty())
            return wxID_NONE;
        // Measured as the user sees it, once it is up.
        const int code = answer;
        // The code is copied when the box opens. EndModal then releases the Message call that is
        // waiting in the test.
        dialog->CallAfter(
            [this, dialog, code]
            {
                Seen s;
                for (wxWindow* child : dialog->GetChildren())
                    s.hasIcon = s.hasIcon || dynamic_cast<wxStaticBitmap*>(child) != nullptr;
                s.width = dialog->GetSize().x;
                s.titleWidth = TitleWidth(*dialog);
                seen.push_back(s);
                dialog->EndModal(code);
            });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

// A dialog with a long title and a small body.
class SmallDialog : public CIconDialog
{
public:
    explicit SmallDialog(const wxString& title) : CIconDialog(1, nullptr, title)
    {
        // The body is much narrower than the titles used, so the width shows whether the title was
        // taken into account.
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxStaticText(this, wxID_ANY, "OK?"), 0, wxALL, 4);
        FinishLayout(sizer);
    }
};

// A dialog that hides part of its layout and fits itself again afterwards.
class RefitDialog : public CIconDialog
{
public:
    explicit RefitDialog(const wxString& title) : CIconDialog(1, nullptr, title)
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxStaticText(this, wxID_ANY, "OK?"), 0, wxALL, 4);
        // This line makes the first layout wide. Once it is hidden, Fit would shrink the dialog to
        // "OK?", and nothing but the title can keep it wide.
        auto* wide = new wxStaticText(this, wxID_ANY, wxString('x', 120));
        sizer->Add(wide);
        FinishLayout(sizer);
        wide->Hide();
        Fit();
    }
};

// As the toolkit delivers a key: the dialog's hook first, then, when the
// hook lets it pass, the focused window (a focused button takes Return).
void PressKey(wxWindow& window, int key)
{
    wxKeyEvent hook(wxEVT_CHAR_HOOK);
    hook.m_keyCode = key;
    hook.SetEventObject(&window);
    // A handler that took the key without skipping it has used it up, so no second event follows.
    if (window.ProcessWindowEvent(hook) && !hook.GetSkipped())
        return;
    // Without focus inside this window the key has nowhere to go and is dropped.
    wxWindow* focus = wxWindow::FindFocus();
    if (!focus || wxGetTopLevelParent(focus) != &window)
        return;
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = key;
    down.SetEventObject(focus);
    focus->ProcessWindowEvent(down);
}

} // namespace

TEST(ShellFaults, MessageBoxesShowTheirIconAndWholeCaption)
{
    MessageBoxSpy spy;
    EXPECT_EQ(CUiService::Message("Saved.", wxOK | wxICON_INFORMATION), wxOK);
    spy.answer = wxID_NO;
    EXPECT_EQ(CUiService::Message("Delete?", wxYES_NO | wxICON_QUESTION), wxNO);
    spy.answer = wxID_CANCEL;
    EXPECT_EQ(CUiService::Message("Save the change?", wxOK | wxCANCEL | wxICON_WARNING), wxCANCEL);
    // Also proves that each box was recorded once, although the hook is entered twice for it. The
    // comparison below would pass unnoticed on an empty list.
    ASSERT_EQ(spy.seen.size(), 3u);
    for (const auto& seen : spy.seen)
    {
        EXPECT_TRUE(seen.hasIcon);
        EXPECT_GE(seen.width, seen.titleWidth) << "the caption \"Ravona Bunto\" fits";
    }
}

TEST(ShellFaults, DialogsAreAsWideAsTheirTitles)
{
    // On the heap, because Destroy deletes the dialog itself, at the next idle time; ProcessIdle
    // lets that happen before the test ends.
    auto* dialog = new SmallDialog("Data Management");
    EXPECT_GE(dialog->GetSize().x, TitleWidth(*dialog));
    // Keeps the comparison above meaningful: a TitleWidth of 0 would fit every dialog.
    EXPECT_GT(TitleWidth(*dialog), 110);
    // A longer title has to widen the dialog at once, with no new layout in between.
    dialog->SetTitle("Data Management(Process...)");
    EXPECT_GE(dialog->GetSize().x, TitleWidth(*dialog));
    dialog->Destroy();
    wxTheApp->ProcessIdle();
}

TEST(ShellFaults, DialogsStayAsWideAsTheirTitlesOnceShown)
{
    // The toolkit fits a shown window to its sizer again, and dialogs fit
    // themselves after the base did: the title must survive both.
    const std::function<CIconDialog*()> makers[] = {
        [] { return new RefitDialog("A Dialog Whose Title Is Long"); },
        [] { return new CStandardAnswerImportDlg(nullptr); },
        []
        {
            // The layout is fitted to "Short" first, so the width must follow the title set
            // afterwards.
            auto* d = new SmallDialog("Short");
            d->SetTitle("A Title Given After The Layout Was Fitted");
            return d;
        },
    };
    for (const auto& make : makers)
    {
        CIconDialog* dialog = make();
        SCOPED_TRACE(dialog->GetTitle().utf8_string());
        // Stays 0 if the probe never runs, which fails the check below.
        int shownWidth = 0;
        dialog->CallAfter(
            [dialog, &shownWidth]
            {
                shownWidth = dialog->GetSize().x;
                dialog->EndModal(wxID_OK);
            });
        dialog->ShowModal();
        EXPECT_GE(shownWidth, TitleWidth(*dialog));
        EXPECT_GT(TitleWidth(*dialog), 200);
        dialog->Destroy();
        wxTheApp->ProcessIdle();
    }
}

TEST(ShellFaults, BackupAndRestoreFileDialogsHaveTitles)
{
    testing_support::ScriptedUi::Guard ui;
    CDataManagementDlg dialog(nullptr);
    dialog.OnClickBackup(); // cancelled by the script
    dialog.OnClickRecover();
    // Stops here if a dialog was not requested, since the next lines index both entries.
    ASSERT_EQ(ui->fileRequests.size(), 2u);
    EXPECT_EQ(ui->fileRequests[0].title, "Save As");
    EXPECT_EQ(ui->fileRequests[1].title, "Open");
}

TEST(ShellFaults, BoxesWithOneOkButtonCloseOnEnter)
{
    auto enterEnds = [](CIconDialog& dialog)
    {
        // Both key presses are queued before the loop starts and run in this order. They hold the
        // dialog by reference, so it must outlive ShowModal, as the locals below do.
        dialog.CallAfter([&dialog] { PressKey(dialog, WXK_RETURN); });
        // A box that ignores Enter would wait here; Esc ends it in the end.
        dialog.CallAfter([&dialog] { PressKey(dialog, WXK_ESCAPE); });
        return dialog.ShowModal();
    };
    CAboutDlg about(nullptr);
    EXPECT_EQ(enterEnds(about), wxID_OK);
    CSystemInfoDlg info(nullptr);
    EXPECT_EQ(enterEnds(info), wxID_OK);
}

TEST(ShellFaults, MenuButtonWithoutCaptionIsItsArrowAlone)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "menu");
    auto* button = new CMenuButton(frame, wxID_ANY, "");
    // With an empty caption the arrow takes the whole 20 pixels and the face is empty, so even a
    // point near the left edge hits the arrow.
    EXPECT_EQ(button->GetBestSize().x, 20);
    EXPECT_TRUE(button->GetFaceRect().IsEmpty());
    EXPECT_EQ(button->HitPart(wxPoint(2, 2)), CMenuButton::PartArrow);
    frame->Destroy();

    // Every startup step listed here is switched off, so the main window can be set up without a
    // splash, a login or a search.
    CMainDlg::Startup quiet;
    quiet.checkPresentationEngine = quiet.splash = quiet.searchHost = quiet.login = false;
    quiet.watchPorts = false;
    auto* main = new CMainDlg(nullptr, quiet);
    // Called by hand because the dialog is never shown here.
    main->OnInitDialog();
    auto* menu = dynamic_cast<CMenuButton*>(main->FindWindow(CMainDlg::IDC_SYSTEM_MENU));
    ASSERT_NE(menu, nullptr);
    EXPECT_LE(menu->GetSize().x, 20) << "no blank square beside the arrow";
    main->Destroy();
    wxTheApp->ProcessIdle();
    g_quizSession.m_programState = CQuizSession::STATE_IDLE;
}

TEST(ShellFaults, TooLongTextGetsTheLimitMessage)
{
    testing_support::ScriptedUi::Guard ui;
    CChangePasswordDlg dialog(nullptr);
    auto* edit = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(CChangePasswordDlg::IDC_USER_NAME));
    ASSERT_NE(edit, nullptr);
    // All 60 characters arrive in one insertion, so one message is expected, not one for each
    // character over the limit of 50.
    edit->WriteText(wxString('a', 60));
    ASSERT_EQ(ui->shown.size(), 1u);
    EXPECT_EQ(ui->shown[0].text, "Please enter no more than 50 characters.");
    EXPECT_LE(edit->GetValue().length(), 50u);
}

TEST(ShellFaults, ModalLoopEndsWhenItsWindowGoes)
{
    {
        // Another program destroys the window on the display: the toolkit
        // unrealizes it, and the run ends.
        SmallDialog torn("Torn down");
        torn.CallAfter(
            [&torn]
            {
                using EmitFn = void (*)(void*, const char*, ...);
                // The GTK function is looked up by name at run time, so no GTK header is needed
                // here. Emitting the signal by hand imitates a window torn down on the display
                // while its run is up.
                auto emit = reinterpret_cast<EmitFn>(dlsym(RTLD_DEFAULT, "g_signal_emit_by_name"));
                ASSERT_NE(emit, nullptr);
                emit(torn.GetHandle(), "unrealize");
            });
        EXPECT_EQ(torn.ShowModal(), wxID_CANCEL);
    }

    auto* destroyed = new SmallDialog("Gone");
    // Destroy comes from inside the dialog's own run, which must return wxID_CANCEL instead of
    // waiting for a window that is going.
    destroyed->CallAfter([destroyed] { destroyed->Destroy(); });
    EXPECT_EQ(destroyed->ShowModal(), wxID_CANCEL);
    wxTheApp->ProcessIdle();

    // A tool of the Settings page destroyed from outside: the page's run
    // returns and the add-in is no longer refused as busy.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "settings");
    auto* page = new CSystemSetupBar(frame);
    // Starting from 0 makes the 1 seen inside exactly the mark of this run.
    g_quizSession.m_busy = 0;
    int busyInside = 0;
    // The page creates the tool itself and blocks in it, so the test has no pointer to the tool.
    // The probe is queued on the application and finds the tool by type among the top-level
    // windows.
    wxTheApp->CallAfter(
        [&busyInside]
        {
            busyInside = g_quizSession.m_busy;
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* test = dynamic_cast<CHardwareTestDlg*>(window))
                    test->Destroy();
        });
    page->OnClickHardware();
    EXPECT_EQ(busyInside, 1);
    // The mark must be released even though the tool was destroyed rather than closed by its user.
    EXPECT_EQ(g_quizSession.m_busy, 0);
    frame->Destroy();
    wxTheApp->ProcessIdle();
    g_quizSession.m_programState = CQuizSession::STATE_IDLE;
}
