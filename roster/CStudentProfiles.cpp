/*
 * Drives the editing of one class's students as a small state machine, apart from the controls
 * that show it. Opening, adding or picking a student fills m_form and sets m_saved to match; the
 * difference between the two is what counts as a pending change. Save branches on the state, and a
 * successful save ends in Finish, which reads the list again, goes idle and notifies the owner. A
 * save that is refused or fails while adding or modifying mostly leaves state and form alone, so
 * the user can correct the entry.
 */
#include "roster/CStudentProfiles.h"

#include "app/db/CAdoDatabase.h"
#include "app/db/CDbDate.h"
#include "res/StringTable.h"
#include "roster/CRosterDb.h"
#include "ui/CUiService.h"

#include <wx/defs.h>

#include <cstdio>
#include <cstdlib>

namespace
{

// String table numbers, to be kept in step with that table. Texts 26 and 41 go through Fill, which
// puts the student ID where they hold %s. Text 106 serves as a printf format whose one argument is
// an int.
constexpr unsigned IDS_HAS_RECORDS = 19;
constexpr unsigned IDS_SURE_TO_DELETE = 26;
constexpr unsigned IDS_ENTER_NAME = 40;
constexpr unsigned IDS_ID_EXISTS = 41;
constexpr unsigned IDS_ENTER_ID = 42;
constexpr unsigned IDS_UPDATE = 68;
constexpr unsigned IDS_CLASS_FULL = 106;
constexpr const char* kAddExisting =
    "The student ID %s already exists, do you want to add existing student to the class?";

// Replaces only the first %s and returns a format without one unchanged. The value is inserted as
// plain text, so a percent sign in an ID has no effect: "ID %s exists" with "A7" gives "ID A7
// exists".
std::string Fill(const std::string& format, const std::string& value)
{
    const auto at = format.find("%s");
    return at == std::string::npos ? format : format.substr(0, at) + value + format.substr(at + 2);
}

void Tell(unsigned id)
{
    CUiService::MessageId(id, wxOK | wxICON_INFORMATION);
}

bool Ask(const std::string& text)
{
    return CUiService::Message(text, wxYES_NO | wxICON_INFORMATION) == wxYES;
}

// Writes the parts year first and lets CDbDate decide whether such a day exists. Years below 1 are
// refused here whatever it answers.
bool IsDate(int y, int m, int d)
{
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    return y >= 1 && CDbDate::Normalize(text).has_value();
}

} // namespace

CStudentProfiles::CStudentProfiles(CAdoDatabase& db, int classNo) : m_db(db), m_classNo(classNo) {}

void CStudentProfiles::ParseAge(const std::string& text, int& year, int& month, int& day)
{
    // The default is set first, so each early return and a failed date check leave it standing.
    // For "2005-03-09 00:00:00" the dashes are at 4 and 7; atoi stops at the blank after the day,
    // which gives 2005, 3 and 9.
    year = 1900, month = 1, day = 1;
    if (text.empty())
        return;
    const auto first = text.find('-');
    const auto second = first == std::string::npos ? first : text.find('-', first + 1);
    if (second == std::string::npos)
        return;
    const int y = std::atoi(text.substr(0, 4).c_str());
    const int m = std::atoi(text.substr(first + 1, second - first - 1).c_str());
    const int d = std::atoi(text.substr(second + 1).c_str());
    if (IsDate(y, m, d))
        year = y, month = m, day = d;
}

bool CStudentProfiles::FillStudentList()
{
    const bool ok = CStudentRoster::ReadMembers(m_db, m_classNo, m_entries);
    if (!ok)
        Tell(IDS_CANNOT_OPEN_RECORDSET);
    // SaveAdding tests this count against the class limit, so it must follow each reading of the
    // list. The size and the refill callback are handled even after a failed read.
    m_classSize = static_cast<int>(m_entries.size());
    if (onRefill)
        onRefill();
    return ok;
}

void CStudentProfiles::Notify()
{
    // Calling an empty std::function throws, so an owner that sets no callback is allowed for
    // here.
    if (onNotify)
        onNotify();
}

CStudentProfiles::Focus CStudentProfiles::TakeFocus()
{
    const Focus focus = m_focus;
    m_focus = FocusNone;
    return focus;
}

void CStudentProfiles::ClearForm()
{
    // Both copies are reset together; a blank form then has no pending change.
    m_form = Form();
    m_saved = m_form;
}

void CStudentProfiles::SetIdle(unsigned buttons)
{
    m_state = Idle;
    m_formEnabled = false;
    m_buttons = buttons;
}

void CStudentProfiles::Open(const std::string& presetId)
{
    if (presetId.empty())
    {
        ClickAdd();
        return;
    }
    // LoadStudent fills only m_form. The saved copy is taken from it below, so that Pending starts
    // out false.
    LoadStudent(presetId);
    m_state = Modifying;
    m_formEnabled = true;
    m_buttons = BtnCancel | BtnSave;
    m_saved = m_form;
    m_focus = FocusId;
}

void CStudentProfiles::ClickAdd()
{
    ClearForm();
    m_state = Adding;
    m_formEnabled = true;
    m_buttons = BtnCancel | BtnSave;
    // The Add button just clicked is disabled now: typing goes to the ID.
    m_focus = FocusId;
    Notify();
}

void CStudentProfiles::ClickModify()
{
    // The form and the saved copy are left alone, so changes are measured against the copy already
    // held.
    m_state = Modifying;
    m_formEnabled = true;
    m_buttons = BtnCancel | BtnSave;
}

void CStudentProfiles::ClickList(const std::string& id)
{
    // An edit under way is ended first, which may ask the user whether to save it.
    if (m_state != Idle)
        ClickCancel();
    m_state = Modifying;
    m_formEnabled = true;
    if (id.empty())
        return;
    LoadStudent(id);
    m_saved = m_form;
    m_buttons = BtnCancel | BtnSave;
    m_focus = FocusId;
}

void CStudentProfiles::ClickCancel()
{
    if (m_state == Adding)
    {
        // A new student is dropped without a question, unlike changes to an existing one.
        ClearForm();
        SetIdle(BtnAdd);
    }
    else if (m_state == Modifying)
    {
        if (Pending())
        {
            if (Ask(CStringTable::Load(IDS_UPDATE)))
            {
                // The save decides what comes next: Finish goes idle on success, while a refused
                // save stays in the modifying state. Going idle here as well would hide that.
                ClickSave();
                return;
            }
            m_form = m_saved;
        }
        // This is the only place that enables Delete, so a student is deleted after leaving the
        // edit, when the form matches the saved copy again.
        SetIdle(BtnAdd | BtnModify | BtnDelete);
    }
}

bool CStudentProfiles::ClickClose()
{
    // Here a half-entered new student also counts, since its saved copy is blank. Answering No
    // gives up the changes, and the dialog may close.
    if (m_state != Idle && Pending() && Ask(CStringTable::Load(IDS_UPDATE)))
        ClickSave();
    return true;
}

void CStudentProfiles::ChangeClass(int classNo)
{
    // The number has to be set first because FillStudentList reads the members of m_classNo. What
    // stood in the form is dropped without a question.
    m_classNo = classNo;
    FillStudentList();
    ClearForm();
    SetIdle(BtnAdd);
    Notify();
}

bool CStudentProfiles::LoadStudent(const std::string& id)
{
    std::vector<CRosterDb::Row> rows;
    if (!CRosterDb::Rows(m_db,
                         "SELECT * FROM QRY470_STUDENTANDCLASS WHERE STUDENT_ID=? AND CLASS_NO=?",
                         {id, m_classNo},
                         {"STUDENT_ID", "STUDENT_NAME", "ADDRESS", "NATION", "MEMBER", "TELEPHONE",
                          "DUTY", "SEX", "GROUP_NO", "DEVICE_NO", "AGE"},
                         rows))
    {
        Tell(IDS_CANNOT_OPEN_RECORDSET);
        return false;
    }
    if (rows.empty())
        return false;
    // Values are taken by position, so the column list above and the indexes below must change
    // together. NATION holds the remarks and MEMBER the e-mail address. The form is replaced only
    // once a row is found; a false return leaves it untouched.
    const auto& r = rows[0];
    Form f;
    f.id = r[0], f.name = r[1], f.address = r[2], f.remarks = r[3], f.email = r[4];
    f.phone = r[5], f.duty = r[6];
    const int sex = std::atoi(r[7].c_str());
    // Only 1 and 2 select a button; 0 or anything else selects none.
    f.gender = sex == 1 || sex == 2 ? sex - 1 : -1;
    f.groupNo = std::atoi(r[8].c_str());
    f.deviceNo = std::atoi(r[9].c_str());
    ParseAge(r[10], f.year, f.month, f.day);
    m_form = f;
    return true;
}

CStudentRoster::Profile CStudentProfiles::ProfileOf(const Form& f) const
{
    CStudentRoster::Profile p;
    p.id = f.id, p.name = f.name, p.address = f.address, p.remarks = f.remarks;
    p.email = f.email, p.phone = f.phone, p.duty = f.duty;
    // Reverses the mapping in LoadStudent: none, -1, is stored as 0, and the buttons 0 and 1 as 1
    // and 2.
    p.sex = f.gender + 1;
    char date[32];
    // The date is written month first: 9 March 2005 becomes "03-09-2005".
    std::snprintf(date, sizeof date, "%02d-%02d-%04d", f.month, f.day, f.year);
    p.birthDate = date;
    return p;
}

void CStudentProfiles::ClickSave()
{
    if (m_state == Adding)
        SaveAdding();
    else if (m_state == Modifying)
        SaveModifying();
    else
        Finish();
}

bool CStudentProfiles::HasNameAndId()
{
    // The trimmed texts are written back to the form, so they are what gets saved. If both are
    // empty, the name is asked for first.
    m_form.name = CRosterDb::TrimLeft(m_form.name);
    m_form.id = CRosterDb::TrimLeft(m_form.id);
    if (!m_form.name.empty() && !m_form.id.empty())
        return true;
    Tell(m_form.name.empty() ? IDS_ENTER_NAME : IDS_ENTER_ID);
    m_focus = m_form.name.empty() ? FocusName : FocusId;
    return false;
}

void CStudentProfiles::SaveAdding()
{
    if (m_classSize >= CStudentRoster::kMaxClassSize)
    {
        char text[128];
        std::snprintf(text, sizeof text, CStringTable::Load(IDS_CLASS_FULL).c_str(),
                      CStudentRoster::kMaxClassSize);
        CUiService::Message(text, wxOK | wxICON_INFORMATION);
        ClearForm();
        SetIdle(BtnAdd);
        return;
    }
    // Trimmed before the lookup, so that the ID searched for is the same text that is added.
    m_form.id = CRosterDb::Trim(m_form.id);
    const auto existing = CStudentRoster::FindStudent(m_db, m_form.id);
    // An empty result means the lookup failed; a negative number means that no student has this
    // ID.
    if (!existing)
    {
        Tell(IDS_CANNOT_OPEN_RECORDSET);
        return;
    }
    // Stays empty for an existing student: AddToClass then gets just the ID, device and group
    // numbers, and the name and other details typed in the form are not used.
    std::optional<CStudentRoster::Profile> profile;
    if (*existing >= 0 && !m_form.id.empty())
    {
        if (!Ask(Fill(kAddExisting, m_form.id)))
        {
            m_focus = FocusId;
            return;
        }
    }
    else
    {
        if (!HasNameAndId())
            return;
        profile = ProfileOf(m_form);
    }
    const auto result = CStudentRoster::AddToClass(m_db, m_classNo, profile, m_form.id,
                                                   m_form.deviceNo, m_form.groupNo);
    if (result == CStudentRoster::AddResult::Failed)
    {
        Tell(IDS_CANNOT_OPEN_RECORDSET);
        return;
    }
    ClearForm();
    Finish();
}

void CStudentProfiles::SaveModifying()
{
    if (!HasNameAndId())
        return;
    const auto other = CStudentRoster::FindStudent(m_db, m_form.id);
    if (!other)
    {
        Tell(IDS_CANNOT_OPEN_RECORDSET);
        return;
    }
    // The database compares IDs without regard to case, so a change of
    // letter case alone meets the student's own row and is refused.
    if (m_form.id != m_saved.id && *other >= 0)
    {
        CUiService::Message(Fill(CStringTable::Load(IDS_ID_EXISTS), m_form.id),
                            wxOK | wxICON_INFORMATION);
        m_focus = FocusId;
        return;
    }
    // The row is addressed by the saved ID, because the form may already hold a new one.
    if (!CStudentRoster::UpdateStudent(m_db, m_classNo, m_saved.id, ProfileOf(m_form),
                                       m_form.groupNo, m_form.deviceNo))
    {
        Tell(IDS_CANNOT_OPEN_RECORDSET);
        return;
    }
    // Later commands find the student by m_saved.id, so it must take over a changed ID before the
    // edit ends.
    m_saved = m_form;
    Finish();
}

void CStudentProfiles::Finish()
{
    FillStudentList();
    // The form keeps its content but is disabled.
    SetIdle(BtnAdd | BtnModify);
    Notify();
}

void CStudentProfiles::ClickDelete()
{
    std::vector<CRosterDb::Row> rows;
    // Three outcomes are kept apart: records, no records, and empty when either query fails. A
    // failed first query leaves this empty, so the -1 in studentNo does not get as far as
    // DeleteStudent.
    std::optional<bool> records;
    int studentNo = -1;
    if (CRosterDb::Rows(m_db,
                        "SELECT STUDENT_NO FROM QRY470_STUDENTANDCLASS WHERE STUDENT_ID=? AND "
                        "CLASS_NO=?",
                        {m_saved.id, m_classNo}, {"STUDENT_NO"}, rows))
    {
        if (rows.empty())
            return;
        studentNo = std::atoi(rows[0][0].c_str());
        records = CStudentRoster::HasActivityRecords(m_db, studentNo);
    }
    // A guard that cannot be read counts as records: nothing is deleted.
    if (!records)
        Tell(IDS_CANNOT_OPEN_RECORDSET);
    if (records.value_or(true))
    {
        Tell(IDS_HAS_RECORDS);
        m_focus = FocusId;
        return;
    }
    // Cancel is the default button, so pressing Enter without reading does not delete.
    if (CUiService::Message(Fill(CStringTable::Load(IDS_SURE_TO_DELETE), m_saved.id),
                            wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_INFORMATION) != wxOK)
        return;
    if (!CStudentRoster::DeleteStudent(m_db, studentNo))
    {
        Tell(IDS_CANNOT_OPEN_RECORDSET);
        return;
    }
    ClearForm();
    SetIdle(BtnAdd);
    FillStudentList();
    Notify();
}
