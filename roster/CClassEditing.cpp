/*
 * Adds, deletes and renames rows of the CLASS table and reports by string number instead of
 * showing anything. Adding and renaming take the same path: the typed name is cleaned, checked
 * against the table and only then written, so a refused name changes nothing.
 */
#include "roster/CClassEditing.h"

#include "app/db/CAdoDatabase.h"
#include "res/StringTable.h"
#include "roster/CRosterDb.h"

namespace
{

constexpr unsigned IDS_ENTER_CLASS_NAME = 3;
constexpr unsigned IDS_CLASS_EXISTS = 4;
constexpr unsigned IDS_CLASS_NOT_EMPTY = 8;
constexpr unsigned IDS_ENTER_NEW_CLASS_NAME = 66;
constexpr unsigned IDS_NEW_CLASS_EXISTS = 67;

} // namespace

CClassEditing::Outcome CClassEditing::AddClass(CAdoDatabase& db, const std::string& typed)
{
    const std::string name = CRosterDb::CleanName(typed);
    if (unsigned problem = CRosterDb::CheckNewName(db, "CLASS", "CLASS_NAME", name,
                                                   IDS_ENTER_CLASS_NAME, IDS_CLASS_EXISTS))
        return {problem};
    if (!CRosterDb::Exec(db, "INSERT INTO CLASS (CLASS_NAME) VALUES (?)", {name}))
        return {IDS_CANNOT_OPEN_RECORDSET};
    Outcome outcome;
    // Read directly after the insert, before another insert can replace the last number.
    outcome.classNo = static_cast<int>(db.GetLastInsertNo());
    return outcome;
}

CClassEditing::Outcome CClassEditing::DeleteClass(CAdoDatabase& db, int classNo)
{
    // The one classNo serves the ? of both statements. If the member query finds rows, the class
    // stays and IDS_CLASS_NOT_EMPTY comes back.
    return {CRosterDb::GuardedDelete(db, "select * from QRY470_STUDENTANDCLASS where CLASS_NO=?",
                                     IDS_CLASS_NOT_EMPTY, "DELETE from CLASS WHERE CLASS_NO=?",
                                     classNo)};
}

CClassEditing::Outcome CClassEditing::RenameClass(CAdoDatabase& db, const std::string& oldName,
                                                  const std::string& typed)
{
    const std::string name = CRosterDb::CleanName(typed);
    // Every class takes part, the renamed one too: a change of letter case
    // alone is refused.
    if (unsigned problem = CRosterDb::CheckNewName(db, "CLASS", "CLASS_NAME", name,
                                                   IDS_ENTER_NEW_CLASS_NAME, IDS_NEW_CLASS_EXISTS))
        return {problem};
    // The row is found by its old name, which is enough because class names are unique.
    if (!CRosterDb::Exec(db, "UPDATE CLASS SET CLASS_NAME=? WHERE CLASS_NAME=?", {name, oldName}))
        return {IDS_CANNOT_OPEN_RECORDSET};
    return {};
}
