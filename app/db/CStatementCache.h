#pragma once

#include "app/db/CDbValue.h"

#include <list>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// Action statements kept prepared between runs. Writers that add thousands
// of rows run the same few statement texts over and over; preparing a long
// multi-row insert again for each batch cost more than the inserts.
class CStatementCache
{
public:
    CStatementCache() = default;
    ~CStatementCache();
    CStatementCache(const CStatementCache&) = delete;
    CStatementCache& operator=(const CStatementCache&) = delete;

    // Runs one statement that yields no rows, with `params` bound to its "?"
    // marks in order. False with `error` set when it cannot be prepared, is
    // more than one statement, yields rows, or fails.
    bool Run(sqlite3* db, const std::string& sql, const std::vector<CDbValue>& params,
             std::string& error);
    // Finalizes every kept statement; the connection may then be closed.
    void Clear();

private:
    // How many texts are kept; the oldest used goes first.
    static constexpr std::size_t kKept = 16;

    sqlite3* m_db = nullptr;
    std::list<std::pair<std::string, sqlite3_stmt*>> m_statements; // most recent first
};
