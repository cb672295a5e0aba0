/*
 * Adds, renames and deletes subjects in the SUBJECT table. Typed names are cleaned and then
 * checked before anything is written, and each method reports through an Outcome whose first value
 * is a message number, with 0 for success.
 */
#include "roster/CSubjectManagement.h"

#include "app/db/CAdoDatabase.h"
#include "res/StringTable.h"
#include "roster/CRosterDb.h"

namespace
{

constexpr unsigned IDS_SUBJECT_USED = 25;
constexpr unsigned IDS_ENTER_SUBJECT_NAME = 83;
constexpr unsigned IDS_SUBJECT_EXISTS = 95;

// Returns 0 when the name can be used, otherwise the message to show, so callers can test the
// result directly.
unsigned CheckNewName(CAdoDatabase& db, const std::string& name)
{
    return CRosterDb::CheckNewName(db, "SUBJECT", "SUBJECT_NAME", name, IDS_ENTER_SUBJECT_NAME,
                                   IDS_SUBJECT_EXISTS);
}

} // namespace

CSubjectManagement::Outcome CSubjectManagement::AddSubject(CAdoDatabase& db,
                                                           const std::string& typed)
{
    const std::string name = CRosterDb::CleanName(typed);
    if (unsigned problem = CheckNewName(db, name))
        return {problem};
    if (!CRosterDb::Exec(db, "INSERT INTO SUBJECT (SUBJECT_NAME) VALUES (?)", {name}))
        return {IDS_CANNOT_OPEN_RECORDSET};
    // Read straight after the insert, because another insert on the same connection would replace
    // the number.
    return {0, static_cast<int>(db.GetLastInsertNo())};
}

CSubjectManagement::Outcome CSubjectManagement::RenameSubject(CAdoDatabase& db,
                                                              const std::string& oldName,
                                                              const std::string& typed)
{
    const std::string name = CRosterDb::CleanName(typed);
    if (unsigned problem = CheckNewName(db, name))
        return {problem};
    // Finds the subject by its old name, which is used exactly as passed; only the typed name is
    // cleaned.
    if (!CRosterDb::Exec(db, "UPDATE SUBJECT SET SUBJECT_NAME=? WHERE SUBJECT_NAME=?",
                         {name, oldName}))
        return {IDS_CANNOT_OPEN_RECORDSET};
    return {};
}

// The first query looks for actions that use the subject, and IDS_SUBJECT_USED is the message for
// that case. Both statements take the same subject number.
CSubjectManagement::Outcome CSubjectManagement::DeleteSubject(CAdoDatabase& db, int subjectNo)
{
    return {CRosterDb::GuardedDelete(db, "select * from ACTION_TABLE where SUBJECT_NO=?",
                                     IDS_SUBJECT_USED, "DELETE from SUBJECT where SUBJECT_NO=?",
                                     subjectNo)};
}
