/*
 * Reads and writes students and their class memberships through CRosterDb, keeping no state of its
 * own. STUDENT holds the profile, while CLASSSET_STUDENTANDCLASS ties a student number to a class
 * with a device and a group number. Callers name students by ID or by number, and FindStudent
 * turns the first into the second. Queries keep "failed" apart from "none" with an empty optional,
 * and the writing methods run in InTransaction, where a step that returns false ends the work.
 */
#include "roster/CStudentRoster.h"

#include "app/db/CAdoDatabase.h"
#include "app/db/CDbDate.h"
#include "roster/CRosterDb.h"

#include <cstdlib>

namespace
{

// Shared by both readers, so their queries must deliver these four columns under these names. The
// entries are cleared first, so a failed query leaves an empty list and not the former one.
bool ReadEntries(CAdoDatabase& db, const std::string& sql, const std::vector<CDbValue>& params,
                 std::vector<CStudentRoster::Entry>& entries)
{
    std::vector<CRosterDb::Row> rows;
    entries.clear();
    if (!CRosterDb::Rows(db, sql, params, {"STUDENT_NO", "STUDENT_ID", "STUDENT_NAME", "DEVICE_NO"},
                         rows))
        return false;
    // The indexes follow the order of the column names passed above. An empty number text becomes
    // 0.
    for (const auto& r : rows)
        entries.push_back({std::atoi(r[0].c_str()), r[1], r[2], std::atoi(r[3].c_str())});
    return true;
}

// A text that Normalize cannot read gives an empty value instead of an error, so the rest of the
// profile is still written.
CDbValue BirthDate(const std::string& text)
{
    const auto date = CDbDate::Normalize(text);
    return date ? CDbValue(*date) : CDbValue();
}

bool InsertMember(CAdoDatabase& db, int studentNo, int classNo, int deviceNo,
                  std::optional<int> groupNo)
{
    // Two statements are needed because leaving GROUP_NO out lets the database apply the column's
    // default, which is not the same as writing a number.
    if (groupNo)
        return CRosterDb::Exec(db,
                               "INSERT INTO CLASSSET_STUDENTANDCLASS (STUDENT_NO, CLASS_NO, "
                               "DEVICE_NO, GROUP_NO) VALUES (?, ?, ?, ?)",
                               {studentNo, classNo, deviceNo, *groupNo});
    return CRosterDb::Exec(db,
                           "INSERT INTO CLASSSET_STUDENTANDCLASS (STUDENT_NO, CLASS_NO, DEVICE_NO) "
                           "VALUES (?, ?, ?)",
                           {studentNo, classNo, deviceNo});
}

} // namespace

bool CStudentRoster::ReadRoster(CAdoDatabase& db, std::vector<Entry>& roster)
{
    // A device number belongs to a class, so the whole roster has none; the constant 0 supplies
    // the column that ReadEntries expects.
    return ReadEntries(db,
                       "SELECT STUDENT_NO, STUDENT_ID, STUDENT_NAME, 0 AS DEVICE_NO FROM [STUDENT] "
                       "ORDER BY STUDENT_ID;",
                       {}, roster);
}

bool CStudentRoster::ReadMembers(CAdoDatabase& db, int classNo, std::vector<Entry>& members)
{
    return ReadEntries(db,
                       "SELECT STUDENT_NO, STUDENT_ID, STUDENT_NAME, DEVICE_NO FROM "
                       "[QRY470_STUDENTANDCLASS] WHERE CLASS_NO=? ORDER BY STUDENT_ID;",
                       {classNo}, members);
}

std::optional<long> CStudentRoster::ClassSize(CAdoDatabase& db, int classNo)
{
    return CRosterDb::Count(db, "SELECT STUDENT_NO FROM QRY470_STUDENTANDCLASS WHERE CLASS_NO=?",
                            {classNo});
}

std::optional<int> CStudentRoster::FindStudent(CAdoDatabase& db, const std::string& id)
{
    // Should several rows match the ID, the one with the lowest ROWID is taken, so repeated calls
    // settle on the same student.
    return CRosterDb::Int(
        db, "SELECT STUDENT_NO FROM STUDENT WHERE STUDENT_ID=? ORDER BY ROWID LIMIT 1", {id},
        "STUDENT_NO", -1);
}

// An empty result means the query failed and must be tested before the value, or a failure would
// pass for "not a member".
std::optional<bool> CStudentRoster::IsMember(CAdoDatabase& db, int studentNo, int classNo)
{
    const auto n = CRosterDb::Count(
        db, "SELECT STUDENT_NO FROM CLASSSET_STUDENTANDCLASS WHERE STUDENT_NO=? AND CLASS_NO=?",
        {studentNo, classNo});
    if (!n)
        return std::nullopt;
    return *n > 0;
}

bool CStudentRoster::AddMembers(CAdoDatabase& db, int classNo, const std::vector<int>& studentNos)
{
    // Read once before the loop, so the numbers depend on the position in the list alone. With a
    // largest number of 12 and the list 5, -1, 8, student 5 gets 13, the second place is skipped
    // and student 8 gets 15.
    const auto maxDevice = CRosterDb::Int(
        db, "SELECT MAX(DEVICE_NO) AS maxDevice FROM [CLASSSET_STUDENTANDCLASS] WHERE CLASS_NO=?;",
        {classNo}, "maxDevice", 0);
    return CRosterDb::InTransaction(
        db,
        [&]
        {
            int k = 0;
            for (int studentNo : studentNos)
            {
                // Counted before the checks below, so a skipped student still uses up a number.
                ++k;
                if (studentNo < 0)
                    continue;
                const auto member = IsMember(db, studentNo, classNo);
                if (!member)
                    return false;
                if (*member)
                    continue;
                // Counted anew for each student, as the inserts of this loop add to the class.
                const auto size = CRosterDb::Count(
                    db, "SELECT STUDENT_NO FROM CLASSSET_STUDENTANDCLASS WHERE CLASS_NO=?",
                    {classNo});
                if (!size)
                    return false;
                // A full class is not a failure: the loop ends, true is returned and the students
                // added so far stay. With 399 members and three new students, the first is added
                // and the second finds 400.
                if (*size >= kMaxClassSize)
                    break;
                // Students added from a list all start in group 1.
                if (!InsertMember(db, studentNo, classNo, maxDevice.value_or(0) + k, 1))
                    return false;
            }
            return true;
        });
}

// Stops at the first statement that fails and returns false, so the class does not end up with
// only part of the list removed. The STUDENT rows are not touched.
bool CStudentRoster::RemoveMembers(CAdoDatabase& db, int classNo,
                                   const std::vector<int>& studentNos)
{
    return CRosterDb::InTransaction(db,
                                    [&]
                                    {
                                        for (int studentNo : studentNos)
                                            if (!CRosterDb::Exec(db,
                                                                 "DELETE FROM "
                                                                 "[CLASSSET_STUDENTANDCLASS] "
                                                                 "WHERE STUDENT_NO=? and "
                                                                 "CLASS_NO=?;",
                                                                 {studentNo, classNo}))
                                                return false;
                                        return true;
                                    });
}

// With a profile the student is created first and existingId is ignored; without one, existingId
// must name a student already stored. Both cases then share the lookup, the membership check and
// the insert.
CStudentRoster::AddResult CStudentRoster::AddToClass(CAdoDatabase& db, int classNo,
                                                     const std::optional<Profile>& profile,
                                                     const std::string& existingId, int deviceNo,
                                                     std::optional<int> groupNo)
{
    // The class limit is checked before anything is written, so a new
    // student never stays behind without a class.
    const auto size = ClassSize(db, classNo);
    if (!size)
        return AddResult::Failed;
    if (*size >= kMaxClassSize)
        return AddResult::ClassFull;
    // Starts as Failed, so the steps below can simply return false; only the two other outcomes
    // set it.
    AddResult result = AddResult::Failed;
    CRosterDb::InTransaction(
        db,
        [&]
        {
            std::string id = existingId;
            if (profile)
            {
                const Profile& p = *profile;
                if (!CRosterDb::Exec(
                        db,
                        "INSERT INTO STUDENT (STUDENT_ID, STUDENT_NAME, ADDRESS, NATION, "
                        "MEMBER, TELEPHONE, DUTY, SEX, AGE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        {p.id, p.name, p.address, p.remarks, p.email, p.phone, p.duty, p.sex,
                         BirthDate(p.birthDate)}))
                    return false;
                id = p.id;
            }
            // A new student is looked up as well, because the membership needs the STUDENT_NO that
            // the database gave to the row.
            const auto studentNo = FindStudent(db, id);
            if (!studentNo || *studentNo < 0)
                return false;
            const auto member = IsMember(db, *studentNo, classNo);
            if (!member)
                return false;
            if (*member)
            {
                result = AddResult::AlreadyMember;
                // Returning false ends the transaction without keeping its writes, although the
                // outcome is a known one and not a database error.
                return false;
            }
            if (!InsertMember(db, *studentNo, classNo, deviceNo, groupNo))
                return false;
            result = AddResult::Added;
            return true;
        });
    return result;
}

bool CStudentRoster::UpdateStudent(CAdoDatabase& db, int classNo, const std::string& oldId,
                                   const Profile& p, int groupNo, int deviceNo)
{
    return CRosterDb::InTransaction(
        db,
        [&]
        {
            // Found by the old ID before anything changes, since the profile may carry a new one.
            // Changing 1001 to 1002 finds the number under 1001, and both updates then go by that
            // number.
            const auto studentNo = FindStudent(db, oldId);
            if (!studentNo || *studentNo < 0)
                return false;
            if (!CRosterDb::Exec(db,
                                 "UPDATE STUDENT SET STUDENT_ID=?, STUDENT_NAME=?, ADDRESS=?, "
                                 "NATION=?, MEMBER=?, TELEPHONE=?, DUTY=?, SEX=?, AGE=? WHERE "
                                 "STUDENT_NO=?",
                                 {p.id, p.name, p.address, p.remarks, p.email, p.phone, p.duty,
                                  p.sex, BirthDate(p.birthDate), *studentNo}))
                return false;
            // Limited to this class, so the student's group and device numbers in other classes
            // stay as they are.
            return CRosterDb::Exec(db,
                                   "UPDATE CLASSSET_STUDENTANDCLASS SET GROUP_NO=?, DEVICE_NO=? "
                                   "WHERE STUDENT_NO=? AND CLASS_NO=?",
                                   {groupNo, deviceNo, *studentNo, classNo});
        });
}

std::optional<bool> CStudentRoster::HasActivityRecords(CAdoDatabase& db, int studentNo)
{
    // Only whether a row exists matters, so LIMIT 1 spares reading a student's whole history and
    // the count is 0 or 1.
    const auto answers = CRosterDb::Count(
        db, "SELECT STUDENT_NO FROM ANSWER WHERE STUDENT_NO=? LIMIT 1", {studentNo});
    const auto present = CRosterDb::Count(
        db, "SELECT STUDENT_NO FROM STUDENT_PRESENT WHERE STUDENT_NO=? LIMIT 1", {studentNo});
    // One failed query makes the whole answer unknown, even when the other found records, so a
    // caller never takes a failure for "no records".
    if (!answers || !present)
        return std::nullopt;
    return *answers > 0 || *present > 0;
}

// Memberships go first, so none is left pointing at a missing student, and a failure there keeps
// the second statement from running. Answers and attendance are not looked at here;
// HasActivityRecords is the separate test for them.
bool CStudentRoster::DeleteStudent(CAdoDatabase& db, int studentNo)
{
    return CRosterDb::InTransaction(
        db,
        [&]
        {
            return CRosterDb::Exec(db, "DELETE FROM CLASSSET_STUDENTANDCLASS WHERE STUDENT_NO=?",
                                   {studentNo}) &&
                   CRosterDb::Exec(db, "DELETE FROM STUDENT WHERE STUDENT_NO=?", {studentNo});
        });
}
