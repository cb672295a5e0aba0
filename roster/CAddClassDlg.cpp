/*
 * Adds a class under the typed name, makes it the current one in the shared roster selection, and
 * then notifies Class Settings.
 */
#include "roster/CAddClassDlg.h"

#include "roster/CClassEditing.h"
#include "roster/CRosterSelection.h"
#include "roster/RosterUi.h"
#include "ui/CFormsButton.h"

using namespace RosterUi;

CAddClassDlg::CAddClassDlg(wxWindow* parent)
    : CNameEntryPage(parent,
                     {IDD, nullptr, 0, "Class Name:", IDC_CLASS_NAME, "Add", IDC_ADD, IDC_CANCEL})
{
}

void CAddClassDlg::OnClickAdd()
{
    const std::string name = TakeName();
    CAdoDatabase* db = Db();
    if (!db)
        return;
    const auto outcome = CClassEditing::AddClass(*db, name);
    // Text 4 has a %s for the name. On failure the page stays open with Add still enabled.
    if (!Report(outcome.message, 4, name))
        return;
    // Keeps a second click from adding again before the page closes.
    GetAddButton()->Disable();
    g_rosterSelection.AddClassNo(outcome.classNo);
    NotifyClassSettings(0, 0, true);
    // Queued: Class Settings offers the students once Edit Class has closed.
    NotifyClassSettings(0, 3);
    CloseToolDialog(this);
}
