/*
 * Copies, checks, replaces and purges a SQLite database file. Backup and restore share one path:
 * the source is copied into a side file next to the destination and renamed over it, so the
 * destination is either the old file or a complete new one. Restore first compares the candidate's
 * tables and columns with the current database and closes the connection for the rename. The
 * purges instead run lists of DELETE statements on the caller's open connection, inside one
 * transaction.
 */
#include "roster/CDataManagement.h"
#include "office/package/TextCase.h"

#include "app/db/CAdoDatabase.h"
#include "app/db/CDatabaseCheck.h"
#include "app/db/CSqliteFile.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};

const char* const kActivityTables[] = {
    "ACTION_TABLE",    "ANSWER",          "CLASS_PRESENT",       "GROUPMARK", "QUESTION",
    "STAT_CLASS_MARK", "STAT_QUS_DETAIL", "STUDENT_PRESENT",     "TEST",      "TEST_MARK",
    "TITLE_ID",        "GRADE",           "ACTIVITY_GROUP_INFO",
};

// Order matters: the membership delete comes last because it looks for students and classes
// already gone. A kept student's membership in class 5 goes too, since the first statement deleted
// that class.
const char* const kRosterDeletes[] = {
    "DELETE FROM [CLASS] WHERE CLASS_NO <> 0",
    // The legacy class column: 0, NULL or empty keeps the student.
    "DELETE FROM [STUDENT] WHERE IFNULL(CLASS_NO, 0) <> 0 AND CLASS_NO <> ''",
    "DELETE FROM [SUBJECT] WHERE SUBJECT_NO <> 0",
    "DELETE FROM [TEACHER] WHERE TEACHER_NO <> 0",
    "DELETE FROM CLASSSET_STUDENTANDCLASS WHERE NOT EXISTS (SELECT 1 FROM STUDENT WHERE "
    "STUDENT.STUDENT_NO = CLASSSET_STUDENTANDCLASS.STUDENT_NO) OR NOT EXISTS (SELECT 1 FROM "
    "CLASS WHERE CLASS.CLASS_NO = CLASSSET_STUDENTANDCLASS.CLASS_NO)",
};

// Required of a restored file when the current database cannot be read.
const char* const kCoreTables[] = {"CLASS",   "STUDENT",  "TEACHER",
                                   "SUBJECT", "PASSWORD", "CLASSSET_STUDENTANDCLASS"};

// Tables and views by upper-case name, with their upper-case column names.
using SchemaMap = std::map<std::string, std::set<std::string>>;

// Names are folded to upper case because SQLite ignores ASCII case in them while the map compares
// exactly. On false the map may already hold some entries.
bool ReadSchema(const std::string& path, SchemaMap& schema, std::string& error)
{
    CSqliteFile conn(path, SQLITE_OPEN_READONLY);
    if (!conn.Ok())
    {
        error = conn.Error();
        return false;
    }
    // A damaged file must not replace a sound one.
    if (!CDatabaseCheck::IntegrityCheck(conn, error) || !CDatabaseCheck::SchemaCheck(conn, error))
        return false;
    std::vector<std::string> names;
    if (!conn.EachText(
            "SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name NOT "
            "LIKE 'sqlite_%'",
            [&](std::string t) { names.push_back(std::move(t)); }, error))
        return false;
    for (const std::string& name : names)
    {
        auto& columns = schema[ToUpperAscii(name)];
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(conn.Get(), "SELECT name FROM pragma_table_info(?)", -1, &stmt,
                               nullptr) != SQLITE_OK)
        {
            error = sqlite3_errmsg(conn.Get());
            return false;
        }
        sqlite3_bind_text(stmt, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            columns.insert(
                ToUpperAscii(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))));
        sqlite3_finalize(stmt);
    }
    return true;
}

// Copies the database `from` into a new file `to` with SQLite's backup.
bool CopyDatabase(const std::string& from, const std::string& to, std::string& error)
{
    CSqliteFile source(from, SQLITE_OPEN_READONLY);
    if (!source.Ok())
    {
        error = source.Error();
        return false;
    }
    std::error_code ec;
    // O_EXCL below refuses an existing file, so a leftover of the same name has to go first.
    fs::remove(to, ec);
    // The copy holds the names and the password hashes: it is made for the
    // user only before SQLite writes a byte to it, as the database is, and
    // keeps that mode through the rename into place.
    const int fd = ::open(to.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        error = "Cannot create " + to + ": " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    bool ok = false;
    {
        // Without SQLITE_OPEN_CREATE the empty file made above is used, with its 0600 mode; SQLite
        // takes a file of zero bytes as an empty database.
        CSqliteFile target(to, SQLITE_OPEN_READWRITE);
        if (!target.Ok())
        {
            error = target.Error();
            fs::remove(to, ec);
            return false;
        }
        sqlite3_backup* backup = sqlite3_backup_init(target.Get(), "main", source.Get(), "main");
        if (!backup)
            error = target.Error();
        else
        {
            int rc;
            // -1 asks for all remaining pages in one step. Busy and locked are passing states,
            // tried again after 50 ms; any other result ends the loop.
            while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED)
                sqlite3_sleep(50);
            sqlite3_backup_finish(backup);
            // Finishing the backup leaves its outcome in the target connection, so an error there
            // fails the copy even after SQLITE_DONE.
            ok = rc == SQLITE_DONE && sqlite3_errcode(target.Get()) == SQLITE_OK;
            if (!ok)
                error = rc == SQLITE_DONE ? target.Error() : sqlite3_errstr(rc);
        }
    }
    if (!ok)
        fs::remove(to, ec);
    return ok;
}

// A file beside `target`, for writing before the rename into place.
std::string SidePath(const std::string& target)
{
    // Staying in the target's folder keeps the rename within one file system, where it replaces
    // the target in one step. For process 4321, a.bak gets a.bak.part4321.
    return target + ".part" + std::to_string(::getpid());
}

bool RunDeletes(CAdoDatabase& db, const std::vector<std::string>& statements)
{
    for (const std::string& sql : statements)
        if (!db.OpenSql2(sql))
            return false;
    return true;
}

// Begin and commit go through the database object like the deletes, so a
// closed or locked database is reported instead of failing in silence.
bool InTransaction(CAdoDatabase& db, const std::function<bool()>& work)
{
    // IMMEDIATE takes the write lock now, so a database locked by another writer fails here,
    // before work has deleted anything.
    if (!db.OpenSql2("BEGIN IMMEDIATE"))
        return false;
    if (!work() || !db.OpenSql2("COMMIT"))
    {
        db.Rollback();
        return false;
    }
    return true;
}

} // namespace

// A tm_mon outside 0 to 11 falls back to January instead of reading past the table. tm_year counts
// from 1900, so 126 gives 2026, and day 5 is written 05.
std::string CDataManagement::BackupFileName(const std::tm& date)
{
    // Month names are English whatever the locale, as the file names always were.
    const int month = date.tm_mon >= 0 && date.tm_mon < 12 ? date.tm_mon : 0;
    char day[8];
    std::snprintf(day, sizeof day, "%02d", date.tm_mday);
    return std::string("DataBackup - ") + kMonths[month] + " " + day + " " +
           std::to_string(date.tm_year + 1900) + ".bak";
}

// installDir must end with a slash: /srv/app/ gives /srv/app/Systems/Database/.
std::string CDataManagement::BackupFolder(const std::string& installDir)
{
    return installDir + "Systems/Database/";
}

bool CDataManagement::Backup(const std::string& databasePath, const std::string& target,
                             std::string& error)
{
    const std::string side = SidePath(target);
    if (!CopyDatabase(databasePath, side, error))
        return false;
    std::error_code ec;
    fs::rename(side, target, ec);
    if (ec)
    {
        error = ec.message();
        fs::remove(side, ec);
        return false;
    }
    return true;
}

bool CDataManagement::IsCompatibleDatabase(const std::string& path,
                                           const std::string& referencePath, std::string& error)
{
    SchemaMap schema;
    if (!ReadSchema(path, schema, error))
        return false;
    SchemaMap reference;
    std::string ignored;
    // An unreadable reference does not reject the candidate, so its error is dropped; otherwise a
    // damaged current database could not be replaced by a backup.
    if (referencePath.empty() || !ReadSchema(referencePath, reference, ignored))
    {
        // A failed read may have left part of the schema behind. The entries made here have no
        // columns, so just the presence of each table is tested.
        reference.clear();
        for (const char* table : kCoreTables)
            reference[table];
    }
    // The test runs one way: extra tables or columns in the candidate are accepted. A TEACHER
    // table without the reference's TEACHER_NO gives "missing TEACHER.TEACHER_NO".
    for (const auto& [name, columns] : reference)
    {
        auto it = schema.find(name);
        if (it == schema.end())
        {
            error = "missing " + name;
            return false;
        }
        for (const std::string& column : columns)
            if (!it->second.count(column))
            {
                error = "missing " + name + "." + column;
                return false;
            }
    }
    return true;
}

bool CDataManagement::Restore(CAdoDatabase& db, const std::string& backupPath, std::string& error)
{
    const std::string target = db.GetDatabasePath();
    if (target.empty())
    {
        error = "no database file";
        return false;
    }
    if (!IsCompatibleDatabase(backupPath, target, error))
        return false;
    // The restored file is complete beside the database before anything is
    // replaced, so a failed copy leaves the old file in use.
    const std::string side = SidePath(target);
    if (!CopyDatabase(backupPath, side, error))
        return false;
    // An open connection would go on using the replaced file, so it is closed before the rename.
    if (db.IsOpened())
        db.Close();
    std::error_code ec;
    fs::rename(side, target, ec);
    bool ok = !ec;
    if (!ok)
    {
        error = ec.message();
        fs::remove(side, ec);
    }
    // Needed on both outcomes, because the connection was closed above. After a failed rename the
    // old file is opened again and error keeps the rename's message.
    if (!db.Open())
    {
        if (ok)
            error = "cannot reopen the database";
        return false;
    }
    return ok;
}

bool CDataManagement::PurgeActivityRecords(CAdoDatabase& db)
{
    std::vector<std::string> statements;
    for (const char* table : kActivityTables)
        statements.push_back(std::string("DELETE FROM [") + table + "]");
    return RunDeletes(db, statements);
}

bool CDataManagement::PurgeRosterRecords(CAdoDatabase& db)
{
    return RunDeletes(
        db, std::vector<std::string>(std::begin(kRosterDeletes), std::end(kRosterDeletes)));
}

bool CDataManagement::PurgeActivity(CAdoDatabase& db)
{
    return InTransaction(db, [&] { return PurgeActivityRecords(db); });
}

bool CDataManagement::PurgeAll(CAdoDatabase& db)
{
    // Both sets share one transaction, so a failing roster delete also brings back the activity
    // rows.
    return InTransaction(db, [&] { return PurgeActivityRecords(db) && PurgeRosterRecords(db); });
}
