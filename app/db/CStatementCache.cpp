/*
 * Runs action statements and keeps them prepared, ordered by last use and found by their exact
 * text. All of them belong to the connection in m_db, so Clear must run before that connection is
 * closed.
 */
#include "app/db/CStatementCache.h"

#include "app/db/CAdoRecordset.h"

#include <sqlite3.h>

CStatementCache::~CStatementCache()
{
    Clear();
}

void CStatementCache::Clear()
{
    for (auto& [sql, stmt] : m_statements)
        sqlite3_finalize(stmt);
    m_statements.clear();
    m_db = nullptr;
}

bool CStatementCache::Run(sqlite3* db, const std::string& sql, const std::vector<CDbValue>& params,
                          std::string& error)
{
    if (db != m_db)
    {
        Clear();
        m_db = db;
    }
    sqlite3_stmt* stmt = nullptr;
    auto it = m_statements.begin();
    while (it != m_statements.end() && it->first != sql)
        ++it;
    if (it != m_statements.end())
    {
        // Relinks the entry at the front without copying it, so `it` stays valid.
        m_statements.splice(m_statements.begin(), m_statements, it);
        stmt = it->second;
    }
    else
    {
        stmt = CAdoRecordset::PrepareOne(db, sql, SQLITE_PREPARE_PERSISTENT, error);
        if (!stmt)
            return false;
        // Rows would have nowhere to go.
        if (sqlite3_column_count(stmt) != 0)
        {
            error = "The statement returns rows.";
            sqlite3_finalize(stmt);
            return false;
        }
        m_statements.emplace_front(sql, stmt);
        // The seventeenth text pushes out the one at the back, never the one just added.
        if (m_statements.size() > kKept)
        {
            sqlite3_finalize(m_statements.back().second);
            m_statements.pop_back();
        }
    }
    bool ok = CAdoRecordset::BindAll(db, stmt, params, error);
    if (ok && sqlite3_step(stmt) != SQLITE_DONE)
    {
        error = sqlite3_errmsg(db);
        ok = false;
    }
    // Done after a failure too, so that the kept statement starts its next run without old state
    // or values.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}
