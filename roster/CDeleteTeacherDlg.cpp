/*
 * Shows a teacher's profile in read-only fields and deletes that teacher on request. ShowSelected
 * carries the combo's choice into g_rosterSelection, loads the profile by the resulting number and
 * publishes the teacher to the session. Deletion works on that same selection, then refills the
 * page so that the next teacher is loaded in turn.
 */
#include "roster/CDeleteTeacherDlg.h"

#include "app/CQuizSession.h"
#include "roster/CGenderChoice.h"
#include "roster/CRosterSelection.h"
#include "roster/CTeacherManagement.h"
#include "roster/RosterUi.h"
#include "ui/CFormsButton.h"

#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace RosterUi;

CDeleteTeacherDlg::CDeleteTeacherDlg(wxWindow* parent) : wxPanel(parent, IDD)
{
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    m_teachers = AddNameList(this, grid, "Teacher Name:", IDC_TEACHER);
    m_title = AddEdit(this, grid, "Title:", IDC_TITLE, 20, wxTE_READONLY);
    m_phone = AddEdit(this, grid, "Phone:", IDC_PHONE, 20, wxTE_READONLY);
    m_address = AddEdit(this, grid, "Address:", IDC_ADDRESS, 120, wxTE_MULTILINE | wxTE_READONLY);
    grid->Add(new wxStaticText(this, wxID_ANY, "Sex:"));
    auto* genders = new wxBoxSizer(wxHORIZONTAL);
    m_gender = std::make_unique<CGenderChoice>(this, genders, IDC_MALE, IDC_FEMALE);
    m_gender->Enable(false);
    grid->Add(genders);
    FinishPage(this, grid, IDC_DELETE, "Detele", IDC_CANCEL, false);

    m_teachers->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { ShowSelected(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickDelete(); }, IDC_DELETE);
}

// Defined here because the header only declares CGenderChoice, and the unique_ptr needs the full
// type to destroy it.
CDeleteTeacherDlg::~CDeleteTeacherDlg() = default;

void CDeleteTeacherDlg::Refill()
{
    // With an empty list there is no row to load, so ShowSelected is skipped.
    if (FillNameCombo(m_teachers, CClassSettings::TeacherList, this) && m_teachers->GetCount() > 0)
        ShowSelected();
}

void CDeleteTeacherDlg::ShowSelected()
{
    // Must come first, as GetTeacherNo below answers for the index stored here.
    g_rosterSelection.SetTeacherIndex(m_teachers->GetSelection());
    CAdoDatabase* db = Db();
    CTeacherManagement::Profile p;
    bool found = false;
    if (!db || !CTeacherManagement::LoadByNumber(*db, g_rosterSelection.GetTeacherNo(), p, found))
    {
        Tell(105, this);
        return;
    }
    SetText(m_title, p.title);
    SetText(m_phone, p.phone);
    SetText(m_address, p.address);
    // The profile counts from 1 and the buttons from 0: sex 1 gives 0 (male), 2 gives 1 (female),
    // and 0 gives -1 (none).
    m_gender->Set(p.sex - 1);
    g_quizSession.m_teacherNo = g_rosterSelection.GetTeacherNo();
    NotifyClassSettings(2, 0);
}

void CDeleteTeacherDlg::OnClickDelete()
{
    CAdoDatabase* db = Db();
    const int teacherNo = g_rosterSelection.GetTeacherNo();
    if (!db || teacherNo < 0)
        return;
    const auto outcome = CTeacherManagement::DeleteTeacher(*db, teacherNo);
    if (!outcome.Ok())
    {
        Tell(outcome.message, this);
        return;
    }
    g_rosterSelection.RemoveTeacherNo(teacherNo);
    Refill();
    NotifyClassSettings(2, 0);
}
