#pragma once

#include <ctime>
#include <string>

class CAdoDatabase;

// Backing up, restoring and purging the database file, below the Data
// Management dialog. Backups are complete database files taken with
// SQLite's own backup, so a copy made while the program's connection is
// open is still consistent.
class CDataManagement
{
public:
    // "DataBackup - December 13 2026.bak" for that date.
    static std::string BackupFileName(const std::tm& date);
    // The folder backups are proposed in and restored from.
    static std::string BackupFolder(const std::string& installDir);

    // Copies the database at `databasePath` to `target`. The copy is written
    // beside the target, readable by the user only, and renamed into place,
    // so a failure leaves an existing target as it was.
    static bool Backup(const std::string& databasePath, const std::string& target,
                       std::string& error);

    // true when `path` is a sound database that holds every table (with its
    // columns) and view of the database at `referencePath`; when the
    // reference cannot be read, the roster's own tables are required.
    static bool IsCompatibleDatabase(const std::string& path, const std::string& referencePath,
                                     std::string& error);

    // Replaces the database file of `db` by the backup at `backupPath` and
    // reopens `db` on it. Nothing is replaced unless the backup is a database
    // of this schema; the old file stays until the new one is in place, the
    // new one is the user's only, and `db` is reopened on whichever file is
    // there.
    static bool Restore(CAdoDatabase& db, const std::string& backupPath, std::string& error);

    // The deletes of the two purges on `db`'s connection, without a
    // transaction of their own; false at the first statement that fails.
    static bool PurgeActivityRecords(CAdoDatabase& db);
    // Keeps the rows numbered 0 and removes memberships left without their
    // student or class.
    static bool PurgeRosterRecords(CAdoDatabase& db);

    // The two purges as the dialog runs them: all in one transaction, which
    // a failure rolls back.
    static bool PurgeActivity(CAdoDatabase& db);
    static bool PurgeAll(CAdoDatabase& db);
};
