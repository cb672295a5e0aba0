/*
 * Shows the points of each group in a grid where only the append column can be edited. The model
 * holds the rows: a finished edit goes from the cell-changed event through CommitAppend into the
 * model and comes back to the grid through ShowRow. Grid row 0 is the heading, so grid row r
 * stands for model row r - 1. OK, Cancel and Detail each close an open cell editor before the
 * dialog ends.
 */
#include "activity/runner/CGroupReportDlg.h"

#include "app/CommonUtils.h"
#include "res/StringTable.h"
#include "roster/RosterDialogEnd.h"
#include "ui/CFormsButton.h"
#include "ui/CUiService.h"
#include "ui/ColorRef.h"

#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/valtext.h>

namespace
{
constexpr COLORREF kHeaderBack = 0xE4A390;

// Typed appended points take what a decimal number may hold.
class CDecimalValidator : public wxValidator
{
public:
    CDecimalValidator() { Bind(wxEVT_CHAR, &CDecimalValidator::OnChar, this); }
    // The grid's editor keeps a clone, and a newly built one binds OnChar to itself; event
    // bindings are not carried over by copying.
    wxObject* Clone() const override { return new CDecimalValidator(); }
    bool Validate(wxWindow*) override { return true; }
    bool TransferToWindow() override { return true; }
    bool TransferFromWindow() override { return true; }

private:
    // Skip lets a key through to the text control; without it the key is swallowed. Codes below
    // the space, such as Backspace, and those from WXK_START up, such as the arrows, pass so that
    // editing still works.
    void OnChar(wxKeyEvent& event)
    {
        int key = event.GetKeyCode();
        if (key < WXK_SPACE || key >= WXK_START || FilterDecimalChar(key))
            event.Skip();
    }
};
} // namespace

CGroupReportDlg::CGroupReportDlg(wxWindow* parent, CActivityRunCore& core, CAdoDatabase* db)
    : CIconDialog(IDD, parent, "Group Report", wxCAPTION | wxSTAY_ON_TOP), m_model(core, db)
{
    SetKeyFilter(FilterEsc);
    m_grid = new wxGrid(this, IDC_GRID, wxDefaultPosition, wxSize(620, 300));
    m_grid->CreateGrid(1, 5);
    m_grid->SetRowLabelSize(0);
    m_grid->SetColLabelSize(0); // row 0 is the heading
    m_grid->SetDefaultCellAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    m_grid->SetDefaultCellBackgroundColour(ColorFromRef(kDialogBackColor));
    m_grid->SetDefaultCellFont(wxFont(wxFontInfo(10).FaceName("Arial")));
    m_grid->SetDefaultRowSize(26);
    const int widths[] = {1350, 1850, 1950, 1800, 1800}; // twips
    const char* headings[] = {"Group No:", "Currently Points", "Total Points", "Append Points",
                              "Finally Points"};
    for (int c = 0; c < 5; ++c)
    {
        // Fifteen twips make a pixel at 96 dpi: 1350 becomes 90, and 1850 becomes 123 because the
        // division drops the rest.
        m_grid->SetColSize(c, widths[c] / 15);
        m_grid->SetCellValue(0, c, headings[c]);
        m_grid->SetCellBackgroundColour(0, c, ColorFromRef(kHeaderBack));
        m_grid->SetReadOnly(0, c);
    }
    auto* detail =
        new CFormsButton(this, IDC_DETAIL, "\"F1\" Detail", wxDefaultPosition, wxSize(110, 28));
    auto* ok = new CFormsButton(this, IDC_OK, "OK", wxDefaultPosition, wxSize(110, 28));
    auto* cancel =
        new CFormsButton(this, IDC_CANCEL, "\"F2\" Cancel", wxDefaultPosition, wxSize(110, 28));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(detail);
    buttons->AddStretchSpacer();
    buttons->Add(ok, 0, wxRIGHT, 10);
    buttons->Add(cancel);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_grid, 1, wxEXPAND | wxALL, 10);
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    FinishLayout(sizer);
    ClickOnKey(WXK_F1, IDC_DETAIL);
    ClickOnKey(WXK_F2, IDC_CANCEL);
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { OnInitDialog(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, IDC_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, IDC_CANCEL);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDetail(); }, IDC_DETAIL);
    m_grid->Bind(wxEVT_GRID_CELL_CHANGED,
                 [this](wxGridEvent& e)
                 {
                     if (e.GetCol() == COLUMN_APPEND)
                         CommitAppend(e.GetRow(), m_grid->GetCellValue(e.GetRow(), e.GetCol()));
                 });
    // Enter is OK, so the points still in the cell's editor count.
    OnEnter([this] { OnOK(); });
}

void CGroupReportDlg::OnInitDialog()
{
    CentreOnScreen();
    if (!m_model.Fill())
        CUiService::Message(LoadResString(IDS_CANNOT_OPEN_RECORDSET), wxOK | wxICON_INFORMATION,
                            this);
    const auto& rows = m_model.Rows();
    // The heading row stays and older group rows go, so filling the grid again does not pile up
    // rows.
    if (m_grid->GetNumberRows() > 1)
        m_grid->DeleteRows(1, m_grid->GetNumberRows() - 1);
    m_grid->AppendRows(static_cast<int>(rows.size()));
    auto* editor = new wxGridCellTextEditor();
    editor->SetValidator(CDecimalValidator());
    for (int r = 1; r <= static_cast<int>(rows.size()); ++r)
    {
        for (int c = 0; c < 5; ++c)
        {
            m_grid->SetReadOnly(r, c, c != COLUMN_APPEND);
            if (c == 0 || r % 2 == 0)
                m_grid->SetCellBackgroundColour(r, c, ColorFromRef(kHeaderBack));
        }
        // SetCellEditor takes over one reference for each cell. With 3 rows the count rises from 1
        // to 4 and the DecRef after the loop leaves 3; with no rows that DecRef frees the editor.
        editor->IncRef();
        m_grid->SetCellEditor(r, COLUMN_APPEND, editor);
        ShowRow(r);
    }
    editor->DecRef();
}

void CGroupReportDlg::ShowRow(int row)
{
    const auto& rows = m_model.Rows();
    if (row < 1 || row > static_cast<int>(rows.size()))
        return;
    const CGroupReportModel::Row& r = rows[static_cast<size_t>(row) - 1];
    auto points = [](float v) { return wxString::Format("%.2f", static_cast<double>(v)); };
    m_grid->SetCellValue(row, 0, wxString::Format("%d", r.group));
    m_grid->SetCellValue(row, 1, points(r.current));
    m_grid->SetCellValue(row, 2, points(r.total));
    m_grid->SetCellValue(row, COLUMN_APPEND, points(r.append));
    m_grid->SetCellValue(row, COLUMN_FINAL, points(r.final));
}

// The model is addressed by group number, not by row. ShowRow then rewrites the whole row, so the
// cell shows the model's value instead of the typed text, and the final points follow.
void CGroupReportDlg::CommitAppend(int row, const wxString& text)
{
    if (row < 1 || row > static_cast<int>(m_model.Rows().size()))
        return;
    m_model.CommitAppend(m_model.Rows()[static_cast<size_t>(row) - 1].group, text.utf8_string());
    ShowRow(row);
}

void CGroupReportDlg::OnOK()
{
    // A value still in the editor counts, and the editor goes before the
    // table does.
    if (m_grid->IsCellEditControlEnabled())
    {
        // Saving raises the cell-changed event, and its handler passes the value to CommitAppend.
        m_grid->SaveEditControlValue();
        m_grid->DisableCellEditControl();
    }
    EndRosterDialog(*this, wxID_OK);
}

void CGroupReportDlg::OnCancel()
{
    if (m_grid->IsCellEditControlEnabled())
        m_grid->DisableCellEditControl();
    // Comes after the editor is closed, since closing it can still commit typed text to the model.
    m_model.Cancel();
    EndRosterDialog(*this, wxID_CANCEL);
}

void CGroupReportDlg::OnDetail()
{
    if (m_grid->IsCellEditControlEnabled())
        m_grid->DisableCellEditControl();
    // The dialog ends with wxID_CANCEL here too, so this flag is what tells Detail from Cancel.
    // The model's Cancel is not called, so points already appended stay in the model.
    m_detailChosen = true;
    EndRosterDialog(*this, wxID_CANCEL);
}
