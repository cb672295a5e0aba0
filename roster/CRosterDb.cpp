/*
 * Wraps the shared recordset of CAdoDatabase in single calls that open a statement, take what is
 * needed and close it again, and adds the text helpers for roster names. Exec, Rows, Int and Count
 * report a failed open through false or nullopt, which CheckNewName and GuardedDelete turn into a
 * message number, with 0 for success.
 */
#include "roster/CRosterDb.h"

#include "app/db/CAdoDatabase.h"
#include "res/StringTable.h"

#include <cstdlib>

namespace
{

bool IsBlank(char c)
{
    // A fixed ASCII set: bytes of multi-byte UTF-8 characters never match, so trimming cannot cut
    // into one.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

bool CRosterDb::Exec(CAdoDatabase& db, const std::string& sql, const std::vector<CDbValue>& params)
{
    if (!db.OpenSql(sql, params))
        return false;
    db.CloseRecordset();
    return true;
}

bool CRosterDb::Rows(CAdoDatabase& db, const std::string& sql, const std::vector<CDbValue>& params,
                     const std::vector<std::string>& fields, std::vector<Row>& rows)
{
    // Cleared before the query, so a failed open leaves no rows of an earlier call behind.
    rows.clear();
    if (!db.OpenSql(sql, params))
        return false;
    for (bool more = !db.IsEOF(); more; more = db.MoveNext() && !db.IsEOF())
    {
        Row row;
        for (const std::string& field : fields)
            row.push_back(db.GetString(field));
        rows.push_back(std::move(row));
    }
    db.CloseRecordset();
    return true;
}

std::optional<int> CRosterDb::Int(CAdoDatabase& db, const std::string& sql,
                                  const std::vector<CDbValue>& params, const std::string& field,
                                  int whenEmpty)
{
    if (!db.OpenSql(sql, params))
        return std::nullopt;
    // A query without rows and an empty field both give whenEmpty; nullopt is kept for a statement
    // that could not be opened.
    int value = whenEmpty;
    if (!db.IsEOF() && !db.GetString(field).empty())
        value = db.GetLong(field);
    db.CloseRecordset();
    return value;
}

std::optional<long> CRosterDb::Count(CAdoDatabase& db, const std::string& sql,
                                     const std::vector<CDbValue>& params)
{
    if (!db.OpenSql(sql, params))
        return std::nullopt;
    const long n = db.GetRecordCount();
    db.CloseRecordset();
    return n;
}

bool CRosterDb::InTransaction(CAdoDatabase& db, const std::function<bool()>& work)
{
    if (!db.BeginTrans())
        return false;
    // CommitTrans is reached only when work succeeds. A false from either one leads to the
    // rollback.
    if (work() && db.CommitTrans())
        return true;
    db.Rollback();
    return false;
}

unsigned CRosterDb::CheckNewName(CAdoDatabase& db, const char* table, const char* column,
                                 const std::string& name, unsigned emptyMessage,
                                 unsigned takenMessage)
{
    if (name.empty())
        return emptyMessage;
    // Table and column become part of the SQL text and must be fixed names from the code; the
    // typed name goes in as a parameter.
    const auto found =
        Count(db, std::string("SELECT * FROM ") + table + " WHERE " + column + "=?", {name});
    if (!found)
        return IDS_CANNOT_OPEN_RECORDSET;
    return *found > 0 ? takenMessage : 0;
}

unsigned CRosterDb::GuardedDelete(CAdoDatabase& db, const char* guardSql, unsigned guardMessage,
                                  const char* deleteSql, int number)
{
    // The same number fills the one placeholder that each of the two statements must have, and any
    // row found by the first prevents the delete.
    const auto used = Count(db, guardSql, {number});
    if (!used)
        return IDS_CANNOT_OPEN_RECORDSET;
    if (*used > 0)
        return guardMessage;
    return Exec(db, deleteSql, {number}) ? 0 : IDS_CANNOT_OPEN_RECORDSET;
}

std::string CRosterDb::Trim(const std::string& text)
{
    std::size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    // For "  ab " first stops at 2 and last at 4, which gives "ab". Text of blanks only ends with
    // first equal to last, so the result is empty.
    return text.substr(first, last - first);
}

std::string CRosterDb::TrimLeft(const std::string& text)
{
    std::size_t first = 0;
    while (first < text.size() && IsBlank(text[first]))
        ++first;
    return text.substr(first);
}

std::string CRosterDb::CleanName(const std::string& text)
{
    std::string name;
    for (char c : text)
        if (c != '\'')
            name += c;
    // Trimming comes last because removing an apostrophe can bring a blank to the edge: "' Ann"
    // becomes " Ann" and then "Ann".
    return Trim(name);
}

std::string CRosterDb::Left(const std::string& text, std::size_t count)
{
    std::size_t i = 0;
    for (std::size_t n = 0; i < text.size() && n < count; ++n)
    {
        ++i;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so count means characters, not
        // bytes. With "éa" and a count of 1, i moves to 1, then past the second byte of "é" to 2,
        // and both bytes are returned.
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
    }
    return text.substr(0, i);
}
