/*
 * Shows the list of host models and carries the user's pick into theApp. OnAccept gathers the
 * application's present host type and ports, lets CHostSelection::Choose decide, and writes the
 * outcome back only if it is a change. Accepting and closing leave different program states:
 * accepting keeps the selecting state, closing sets it to idle.
 */
#include "host/CSelectSystemDlg.h"

#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "host/CHostSelection.h"
#include "host/CSerialPort.h"
#include "ui/CFormsButton.h"

#include <wx/choice.h>
#include <wx/sizer.h>

CSelectSystemDlg::CSelectSystemDlg(wxWindow* parent) : CIconDialog(IDD, parent, "Select A System")
{
    // The main window closes this dialog itself when a host is plugged in.
    g_quizSession.m_programState = CQuizSession::STATE_SELECT_SYSTEM;

    m_modelList = new wxChoice(this, IDC_MODEL, wxDefaultPosition, Dlu(110, 12));
    for (const char* text : CHostSelection::ITEM_TEXTS)
        m_modelList->Append(text);
    // With an item selected from the start, accepting at once still hands Choose a valid index.
    m_modelList->SetSelection(0);
    m_acceptButton = new CFormsButton(this, IDC_ACCEPT, "OK");

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_modelList, 0, wxEXPAND | wxALL, Dlu(7, 0).x);
    sizer->Add(m_acceptButton, 0, wxALIGN_CENTRE | wxLEFT | wxRIGHT | wxBOTTOM, Dlu(7, 0).x);
    // Esc must not dismiss the choice; Enter accepts (below).
    SetKeyFilter(FilterEsc);
    FinishLayout(sizer);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnAccept(); }, IDC_ACCEPT);
    Bind(wxEVT_CLOSE_WINDOW, &CSelectSystemDlg::OnClose, this);
    Bind(wxEVT_CHAR_HOOK, &CSelectSystemDlg::OnCharHook, this);
}

void CSelectSystemDlg::OnCharHook(wxKeyEvent& event)
{
    int key = event.GetKeyCode();
    // Enter is not skipped, so it does not go on to the focused control; on the button it could
    // otherwise accept a second time.
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER)
        OnAccept();
    else
        event.Skip();
}

void CSelectSystemDlg::OnAccept()
{
    // Choose works on this copy, so nothing in theApp changes until its answer is known.
    CHostSearchResult state;
    state.hostType = theApp.m_hostType;
    state.foundHosts = theApp.m_foundHosts;
    state.mt310 = {theApp.m_mt310Port.port, theApp.m_mt310Port.baud};
    state.mt620 = {theApp.m_mt620Port.port, theApp.m_mt620Port.baud};
    state.mi150 = {theApp.m_mi150Port.port, theApp.m_mi150Port.baud};
    CHostSelection::Choice choice = CHostSelection::Choose(m_modelList->GetSelection(), state);
    if (choice.changed)
    {
        theApp.m_hostType = choice.hostType;
        // The type is stored before the port is asked for; keep this order, as the port may depend
        // on it. Only number and baud rate are handed over here, and a null port is passed over.
        if (CHostPort* port = theApp.GetHostPort())
        {
            port->SetPortNumber(choice.port.port);
            port->SetBaudRate(choice.port.baud);
        }
        if (theApp.m_pMainWnd)
            theApp.m_pMainWnd->SetLabel(wxString::FromUTF8(choice.title));
    }
    // The program state stays "selecting" for the caller to change.
    if (IsModal())
        EndModal(wxID_OK);
}

void CSelectSystemDlg::OnClose(wxCloseEvent&)
{
    // Set before EndModal, so the caller finds the idle state when ShowModal returns. A dialog
    // that is not modal is only hidden and its object lives on.
    g_quizSession.m_programState = CQuizSession::STATE_IDLE;
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}
