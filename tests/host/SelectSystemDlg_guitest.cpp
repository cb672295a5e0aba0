/*
 * Drives the host choice dialog and checks what it leaves in the globals: the chosen host type,
 * the port settings, the frame title and the program state. Each test fills theApp before it
 * creates a dialog, then selects an entry and accepts, or closes. Modal runs queue their input
 * with CallAfter before ShowModal, since that call does not return until the dialog ends. Both
 * tests point theApp at a local port and clear the pointer before the port goes out of scope.
 */
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "host/CSelectSystemDlg.h"
#include "host/CSerialPort.h"
#include "host/HostConstants.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/frame.h>

namespace
{

// The event is handled before this returns, so keys act in the order they are sent.
void PressKey(wxDialog& dialog, int key)
{
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = key;
    event.SetEventObject(&dialog);
    dialog.ProcessWindowEvent(event);
}

} // namespace

TEST(SelectSystemDlg, NothingFoundThenMI150)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Velm Ravona(Searching...)");
    CSerialPort port;
    theApp.m_pMainWnd = frame;
    theApp.m_pHostPort = &port;
    theApp.m_hostType = HOST_NONE_FOUND;
    theApp.m_foundHosts = 0;
    g_quizSession.m_programState = CQuizSession::STATE_IDLE;

    CSelectSystemDlg dialog;
    EXPECT_EQ(g_quizSession.m_programState, CQuizSession::STATE_SELECT_SYSTEM);
    wxChoice* list = dialog.GetModelList();
    ASSERT_EQ(list->GetCount(), 3u);
    EXPECT_EQ(list->GetString(0), "Bunto MT620");
    EXPECT_EQ(list->GetString(1), "Bunto MT310");
    EXPECT_EQ(list->GetString(2), "Bunto MI150");
    EXPECT_EQ(list->GetSelection(), 0);

    int result = 0;
    dialog.CallAfter(
        [&]
        {
            PressKey(dialog, WXK_ESCAPE); // ignored
            list->SetSelection(2);
            PressKey(dialog, WXK_RETURN);
        });
    result = dialog.ShowModal();
    // Also shows that Escape did not end the dialog before Return was pressed.
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(theApp.m_hostType, HOST_MI150_NONE);
    EXPECT_EQ(frame->GetTitle(), "Velm MI150 (No Host)");
    // Accepting leaves the state for the caller.
    EXPECT_EQ(g_quizSession.m_programState, CQuizSession::STATE_SELECT_SYSTEM);

    theApp.m_pMainWnd = nullptr;
    theApp.m_pHostPort = nullptr;
    frame->Destroy();
    // Destroy only queues a top-level window for deletion; idle processing deletes it here rather
    // than during a later test.
    wxTheApp->ProcessIdle();
}

TEST(SelectSystemDlg, SeveralFoundAndClosing)
{
    CSerialPort port;
    theApp.m_pHostPort = &port;
    theApp.m_hostType = HOST_MULTIPLE;
    theApp.m_foundHosts = FOUND_MT620 | FOUND_MT310;
    theApp.m_mt620Port = {3, 115200};
    theApp.m_mt310Port = {5, 28800};
    {
        CSelectSystemDlg dialog;
        dialog.GetModelList()->SetSelection(1);
        dialog.OnAccept();
        EXPECT_EQ(theApp.m_hostType, HOST_MT310);
        EXPECT_EQ(port.GetPortNumber(), 5);
        EXPECT_EQ(port.GetBaudRate(), 28800);
    }
    theApp.m_hostType = HOST_MULTIPLE;
    {
        CSelectSystemDlg dialog;
        dialog.GetModelList()->SetSelection(2); // MI150 was not found
        dialog.OnAccept();
        EXPECT_EQ(theApp.m_hostType, HOST_MI150_NONE);
        // Port 0 replaces the 5 left by the first accept, so there is nothing to reopen.
        EXPECT_EQ(port.GetPortNumber(), 0);
        EXPECT_EQ(port.Reopen(), 0);
    }
    {
        CSelectSystemDlg dialog;
        int result = 0;
        dialog.CallAfter([&] { dialog.Close(); });
        result = dialog.ShowModal();
        EXPECT_EQ(result, wxID_CANCEL);
        // Closing returns the state to idle, unlike accepting.
        EXPECT_EQ(g_quizSession.m_programState, CQuizSession::STATE_IDLE);
    }
    theApp.m_pHostPort = nullptr;
}
