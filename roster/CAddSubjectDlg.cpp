/*
 * Adds a typed subject name to the database, puts the new number into the roster selection and
 * empties the page for the next name.
 */
#include "roster/CAddSubjectDlg.h"

#include "roster/CRosterSelection.h"
#include "roster/CSubjectManagement.h"
#include "roster/RosterUi.h"
#include "ui/CFormsButton.h"

#include <wx/textctrl.h>

using namespace RosterUi;

CAddSubjectDlg::CAddSubjectDlg(wxWindow* parent)
    : CNameEntryPage(
          parent, {IDD, nullptr, 0, "Subject Name:", IDC_SUBJECT_NAME, "Add", IDC_ADD, IDC_CANCEL})
{
}

void CAddSubjectDlg::OnClickAdd()
{
    const std::string name = TakeName();
    CAdoDatabase* db = Db();
    if (!db)
        return;
    const auto outcome = CSubjectManagement::AddSubject(*db, name);
    if (!Report(outcome.message, 95, name))
        return;
    g_rosterSelection.AddSubjectNo(outcome.subjectNo);
    // ChangeValue raises no text event, so the Add button is disabled by hand.
    GetNameEdit()->ChangeValue(wxString());
    GetAddButton()->Disable();
    GetNameEdit()->SetFocus();
    NotifyClassSettings(1, 0, true);
}
