/*
 * Lets the user pick a teacher, edit the profile and store it, with m_loaded as the reference for
 * what has changed. Refill reads the names and calls LoadSelected, which fills the fields and
 * m_loaded from the database. Each edit runs UpdateButtonState, which compares the fields with
 * m_loaded. OnClickUpdate writes the fields and calls Refill again, so the page then compares
 * against what is now stored.
 */
#include "roster/CModifyTeacherDlg.h"

#include "app/CommonUtils.h"
#include "office/package/TextCase.h"
#include "roster/CAddTeacherDlg.h"
#include "roster/CGenderChoice.h"
#include "roster/CRosterDb.h"
#include "roster/CRosterSelection.h"
#include "roster/RosterUi.h"
#include "ui/CFormsButton.h"

#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace RosterUi;

CModifyTeacherDlg::CModifyTeacherDlg(wxWindow* parent) : wxPanel(parent, IDD)
{
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    m_teachers = AddNameList(this, grid, "Teacher Name:", IDC_TEACHER);
    m_newName = AddEdit(this, grid, "New Name:", IDC_NEW_NAME, 32);
    FilterChars(m_newName, FilterNoQuote);
    EnterAsTab(m_newName);
    EnterAsTab(m_teachers);
    m_gender =
        CAddTeacherDlg::BuildFields(this, grid, m_title, m_phone, m_address, IDC_MALE, IDC_FEMALE);
    m_update = FinishPage(this, grid, IDC_UPDATE, "Update", IDC_CANCEL, true);

    // The handlers are bound after all the controls exist, since UpdateButtonState reads every
    // field and uses m_update.
    m_teachers->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { LoadSelected(); });
    for (wxTextCtrl* edit : {m_newName, m_title, m_phone, m_address})
        edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateButtonState(); });
    for (wxRadioButton* radio : {m_gender->GetMale(), m_gender->GetFemale()})
        radio->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateButtonState(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickUpdate(); }, IDC_UPDATE);
}

// Defined here because the header only declares CGenderChoice, and unique_ptr needs the complete
// type to delete it.
CModifyTeacherDlg::~CModifyTeacherDlg() = default;

void CModifyTeacherDlg::EnableFields(bool enable)
{
    for (wxWindow* w :
         std::initializer_list<wxWindow*>{m_newName, m_phone, m_address, m_title, m_teachers})
        w->Enable(enable);
    // Update is switched off along with the fields but not switched on with them; that is left to
    // UpdateButtonState once something differs.
    m_gender->Enable(enable);
    if (!enable)
        m_update->Disable();
}

void CModifyTeacherDlg::Refill()
{
    const bool any =
        FillNameCombo(m_teachers, CClassSettings::TeacherList, this) && m_teachers->GetCount() > 0;
    EnableFields(any);
    if (any)
        LoadSelected();
}

void CModifyTeacherDlg::LoadSelected()
{
    m_update->Disable();
    // ChangeValue sends no text event, so clearing the box does not run UpdateButtonState against
    // the previous teacher's profile.
    m_newName->ChangeValue(wxString());
    // OnClickUpdate takes the teacher number from g_rosterSelection, so the index there has to
    // follow the combo box.
    g_rosterSelection.SetTeacherIndex(m_teachers->GetSelection());
    CAdoDatabase* db = Db();
    bool found = false;
    if (!db || !CTeacherManagement::Load(*db, std::string(m_teachers->GetValue().utf8_str()),
                                         m_loaded, found))
    {
        Tell(105, this);
        return;
    }
    // A teacher without a stored profile gets empty fields instead of those of the teacher shown
    // before.
    if (!found)
        m_loaded = {};
    SetText(m_title, m_loaded.title);
    SetText(m_address, m_loaded.address);
    SetText(m_phone, m_loaded.phone);
    // Only a stored 2 shows "Female"; anything else shows "Male".
    m_gender->Set(m_loaded.sex == 2 ? 1 : 0);
    NotifyClassSettings(2, 0);
}

void CModifyTeacherDlg::UpdateButtonState()
{
    // Leading blanks and letter case do not count as a change: " dr" typed over a stored "Dr"
    // compares equal.
    const auto differs = [](const wxTextCtrl* edit, const std::string& kept)
    { return !EqualNoCase(CRosterDb::TrimLeft(Text(edit)), kept); };
    // The gender choice counts from 0 and the stored value from 1, so Female is 1 on the page and
    // 2 in the profile.
    m_update->Enable(HasText(m_newName) || differs(m_title, m_loaded.title) ||
                     differs(m_address, m_loaded.address) || differs(m_phone, m_loaded.phone) ||
                     m_gender->Get() + 1 != m_loaded.sex);
}

void CModifyTeacherDlg::OnClickUpdate()
{
    CAdoDatabase* db = Db();
    const int position = m_teachers->GetSelection();
    if (!db || position < 0)
        return;
    const std::string newName = CRosterDb::CleanName(Text(m_newName));
    SetText(m_newName, newName);
    // Starting from a copy of m_loaded sends any member that the page does not edit back as it was
    // read.
    CTeacherManagement::Profile fields = m_loaded;
    fields.title = Text(m_title);
    fields.phone = Text(m_phone);
    fields.address = Text(m_address);
    fields.sex = m_gender->Get() + 1;
    const auto outcome =
        CTeacherManagement::Update(*db, std::string(m_teachers->GetString(position).utf8_str()),
                                   g_rosterSelection.GetTeacherNo(), newName, fields);
    // This message carries the refused name, which stays selected in its box so that the user can
    // type over it.
    if (outcome.message == 61)
    {
        TellWith(outcome.message, newName, this);
        FocusAll(m_newName);
        return;
    }
    if (!outcome.Ok())
    {
        Tell(outcome.message, this);
        return;
    }
    Refill();
}
