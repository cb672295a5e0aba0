/*
 * Asks whether students are to be added or imported, and passes the choice on as a notification to
 * Class Settings before closing. Cancel closes without sending one.
 */
#include "roster/CStudentSettingsDlg.h"

#include "roster/RosterDialogEnd.h"
#include "roster/RosterUi.h"
#include "ui/CFormsButton.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

using namespace RosterUi;

CStudentSettingsDlg::CStudentSettingsDlg(wxWindow* parent)
    : CIconDialog(IDD, parent, "Student Settings")
{
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Select a method");
    // wxRB_GROUP opens a new group that the next radio button joins, so choosing one clears the
    // other.
    m_add = new wxRadioButton(box->GetStaticBox(), IDC_ADD, "Add Students", wxDefaultPosition,
                              wxDefaultSize, wxRB_GROUP);
    m_import = new wxRadioButton(box->GetStaticBox(), IDC_IMPORT, "Import Students");
    box->Add(m_add, 0, wxALL, 5);
    box->Add(m_import, 0, wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(MakeButton(this, IDC_OK, "OK"), 0, wxRIGHT, 5);
    buttons->Add(MakeButton(this, IDC_CANCEL, "Cancel"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(box, 0, wxEXPAND | wxALL, 8);
    sizer->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 8);
    FinishLayout(sizer);
    // Matches the button preselected below: 0 stands for adding and 1 for importing.
    m_method = 0;
    m_add->SetValue(true);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickOk(); }, IDC_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndRosterDialog(*this, wxID_CANCEL); }, IDC_CANCEL);
}

void CStudentSettingsDlg::OnClickOk()
{
    // The notification uses other numbers than GetMethod: adding is 0 here and sent as 1,
    // importing is 1 and sent as 2.
    m_method = m_import->GetValue() ? 1 : 0;
    // Queued, so Class Settings opens the next dialog once this one is gone.
    NotifyClassSettings(0, m_method == 1 ? 2 : 1);
    EndRosterDialog(*this, wxID_OK);
}
