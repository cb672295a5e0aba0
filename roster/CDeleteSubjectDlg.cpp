/*
 * Lets the user pick a subject and delete it by its number, which is read from g_rosterSelection
 * and not from the combo. Filling the list therefore has to store the current choice there as
 * well, which Refill does through OnSelchangeSubject.
 */
#include "roster/CDeleteSubjectDlg.h"

#include "roster/CRosterSelection.h"
#include "roster/CSubjectManagement.h"
#include "roster/RosterUi.h"
#include "ui/CFormsButton.h"

#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

using namespace RosterUi;

CDeleteSubjectDlg::CDeleteSubjectDlg(wxWindow* parent) : wxPanel(parent, IDD)
{
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    m_subjects = AddNameList(this, grid, "Subject Name:", IDC_SUBJECT);
    FinishPage(this, grid, IDC_DELETE, "Detele", IDC_CANCEL, false);

    m_subjects->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnSelchangeSubject(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickDelete(); }, IDC_DELETE);
}

void CDeleteSubjectDlg::Refill()
{
    if (FillNameCombo(m_subjects, CClassSettings::SubjectList, this))
        OnSelchangeSubject();
}

void CDeleteSubjectDlg::OnSelchangeSubject()
{
    g_rosterSelection.SetSubjectIndex(m_subjects->GetSelection());
    NotifyClassSettings(1, 0);
}

void CDeleteSubjectDlg::OnClickDelete()
{
    CAdoDatabase* db = Db();
    const int subjectNo = g_rosterSelection.GetSubjectNo();
    // A negative number means that no subject is selected.
    if (!db || subjectNo < 0)
        return;
    const auto outcome = CSubjectManagement::DeleteSubject(*db, subjectNo);
    if (!outcome.Ok())
    {
        Tell(outcome.message, this);
        return;
    }
    // Refill stores the combo's new choice in the selection, so the deleted number is taken out
    // first.
    g_rosterSelection.RemoveSubjectNo(subjectNo);
    Refill();
    NotifyClassSettings(1, 0, true);
}
