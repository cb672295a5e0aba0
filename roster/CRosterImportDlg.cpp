/*
 * Shows a roster import while it runs and, if some rows failed, lists them for the user. Opening
 * the dialog starts a one-shot timer, whose handler runs the whole import through CRosterImport
 * and moves the gauge from its callbacks. Full success closes the dialog with wxID_OK; otherwise
 * it stays until the user presses OK, which ends it with kReviewedCode. The caller can tell the
 * two endings apart by that code.
 */
#include "roster/CRosterImportDlg.h"

#include "roster/CRosterImport.h"
#include "roster/RosterDialogEnd.h"
#include "roster/RosterUi.h"
#include "ui/CFormsButton.h"

#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

using namespace RosterUi;

CRosterImportDlg::CRosterImportDlg(wxWindow* parent, const std::string& path, bool students,
                                   const std::string& chosenClass)
    : CIconDialog(IDD, parent, students ? "Importing Students" : "Importing Teachers"),
      m_path(path), m_students(students), m_chosenClass(chosenClass),
      m_timer(this, TIMER_ROSTER_IMPORT)
{
    SetKeyFilter(FilterEnterAndEsc);
    m_status = new wxStaticText(this, IDC_STATUS, "Processing file...");
    // The range of 100 only holds until the importer reports the real number of rows.
    m_progress = new wxGauge(this, IDC_PROGRESS, 100, wxDefaultPosition, Dlu(220, 10));
    m_listTitle = new wxStaticText(this, IDC_LIST_TITLE,
                                   students ? "List of students not imported"
                                            : "List of teachers not imported");
    m_rejected = new wxListCtrl(this, IDC_REJECTED, wxDefaultPosition, Dlu(220, 100),
                                wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_status, 0, wxALL, 8);
    sizer->Add(m_progress, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    sizer->Add(m_listTitle, 0, wxALL, 8);
    sizer->Add(m_rejected, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    sizer->Add(MakeButton(this, IDC_OK, "OK"), 0, wxALL | wxALIGN_RIGHT, 8);
    FinishLayout(sizer);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndRosterDialog(*this, kReviewedCode); }, IDC_OK);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { OnTimer(); }, TIMER_ROSTER_IMPORT);
    Bind(wxEVT_INIT_DIALOG,
         [this](wxInitDialogEvent& e)
         {
             OnInitDialog();
             e.Skip();
         });
}

void CRosterImportDlg::OnInitDialog()
{
    // The work starts once the dialog is on screen.
    m_timer.StartOnce(200);
}

// The import runs inside this handler on the user interface thread, so the handler returns only
// when all rows are done.
void CRosterImportDlg::OnTimer()
{
    m_timer.Stop();
    if (RunImport())
        EndRosterDialog(*this, wxID_OK);
    else
        m_status->SetLabel("Some records are either already in database or invalid.");
}

bool CRosterImportDlg::RunImport()
{
    // Without a database nothing is imported, and the dialog stays open with an empty list.
    CAdoDatabase* db = Db();
    if (!db)
        return false;
    CRosterImport importer(*db);
    importer.onRange = [this](int first, int last)
    {
        // Rows 2 to 11 give a range of 10. A teacher sheet with headings only reports 2 to 1,
        // which would be 0, so the range is held at 1 or more.
        m_progress->SetRange(std::max(1, last - first + 1));
        m_progress->SetValue(0);
    };
    // Data starts in row 2, so `row - 1` is the number of rows done; the minimum keeps it within
    // the gauge.
    importer.onProgress = [this](int row)
    { m_progress->SetValue(std::min(m_progress->GetRange(), row - 1)); };
    bool ok;
    {
        // The inner block ends the busy cursor as soon as the import returns, before the list is
        // filled.
        wxBusyCursor wait;
        ok = m_students ? importer.ImportStudents(m_path, m_chosenClass)
                        : importer.ImportTeachers(m_path);
    }
    // Removes the columns as well as the items, so they can be built anew from this run's
    // headings.
    m_rejected->ClearAll();
    // The references point into `importer`, a local object, so the texts are copied into the list
    // before this method returns.
    const auto& headings = importer.GetRejectHeadings();
    for (std::size_t c = 0; c < headings.size(); ++c)
        m_rejected->InsertColumn(static_cast<long>(c), Wx(headings[c]));
    for (const auto& row : importer.GetRejected())
    {
        // The importer stores two or three cells for each rejected row, one per heading, so cell 0
        // exists and each further cell has its column.
        const long item = m_rejected->InsertItem(m_rejected->GetItemCount(), Wx(row.at(0)));
        for (std::size_t c = 1; c < row.size(); ++c)
            m_rejected->SetItem(item, static_cast<int>(c), Wx(row[c]));
    }
    // Wide enough for both the heading and the widest cell.
    for (int c = 0; c < m_rejected->GetColumnCount(); ++c)
    {
        // Each call replaces the width set before it, so the heading's width is saved first: a
        // heading of 80 over cells of 120 ends at 120, and the reverse does too.
        m_rejected->SetColumnWidth(c, wxLIST_AUTOSIZE_USEHEADER);
        const int heading = m_rejected->GetColumnWidth(c);
        m_rejected->SetColumnWidth(c, wxLIST_AUTOSIZE);
        m_rejected->SetColumnWidth(c, std::max(heading, m_rejected->GetColumnWidth(c)));
    }
    return ok;
}
