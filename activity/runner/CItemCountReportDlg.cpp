/*
 * Shows the table that CVote::ItemCountRows returns in a read-only grid. The constructor builds
 * the controls and their handlers; the rows are fetched and laid out only when the init event runs
 * OnInitDialog. The OK button ends the dialog.
 */
#include "activity/runner/CItemCountReportDlg.h"

#include "activity/runner/CVote.h"
#include "app/CQuizSession.h"
#include "roster/RosterDialogEnd.h"
#include "ui/CFormsButton.h"
#include "ui/ColorRef.h"
#include "ui/DialogParts.h"

#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{
} // namespace

// The session is kept by reference, g_quizSession when none is given, so it must outlive the
// dialog.
CItemCountReportDlg::CItemCountReportDlg(wxWindow* parent, int hostFamily, CQuizSession* session)
    : CIconDialog(IDD, parent, "Report", wxCAPTION | wxSTAY_ON_TOP), m_hostFamily(hostFamily),
      m_session(session ? *session : g_quizSession)
{
    SetKeyFilter(FilterEnterAndEsc);
    auto* heading = new wxStaticText(this, IDC_TITLE, "Report");
    heading->SetFont(wxFont(wxFontInfo(14).Bold().FaceName("Times New Roman")));
    m_grid = new wxGrid(this, IDC_GRID, wxDefaultPosition, Dlu(380, 180));
    m_grid->CreateGrid(0, 0);
    m_grid->EnableEditing(false);
    m_grid->SetRowLabelSize(0);
    m_grid->SetColLabelSize(0); // row 0 is the heading
    m_grid->SetDefaultCellAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    auto* ok = new CFormsButton(this, IDC_OK, "\"F2\" OK", wxDefaultPosition, Dlu(60, 16));
    const int gap = Dlu(6, 0).x;
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(heading);
    ClickOnKey(WXK_F2, IDC_OK);
    FinishLayout(HeadingGridOkColumn(top, m_grid, ok, gap));
    CentreOnScreen();
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { OnInitDialog(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndRosterDialog(*this, wxID_OK); }, IDC_OK);
}

void CItemCountReportDlg::OnInitDialog()
{
    CentreOnScreen();
    auto rows = CVote::ItemCountRows(m_session, m_hostFamily);
    // The heading row sets the column count, so the result must hold at least that row, and no
    // later row may be shorter.
    const int cols = static_cast<int>(rows[0].size());
    // Old rows and columns go first, because the appends below add to what the grid holds.
    if (m_grid->GetNumberRows() > 0)
        m_grid->DeleteRows(0, m_grid->GetNumberRows());
    if (m_grid->GetNumberCols() > 0)
        m_grid->DeleteCols(0, m_grid->GetNumberCols());
    m_grid->AppendCols(cols);
    m_grid->AppendRows(static_cast<int>(rows.size()));
    // Every item column takes an equal share; the first a little more.
    const int width = m_grid->GetClientSize().x;
    const int item = width / (cols + 1);
    // With width 400 and 5 columns, item is 66 and the first column gets 400 - 264 - 4 = 132, so
    // the total stays 4 pixels inside the client width.
    for (int c = 0; c < cols; ++c)
        m_grid->SetColSize(c, c == 0 ? width - item * (cols - 1) - 4 : item);
    const wxColour back = ColorFromRef(kDialogBackColor);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < cols; ++c)
        {
            m_grid->SetCellValue(r, c, wxString::FromUTF8(rows[static_cast<size_t>(r)][c]));
            // Odd rows below the heading keep the grid's default colour except in column 0, which
            // gives the banding.
            if (r == 0 || c == 0 || r % 2 == 0)
                m_grid->SetCellBackgroundColour(r, c, back);
        }
}
