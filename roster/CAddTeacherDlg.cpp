/*
 * Builds the page that adds a teacher profile and handles its events. Typing in the name field
 * switches the Add button through OnChangeName; a click on Add gathers the fields into a Profile,
 * passes it to CTeacherManagement::AddTeacher and acts on the message that comes back. BuildFields
 * is static and works only through its arguments, so another form can lay out the same fields.
 */
#include "roster/CAddTeacherDlg.h"

#include "app/CommonUtils.h"
#include "roster/CGenderChoice.h"
#include "roster/CRosterDb.h"
#include "roster/CRosterSelection.h"
#include "roster/CTeacherManagement.h"
#include "roster/RosterUi.h"
#include "ui/CFormsButton.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace RosterUi;

CAddTeacherDlg::CAddTeacherDlg(wxWindow* parent) : wxPanel(parent, IDD)
{
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    auto* id = AddEdit(this, grid, "Teacher ID:", IDC_TEACHER_ID, 0, wxTE_READONLY);
    id->ChangeValue("0");
    m_name = AddEdit(this, grid, "Teacher Name:", IDC_NAME, 32);
    FilterChars(m_name, FilterNoQuote);
    EnterAsTab(m_name);
    m_gender = BuildFields(this, grid, m_title, m_phone, m_address, IDC_MALE, IDC_FEMALE);
    m_add = FinishPage(this, grid, IDC_ADD, "Add", IDC_CANCEL, true);

    // Bound after m_add is set, since OnChangeName dereferences it.
    m_name->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnChangeName(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickAdd(); }, IDC_ADD);
}

CAddTeacherDlg::~CAddTeacherDlg() = default;

std::unique_ptr<CGenderChoice> CAddTeacherDlg::BuildFields(wxWindow* page, wxSizer* grid,
                                                           wxTextCtrl*& title, wxTextCtrl*& phone,
                                                           wxTextCtrl*& address, int maleId,
                                                           int femaleId)
{
    title = AddEdit(page, grid, "Title:", IDC_TITLE, 20);
    phone = AddEdit(page, grid, "Phone:", IDC_PHONE, 20);
    address = AddEdit(page, grid, "Address:", IDC_ADDRESS, 120, wxTE_MULTILINE);
    grid->Add(new wxStaticText(page, wxID_ANY, "Sex:"));
    auto* genders = new wxBoxSizer(wxHORIZONTAL);
    auto gender = std::make_unique<CGenderChoice>(page, genders, maleId, femaleId);
    grid->Add(genders);
    FilterChars(title, FilterNoQuote);
    FilterChars(address, FilterNoQuote);
    FilterChars(phone, FilterNameChar);
    for (wxWindow* w :
         std::initializer_list<wxWindow*>{phone, title, gender->GetMale(), gender->GetFemale()})
        EnterAsTab(w);
    return gender;
}

void CAddTeacherDlg::OnChangeName()
{
    m_add->Enable(HasText(m_name));
}

void CAddTeacherDlg::OnClickAdd()
{
    CTeacherManagement::Profile p;
    p.name = CRosterDb::CleanName(Text(m_name));
    p.title = Text(m_title);
    p.phone = Text(m_phone);
    p.address = Text(m_address);
    // The choice is stored one higher than the control reports it: 0 becomes 1.
    p.sex = m_gender->Get() + 1;
    // Shows the cleaned name, so the field matches what is sent even when the add is refused.
    SetText(m_name, p.name);
    CAdoDatabase* db = Db();
    if (!db)
        return;
    const auto outcome = CTeacherManagement::AddTeacher(*db, p);
    // Message 61 puts the focus back on the name, and its early return skips the notification
    // below.
    if (outcome.message == 61)
    {
        TellWith(outcome.message, p.name, this);
        FocusAll(m_name);
        return;
    }
    if (!outcome.Ok())
        Tell(outcome.message, this);
    else
    {
        g_rosterSelection.AddTeacherNo(outcome.teacherNo);
        for (wxTextCtrl* edit : {m_name, m_title, m_phone, m_address})
            edit->ChangeValue(wxString());
        // ChangeValue raised no wxEVT_TEXT, so OnChangeName has not disabled the button.
        m_add->Disable();
        m_name->SetFocus();
    }
    // Reached after a successful add and after failures other than 61; 62 sends nothing.
    if (outcome.message != 62)
        NotifyClassSettings(2, 0);
}
