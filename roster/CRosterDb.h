#pragma once

#include "app/db/CDbValue.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CAdoDatabase;

// The few shapes of query the roster tools run, over the shared connection's
// main record set: a statement, a table of texts, one number. Every value
// goes in as a bound parameter; failures come back as results, and the
// caller shows its own message.
class CRosterDb
{
public:
    using Row = std::vector<std::string>;

    // A statement that returns no rows.
    static bool Exec(CAdoDatabase& db, const std::string& sql,
                     const std::vector<CDbValue>& params = {});
    // `fields` of every row, read as texts; false when the query fails.
    static bool Rows(CAdoDatabase& db, const std::string& sql, const std::vector<CDbValue>& params,
                     const std::vector<std::string>& fields, std::vector<Row>& rows);
    // `field` of the first row read whole; `whenEmpty` without a row or for
    // an empty value; nothing when the query fails.
    static std::optional<int> Int(CAdoDatabase& db, const std::string& sql,
                                  const std::vector<CDbValue>& params, const std::string& field,
                                  int whenEmpty = 0);
    // Number of rows; nothing when the query fails.
    static std::optional<long> Count(CAdoDatabase& db, const std::string& sql,
                                     const std::vector<CDbValue>& params = {});
    // Runs `work` in one transaction: kept when it returns true, rolled back
    // when it returns false or the commit fails.
    static bool InTransaction(CAdoDatabase& db, const std::function<bool()>& work);

    // Checks a new name for a row of `table` (a constant): `emptyMessage`
    // when it is empty, `takenMessage` when a row has it by the database's
    // comparison, 105 when the query fails, else 0.
    static unsigned CheckNewName(CAdoDatabase& db, const char* table, const char* column,
                                 const std::string& name, unsigned emptyMessage,
                                 unsigned takenMessage);
    // Runs `deleteSql` for `number` unless `guardSql` finds rows for it
    // (then `guardMessage`); 105 when a statement fails, else 0.
    static unsigned GuardedDelete(CAdoDatabase& db, const char* guardSql, unsigned guardMessage,
                                  const char* deleteSql, int number);

    // The text without white space at both ends and without apostrophes:
    // the form of every name the roster tools store.
    static std::string CleanName(const std::string& text);
    static std::string Trim(const std::string& text);
    static std::string TrimLeft(const std::string& text);
    // The first `count` characters (UTF-8 aware).
    static std::string Left(const std::string& text, std::size_t count);
};
