/*
 * Reads and writes the TEACHER table for the profile pages through CRosterDb, with values passed
 * as bound parameters. Adding and updating clean the typed name first, so the duplicate check and
 * the stored value use the same text. Both lookups share one helper, and Update uses the lookup by
 * name to tell a clash from the teacher's own row. Writes report a string number as their outcome,
 * while lookups return false only for a failed query.
 */
#include "roster/CTeacherManagement.h"

#include "app/db/CAdoDatabase.h"
#include "res/StringTable.h"
#include "roster/CRosterDb.h"

#include <cstdlib>

namespace
{

constexpr unsigned IDS_TEACHER_HAS_RECORDS = 24;
constexpr unsigned IDS_TEACHER_EXISTS = 61;
constexpr unsigned IDS_ENTER_TEACHER_NAME = 62;

// LoadWhere reads these columns by position, so a change of order here must be matched there.
const std::vector<std::string> kFields = {"TEACHER_NO", "TEACHER_NAME", "TITLE",
                                          "ADDRESS",    "TELEPHONE",    "SEX",
                                          "AGE",        "WORK_TIME",    "SALARY"};

// The condition is joined into the SQL as text, so pass only fixed conditions with one
// placeholder; the value belongs in `key`.
bool LoadWhere(CAdoDatabase& db, const std::string& where, const CDbValue& key,
               CTeacherManagement::Profile& p, bool& found)
{
    std::vector<CRosterDb::Row> rows;
    if (!CRosterDb::Rows(db, "SELECT * FROM TEACHER WHERE " + where + " ORDER BY ROWID LIMIT 1",
                         {key}, kFields, rows))
        return false;
    // No matching row is still a success: `found` becomes false and `p` keeps what it held.
    found = !rows.empty();
    if (found)
    {
        const auto& r = rows[0];
        // The values follow the member order of Profile, where the phone is r[4] and the sex r[5].
        // atoi turns an empty text into 0, which for the sex means none.
        p = {std::atoi(r[0].c_str()), r[1], r[2], r[3], r[4],
             std::atoi(r[5].c_str()), r[6], r[7], r[8]};
    }
    return true;
}

} // namespace

CTeacherManagement::Outcome CTeacherManagement::AddTeacher(CAdoDatabase& db, const Profile& typed)
{
    const std::string name = CRosterDb::CleanName(typed.name);
    if (unsigned problem = CRosterDb::CheckNewName(db, "TEACHER", "TEACHER_NAME", name,
                                                   IDS_ENTER_TEACHER_NAME, IDS_TEACHER_EXISTS))
        return {problem};
    if (!CRosterDb::Exec(db,
                         "INSERT INTO TEACHER (TEACHER_NAME, TELEPHONE, TITLE, ADDRESS, SEX) "
                         "VALUES (?, ?, ?, ?, ?)",
                         {name, typed.phone, typed.title, typed.address, typed.sex}))
        return {IDS_CANNOT_OPEN_RECORDSET};
    return {0, static_cast<int>(db.GetLastInsertNo())};
}

bool CTeacherManagement::Load(CAdoDatabase& db, const std::string& name, Profile& profile,
                              bool& found)
{
    return LoadWhere(db, "TEACHER_NAME=?", name, profile, found);
}

bool CTeacherManagement::LoadByNumber(CAdoDatabase& db, int teacherNo, Profile& profile,
                                      bool& found)
{
    return LoadWhere(db, "TEACHER_NO=?", teacherNo, profile, found);
}

CTeacherManagement::Outcome CTeacherManagement::Update(CAdoDatabase& db, const std::string& oldName,
                                                       int currentNo, const std::string& typedName,
                                                       const Profile& f)
{
    const std::string newName = CRosterDb::CleanName(typedName);
    std::string sql = "UPDATE TEACHER SET TELEPHONE=?, TITLE=?, ADDRESS=?, SEX=?";
    std::vector<CDbValue> params = {f.phone, f.title, f.address, f.sex};
    if (!newName.empty())
    {
        Profile other;
        bool found = false;
        if (!Load(db, newName, other, found))
            return {IDS_CANNOT_OPEN_RECORDSET};
        // With currentNo 7, a row numbered 9 under the new name refuses the update, while row 7
        // itself lets it go on without touching TEACHER_NAME.
        if (found && other.teacherNo != currentNo)
            return {IDS_TEACHER_EXISTS};
        if (!found)
        {
            sql += ", TEACHER_NAME=?";
            params.push_back(newName);
        }
    }
    // The old name fills the placeholder of the WHERE clause, so it must come last, after the
    // optional new name.
    params.push_back(oldName);
    if (!CRosterDb::Exec(db, sql + " WHERE TEACHER_NAME=?", params))
        return {IDS_CANNOT_OPEN_RECORDSET};
    return {0, currentNo};
}

CTeacherManagement::Outcome CTeacherManagement::DeleteTeacher(CAdoDatabase& db, int teacherNo)
{
    return {CRosterDb::GuardedDelete(db, "select * from ACTION_TABLE WHERE TEACHER_NO=?",
                                     IDS_TEACHER_HAS_RECORDS,
                                     "DELETE FROM TEACHER where TEACHER_NO=?", teacherNo)};
}
