/*
 * Runs the splash, exit question and about dialogs as real modal dialogs and checks their texts
 * and results. ShowModal() does not return until the dialog ends, so each test first queues its
 * input with CallAfter, and the modal loop then runs it. A queued action that failed to end its
 * dialog would leave the test waiting.
 */
#include "res/StringTable.h"
#include "ui/CAboutDlg.h"
#include "ui/CFormsButton.h"
#include "ui/CMessageDlg.h"
#include "ui/CSplashDlg.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>

namespace
{

// Passes Esc straight to the dialog's key hook, so it needs no keyboard focus and has been handled
// when this returns.
void PressEsc(wxDialog& dialog)
{
    wxKeyEvent esc(wxEVT_CHAR_HOOK);
    esc.m_keyCode = WXK_ESCAPE;
    esc.SetEventObject(&dialog);
    dialog.ProcessWindowEvent(esc);
}

} // namespace

TEST(SplashDlg, ClosesItselfAfterTwoSecondsAndIgnoresEsc)
{
    int programState = 0;
    // The splash reports its progress through this reference, so the variable is declared first
    // and outlives it.
    CSplashDlg splash(nullptr, programState);
    int stateWhileShown = 0;
    bool runningWhileShown = false;
    splash.CallAfter(
        [&]
        {
            // These values are recorded before Esc is sent, so they show the splash while it is
            // up.
            stateWhileShown = programState;
            runningWhileShown = splash.IsTimerRunning();
            PressEsc(splash);
        });
    wxStopWatch watch;
    const int result = splash.ShowModal();
    const long elapsed = watch.Time();

    EXPECT_EQ(result, 1);
    EXPECT_EQ(stateWhileShown, CSplashDlg::kShowingState);
    EXPECT_TRUE(runningWhileShown);
    EXPECT_EQ(programState, CSplashDlg::kClosedState);
    EXPECT_FALSE(splash.IsTimerRunning());
    // The lower limit leaves 100 ms for timer inaccuracy, and the wide upper one allows for a slow
    // machine.
    EXPECT_GE(elapsed, 1900) << "Esc must not end it early";
    EXPECT_LT(elapsed, 5000);
    EXPECT_NE(splash.FindWindow(CSplashDlg::IDC_PICTURE), nullptr);
}

TEST(MessageDlg, AnswerDependsOnlyOnTheButton)
{
    struct Case
    {
        int action; // 0 OK button, 1 Cancel button, 2 Esc
        int expected;
        const char* why;
    };
    const Case cases[] = {
        {0, wxID_OK, "\"F1\" OK"},
        {1, wxID_CANCEL, "\"F2\" Cancel"},
        {2, wxID_CANCEL, "Esc counts as Cancel"},
    };
    for (const Case& c : cases)
    {
        CMessageDlg dialog(nullptr);
        EXPECT_EQ(dialog.GetTitle().utf8_string(), CStringTable::Load(IDS_APP_TITLE_CAPTION));
        EXPECT_EQ(dialog.m_label->GetLabel(),
                  "\nAre you sure to exit without\nsaving exam report?");
        EXPECT_EQ(dialog.m_okButton->GetCaption(), "\"F1\" OK");
        EXPECT_EQ(dialog.m_cancelButton->GetCaption(), "\"F2\" Cancel");
        // The dialog is captured by reference, which holds because ShowModal() runs the action
        // before this round of the loop ends.
        dialog.CallAfter(
            [&dialog, action = c.action]
            {
                if (action == 0)
                    dialog.m_okButton->Click();
                else if (action == 1)
                    dialog.m_cancelButton->Click();
                else
                    PressEsc(dialog);
            });
        EXPECT_EQ(dialog.ShowModal(), c.expected) << c.why;
    }
}

TEST(AboutDlg, ShowsTitleAndVersion)
{
    CAboutDlg dialog(nullptr);
    EXPECT_EQ(dialog.GetTitle(), "About Ravona");
    const std::string expected = CStringTable::Load(IDS_APP_TITLE_CAPTION) + " 3.1.3.0";
    EXPECT_EQ(dialog.m_version, expected);
    EXPECT_EQ(dialog.m_versionText->GetLabel().utf8_string(), expected);
    EXPECT_NE(dialog.FindWindow(CAboutDlg::IDC_NOTICE), nullptr);
    dialog.CallAfter([&dialog] { dialog.m_okButton->Click(); });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
}
