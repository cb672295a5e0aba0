/*
 * Puts a window round the hardware test model and keeps the two in step: timer ticks with bytes
 * waiting, button presses and ID-setting clicks go to the model, and ShowModel then copies its
 * page back into the controls. The constructor creates the model before the controls, since their
 * layout depends on its family and mode, and then opens the test on the host. The destructor stops
 * the timer before it ends the test, so no tick polls a test that is over.
 */
#include "host/CHardwareTestDlg.h"

#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "host/CClosedHostPort.h"
#include "host/CRemoteInputEmulator.h"
#include "host/RemoteIdPageParts.h"
#include "ui/CColorStatic.h"
#include "ui/CFormsButton.h"
#include "ui/ColorRef.h"

#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>

namespace
{

// COLORREF keeps red in the low byte, so this is red 0x90, green 0xA4, blue 0xE4: a light blue.
constexpr COLORREF kHeaderColor = 0xE4A490;
// The control IDs have gaps (1218 is followed by 1220), so a grid's ID can't be computed as
// IDC_GRID_1 + g.
constexpr int kGridIds[CHardwareTestModel::kGrids] = {
    CHardwareTestDlg::IDC_GRID_1, CHardwareTestDlg::IDC_GRID_2, CHardwareTestDlg::IDC_GRID_3,
    CHardwareTestDlg::IDC_GRID_4};

// Column widths of 1100 and 1600 twips at 96 dots an inch.
constexpr int kIdColumnWidth = 1100 * 96 / 1440;
// 1600 * 96 / 1440 is 106.67, cut to 106 pixels by the integer division; the ID column comes to
// 73.
constexpr int kKeyColumnWidth = 1600 * 96 / 1440;

} // namespace

CHardwareTestDlg::CHardwareTestDlg(wxWindow* parent, int mode)
    : CIconDialog(IDD, parent, "Hardware Test"), m_timer(this)
{
    // The model keeps the port by reference and writes to it once more in the destructor, so the
    // port must outlive the dialog.
    m_model = std::make_unique<CHardwareTestModel>(CClosedHostPort::AppPortOrClosed(),
                                                   theApp.GetHostType(), mode);
    // Copied once, before the first poll: pointer keys are matched against this copy, and a later
    // change in the session is not followed.
    m_model->m_sessionByte = g_quizSession.m_sessionByte;
    m_model->m_onIdConfirmed = [] { remote_id_page::PlayConfirmation(); };
    m_model->m_onPointerKey = [](uint8_t code) { g_remoteInput.HandleKey(code); };
    BuildControls();

    g_quizSession.m_programState = CQuizSession::STATE_HARDWARE_TEST;
    // atoi turns a test ID that doesn't start with a number into 0.
    m_model->Open(g_quizSession.m_classNo, std::atoi(g_quizSession.m_testId.c_str()));
    const bool framed = m_model->GetFamily() == CHardwareTestModel::FamilyMT620;
    m_timer.Start(framed ? kFramePollMs : kRecordPollMs);

    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTimer(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnPrevious(); }, IDC_PREVIOUS);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnNext(); }, IDC_NEXT);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnReset(); }, IDC_RESET);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndDialog(wxID_OK); }, IDC_OK);
    // OnTimer redraws only after host bytes, so the first page has to be drawn here.
    ShowModel();
}

CHardwareTestDlg::~CHardwareTestDlg()
{
    m_timer.Stop();
    m_model->Close();
    g_quizSession.m_programState = CQuizSession::STATE_OTHER_PAGE;
}

void CHardwareTestDlg::BuildControls()
{
    const bool framed = m_model->GetFamily() == CHardwareTestModel::FamilyMT620;
    const bool idSetting = m_model->GetMode() == CHardwareTestModel::ModeIdSetting;
    if (idSetting)
        SetTitle("Set remote ID and hardware test");
    const int gap = Dlu(4, 0).x;

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Without ID setting the steps are left out and the dialog is shorter.
    if (idSetting)
    {
        // m_steps stays null when the steps are left out.
        m_steps = new wxStaticBoxSizer(wxVERTICAL, this, "Steps to set student remote ID");
        // The texts are children of the static box, not of the dialog, as wxWidgets recommends for
        // the contents of a static box sizer.
        wxWindow* box = m_steps->GetStaticBox();
        for (const char* line :
             {"1. Press and hold the key 'B' and then press the key 'Rush Quiz'.",
              "2. Release both keys at the same time.",
              "3. Click a ID grid below to set. (You can turn the pages by clicking the button "
              "'<' or '>'.)",
              "4. Green indicates success, red indicates failure. "})
            m_steps->Add(new wxStaticText(box, wxID_ANY, line), 0, wxALL, 2);
        sizer->Add(m_steps, 0, wxEXPAND | wxALL, gap);
    }

    auto* grids = new wxBoxSizer(wxHORIZONTAL);
    for (int g = 0; g < CHardwareTestModel::kGrids; ++g)
    {
        auto* grid = new wxGrid(this, kGridIds[g]);
        grid->CreateGrid(CHardwareTestModel::kIdsPerGrid, 2);
        grid->HideRowLabels();
        grid->EnableEditing(false);
        grid->DisableDragGridSize();
        grid->SetColLabelValue(0, "ID");
        grid->SetColLabelValue(1, framed ? "Student ID" : "Key");
        grid->SetColSize(0, kIdColumnWidth);
        grid->SetColSize(1, kKeyColumnWidth);
        grid->SetDefaultCellAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
        grid->SetDefaultCellBackgroundColour(ColorFromRef(kDialogBackColor));
        grid->SetLabelBackgroundColour(ColorFromRef(kHeaderColor));
        // Passing true also gives this height to the 25 rows that CreateGrid has already made.
        grid->SetDefaultRowSize(Dlu(0, 9).y, true);
        for (int r = 0; r < CHardwareTestModel::kIdsPerGrid; ++r)
            grid->SetCellBackgroundColour(r, 0, ColorFromRef(kHeaderColor));
        grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK,
                   [this, g](wxGridEvent& e)
                   {
                       // Grid rows count from 0, the model's from 1. The lambda holds g by value
                       // because the loop is long over when a click arrives.
                       OnGridClick(g, e.GetRow() + 1);
                       // Lets the grid go on with its own click handling, such as moving its
                       // cursor.
                       e.Skip();
                   });
        m_grids[static_cast<size_t>(g)] = grid;
        // The gap goes between grids only, so the last one (g = 3) gets none.
        grids->Add(grid, 0, wxRIGHT, g + 1 < CHardwareTestModel::kGrids ? gap : 0);
    }
    sizer->Add(grids, 0, wxLEFT | wxRIGHT, gap);

    m_previous = new CFormsButton(this, IDC_PREVIOUS, "<");
    m_next = new CFormsButton(this, IDC_NEXT, ">");
    auto* label = new wxStaticText(this, IDC_TEACHER_LABEL, "Teacher's key:");
    m_editLabel = new wxStaticText(this, IDC_EDIT_LABEL, framed ? "Hardware CH:" : "");
    m_teacherKey = new wxTextCtrl(this, IDC_TEACHER_KEY, wxString(), wxDefaultPosition, Dlu(50, 12),
                                  wxTE_READONLY);
    m_teacherKey->SetForegroundColour(ColorFromRef(MakeColorRef(255, 0, 0)));
    // The controls are created for each family and merely hidden, so ShowModel can fill
    // m_teacherKey without asking which family it is.
    m_teacherKey->Show(framed);
    m_editLabel->Show(framed);
    label->Show(!framed);
    m_keyDisplay = new CColorStatic(this, wxID_ANY, wxString(), wxDefaultPosition, Dlu(80, 16),
                                    wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    m_keyDisplay->SetTextColor(MakeColorRef(255, 0, 0));
    m_keyDisplay->SetBkColor(kDialogBackColor);
    m_keyDisplay->SetFont("MS Sans Serif", Dlu(0, 12).y);
    m_keyDisplay->SetCentreVertically(true);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_previous, 0, wxRIGHT, gap);
    row->Add(m_next, 0, wxRIGHT, 3 * gap);
    row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    row->Add(m_editLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    row->Add(m_teacherKey, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    row->Add(m_keyDisplay, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 3 * gap);
    row->Add(new CFormsButton(this, IDC_RESET, "Reset"), 0, wxRIGHT, gap);
    row->Add(new CFormsButton(this, IDC_OK, "OK"));
    sizer->Add(row, 0, wxEXPAND | wxALL, gap);
    FinishLayout(sizer);
}

void CHardwareTestDlg::ShowModel()
{
    // Page 2 gives first = 100, so its cells are numbered 101 to 200.
    const int first = (m_model->GetPage() - 1) * CHardwareTestModel::kIdsPerPage;
    for (int g = 0; g < CHardwareTestModel::kGrids; ++g)
    {
        wxGrid* grid = m_grids[static_cast<size_t>(g)];
        // Batching holds back repainting during the 75 cell updates of a grid.
        grid->BeginBatch();
        for (int r = 0; r < CHardwareTestModel::kIdsPerGrid; ++r)
        {
            const int index = g * CHardwareTestModel::kIdsPerGrid + r;
            grid->SetCellValue(r, 0, wxString::Format("%d", first + index + 1));
            grid->SetCellValue(r, 1, wxString::FromUTF8(m_model->GetCellText(index)));
            grid->SetCellBackgroundColour(r, 1, ColorFromRef(m_model->GetCellColour(index)));
        }
        grid->EndBatch();
    }
    m_previous->Enable(m_model->CanPageBack());
    m_next->Enable(m_model->CanPageForward());
    const wxString teacher = wxString::FromUTF8(m_model->GetTeacherKeyText());
    // Unchanged text is left alone, so a selection in the field survives the polls. ChangeValue,
    // unlike SetValue, sends no text event.
    if (m_teacherKey->GetValue() != teacher)
        m_teacherKey->ChangeValue(teacher);
    const wxString shown = wxString::FromUTF8(m_model->GetKeyDisplay());
    if (m_keyDisplay->GetLabel() != shown)
        m_keyDisplay->SetLabel(shown);
}

void CHardwareTestDlg::OnTimer()
{
    CHostPort& port = CClosedHostPort::AppPortOrClosed();
    // An idle tick ends here without a redraw. Part of a key record is enough to get past, but
    // Poll then leaves it on the port until the record is whole.
    if (!port.IsOpen() || port.BytesWaiting() <= 0)
        return;
    m_model->Poll();
    ShowModel();
}

void CHardwareTestDlg::OnPrevious()
{
    m_model->PageBack();
    ShowModel();
}

void CHardwareTestDlg::OnNext()
{
    m_model->PageForward();
    ShowModel();
}

void CHardwareTestDlg::OnReset()
{
    m_model->Reset();
    ShowModel();
}

void CHardwareTestDlg::OnGridClick(int grid, int row)
{
    // ClickCell makes the same check; returning here spares the redraw as well.
    if (m_model->GetMode() != CHardwareTestModel::ModeIdSetting)
        return;
    // The wait for the remote's reply happens inside this call, with a limit of 300 ms on an MT310
    // and 100 ms on an MI150, so the cell's new colour shows only afterwards.
    m_model->ClickCell(grid, row);
    ShowModel();
}
