/*
 * Collects a student's details and puts that student into the chosen class. Refresh fills the
 * class combo, and the combo's handler stores the class in g_rosterSelection and lists its
 * members. OnClickAdd reads the form, looks the ID up, asks before using a student who already
 * exists, and leaves the storing to CStudentRoster::AddToClass. Only a successful add clears the
 * form and reads the members again; each other way out keeps what was typed.
 */
#include "roster/CAddNewStudentDlg.h"

#include "app/CResponseApp.h"
#include "app/CommonUtils.h"
#include "roster/CGenderChoice.h"
#include "roster/CRosterSelection.h"
#include "roster/CStudentRoster.h"
#include "roster/RosterUi.h"
#include "ui/CFormsButton.h"
#include "ui/CUiService.h"

#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

using namespace RosterUi;

CAddNewStudentDlg::CAddNewStudentDlg(wxWindow* parent) : wxPanel(parent, IDD)
{
    auto* info = new wxStaticBoxSizer(wxVERTICAL, this, "Student Information");
    auto* grid = new wxFlexGridSizer(2, 4, 5);
    m_id = AddEdit(this, grid, "ID:", IDC_ID, 9);
    m_deviceLabel = new wxStaticText(this, IDC_DEVICE_LABEL, "Device No.:");
    grid->Add(m_deviceLabel, 0, wxALIGN_CENTER_VERTICAL);
    m_device = new wxTextCtrl(this, IDC_DEVICE, wxString(), wxDefaultPosition,
                              ConvertDialogToPixels(wxSize(110, 12)));
    // Three characters at most, so the number read in OnClickAdd cannot exceed 999.
    m_device->SetMaxLength(3);
    FilterChars(m_device, FilterDigitChar);
    grid->Add(m_device);
    m_name = AddEdit(this, grid, "Name:", IDC_NAME, 32);
    grid->Add(new wxStaticText(this, wxID_ANY, "Date of Birth:"), 0, wxALIGN_CENTER_VERTICAL);
    // Without wxDP_ALLOWNONE the picker always holds a date and cannot be left blank. A birth date
    // nobody entered is therefore the 1 January 1900 that ClearForm sets, and it goes into the
    // profile like any other date.
    m_birth = new wxDatePickerCtrl(this, IDC_BIRTH, wxDefaultDateTime, wxDefaultPosition,
                                   wxDefaultSize, wxDP_DROPDOWN | wxDP_SHOWCENTURY);
    grid->Add(m_birth);
    m_remarks = AddEdit(this, grid, "Remarks:", IDC_REMARKS, 20);
    grid->Add(new wxStaticText(this, wxID_ANY, "Gender:"));
    auto* genders = new wxBoxSizer(wxHORIZONTAL);
    m_gender = std::make_unique<CGenderChoice>(this, genders, IDC_MALE, IDC_FEMALE);
    grid->Add(genders);
    info->Add(grid, 0, wxALL, 4);
    auto* contact = new wxStaticBoxSizer(wxVERTICAL, this, "Contact Information");
    auto* grid2 = new wxFlexGridSizer(2, 4, 5);
    m_address = AddEdit(this, grid2, "Address:", IDC_ADDRESS, 120, wxTE_MULTILINE);
    m_phone = AddEdit(this, grid2, "Phone:", IDC_PHONE, 20);
    m_email = AddEdit(this, grid2, "E-Mail:", IDC_EMAIL, 50);
    contact->Add(grid2, 0, wxALL, 4);
    auto* classBox = new wxStaticBoxSizer(wxVERTICAL, this, "Class");
    m_classes = new wxComboBox(this, IDC_CLASS, wxString(), wxDefaultPosition,
                               ConvertDialogToPixels(wxSize(130, 12)), 0, nullptr, wxCB_READONLY);
    m_members = MakeList(this, IDC_MEMBERS, {"Student ID", "Student Name"}, 130, 150, true);
    classBox->Add(m_classes, 0, wxEXPAND | wxBOTTOM, 4);
    classBox->Add(m_members, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(MakeButton(this, IDC_ADD, "Add"), 0, wxRIGHT, 5);
    buttons->Add(MakeButton(this, IDC_CLOSE, "Close"));
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(info, 0, wxEXPAND | wxBOTTOM, 4);
    left->Add(contact, 0, wxEXPAND | wxBOTTOM, 4);
    left->Add(buttons, 0, wxALIGN_RIGHT);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(left, 0, wxALL, 6);
    sizer->Add(classBox, 1, wxEXPAND | wxALL, 6);
    SetSizerAndFit(sizer);

    // Enter adds nothing and closes nothing; the address box takes new lines.
    for (wxWindow* w :
         std::initializer_list<wxWindow*>{m_id, m_device, m_name, m_remarks, m_phone, m_email})
        EnterAsTab(w);
    m_classes->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnSelchangeClass(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickAdd(); }, IDC_ADD);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { CloseToolDialog(this); }, IDC_CLOSE);
    // These two come last because they use the edits, the date picker and the device label created
    // above.
    ClearForm();
    ShowDeviceField();
}

CAddNewStudentDlg::~CAddNewStudentDlg() = default;

// Reads the host type at the time of the call, so it has to be called again for a later change of
// host to show on the page.
void CAddNewStudentDlg::ShowDeviceField()
{
    const bool shown = ShowsDeviceNumbers(theApp.GetHostType());
    m_deviceLabel->Show(shown);
    m_device->Show(shown);
    // A number typed earlier must not go along unseen with the next student; the emptied box is
    // read as 0 in OnClickAdd.
    if (!shown)
        m_device->ChangeValue(wxString());
    // Hiding controls does not move the others; the new layout closes the gap or makes room again.
    Layout();
}

void CAddNewStudentDlg::ClearForm()
{
    // ChangeValue, unlike SetValue, sends no text event. The gender is not reset, so the last
    // choice carries over to the next student.
    for (wxTextCtrl* edit : {m_id, m_device, m_name, m_remarks, m_phone, m_address, m_email})
        edit->ChangeValue(wxString());
    m_birth->SetValue(wxDateTime(1, wxDateTime::Jan, 1900));
}

// Does not touch the form: details typed before switching to the other page are still there on
// return.
void CAddNewStudentDlg::Refresh()
{
    wxBusyCursor wait;
    FillClassCombo();
}

void CAddNewStudentDlg::FillClassCombo()
{
    FillNameCombo(m_classes, CClassSettings::ClassList, this);
    // Filling the combo from code sends no selection event, so the handler is called here to store
    // the class and show its members.
    OnSelchangeClass();
}

void CAddNewStudentDlg::OnSelchangeClass()
{
    // The selection is shared with the From Roster page, and both FillMembers and OnClickAdd take
    // the class number from it, so it is set before the members are read.
    g_rosterSelection.SetClassIndex(m_classes->GetSelection());
    FillMembers();
}

void CAddNewStudentDlg::FillMembers()
{
    // Emptied before the read, so no members of the earlier class stay on show if the read fails.
    m_members->DeleteAllItems();
    std::vector<CStudentRoster::Entry> members;
    CAdoDatabase* db = Db();
    if (db && !CStudentRoster::ReadMembers(*db, g_rosterSelection.GetClassNo(), members))
        Tell(105, this);
    for (const auto& e : members)
    {
        // Adding at the end keeps the order in which the members were read; the returned row index
        // is needed to set the second column.
        const long row = m_members->InsertItem(m_members->GetItemCount(), Wx(e.id));
        m_members->SetItem(row, 1, Wx(e.name));
    }
}

void CAddNewStudentDlg::OnClickAdd()
{
    CStudentRoster::Profile p;
    p.id = Text(m_id);
    p.name = Text(m_name);
    p.remarks = Text(m_remarks);
    p.phone = Text(m_phone);
    p.address = Text(m_address);
    p.email = Text(m_email);
    // One above the index of the choice: 0 is passed on as 1, and 1 as 2.
    p.sex = m_gender->Get() + 1;
    // Month first, with leading zeros: 5 March 2004 becomes "03-05-2004".
    p.birthDate = std::string(m_birth->GetValue().Format("%m-%d-%Y").utf8_str());
    // Stays 0 when the device box is empty, which includes the case of a hidden box.
    long device = 0;
    m_device->GetValue().ToLong(&device);
    // Checked before the database is used. If both are missing, the message asks for the ID first.
    if (p.id.empty() || p.name.empty())
    {
        CUiService::Message(p.id.empty() ? "Please enter student ID."
                                         : "Please enter student name.",
                            wxOK | wxICON_INFORMATION, this);
        return;
    }
    CAdoDatabase* db = Db();
    if (!db)
        return;
    // Three outcomes: no value means the lookup failed and ends the add, a negative number means
    // the ID is new, and zero or more means a student with this ID exists.
    const auto existing = CStudentRoster::FindStudent(*db, p.id);
    if (!existing)
        return;
    std::optional<CStudentRoster::Profile> profile = p;
    if (*existing >= 0)
    {
        if (CUiService::Message("The student ID " + p.id +
                                    " already exists, do you want to add existing student to "
                                    "the class?",
                                wxYES_NO | wxICON_INFORMATION, this) != wxYES)
            return;
        // Without a profile only the ID identifies the student, so the name, phone and other
        // details typed here are not passed on for someone who already exists. The class and the
        // device number still are.
        profile.reset();
    }
    wxBusyCursor wait;
    switch (CStudentRoster::AddToClass(*db, g_rosterSelection.GetClassNo(), profile, p.id,
                                       static_cast<int>(device), std::nullopt))
    {
    case CStudentRoster::AddResult::ClassFull:
        // The limit in the message is built from the same constant, so the text follows if the
        // class size changes.
        CUiService::Message("Can not add more than " +
                                std::to_string(CStudentRoster::kMaxClassSize) +
                                " students to a class.",
                            wxOK | wxICON_INFORMATION, this);
        return;
    case CStudentRoster::AddResult::Failed:
        Tell(105, this);
        return;
    // The student is in the class already, so there is nothing to read again.
    case CStudentRoster::AddResult::AlreadyMember:
        return;
    case CStudentRoster::AddResult::Added:
        ClearForm();
        break;
    }
    OnSelchangeClass();
}
