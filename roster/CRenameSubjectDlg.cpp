/*
 * Renames the subject chosen in the list, on top of CNameEntryPage. Refill loads the names and
 * resets the page, a choice in the list is passed on to g_rosterSelection, and OnClickUpdate
 * renames through CSubjectManagement and refills. The constructor leaves the list empty until
 * Refill is called.
 */
#include "roster/CRenameSubjectDlg.h"

#include "roster/CRosterSelection.h"
#include "roster/CSubjectManagement.h"
#include "roster/RosterUi.h"
#include "ui/CFormsButton.h"

#include <wx/combobox.h>
#include <wx/textctrl.h>

using namespace RosterUi;

CRenameSubjectDlg::CRenameSubjectDlg(wxWindow* parent)
    : CNameEntryPage(parent, {IDD, "Subject Name:", IDC_SUBJECT, "New Name:", IDC_NEW_NAME,
                              "Update", IDC_UPDATE, IDC_CANCEL})
{
    GetSubjectCombo()->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnSelchangeSubject(); });
}

void CRenameSubjectDlg::Refill()
{
    const bool any = FillNameCombo(GetSubjectCombo(), CClassSettings::SubjectList, this) &&
                     GetSubjectCombo()->GetCount() > 0;
    GetSubjectCombo()->Enable(any);
    GetNewNameEdit()->Enable(any);
    GetNewNameEdit()->ChangeValue(wxString());
    // ChangeValue sends no text event, so OnChangeName does not run and the button has to be
    // disabled here.
    GetUpdateButton()->Disable();
}

void CRenameSubjectDlg::OnSelchangeSubject()
{
    g_rosterSelection.SetSubjectIndex(GetSubjectCombo()->GetSelection());
    NotifyClassSettings(1, 0);
}

void CRenameSubjectDlg::OnClickUpdate()
{
    const std::string name = TakeName();
    CAdoDatabase* db = Db();
    const int position = GetSubjectCombo()->GetSelection();
    if (!db || position < 0)
        return;
    const unsigned message =
        CSubjectManagement::RenameSubject(
            *db, std::string(GetSubjectCombo()->GetString(position).utf8_str()), name)
            .message;
    const bool renamed = Report(message, 95, name);
    // A refused name stays for correction; after a database failure the list
    // is read again all the same.
    if (!renamed && message != 105)
        return;
    // Refill also empties the name box, which is why a refused name has to return before it.
    Refill();
    if (!renamed)
        return;
    GetNewNameEdit()->SetFocus();
    NotifyClassSettings(1, 0, true);
}
