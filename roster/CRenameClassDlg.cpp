/*
 * Renames the class chosen in the list, using the name box and command button of CNameEntryPage.
 * FillClassCombo must be called to load the names, as the constructor does not do it.
 * OnClickUpdate cleans the name, renames through CClassEditing and, on success, fills the list
 * again and tells the class settings.
 */
#include "roster/CRenameClassDlg.h"

#include "roster/CClassEditing.h"
#include "roster/RosterUi.h"
#include "ui/CFormsButton.h"

#include <wx/combobox.h>
#include <wx/textctrl.h>

using namespace RosterUi;

CRenameClassDlg::CRenameClassDlg(wxWindow* parent)
    : CNameEntryPage(parent, {IDD, "Class Name:", IDC_CLASS, "New Name:", IDC_NEW_NAME, "Update",
                              IDC_UPDATE, IDC_CANCEL})
{
    GetClassCombo()->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnSelchangeClass(); });
}

void CRenameClassDlg::FillClassCombo()
{
    const bool any = FillNameCombo(GetClassCombo(), CClassSettings::ClassList, this) &&
                     GetClassCombo()->GetCount() > 0;
    GetClassCombo()->Enable(any);
    GetNewNameEdit()->Enable(any);
    // The refill keeps the typed name, so Update depends on both a class to rename and a name that
    // is already there.
    GetUpdateButton()->Enable(any && HasText(GetNewNameEdit()));
}

void CRenameClassDlg::OnSelchangeClass()
{
    SelectClassAt(GetClassCombo()->GetSelection());
}

void CRenameClassDlg::OnClickUpdate()
{
    const int position = GetClassCombo()->GetSelection();
    const std::string name = TakeName();
    CAdoDatabase* db = Db();
    if (!db || position < 0)
        return;
    const std::string oldName(GetClassCombo()->GetString(position).utf8_str());
    if (!Report(CClassEditing::RenameClass(*db, oldName, name).message, 67, name))
        return;
    FillClassCombo();
    // The refill rebuilds the list, so the position taken before it is chosen again.
    GetClassCombo()->SetSelection(position);
    GetNewNameEdit()->ChangeValue(wxString());
    GetUpdateButton()->Disable();
    GetNewNameEdit()->SetFocus();
    NotifyClassSettings(0, 0);
}
