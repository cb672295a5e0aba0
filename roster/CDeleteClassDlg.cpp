/*
 * Offers the class list for deletion and keeps the list, the Delete button and the shared
 * g_rosterSelection in step. A choice in the combo goes into that selection, and the button acts
 * on the class number read back from it.
 */
#include "roster/CDeleteClassDlg.h"

#include "app/CQuizSession.h"
#include "roster/CClassEditing.h"
#include "roster/CRosterSelection.h"
#include "roster/RosterUi.h"
#include "ui/CFormsButton.h"

#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

using namespace RosterUi;

CDeleteClassDlg::CDeleteClassDlg(wxWindow* parent) : wxPanel(parent, IDD)
{
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    m_classes = AddNameList(this, grid, "Class Name:", IDC_CLASS);
    m_delete = FinishPage(this, grid, IDC_DELETE, "Delete", IDC_CANCEL, false);

    m_classes->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnSelchangeClass(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickDelete(); }, IDC_DELETE);
}

void CDeleteClassDlg::FillClassCombo()
{
    // Runs again after each deletion: with two classes the button is on, and once one of them goes
    // it turns off.
    FillNameCombo(m_classes, CClassSettings::ClassList, this);
    // The last class cannot be deleted.
    m_delete->Enable(m_classes->GetCount() > 1);
}

void CDeleteClassDlg::OnSelchangeClass()
{
    SelectClassAt(m_classes->GetSelection());
}

void CDeleteClassDlg::OnClickDelete()
{
    CAdoDatabase* db = Db();
    if (!db)
        return;
    const int classNo = g_rosterSelection.GetClassNo();
    const auto outcome = CClassEditing::DeleteClass(*db, classNo);
    if (!outcome.Ok())
    {
        Tell(outcome.message, this);
        return;
    }
    // The deleted number leaves the selection before the list is refilled, and the notice goes out
    // last.
    g_rosterSelection.RemoveClassNo(classNo);
    FillClassCombo();
    NotifyClassSettings(0, 0);
}
