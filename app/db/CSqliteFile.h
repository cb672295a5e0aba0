#pragma once

#include <functional>
#include <string>

struct sqlite3;

// A database file opened straight through SQLite, apart from the shared
// database object: for checks, backups and restores that must choose how the
// file is opened (read-only, or never created) and close it at once.
class CSqliteFile
{
public:
    // `flags` are SQLite's open flags; a file that does not open leaves Ok()
    // false with the reason in Error().
    CSqliteFile(const std::string& path, int flags);
    ~CSqliteFile();
    CSqliteFile(const CSqliteFile&) = delete;
    CSqliteFile& operator=(const CSqliteFile&) = delete;

    bool Ok() const { return m_rc == 0; }
    sqlite3* Get() const { return m_db; }
    std::string Error() const;

    // Runs `sql` and hands each row's first column to `row`; false, with
    // SQLite's reason in `error`, when the statement fails at any point.
    bool EachText(const std::string& sql, const std::function<void(std::string)>& row,
                  std::string& error) const;

private:
    sqlite3* m_db = nullptr;
    int m_rc = 0;
};
