/*
 * Owns one SQLite connection from constructor to destructor, and runs single statements on it
 * through EachText.
 */
#include "app/db/CSqliteFile.h"

#include <sqlite3.h>

CSqliteFile::CSqliteFile(const std::string& path, int flags)
{
    m_rc = sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr);
    // SQLite usually gives a handle even when opening fails, so the handle is tested here, and the
    // destructor must close it either way.
    if (m_db)
        sqlite3_busy_timeout(m_db, 5000);
}

CSqliteFile::~CSqliteFile()
{
    sqlite3_close_v2(m_db);
}

std::string CSqliteFile::Error() const
{
    return m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(m_rc);
}

bool CSqliteFile::EachText(const std::string& sql, const std::function<void(std::string)>& row,
                           std::string& error) const
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
    {
        error = sqlite3_errmsg(m_db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
    {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        // A NULL column arrives as empty text.
        row(text ? reinterpret_cast<const char*>(text) : "");
    }
    if (rc != SQLITE_DONE)
        error = sqlite3_errmsg(m_db);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}
