#include "roster/CAddClassDlg.h"

#include "app/CommonUtils.h"
#include "roster/CClassEditing.h"
#include "roster/CRosterDb.h"
#include "roster/CRosterSelection.h"
#include "roster/RosterUi.h"
#include "ui/CFormsButton.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>

using namespace RosterUi;

CAddClassDlg::CAddClassDlg(wxWindow* parent) : wxPanel(parent, IDD)
{
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    m_name = AddEdit(this, grid, "Class Name:", IDC_CLASS_NAME, 32, wxTE_PROCESS_ENTER);
    FilterChars(m_name, FilterNoQuote);
    m_add = MakeButton(this, IDC_ADD, "Add");
    m_add->Disable();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_add, 0, wxRIGHT, 5);
    buttons->Add(MakeButton(this, IDC_CANCEL, "Cancel"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxALL, 8);
    sizer->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 8);
    SetSizerAndFit(sizer);

    m_name->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnChangeClassName(); });
    // Enter adds when Add is enabled and never closes the dialog.
    m_name->Bind(wxEVT_TEXT_ENTER,
                 [this](wxCommandEvent&)
                 {
                     if (m_add->IsEnabled())
                         OnClickAdd();
                 });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickAdd(); }, IDC_ADD);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { CloseToolDialog(this); }, IDC_CANCEL);
}

void CAddClassDlg::OnChangeClassName()
{
    m_add->Enable(HasText(m_name));
}

void CAddClassDlg::FocusName()
{
    m_name->SetFocus();
}

void CAddClassDlg::OnClickAdd()
{
    const std::string name = CRosterDb::CleanName(Text(m_name));
    SetText(m_name, name);
    CAdoDatabase* db = Db();
    if (!db)
        return;
    const auto outcome = CClassEditing::AddClass(*db, name);
    if (outcome.message == 4)
    {
        TellWith(outcome.message, name, this);
        FocusAll(m_name);
        return;
    }
    if (!outcome.Ok())
    {
        Tell(outcome.message, this);
        return;
    }
    m_add->Disable();
    g_rosterSelection.AddClassNo(outcome.classNo);
    NotifyClassSettings(0, 0, true);
    // Queued: Class Settings offers the students once Edit Class has closed.
    NotifyClassSettings(0, 3);
    CloseToolDialog(this);
}
