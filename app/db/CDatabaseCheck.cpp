#include "app/db/CDatabaseCheck.h"

#include "app/CommonUtils.h"
#include "app/db/CProgramSchema.h"
#include "app/db/CSqliteFile.h"
#include "office/package/TextCase.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string_view>
#include <system_error>
#include <thread>

namespace
{

// Room for SQLite's findings in the message: the first few say enough.
constexpr std::size_t kMaxProblemText = 300;

// Left by a write that never finished (a journal to roll back, a log to
// recover): only a connection that may write can put the file back as it
// was last committed, which any open of the program does anyway.
bool NeedsRecovery(const CSqliteFile& file)
{
    return (sqlite3_extended_errcode(file.Get()) & 0xFF) == SQLITE_READONLY;
}

std::string Quoted(const std::string& name)
{
    std::string out = "\"";
    for (char c : name)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// One value of an index entry, kept to compare with the next entry's.
struct Value
{
    int type = SQLITE_NULL;
    std::int64_t integer = 0;
    double real = 0;
    std::string bytes;

    void Read(sqlite3_value* value)
    {
        type = sqlite3_value_type(value);
        if (type == SQLITE_INTEGER)
            integer = sqlite3_value_int64(value);
        else if (type == SQLITE_FLOAT)
            real = sqlite3_value_double(value);
        else if (type == SQLITE_TEXT)
            bytes.assign(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                         static_cast<size_t>(sqlite3_value_bytes(value)));
        else if (type == SQLITE_BLOB)
        {
            const void* data = sqlite3_value_blob(value);
            bytes.assign(data ? static_cast<const char*>(data) : "",
                         static_cast<size_t>(sqlite3_value_bytes(value)));
        }
    }
};

enum class Collation
{
    Binary,
    NoCase,
    RTrim
};

int CompareText(std::string_view a, std::string_view b, Collation collation)
{
    if (collation == Collation::RTrim)
    {
        while (!a.empty() && a.back() == ' ')
            a.remove_suffix(1);
        while (!b.empty() && b.back() == ' ')
            b.remove_suffix(1);
    }
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
    {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (collation == Collation::NoCase)
        {
            // A to Z alone, as SQLite folds.
            x = x >= 'A' && x <= 'Z' ? x + 32 : x;
            y = y >= 'A' && y <= 'Z' ? y + 32 : y;
        }
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// SQLite's order of two values: NULL, numbers, texts by collation, blobs.
int Compare(const Value& a, const Value& b, Collation collation)
{
    auto rank = [](int type) {
        return type == SQLITE_NULL ? 0 : type == SQLITE_TEXT ? 2 : type == SQLITE_BLOB ? 3 : 1;
    };
    if (rank(a.type) != rank(b.type))
        return rank(a.type) < rank(b.type) ? -1 : 1;
    switch (rank(a.type))
    {
    case 0:
        return 0;
    case 1:
    {
        if (a.type == SQLITE_INTEGER && b.type == SQLITE_INTEGER)
            return a.integer == b.integer ? 0 : a.integer < b.integer ? -1 : 1;
        // Exact for every 64-bit integer.
        const long double x = a.type == SQLITE_INTEGER ? a.integer : a.real;
        const long double y = b.type == SQLITE_INTEGER ? b.integer : b.real;
        return x == y ? 0 : x < y ? -1 : 1;
    }
    case 2:
        return CompareText(a.bytes, b.bytes, collation);
    default:
        return CompareText(a.bytes, b.bytes, Collation::Binary);
    }
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t v)
{
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 29);
}

// `h` with `value` added, the same whether it was read from the table or
// from an index (a whole number stored as REAL reads as either).
std::uint64_t HashValue(std::uint64_t h, sqlite3_value* value)
{
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL)
        return Mix(h, 1);
    if (type == SQLITE_INTEGER)
        return Mix(Mix(h, 2), static_cast<std::uint64_t>(sqlite3_value_int64(value)));
    if (type == SQLITE_FLOAT)
    {
        const double d = sqlite3_value_double(value);
        if (d >= -9.2e18 && d <= 9.2e18 && d == std::floor(d))
            return Mix(Mix(h, 2), static_cast<std::uint64_t>(static_cast<std::int64_t>(d)));
        std::uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        return Mix(Mix(h, 3), bits);
    }
    const unsigned char* data = type == SQLITE_TEXT
                                    ? sqlite3_value_text(value)
                                    : static_cast<const unsigned char*>(sqlite3_value_blob(value));
    const size_t n = static_cast<size_t>(sqlite3_value_bytes(value));
    h = Mix(h, type == SQLITE_TEXT ? 4 : 5);
    std::uint64_t word = 0;
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
    {
        std::memcpy(&word, data + i, 8);
        h = Mix(h, word);
    }
    word = 0;
    if (n > i)
        std::memcpy(&word, data + i, n - i);
    return Mix(Mix(h, word), n);
}

// An index of a table, as its entries are read back.
struct Index
{
    std::string name;
    bool unique = false;
    std::vector<std::string> columns; // the key columns, quoted
    std::vector<Collation> collations;
    std::vector<bool> descending;
    // Entries and the sum of their hashes, as the table's rows give them.
    std::uint64_t rows = 0;
    std::uint64_t sum = 0;
    // The same as the index's own entries give them.
    std::uint64_t entries = 0;
    std::uint64_t entrySum = 0;
};

// A table with its indexes. `whole` tables are left to SQLite's full check
// of the table: an index of expressions, a partial index, an unknown
// collation or a table without row ids.
struct Table
{
    std::string name;
    std::vector<Index> indexes;
    bool whole = false;
};

std::string Pragma(const char* pragma, const std::string& argument)
{
    return std::string("SELECT * FROM pragma_") + pragma + "(" + Quoted(argument) + ")";
}

// Runs `sql`, handing each row's statement to `row`; SQLite's reason when it
// fails at any point, else empty.
std::string EachRow(const CSqliteFile& file, const std::string& sql,
                    const std::function<void(sqlite3_stmt*)>& row)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(file.Get(), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(file.Get());
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        row(stmt);
    std::string error = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(file.Get());
    sqlite3_finalize(stmt);
    return error;
}

std::string Text(sqlite3_stmt* stmt, int column)
{
    const unsigned char* text = sqlite3_column_text(stmt, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// The tables with indexes and how their entries are read.
std::string ReadIndexes(const CSqliteFile& file, std::vector<Table>& tables)
{
    std::vector<std::string> names;
    std::string error = EachRow(file,
                                "SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                                "NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                                [&](sqlite3_stmt* stmt) { names.push_back(Text(stmt, 0)); });
    for (const std::string& name : names)
    {
        if (!error.empty())
            break;
        Table table;
        table.name = name;
        error = EachRow(file, Pragma("index_list", name),
                        [&](sqlite3_stmt* stmt)
                        {
                            // seq, name, unique, origin, partial
                            Index index;
                            index.name = Text(stmt, 1);
                            index.unique = sqlite3_column_int(stmt, 2) != 0;
                            table.indexes.push_back(std::move(index));
                            table.whole |= sqlite3_column_int(stmt, 4) != 0;
                        });
        for (Index& index : table.indexes)
        {
            if (!error.empty())
                break;
            error =
                EachRow(file, Pragma("index_xinfo", index.name),
                        [&](sqlite3_stmt* stmt)
                        {
                            // seqno, cid, name, desc, coll, key
                            if (sqlite3_column_int(stmt, 5) == 0)
                                return;
                            table.whole |= sqlite3_column_int(stmt, 1) < 0;
                            const std::string collation = ToUpperAscii(Text(stmt, 4));
                            table.whole |= collation != "BINARY" && collation != "NOCASE" &&
                                           collation != "RTRIM";
                            index.columns.push_back(Quoted(Text(stmt, 2)));
                            index.collations.push_back(collation == "NOCASE"  ? Collation::NoCase
                                                       : collation == "RTRIM" ? Collation::RTrim
                                                                              : Collation::Binary);
                            index.descending.push_back(sqlite3_column_int(stmt, 3) != 0);
                        });
        }
        sqlite3_stmt* probe = nullptr;
        table.whole |= sqlite3_prepare_v2(file.Get(), ("SELECT rowid FROM " + Quoted(name)).c_str(),
                                          -1, &probe, nullptr) != SQLITE_OK;
        sqlite3_finalize(probe);
        if (!table.indexes.empty())
            tables.push_back(std::move(table));
    }
    return error;
}

std::string ColumnList(const Index& index)
{
    std::string list;
    for (const std::string& column : index.columns)
        list += column + ", ";
    return list + "rowid";
}

// Every row of the table, hashed as `index` would hold it.
std::string ScanTable(const CSqliteFile& file, const Table& table, Index& index)
{
    const int columns = static_cast<int>(index.columns.size()) + 1;
    std::uint64_t rows = 0, sum = 0;
    const std::string error = EachRow(
        file, "SELECT " + ColumnList(index) + " FROM " + Quoted(table.name) + " NOT INDEXED",
        [&](sqlite3_stmt* stmt)
        {
            std::uint64_t h = 0;
            for (int column = 0; column < columns; ++column)
                h = HashValue(h, sqlite3_column_value(stmt, column));
            sum += h;
            ++rows;
        });
    index.rows = rows;
    index.sum = sum;
    return error.empty() ? error : "table " + table.name + ": " + error;
}

// The entries of one index in its own order: each after the one before and
// no key twice in a unique index. Their count and hashes are kept, to be
// compared with the table's rows.
std::string ScanIndex(const CSqliteFile& file, const Table& table, Index& index)
{
    const size_t keys = index.columns.size();
    std::vector<Value> previous(keys + 1), current(keys + 1);
    std::uint64_t rows = 0, sum = 0;
    std::string fault;
    std::string error =
        EachRow(file,
                "SELECT " + ColumnList(index) + " FROM " + Quoted(table.name) + " INDEXED BY " +
                    Quoted(index.name),
                [&](sqlite3_stmt* stmt)
                {
                    std::uint64_t h = 0;
                    for (size_t k = 0; k <= keys; ++k)
                    {
                        sqlite3_value* value = sqlite3_column_value(stmt, static_cast<int>(k));
                        h = HashValue(h, value);
                        current[k].Read(value);
                    }
                    sum += h;
                    if (rows++ > 0 && fault.empty())
                    {
                        int order = 0;
                        bool null = false;
                        for (size_t k = 0; k < keys && order == 0; ++k)
                        {
                            order = Compare(previous[k], current[k], index.collations[k]);
                            order = index.descending[k] ? -order : order;
                            null |= current[k].type == SQLITE_NULL;
                        }
                        if (order == 0 && index.unique && !null)
                            fault = "index " + index.name + " holds one key twice";
                        if (order == 0)
                            order = Compare(previous[keys], current[keys], Collation::Binary);
                        if (order >= 0)
                            fault = "index " + index.name + " is out of order";
                    }
                    std::swap(previous, current);
                });
    index.entries = rows;
    index.entrySum = sum;
    return error.empty() ? fault : "index " + index.name + ": " + error;
}

// Runs a check `pragma` of SQLite: true when it reports "ok", else false
// with what it found (or why it could not look) in `problem`.
bool PragmaCheck(const CSqliteFile& file, const std::string& pragma, std::string& problem)
{
    std::string findings, error;
    const bool ran = file.EachText(
        pragma,
        [&](const std::string& line)
        {
            // The findings run on; the first ones are kept.
            if (findings.size() < kMaxProblemText)
                findings += (findings.empty() ? "" : "; ") + line;
        },
        error);
    if (ran && findings == "ok")
        return true;
    if (!ran)
        findings += (findings.empty() ? "" : "; ") + error;
    problem = CutUtf8(findings, kMaxProblemText);
    return false;
}

// Runs `tasks` side by side, each worker on a read-only connection of its
// own to `path`; the first problem found, in the order of the tasks.
using Task = std::function<std::string(const CSqliteFile& reader)>;
std::string RunSideBySide(const char* path, const std::vector<Task>& tasks)
{
    std::vector<std::string> problems(tasks.size());
    std::atomic<size_t> next{0};
    auto work = [&]
    {
        // Each connection is this worker's alone: no lock on every call.
        const CSqliteFile reader(path ? path : "", SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
        for (size_t i; (i = next++) < tasks.size();)
            problems[i] = reader.Ok() ? tasks[i](reader) : reader.Error();
    };
    const size_t threads =
        std::min<size_t>(tasks.size(), std::max(2u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    try
    {
        for (size_t t = 1; t < threads; ++t)
            workers.emplace_back(work);
    }
    catch (const std::system_error&)
    {
        // No room for another thread: the ones started, and this one, do
        // every task all the same.
    }
    work();
    for (std::thread& worker : workers)
        worker.join();
    for (const std::string& problem : problems)
        if (!problem.empty())
            return problem;
    return {};
}

// The file's tables and views by name in capitals: whether each is a view,
// and its name as the file spells it.
using Present = std::map<std::string, std::pair<bool, std::string>>;
std::string ReadPresent(const CSqliteFile& file, Present& present)
{
    return EachRow(file, "SELECT type, name FROM sqlite_master WHERE type IN ('table', 'view')",
                   [&](sqlite3_stmt* stmt)
                   {
                       const std::string name = Text(stmt, 1);
                       present[ToUpperAscii(name)] = {Text(stmt, 0) == "view", name};
                   });
}

// Prepares `sql` on `file`, running nothing: SQLite's reason when it does
// not compile, else empty. The names of the columns it gives, in capitals,
// go to `columns`.
std::string Compile(const CSqliteFile& file, const std::string& sql,
                    std::vector<std::string>* columns = nullptr)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(file.Get(), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(file.Get());
    for (int c = 0; columns && c < sqlite3_column_count(stmt); ++c)
        columns->push_back(ToUpperAscii(sqlite3_column_name(stmt, c)));
    sqlite3_finalize(stmt);
    return {};
}

// What is wrong with the schema's table or view `object`, which the file
// holds as `found`.
std::string ObjectProblem(const CSqliteFile& file, const CProgramSchema::Object& object,
                          const std::pair<bool, std::string>& found)
{
    const std::string what = (object.view ? "view " : "table ") + object.name;
    if (found.first != object.view)
        return what + " is a " + (found.first ? "view" : "table") + " in the file";
    const std::string name = Quoted(found.second);
    std::vector<std::string> columns;
    std::string error = Compile(file, "SELECT * FROM " + name, &columns);
    if (!error.empty())
        return what + " cannot be read: " + error;
    std::vector<std::string> expected;
    for (const std::string& column : object.columns)
        expected.push_back(ToUpperAscii(column));
    if (object.view)
        return columns == expected ? std::string() : what + " gives other columns";
    // Columns of its own beside the schema's do no harm.
    const std::set<std::string> has(columns.begin(), columns.end());
    std::string set;
    for (const std::string& column : expected)
    {
        if (!has.count(column))
            return what + " has no column " + column;
        set += (set.empty() ? "" : ", ") + Quoted(column) + " = " + Quoted(column);
    }
    for (const std::string& write : {"INSERT INTO " + name + " DEFAULT VALUES",
                                     "UPDATE " + name + " SET " + set, "DELETE FROM " + name})
        if (error = Compile(file, write); !error.empty())
            return what + " cannot be written: " + error;
    return {};
}

std::string CheckConnection(const CSqliteFile& file)
{
    std::string problem;
    if (!CDatabaseCheck::IntegrityCheck(file, problem))
        return problem;
    Present present;
    if (std::string error = ReadPresent(file, present); !error.empty())
        return error;
    if (present.empty())
        return "it holds no tables";
    std::string missing;
    for (const std::string& name : CDatabaseCheck::RequiredNames())
        if (!present.count(name))
            missing += (missing.empty() ? "" : ", ") + name;
    if (!missing.empty())
        return "missing " + missing;
    CDatabaseCheck::SchemaCheck(file, problem);
    return problem;
}

} // namespace

const std::vector<std::string>& CDatabaseCheck::RequiredNames()
{
    static const std::vector<std::string> names = []
    {
        std::vector<std::string> made;
        for (const CProgramSchema::Object& object : CProgramSchema::Objects())
            made.push_back(ToUpperAscii(object.name));
        return made;
    }();
    return names;
}

bool CDatabaseCheck::SchemaCheck(const CSqliteFile& file, std::string& problem)
{
    problem.clear();
    if (CProgramSchema::Objects().empty())
        problem = "the program's schema cannot be read";
    Present present;
    if (problem.empty())
        problem = ReadPresent(file, present);
    for (const CProgramSchema::Object& object : CProgramSchema::Objects())
        if (auto found = present.find(ToUpperAscii(object.name));
            problem.empty() && found != present.end())
            problem = CutUtf8(ObjectProblem(file, object, found->second), kMaxProblemText);
    return problem.empty();
}

bool CDatabaseCheck::IntegrityCheck(const CSqliteFile& file, std::string& problem)
{
    // SQLite's full check looks each row up in each of its indexes, which on
    // a database of a few years' activities takes seconds. Its quick check
    // reads every page but no index against its table; the tables and the
    // indexes are then each read through once, side by side, and compared.
    // The list of indexes is read first: on a connection that may write,
    // that puts back a write cut short before the other readers look.
    std::vector<Table> tables;
    problem = ReadIndexes(file, tables);
    if (!problem.empty())
        return false;
    std::vector<Task> tasks;
    tasks.push_back(
        [&file](const CSqliteFile&)
        {
            std::string found;
            PragmaCheck(file, "PRAGMA quick_check", found);
            return found;
        });
    for (Table& table : tables)
    {
        if (table.whole)
        {
            tasks.push_back(
                [&table](const CSqliteFile& reader)
                {
                    std::string found;
                    PragmaCheck(reader, "PRAGMA integrity_check(" + Quoted(table.name) + ")",
                                found);
                    return found;
                });
            continue;
        }
        // Each index read against the table on its own: the largest table
        // is read by as many workers as it has indexes.
        for (Index& index : table.indexes)
        {
            tasks.push_back([&table, &index](const CSqliteFile& reader)
                            { return ScanTable(reader, table, index); });
            tasks.push_back([&table, &index](const CSqliteFile& reader)
                            { return ScanIndex(reader, table, index); });
        }
    }
    problem = RunSideBySide(sqlite3_db_filename(file.Get(), "main"), tasks);
    for (const Table& table : tables)
        for (const Index& index : table.indexes)
            if (problem.empty() && !table.whole &&
                (index.rows != index.entries || index.sum != index.entrySum))
                problem = "index " + index.name + " does not match table " + table.name;
    return problem.empty();
}

std::string CDatabaseCheck::Problem(const std::string& path)
{
    {
        CSqliteFile reader(path, SQLITE_OPEN_READONLY);
        if (!reader.Ok())
            return reader.Error();
        std::string problem = CheckConnection(reader);
        if (problem.empty() || !NeedsRecovery(reader))
            return problem;
    }
    CSqliteFile writer(path, SQLITE_OPEN_READWRITE);
    if (!writer.Ok())
        return writer.Error();
    return CheckConnection(writer);
}

std::string CDatabaseCheck::RefusalText(const std::string& path, const std::string& problem)
{
    // Lines of their own, so a long path or finding does not run off the screen.
    return path + ": the database is damaged (" + problem +
           ").\n\nThe program cannot work on it.\nPut a backup copy (a .bak file of the same "
           "folder) in its place and start again.";
}
