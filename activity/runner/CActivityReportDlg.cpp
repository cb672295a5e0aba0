/*
 * Shows the report table that CActivityReportModel builds and passes the teacher's choices on to
 * two callbacks. Opening the dialog runs OnInitDialog, which has the model work out the login
 * groups first and the grid from them, then hands the result to Fill. A double-click or the
 * histogram button calls an opener set from outside, and does nothing if none was set. Building
 * the grid also stores the class total in the session, where the histogram later picks it up.
 */
#include "activity/runner/CActivityReportDlg.h"

#include "activity/runner/ResultValue.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "roster/RosterDialogEnd.h"
#include "ui/CColorStatic.h"
#include "ui/CFormsButton.h"
#include "ui/CUiService.h"
#include "ui/ColorRef.h"
#include "ui/Twips.h"

#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{
} // namespace

// The input is copied, but the database and session are held by address and must outlive the
// dialog. A null for either selects the application's own database or the global session.
CActivityReportDlg::CActivityReportDlg(wxWindow* parent, const CRunResultsInput& input,
                                       CAdoDatabase* database, CQuizSession* session)
    : CIconDialog(IDD, parent, "Report"), m_input(input),
      m_database(database ? database : theApp.GetDatabase()),
      m_session(session ? *session : g_quizSession)
{
    auto* heading = new wxStaticText(this, wxID_ANY, "Report");
    heading->SetFont(wxFont(wxFontInfo(14).Bold().FaceName("Times New Roman")));
    m_grid = new wxGrid(this, IDC_GRID, wxDefaultPosition, Dlu(437, 200));
    m_grid->CreateGrid(0, 0);
    m_grid->EnableEditing(false);
    m_grid->SetRowLabelSize(0);
    m_grid->SetColLabelSize(0); // row 0 of the table is its heading, as the original grid had
    m_grid->SetDefaultCellAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    m_grid->SetDefaultCellBackgroundColour(ColorFromRef(kDialogBackColor));
    m_grid->SetSelectionMode(wxGrid::wxGridSelectRows);
    m_averageText = NewResultValue(this, IDC_AVERAGE, Dlu(50, 10), "0,00");
    m_histogramButton = new CFormsButton(this, IDC_HISTOGRAM, "\"F1\" Histogram");
    auto* cancel = new CFormsButton(this, IDC_CANCEL, "\"F2\" Cancel");

    const int gap = Dlu(7, 0).x;
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(new wxStaticText(this, wxID_ANY, "Average:"), 0, wxALIGN_CENTRE_VERTICAL | wxRIGHT,
                gap / 2);
    bottom->Add(m_averageText, 0, wxALIGN_CENTRE_VERTICAL);
    bottom->AddStretchSpacer();
    bottom->Add(m_histogramButton, 0, wxRIGHT, gap);
    bottom->Add(cancel);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(heading, 0, wxALL, gap);
    sizer->Add(m_grid, 1, wxEXPAND | wxLEFT | wxRIGHT, gap);
    sizer->Add(bottom, 0, wxEXPAND | wxALL, gap);
    FinishLayout(sizer);
    CentreOnScreen();

    // Escape is tied to the Cancel button's id like F2, so both take the same way out through
    // OnClickCancel.
    ClickOnKey(WXK_F1, IDC_HISTOGRAM);
    ClickOnKey(WXK_F2, IDC_CANCEL);
    ClickOnKey(WXK_ESCAPE, IDC_CANCEL);
    // The template's hidden default OK: Return away from a button closes it.
    SetDefaultButton(wxID_OK);

    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { OnInitDialog(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickCancel(); }, IDC_CANCEL);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ShowHistogram(); }, IDC_HISTOGRAM);
    m_grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK,
                 [this](wxGridEvent& event) { OnGridDblClick(event.GetRow()); });
}

// Without a database the table stays empty and the average keeps its starting text. The histogram
// button is set before any query, so its state does not depend on the table being built.
void CActivityReportDlg::OnInitDialog()
{
    m_hostFamily = m_input.m_hostFamily;
    m_averageText->SetLabel("0,00");
    if (!m_database)
        return;
    CActivityReportModel model(*m_database, m_session, m_input);
    m_histogramButton->Enable(model.HistogramEnabled());
    // A failed group lookup is reported but does not stop the table: the list still has one entry
    // for each login, with group 0 where the row could not be read.
    std::string error;
    if (!model.BuildLoginGroups(m_loginGroups, error))
        CUiService::Message(error, wxOK | wxICON_INFORMATION, this);
    CActivityReportModel::Grid grid;
    if (!model.BuildGrid(m_loginGroups, grid, error))
    {
        CUiService::Message(error, wxOK | wxICON_INFORMATION, this);
        return;
    }
    Fill(grid);
}

// Can be called again on a filled grid, because old rows and columns are removed first. With no
// students, only the heading row remains.
void CActivityReportDlg::Fill(const CActivityReportModel::Grid& grid)
{
    const int rows = static_cast<int>(grid.rows.size()) + 1;
    const int cols = static_cast<int>(grid.columns.size());
    if (m_grid->GetNumberRows() > 0)
        m_grid->DeleteRows(0, m_grid->GetNumberRows());
    if (m_grid->GetNumberCols() > 0)
        m_grid->DeleteCols(0, m_grid->GetNumberCols());
    m_grid->AppendCols(cols);
    m_grid->AppendRows(rows);
    for (int c = 0; c < cols; ++c)
    {
        m_grid->SetColSize(c, TwipsToPixels(grid.columns[static_cast<std::size_t>(c)].twips));
        m_grid->SetCellValue(0, c,
                             wxString::FromUTF8(grid.columns[static_cast<std::size_t>(c)].heading));
    }
    // Row 0 holds the headings, so grid row r shows data row r - 1: the first student,
    // grid.rows[0], appears in row 1.
    for (int r = 1; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            m_grid->SetCellValue(
                r, c,
                wxString::FromUTF8(
                    grid.rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c)]));
    // The heading, the first column and every even row are shaded.
    const wxColour shade = ColorFromRef(kShadedCellColor);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (r == 0 || c == 0 || r % 2 == 0)
                m_grid->SetCellBackgroundColour(r, c, shade);
    m_averageText->SetLabel(grid.average);
}

void CActivityReportDlg::OnClickCancel()
{
    EndRosterDialog(*this, wxID_CANCEL);
}

// Row 0 is the heading and opens nothing. The opener receives the texts of the first two cells,
// the device or login number and the student ID, so a change to the model's column order would
// change what it gets.
void CActivityReportDlg::OnGridDblClick(int row)
{
    if (row < 1 || row >= m_grid->GetNumberRows() || !m_openDetail)
        return;
    m_openDetail(m_grid->GetCellValue(row, 0).utf8_string(),
                 m_grid->GetCellValue(row, 1).utf8_string());
}

// The button state is checked here too, since this method is public and can be called without a
// click. The histogram is built anew on each call, so it reflects the session's answers at that
// moment rather than those at opening.
void CActivityReportDlg::ShowHistogram()
{
    if (!m_histogramButton->IsEnabled() || !m_database || !m_openHistogram)
        return;
    CActivityReportModel model(*m_database, m_session, m_input);
    m_openHistogram(model.BuildAnswerHistogram());
}

wxString CActivityReportDlg::GetAverageText() const
{
    return m_averageText->GetLabel();
}
