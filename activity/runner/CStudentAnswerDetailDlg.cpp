/*
 * Shows one student's answers as a grid of question number, answer text and points. The
 * constructor lays out the controls with an empty grid, and the init event then fills it from
 * m_studentKey, the session and the copied run input, so the key has to be set before the dialog
 * opens. On hosts outside family 2 the class's device roster is read from the database first,
 * because the answer lookup takes it as an argument.
 */
#include "activity/runner/CStudentAnswerDetailDlg.h"

#include "activity/runner/CAnswerDetailsModel.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "roster/RosterDialogEnd.h"
#include "ui/CFormsButton.h"
#include "ui/CUiService.h"
#include "ui/ColorRef.h"
#include "ui/DialogParts.h"
#include "ui/Twips.h"

#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
} // namespace

// A null database or session falls back to the application's own. The session is held by
// reference, so one passed in must outlive the dialog.
CStudentAnswerDetailDlg::CStudentAnswerDetailDlg(wxWindow* parent, const CRunResultsInput& input,
                                                 CAdoDatabase* database, CQuizSession* session)
    : CIconDialog(IDD, parent, "Answer Detail"), m_input(input),
      m_database(database ? database : theApp.GetDatabase()),
      m_session(session ? *session : g_quizSession)
{
    // Only OK closes it.
    SetKeyFilter(FilterEsc);
    m_keyText =
        new wxTextCtrl(this, IDC_STUDENT_KEY, "", wxDefaultPosition, Dlu(60, 12), wxTE_READONLY);
    m_grid = new wxGrid(this, IDC_GRID, wxDefaultPosition, Dlu(230, 200));
    m_grid->CreateGrid(0, 3);
    m_grid->HideRowLabels();
    m_grid->HideColLabels();
    m_grid->EnableEditing(false);
    m_grid->SetDefaultCellAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    m_grid->SetDefaultCellBackgroundColour(ColorFromRef(kDialogBackColor));
    m_grid->SetBackgroundColour(ColorFromRef(kDialogBackColor));
    auto* ok = new CFormsButton(this, IDC_OK, "\"F2\" OK");

    const int gap = Dlu(6, 0).x;
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticText(this, wxID_ANY, "Student ID:"), 0, wxALIGN_CENTRE_VERTICAL | wxRIGHT,
             gap / 2);
    top->Add(m_keyText, 0, wxALIGN_CENTRE_VERTICAL);
    ClickOnKey(WXK_F2, IDC_OK);
    FinishLayout(HeadingGridOkColumn(top, m_grid, ok, gap));
    CentreOnScreen();

    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { OnInitDialog(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndRosterDialog(*this, wxID_OK); }, IDC_OK);
}

void CStudentAnswerDetailDlg::OnInitDialog()
{
    m_keyText->ChangeValue(wxString::FromUTF8(m_studentKey));
    CAnswerDetailsModel::DeviceRoster roster;
    // A failed read is reported but does not stop the filling: the lookup then runs with whatever
    // the roster holds.
    if (m_input.m_hostFamily != 2 && m_database)
    {
        std::string error;
        if (!CAnswerDetailsModel::ReadDeviceRoster(*m_database, m_session.m_classNo, roster, error))
            CUiService::Message("Description   =   '" + error + "'\n", wxOK, this);
    }
    auto rows = CAnswerDetailsModel::StudentAnswers(m_session, m_input, roster, m_studentKey);
    // Old rows go first, so a second init event does not append to an earlier filling.
    if (m_grid->GetNumberRows() > 0)
        m_grid->DeleteRows(0, m_grid->GetNumberRows());
    // The extra row carries the headings, as the grid's own column labels are hidden. Three
    // answers make four rows, and a student without answers still gets the heading row.
    m_grid->AppendRows(static_cast<int>(rows.size()) + 1);
    const int widths[] = {1550, 1440, 1290};
    const char* headings[] = {"Question No:", "Answer", "Points"};
    const wxColour shade = ColorFromRef(kShadedCellColor);
    for (int c = 0; c < 3; ++c)
    {
        m_grid->SetColSize(c, TwipsToPixels(widths[c]));
        m_grid->SetCellValue(0, c, headings[c]);
        m_grid->SetCellBackgroundColour(0, c, shade);
    }
    for (int r = 1; r <= static_cast<int>(rows.size()); ++r)
    {
        // Row 0 is the heading, so grid row r shows rows[r - 1].
        const auto& row = rows[static_cast<size_t>(r - 1)];
        m_grid->SetCellValue(r, 0, wxString::Format("%d", row.question));
        m_grid->SetCellBackgroundColour(r, 0, shade);
        m_grid->SetCellValue(r, 1, wxString::FromUTF8(row.answer));
        m_grid->SetCellValue(r, 2, wxString::Format("%d", row.points));
        // Even rows are shaded across the answer and points columns too. The question column is
        // shaded in each row, so row 2 is shaded throughout and row 3 in its first cell alone.
        if (r % 2 == 0)
            for (int c = 1; c < 3; ++c)
                m_grid->SetCellBackgroundColour(r, c, shade);
    }
    m_grid->ForceRefresh();
}
