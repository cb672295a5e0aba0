#include "roster/CRenameClassDlg.h"

#include "app/CommonUtils.h"
#include "roster/CClassEditing.h"
#include "roster/CRosterDb.h"
#include "roster/CRosterSelection.h"
#include "roster/RosterUi.h"
#include "ui/CFormsButton.h"

#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace RosterUi;

CRenameClassDlg::CRenameClassDlg(wxWindow* parent) : wxPanel(parent, IDD)
{
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    grid->Add(new wxStaticText(this, wxID_ANY, "Class Name:"), 0, wxALIGN_CENTER_VERTICAL);
    m_classes = new wxComboBox(this, IDC_CLASS, wxString(), wxDefaultPosition,
                               ConvertDialogToPixels(wxSize(110, 12)), 0, nullptr, wxCB_READONLY);
    grid->Add(m_classes);
    m_newName = AddEdit(this, grid, "New Name:", IDC_NEW_NAME, 32, wxTE_PROCESS_ENTER);
    FilterChars(m_newName, FilterNoQuote);
    EnterAsTab(m_classes);
    m_update = MakeButton(this, IDC_UPDATE, "Update");
    m_update->Disable();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_update, 0, wxRIGHT, 5);
    buttons->Add(MakeButton(this, IDC_CANCEL, "Cancel"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxALL, 8);
    sizer->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 8);
    SetSizerAndFit(sizer);

    m_classes->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnSelchangeClass(); });
    m_newName->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnChangeNewName(); });
    m_newName->Bind(wxEVT_TEXT_ENTER,
                    [this](wxCommandEvent&)
                    {
                        if (m_update->IsEnabled())
                            OnClickUpdate();
                    });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickUpdate(); }, IDC_UPDATE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { CloseToolDialog(this); }, IDC_CANCEL);
}

void CRenameClassDlg::FillClassCombo()
{
    const bool any =
        FillNameCombo(m_classes, CClassSettings::ClassList, this) && m_classes->GetCount() > 0;
    m_classes->Enable(any);
    m_newName->Enable(any);
    m_update->Enable(any && HasText(m_newName));
}

void CRenameClassDlg::OnSelchangeClass()
{
    SelectClassAt(m_classes->GetSelection());
}

void CRenameClassDlg::OnChangeNewName()
{
    m_update->Enable(HasText(m_newName));
}

void CRenameClassDlg::FocusNewName()
{
    m_newName->SetFocus();
}

void CRenameClassDlg::OnClickUpdate()
{
    const int position = m_classes->GetSelection();
    const std::string name = CRosterDb::CleanName(Text(m_newName));
    SetText(m_newName, name);
    CAdoDatabase* db = Db();
    if (!db || position < 0)
        return;
    const std::string oldName(m_classes->GetString(position).utf8_str());
    const auto outcome = CClassEditing::RenameClass(*db, oldName, name);
    if (outcome.message == 67)
    {
        TellWith(outcome.message, name, this);
        FocusAll(m_newName);
        return;
    }
    if (!outcome.Ok())
    {
        Tell(outcome.message, this);
        return;
    }
    FillClassCombo();
    m_classes->SetSelection(position);
    m_newName->ChangeValue(wxString());
    m_update->Disable();
    m_newName->SetFocus();
    NotifyClassSettings(0, 0);
}
