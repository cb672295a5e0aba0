/*
 * Builds a row of buttons with drawn pictures and turns a press on one into a modal tool dialog.
 * Toolkit clicks and add-in commands meet in OnButton, which calls the matching OnClick method;
 * that goes through RunTool, which marks the session busy, to OpenTool, which shows the dialog.
 * The channel and database handlers must pass AdminGate first. What the channel button reads and
 * opens follows m_hostCode, which OnHostChanged derives from the application's host type. The
 * button table and the choice of tool come from CSystemSetupRules.
 */
#include "ui/CSystemSetupBar.h"

#include "host/CHardwareTestDlg.h"
#include "host/CSetChannelDlg.h"
#include "host/CSetRemoteIdDlg.h"
#include "roster/CChangePasswordDlg.h"
#include "roster/CDataManagementDlg.h"
#include "ui/CAudioSettingsDlg.h"
#include "ui/CSystemInfoDlg.h"
#include "ui/CUiService.h"

#include "app/CAppMessageEvent.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "ui/CFormsButton.h"
#include "ui/CResBitmaps.h"

#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include <vector>

namespace
{

// The buttons' pictures are drawn here, so the program ships no picture
// files for them.

wxBitmap DrawButtonPicture(int id)
{
    wxMemoryDC dc;
    wxBitmap bitmap = CResBitmaps::Canvas(16, 16, dc);
    dc.SetUserScale(0.8, 0.8); // drawn on a 20 x 20 grid
    const wxColour ink(0, 0, 128);
    dc.SetPen(wxPen(ink));
    switch (id)
    {
    case IDC_SETUP_AUDIO: // a loudspeaker
    {
        dc.SetBrush(wxBrush(ink));
        dc.DrawRectangle(3, 7, 4, 6);
        const wxPoint cone[] = {{7, 7}, {12, 3}, {12, 16}, {7, 12}};
        dc.DrawPolygon(4, cone);
        dc.DrawArc(15, 6, 15, 14, 13, 10);
        break;
    }
    case IDC_SETUP_CHANNEL: // an aerial sending
        dc.SetPen(wxPen(ink, 2));
        dc.DrawLine(10, 8, 10, 18);
        dc.DrawLine(6, 18, 14, 18);
        dc.SetPen(wxPen(ink));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawCircle(10, 7, 3);
        dc.DrawCircle(10, 7, 6);
        break;
    case IDC_SETUP_HARDWARE: // a remote with keys
        dc.SetBrush(wxBrush(wxColour(60, 60, 60)));
        dc.DrawRoundedRectangle(5, 1, 10, 18, 2);
        dc.SetPen(*wxWHITE_PEN);
        // Columns 7, 10, 13 and rows 7, 10, 13, 16 give twelve white dots.
        for (int y = 7; y < 17; y += 3)
            for (int x = 7; x < 14; x += 3)
                dc.DrawPoint(x, y);
        dc.SetPen(wxPen(wxColour(0, 200, 0)));
        dc.DrawLine(8, 3, 12, 3);
        break;
    case IDC_SETUP_DATABASE: // a stack of disks
        dc.SetBrush(wxBrush(wxColour(230, 190, 60)));
        // Drawn from the bottom up, at y = 12, 7 and 2. Each ellipse is 6 high but sits only 5
        // above the last, so the filled upper disk covers the top edge of the one below.
        for (int y = 12; y >= 2; y -= 5)
            dc.DrawEllipse(3, y, 14, 6);
        break;
    case IDC_SETUP_LOGIN_SET: // a key
        dc.SetPen(wxPen(wxColour(150, 110, 0), 2));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawCircle(6, 10, 4);
        dc.DrawLine(10, 10, 18, 10);
        dc.DrawLine(15, 10, 15, 14);
        dc.DrawLine(18, 10, 18, 13);
        break;
    // A button added to the table without a case of its own gets this picture too.
    default: // IDC_SETUP_SYSTEM_INFO: an "i" in a circle
        dc.SetBrush(wxBrush(ink));
        dc.DrawCircle(10, 10, 9);
        dc.SetPen(wxPen(*wxWHITE, 2));
        dc.DrawLine(10, 9, 10, 16);
        dc.DrawPoint(10, 5);
        dc.DrawPoint(10, 6);
        break;
    }
    return CResBitmaps::Finish(bitmap, dc);
}

} // namespace

CSystemSetupBar::CSystemSetupBar(wxWindow* parent) : CGatedToolBar(parent, IDD)
{
    // Must come first: the steps below use the two button pointers it sets.
    BuildControls();

    // The pictures of the enabled state, before the main window may put a
    // padlock on the gated buttons.
    KeepGatedPictures({m_pChannelButton, m_pDatabaseButton});
    m_bAdminLoggedIn = theApp.IsAdminLoggedIn();
    // Picks up a host model that is already known; the message bound below only tells of later
    // changes.
    OnHostChanged();

    // Bound without an id, so button events from all children of the bar arrive here and OnButton
    // sorts them by id.
    Bind(wxEVT_BUTTON, &CSystemSetupBar::OnButton, this);
    Bind(wxEVT_APP_MESSAGE, &CSystemSetupBar::OnHostChangedMessage, this, WM_HOST_CHANGED);
}

// Creates the buttons from the rules' table, in table order, then measures them all and gives them
// one common size. The table must hold the channel button, since its pointer is used below without
// a test.
void CSystemSetupBar::BuildControls()
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticBitmap(this, wxID_ANY, CResBitmaps::Load(IDB_SETUP_PAGE)), 0,
             wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, ConvertDialogToPixels(wxSize(4, 0)).x);

    const wxSize buttonSize = ConvertDialogToPixels(wxSize(50, 22));
    const int gap = ConvertDialogToPixels(wxSize(3, 0)).x;
    std::vector<CFormsButton*> buttons;
    for (const CSystemSetupRules::Button& spec : CSystemSetupRules::Buttons())
    {
        auto* button = new CFormsButton(this, spec.id, wxString::FromUTF8(spec.caption),
                                        wxDefaultPosition, buttonSize);
        button->SetPicturePosition(CFormsButton::PictureAbove);
        button->SetPicture(DrawButtonPicture(spec.id));
        // The channel button has no tip in the table; it gets one from the host label further
        // down.
        if (spec.toolTip)
            button->SetToolTip(wxString::FromUTF8(spec.toolTip));
        row->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
        buttons.push_back(button);
        if (spec.id == IDC_SETUP_CHANNEL)
            m_pChannelButton = button;
        else if (spec.id == IDC_SETUP_DATABASE)
            m_pDatabaseButton = button;
    }
    // One size for the whole bar, wide enough for every caption in the
    // current font, the host-settings button's other caption included.
    wxSize common = buttonSize;
    for (CFormsButton* button : buttons)
        common.IncTo(button->GetBestSize());
    // The main window puts its padlock on the gated buttons; it must fit too.
    const wxString shown = m_pChannelButton->GetCaption();
    const wxBitmap picture = m_pChannelButton->GetPicture();
    // Host type 1 gives "Remote ID", the longer of the two captions this button can have. Caption
    // and padlock are put on only for GetBestSize and taken off again straight after.
    m_pChannelButton->SetCaption(wxString::FromUTF8(CSystemSetupRules::LabelForHost(1)->caption));
    m_pChannelButton->SetPicture(CResBitmaps::Load(IDB_PADLOCK));
    common.IncTo(m_pChannelButton->GetBestSize());
    m_pChannelButton->SetCaption(shown);
    m_pChannelButton->SetPicture(picture);
    // A second pass, because the common size is known only once every button has been measured.
    // The minimum size keeps the sizer from going back to each button's own best size.
    for (CFormsButton* button : buttons)
    {
        button->SetMinSize(common);
        button->SetSize(common);
    }
    // Until a host model is known the button opens the channel setting.
    if (const auto* label = CSystemSetupRules::LabelForHost(m_hostCode))
        m_pChannelButton->SetToolTip(wxString::FromUTF8(label->toolTip));

    // Equal stretch above and below keeps the row vertically centred when the page is taller than
    // the buttons.
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->AddStretchSpacer();
    outer->Add(row, 0, wxEXPAND);
    outer->AddStretchSpacer();
    SetSizerAndFit(outer);
}

// Null when no window has this id or when it is not a CFormsButton.
CFormsButton* CSystemSetupBar::GetButton(int id) const
{
    return dynamic_cast<CFormsButton*>(FindWindow(id));
}

// Caption, tool tip and m_hostCode change together, so the button never reads one thing and opens
// another. The label's code is stored, not the raw type: host type 5 gives code 1, which ToolFor
// understands.
void CSystemSetupBar::OnHostChanged()
{
    // No host or several hosts found: the button stays as it was.
    const auto* label = CSystemSetupRules::LabelForHost(theApp.GetHostType());
    if (!label)
        return;
    m_pChannelButton->SetCaption(wxString::FromUTF8(label->caption));
    m_pChannelButton->SetToolTip(wxString::FromUTF8(label->toolTip));
    m_hostCode = label->hostCode;
}

void CSystemSetupBar::OnHostChangedMessage(CAppMessageEvent&)
{
    OnHostChanged();
}

void CSystemSetupBar::OnButton(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case IDC_SETUP_AUDIO:
        OnClickAudio();
        break;
    case IDC_SETUP_CHANNEL:
        OnClickChannel();
        break;
    case IDC_SETUP_HARDWARE:
        OnClickHardware();
        break;
    case IDC_SETUP_DATABASE:
        OnClickDatabase();
        break;
    case IDC_SETUP_LOGIN_SET:
        OnClickLoginSet();
        break;
    case IDC_SETUP_SYSTEM_INFO:
        OnClickSystemInfo();
        break;
    default:
        // Lets a button event with an unknown id travel on to the parent window.
        event.Skip();
        break;
    }
}

// Calls OnButton directly with a made-up click, so it returns only after the handler has finished.
// True means that the code belongs to a button, not that a dialog opened: the administrator gate
// in the handler may still have refused.
bool CSystemSetupBar::PressAddinButton(int code)
{
    const auto* button = CSystemSetupRules::FindByAddinCode(code);
    if (!button)
        return false;
    wxCommandEvent event(wxEVT_BUTTON, button->id);
    OnButton(event);
    return true;
}

void CSystemSetupBar::RestoreAdminPictures()
{
    // With nobody logged in the padlocks have to stay.
    if (!theApp.IsAdminLoggedIn())
        return;
    RestoreGatedPictures();
}

// Passes the base class a callback that removes the padlocks after a login. The handlers must call
// this before RunTool and stop when it returns false.
bool CSystemSetupBar::AdminGate()
{
    bool allowed = PassAdminGate([this] { RestoreAdminPictures(); });
    // Refreshed whether or not the login succeeded. The member is a snapshot, written only here
    // and in the constructor.
    m_bAdminLoggedIn = theApp.IsAdminLoggedIn();
    return allowed;
}

// The common way to every dialog. None returns before the session is touched; otherwise the
// session stays busy until OpenTool returns, also when a derived class overrides OpenTool.
void CSystemSetupBar::RunTool(SetupTool tool)
{
    if (tool == SetupTool::None)
        return;
    CSystemSetupRules::BusyScope busy(g_quizSession);
    OpenTool(tool);
}

void CSystemSetupBar::OnClickAudio()
{
    RunTool(SetupTool::AudioSettings);
}

void CSystemSetupBar::OnClickChannel()
{
    if (!AdminGate())
        return;
    // m_hostCode is read after the gate, so a host change handled while the login was open decides
    // the tool. Code 2 opens the channel dialog, 1 or 7 the remote ID dialog.
    RunTool(CSystemSetupRules::ToolFor(IDC_SETUP_CHANNEL, m_hostCode));
}

void CSystemSetupBar::OnClickHardware()
{
    RunTool(SetupTool::HardwareTest);
}

// A refused or cancelled login ends here without opening anything.
void CSystemSetupBar::OnClickDatabase()
{
    if (!AdminGate())
        return;
    RunTool(SetupTool::DataManagement);
}

// Not gated: this opens the password dialog without an administrator login.
void CSystemSetupBar::OnClickLoginSet()
{
    RunTool(SetupTool::ChangePassword);
}

void CSystemSetupBar::OnClickSystemInfo()
{
    RunTool(SetupTool::SystemInfo);
}

void CSystemSetupBar::OpenTool(SetupTool tool)
{
    // Each dialog is built on the stack, run through CUiService::RunModal
    // (the session is already marked busy) and destroyed on return.
    switch (tool)
    {
    // The braces give each dialog its own scope; without them the later case labels would jump
    // past its construction, which does not compile.
    case SetupTool::AudioSettings:
    {
        CAudioSettingsDlg dlg(this);
        CUiService::RunModal(dlg);
        break;
    }
    case SetupTool::SetRemoteId:
    {
        CSetRemoteIdDlg dlg(this);
        CUiService::RunModal(dlg);
        break;
    }
    case SetupTool::SetChannel:
    {
        CSetChannelDlg dlg(this);
        CUiService::RunModal(dlg);
        break;
    }
    case SetupTool::HardwareTest:
    {
        CHardwareTestDlg dlg(this, CHardwareTestModel::ModeTest);
        CUiService::RunModal(dlg);
        break;
    }
    case SetupTool::DataManagement:
    {
        CDataManagementDlg dlg(this);
        CUiService::RunModal(dlg);
        break;
    }
    case SetupTool::ChangePassword:
    {
        CChangePasswordDlg dlg(this);
        CUiService::RunModal(dlg);
        break;
    }
    case SetupTool::SystemInfo:
    {
        CSystemInfoDlg dlg(this);
        CUiService::RunModal(dlg);
        break;
    }
    // RunTool already filters this value out; the case covers a direct call.
    case SetupTool::None:
        break;
    }
}
