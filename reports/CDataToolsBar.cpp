/*
 * Lays out a row of tool buttons and sends clicks and numbered add-in commands to the same
 * handlers. Three of those handlers first pass LoginGate, which also brings m_bLoggedIn up to
 * date. The tool's dialog then runs through the virtual OpenTool, so a derived class can replace
 * the dialogs while the gate and the busy marking stay in force.
 */
#include "reports/CDataToolsBar.h"

#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "app/db/CAdoDatabase.h"
#include "reports/CAnswerSheetMatchDlg.h"
#include "reports/CMergeDlg.h"
#include "reports/CReportsDlg.h"
#include "reports/CWeightedAverageDlg.h"
#include "ui/CFormsButton.h"
#include "ui/CResBitmaps.h"
#include "ui/CSystemSetupRules.h"
#include "ui/CUiService.h"

#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

namespace
{

struct ButtonSpec
{
    int id;
    const char* caption;
    const char* toolTip;
    // In dialog units; BuildControls converts it to pixels, so the width follows the font.
    int dluWidth;
};

// The order here is the order of the buttons from left to right.
const ButtonSpec kButtons[] = {
    {CDataToolsBar::IDC_ASSIGN_WEIGHT, "Assign Weight", "Assign Weight", 55},
    {CDataToolsBar::IDC_MERGE, "Merge", "Merge", 52},
    {CDataToolsBar::IDC_GRADING, "Grading", "Grading", 52},
    {CDataToolsBar::IDC_REPORTS, "Reports", "Reports", 52},
};

// The buttons' pictures are drawn here, so the program ships no picture
// files for them.
wxBitmap DrawButtonPicture(int id)
{
    wxMemoryDC dc;
    wxBitmap bitmap = CResBitmaps::Canvas(16, 16, dc);
    // 20 grid units times 0.8 fill the 16 pixels of the canvas.
    dc.SetUserScale(0.8, 0.8); // drawn on a 20 x 20 grid
    const wxColour ink(0, 0, 128);
    dc.SetPen(wxPen(ink));
    switch (id)
    {
    case CDataToolsBar::IDC_ASSIGN_WEIGHT: // a balance
        dc.DrawLine(10, 3, 10, 17);
        dc.DrawLine(3, 6, 17, 6);
        dc.SetBrush(wxBrush(wxColour(230, 190, 60)));
        dc.DrawEllipse(1, 9, 6, 3);
        dc.DrawEllipse(13, 9, 6, 3);
        dc.DrawLine(6, 17, 14, 17);
        break;
    case CDataToolsBar::IDC_MERGE: // two sheets becoming one
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(2, 2, 7, 9);
        dc.DrawRectangle(11, 2, 7, 9);
        dc.SetBrush(wxBrush(ink));
        dc.DrawRectangle(6, 12, 8, 7);
        break;
    case CDataToolsBar::IDC_GRADING: // a tick on a sheet
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(3, 1, 14, 18);
        dc.SetPen(wxPen(wxColour(0, 150, 0), 2));
        dc.DrawLine(6, 10, 9, 14);
        dc.DrawLine(9, 14, 15, 5);
        break;
    default: // IDC_REPORTS: a bar chart
        dc.SetBrush(wxBrush(ink));
        // The bars have different tops but one foot: 10 + 8, 5 + 13 and 8 + 10 all come to 18,
        // where the base line is drawn.
        dc.DrawRectangle(3, 10, 3, 8);
        dc.DrawRectangle(8, 5, 3, 13);
        dc.DrawRectangle(13, 8, 3, 10);
        dc.DrawLine(1, 18, 19, 18);
        break;
    }
    return CResBitmaps::Finish(bitmap, dc);
}

} // namespace

CDataToolsBar::CDataToolsBar(wxWindow* parent) : CGatedToolBar(parent, IDD)
{
    BuildControls();
    m_bLoggedIn = theApp.IsAdminLoggedIn();
    // The buttons must exist by now, so this follows BuildControls.
    KeepGatedPictures({GetButton(IDC_ASSIGN_WEIGHT), GetButton(IDC_MERGE), GetButton(IDC_GRADING)});
    // The page works on the shared connection; it is opened here once.
    if (CAdoDatabase* db = theApp.GetDatabase(); db && !db->IsOpened())
        db->Open();
    // Button events travel up from the child windows, so one handler on the page serves all five
    // buttons.
    Bind(wxEVT_BUTTON, &CDataToolsBar::OnButton, this);
}

void CDataToolsBar::BuildControls()
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const int height = ConvertDialogToPixels(wxSize(0, 32)).y;
    CFormsButton* reports = nullptr;
    for (const ButtonSpec& entry : kButtons)
    {
        auto* button =
            new CFormsButton(this, entry.id, wxString::FromUTF8(entry.caption), wxDefaultPosition,
                             wxSize(ConvertDialogToPixels(wxSize(entry.dluWidth, 0)).x, height));
        button->SetPicturePosition(CFormsButton::PictureAbove);
        button->SetPicture(DrawButtonPicture(entry.id));
        button->SetToolTip(wxString::FromUTF8(entry.toolTip));
        // Room for the padlock the main window puts on the gated buttons.
        wxSize best = button->GetBestSize();
        // Takes the larger value in each direction, so a long caption can widen the button but
        // nothing makes it smaller than its table entry.
        best.IncTo(button->GetSize());
        button->SetMinSize(best);
        row->Add(button, 0, wxALIGN_CENTER_VERTICAL);
        // Remembered for placing the XML Import button. The table must keep its Reports entry, as
        // the pointer is used unchecked after the loop.
        if (entry.id == IDC_REPORTS)
            reports = button;
    }
    // The small XML Import button sits in the top corner of the Reports
    // button, whose picture moves beside its caption to leave it room.
    reports->SetPicturePosition(CFormsButton::PictureLeft);
    // Left out of the sizer, because it overlaps the Reports button and is placed by hand below.
    auto* xml = new CFormsButton(this, IDC_XML_IMPORT, "XML Import");
    xml->SetFont(GetFont().Smaller().Smaller());
    xml->SetSize(xml->GetBestSize());
    xml->SetToolTip("Xml Import");
    row->AddSpacer(ConvertDialogToPixels(wxSize(30, 0)).x);
    row->Add(new wxStaticBitmap(this, wxID_ANY, CResBitmaps::Load(IDB_SETUP_PAGE)), 0,
             wxALIGN_CENTER_VERTICAL);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    // Equal stretch above and below keeps the row in the middle of the page's height.
    outer->AddStretchSpacer();
    outer->Add(row, 0, wxEXPAND);
    outer->AddStretchSpacer();
    SetSizerAndFit(outer);
    Layout();
    // The Reports button has its final place only after Layout. With its right edge at x 299 and a
    // small button 60 wide, that one starts at 299 - 62 = 237, two pixels down. Raise then keeps
    // it in front of its larger sibling.
    xml->Move(reports->GetRect().GetTopRight() + wxPoint(-xml->GetSize().x - 2, 2));
    xml->Raise();
}

CFormsButton* CDataToolsBar::GetButton(int id) const
{
    // Null both for an ID without a window and for a window of another class.
    return dynamic_cast<CFormsButton*>(FindWindow(id));
}

void CDataToolsBar::OnButton(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case IDC_ASSIGN_WEIGHT:
        OnClickAssignWeight();
        break;
    case IDC_MERGE:
        OnClickMerge();
        break;
    case IDC_GRADING:
        OnClickGrading();
        break;
    case IDC_XML_IMPORT:
        OnClickXmlImport();
        break;
    case IDC_REPORTS:
        OnClickReports();
        break;
    default:
        // Lets other handlers see an event that is not from these buttons.
        event.Skip();
        break;
    }
}

// True means that the code is known, not that a tool was opened: a refused login gives true as
// well. The handlers run their dialogs modally, so the call returns after the dialog has closed.
bool CDataToolsBar::PressAddinButton(int code)
{
    switch (code)
    {
    case 51:
        OnClickAssignWeight();
        return true;
    case 52:
        OnClickMerge();
        return true;
    case 53:
        OnClickGrading();
        return true;
    case 54:
        OnClickXmlImport();
        return true;
    case 55:
        OnClickReports();
        return true;
    default:
        return false;
    }
}

void CDataToolsBar::RefreshButtons()
{
    if (m_bLoggedIn)
        RestoreGatedPictures();
}

bool CDataToolsBar::LoginGate()
{
    const bool allowed = PassAdminGate(
        [this]
        {
            m_bLoggedIn = true;
            RefreshButtons();
        });
    // Read again from the application, so the flag is right whether or not the callback ran.
    m_bLoggedIn = theApp.IsAdminLoggedIn();
    return allowed;
}

void CDataToolsBar::RunBelowMainWindow(Tool tool)
{
    // Lives to the end of the function, so the session stays busy until the main window has its
    // style back.
    CSystemSetupRules::BusyScope busy(g_quizSession);
    wxWindow* main = theApp.m_pMainWnd;
    // The whole style is saved and put back, so a window that was not top-most before does not
    // become so. Without a main window the tool still opens.
    const long style = main ? main->GetWindowStyleFlag() : 0;
    if (main)
        main->SetWindowStyleFlag(style & ~wxSTAY_ON_TOP);
    OpenTool(tool);
    if (main)
        main->SetWindowStyleFlag(style);
}

void CDataToolsBar::OnClickAssignWeight()
{
    if (LoginGate())
        RunBelowMainWindow(Tool::WeightedAverage);
}

void CDataToolsBar::OnClickMerge()
{
    if (LoginGate())
        RunBelowMainWindow(Tool::Merge);
}

void CDataToolsBar::OnClickGrading()
{
    if (!LoginGate())
        return;
    // The answer-sheet tool keeps the main window's top-most state.
    CSystemSetupRules::BusyScope busy(g_quizSession);
    OpenTool(Tool::AnswerSheetMatch);
}

void CDataToolsBar::OnClickXmlImport()
{
    // The button has no action of its own.
}

void CDataToolsBar::OnClickReports()
{
    RunBelowMainWindow(Tool::Reports);
}

void CDataToolsBar::OpenTool(Tool tool)
{
    // Each case has its own braces because a switch may not jump past the construction of a local
    // dialog. The dialogs live on the stack, so RunModal has to return before they are destroyed.
    switch (tool)
    {
    case Tool::Reports:
    {
        CReportsDlg dlg(nullptr);
        CUiService::RunModal(dlg);
        break;
    }
    case Tool::WeightedAverage:
    {
        CWeightedAverageDlg dlg(nullptr);
        CUiService::RunModal(dlg);
        break;
    }
    case Tool::Merge:
    {
        CMergeDlg dlg(nullptr);
        CUiService::RunModal(dlg);
        break;
    }
    case Tool::AnswerSheetMatch:
    {
        CAnswerSheetMatchDlg dlg(nullptr);
        CUiService::RunModal(dlg);
        break;
    }
    }
}
