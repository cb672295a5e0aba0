/*
 * Runs a SQL statement through SQLite and holds its result rows in memory as a cursor that can be
 * walked, edited and written back. Run fills the rows and decides whether they trace back to one
 * table; if they do not, Writable refuses the editing calls. An edit starts with SetField or
 * AddNew, lives in the in-memory row, and reaches the table in Update or is undone by
 * CancelUpdate. Before an existing row is updated or deleted, Locate looks up its rowid from the
 * values it had when read, and the write then goes by that rowid. Step is the path without a
 * cursor: it hands rows to a callback as they are read.
 */
#include "app/db/CAdoRecordset.h"
#include "office/package/TextCase.h"

#include "app/db/CAdoDatabase.h"
#include "app/db/CDbDate.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <strings.h>

namespace
{

const char* const kNoCurrentRow = "There is no current row.";
const char* const kNoSuchField = "The field cannot be found in the record set.";
const char* const kClosed = "The record set is closed.";
const char* const kAlreadyOpen = "The record set is already open.";
const char* const kReadOnly = "The record set cannot be updated.";
const char* const kFieldReadOnly = "The field cannot be updated.";
// Set by Locate when no row matches, and by Update and DeleteRow when the write by rowid touches a
// number of rows other than one.
const char* const kRowGone =
    "The row cannot be found: it was changed or deleted since it was read.";
const char* const kRowAmbiguous =
    "The row cannot be told apart from others of the table: read its key or all its columns.";
const char* const kOneStatement = "Only one statement can run at a time.";
const char* const kParameters = "The number of values does not match the statement.";

// Maps a declared column type to a value kind by looking for substrings, so lengths and prefixes
// do not matter: "BIGINT" gives Integer and "DATETIME" gives Date. The first match wins, which
// makes the order of the tests part of the result. SQLite reports no declared type for an
// expression, and that null becomes Kind::Null, meaning that values are left as they come.
CDbValue::Kind KindOfDeclared(const char* declared)
{
    std::string d = ToUpperAscii(declared ? declared : "");
    if (d.empty())
        return CDbValue::Kind::Null;
    if (d.find("DATE") != std::string::npos || d.find("TIME") != std::string::npos)
        return CDbValue::Kind::Date;
    if (d.find("INT") != std::string::npos || d.find("BOOL") != std::string::npos)
        return CDbValue::Kind::Integer;
    if (d.find("FLOAT") != std::string::npos || d.find("SINGLE") != std::string::npos)
        return CDbValue::Kind::Single;
    if (d.find("REAL") != std::string::npos || d.find("DOUB") != std::string::npos)
        return CDbValue::Kind::Double;
    return CDbValue::Kind::Text;
}

// The value exactly as the table holds it, to find the row again.
CDbValue ReadStored(sqlite3_stmt* stmt, int i)
{
    switch (sqlite3_column_type(stmt, i))
    {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return CDbValue(static_cast<long long>(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
        return CDbValue(sqlite3_column_double(stmt, i));
    default:
    {
        // The text is fetched before its byte count because fetching can convert the value, and
        // the count must describe the converted form. Passing the count keeps zero bytes inside
        // the value. Blobs take this path too.
        const unsigned char* text = sqlite3_column_text(stmt, i);
        return CDbValue(std::string(text ? reinterpret_cast<const char*>(text) : "",
                                    static_cast<size_t>(sqlite3_column_bytes(stmt, i))));
    }
    }
}

// Reads a value in the kind its column was declared with, since SQLite lets a cell hold another
// storage type than the column names. An integer 3 in a DOUBLE column comes back as 3.0. A
// combination without a rule here, such as a real number in an INTEGER column, keeps its stored
// type.
CDbValue ReadValue(sqlite3_stmt* stmt, int i, CDbValue::Kind declared)
{
    switch (sqlite3_column_type(stmt, i))
    {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
    {
        long long v = sqlite3_column_int64(stmt, i);
        if (declared == CDbValue::Kind::Single)
            return CDbValue::Single(static_cast<float>(v));
        if (declared == CDbValue::Kind::Double)
            return CDbValue(static_cast<double>(v));
        return CDbValue(v);
    }
    case SQLITE_FLOAT:
    {
        double v = sqlite3_column_double(stmt, i);
        if (declared == CDbValue::Kind::Single)
            return CDbValue::Single(static_cast<float>(v));
        return CDbValue(v);
    }
    default:
    {
        const unsigned char* text = sqlite3_column_text(stmt, i);
        std::string s(text ? reinterpret_cast<const char*>(text) : "",
                      static_cast<size_t>(sqlite3_column_bytes(stmt, i)));
        // Text that CDbDate::Normalize does not accept is still returned, as plain text, so odd
        // content in a date column remains readable.
        if (declared == CDbValue::Kind::Date)
        {
            if (auto date = CDbDate::Normalize(s))
                return CDbValue::Date(*date);
        }
        return CDbValue(std::move(s));
    }
    }
}

// Tells whether the text after the first statement holds nothing but white space and semicolons. A
// null tail counts as blank. For "SELECT 1; ;" the tail " ;" passes, while a comment after the
// semicolon does not.
bool OnlyBlanks(const char* tail)
{
    for (; tail && *tail; ++tail)
        if (!std::isspace(static_cast<unsigned char>(*tail)) && *tail != ';')
            return false;
    return true;
}

// Owns a prepared statement.
struct Statement
{
    sqlite3_stmt* stmt = nullptr;
    // Finalizing null does nothing, so a failed prepare needs no special case on the early
    // returns. A copy of this struct would finalize the same handle twice; keep it a local that is
    // not copied.
    ~Statement() { sqlite3_finalize(stmt); }
};

} // namespace

// Turns a caller's value into the kind a column was declared with. False means that the value does
// not fit, and out is then left untouched. Null fits any column.
bool CAdoRecordset::ConvertForColumn(const CDbValue& value, CDbValue::Kind declared, CDbValue& out)
{
    if (value.IsNull())
    {
        out = value;
        return true;
    }
    // Blank text, including an empty string, becomes null in number and date columns. Text columns
    // keep it as text.
    bool emptyText = value.GetKind() == CDbValue::Kind::Text &&
                     value.AsText().find_first_not_of(" \t") == std::string::npos;
    double number = 0;
    switch (declared)
    {
    case CDbValue::Kind::Integer:
        // Fractions are rounded half away from zero, so 2.5 becomes 3 and -2.5 becomes -3. The
        // 9.2e18 limit stays just under the largest 64-bit integer, about 9.223e18, because
        // llround has no defined result beyond it. NaN fails the comparison and is refused, as are
        // dates.
        if (emptyText)
            out = CDbValue();
        else if (value.GetKind() == CDbValue::Kind::Integer)
            out = value;
        else if (value.GetKind() != CDbValue::Kind::Date && value.ToNumber(number) &&
                 std::fabs(number) < 9.2e18)
            out = CDbValue(static_cast<long long>(std::llround(number)));
        else
            return false;
        return true;
    case CDbValue::Kind::Single:
    case CDbValue::Kind::Double:
        if (emptyText)
            out = CDbValue();
        else if (value.GetKind() != CDbValue::Kind::Date && value.ToNumber(number))
            out = declared == CDbValue::Kind::Single ? CDbValue::Single(static_cast<float>(number))
                                                     : CDbValue(number);
        else
            return false;
        return true;
    case CDbValue::Kind::Date:
        // Numbers are refused here rather than read as day counts; a date comes from a date value
        // or from text that Normalize accepts.
        if (emptyText)
            out = CDbValue();
        else if (value.GetKind() == CDbValue::Kind::Date)
            out = value;
        else if (value.GetKind() != CDbValue::Kind::Text)
            return false;
        else if (auto date = CDbDate::Normalize(value.AsText()))
            out = CDbValue::Date(*date);
        else
            return false;
        return true;
    case CDbValue::Kind::Text:
        out = CDbValue(value.ToText());
        return true;
    case CDbValue::Kind::Null:
        break;
    }
    out = value; // a column without a declared type keeps what it is given
    return true;
}

// Binds the values in order and stops at the first failure, returning SQLite's code. It does not
// compare the number of values with the statement's parameters; BindAll does that for SQL that
// comes from a caller.
int CAdoRecordset::Bind(sqlite3_stmt* stmt, const std::vector<CDbValue>& params)
{
    for (size_t i = 0; i < params.size(); ++i)
    {
        // SQLite numbers parameters from 1, the vector from 0.
        int index = static_cast<int>(i + 1);
        const CDbValue& v = params[i];
        int rc = SQLITE_OK;
        switch (v.GetKind())
        {
        case CDbValue::Kind::Null:
            rc = sqlite3_bind_null(stmt, index);
            break;
        case CDbValue::Kind::Integer:
            rc = sqlite3_bind_int64(stmt, index, v.AsInteger());
            break;
        case CDbValue::Kind::Single:
        case CDbValue::Kind::Double:
            rc = sqlite3_bind_double(stmt, index, v.AsReal());
            break;
        case CDbValue::Kind::Date:
        case CDbValue::Kind::Text:
            // SQLITE_TRANSIENT makes SQLite take its own copy, so the bound text does not depend
            // on the vector's lifetime. Dates are bound as their text.
            rc = sqlite3_bind_text(stmt, index, v.AsText().data(),
                                   static_cast<int>(v.AsText().size()), SQLITE_TRANSIENT);
            break;
        }
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

// Prepares exactly one statement. On success the caller owns the handle and must finalize it; on
// failure the result is null, error is set and nothing is left to finalize.
sqlite3_stmt* CAdoRecordset::PrepareOne(sqlite3* db, const std::string& sql, unsigned flags,
                                        std::string& error)
{
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), flags, &stmt, &tail) !=
        SQLITE_OK)
    {
        // The message is read before the finalize call, which may itself change the connection's
        // last error.
        error = sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
        return nullptr;
    }
    // SQLite reports success with a null handle when the text holds only blanks or comments, so
    // this case needs its own message.
    if (!stmt)
    {
        error = "The statement is empty.";
        return nullptr;
    }
    // One statement per call, so a value that slipped into the text cannot
    // append a second one.
    if (!OnlyBlanks(tail))
    {
        error = kOneStatement;
        sqlite3_finalize(stmt);
        return nullptr;
    }
    return stmt;
}

// Checks the count first because SQLite treats a parameter without a value as NULL, which would
// otherwise give a wrong result without an error. The count is the highest parameter number, so a
// named parameter used twice needs one value.
bool CAdoRecordset::BindAll(sqlite3* db, sqlite3_stmt* stmt, const std::vector<CDbValue>& params,
                            std::string& error)
{
    if (static_cast<size_t>(sqlite3_bind_parameter_count(stmt)) != params.size())
    {
        error = kParameters;
        return false;
    }
    if (Bind(stmt, params) != SQLITE_OK)
    {
        error = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

// Runs a statement and passes its rows to the callback one at a time, without storing them. The
// callback ends the reading early by returning false, which still counts as success. The vector it
// receives is reused, so a value needed later must be copied. A statement without result columns
// runs to its end with no callback.
bool CAdoRecordset::Step(sqlite3* db, const std::string& sql, const std::vector<CDbValue>& params,
                         const std::function<bool(const std::vector<CDbValue>& fields)>& row,
                         std::string& error)
{
    Statement st;
    st.stmt = PrepareOne(db, sql, 0, error);
    if (!st.stmt || !BindAll(db, st.stmt, params, error))
        return false;
    const int columns = sqlite3_column_count(st.stmt);
    std::vector<CDbValue::Kind> declared(static_cast<size_t>(columns));
    for (int i = 0; i < columns; ++i)
        declared[static_cast<size_t>(i)] = KindOfDeclared(sqlite3_column_decltype(st.stmt, i));
    // One row's values, overwritten by the next.
    std::vector<CDbValue> fields(static_cast<size_t>(columns));
    int rc;
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW)
    {
        for (int i = 0; i < columns; ++i)
            fields[static_cast<size_t>(i)] =
                ReadValue(st.stmt, i, declared[static_cast<size_t>(i)]);
        if (!row(fields))
            return true;
    }
    if (rc != SQLITE_DONE)
    {
        error = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

// Runs the statement and, if it yields columns, opens the record set on its rows. Results are
// gathered in locals and moved into the members after the last step has succeeded, so a failure
// halfway leaves the record set closed. An open record set must be closed first.
bool CAdoRecordset::Run(sqlite3* db, const std::string& sql, const std::vector<CDbValue>& params,
                        std::string& error)
{
    if (m_open)
    {
        error = kAlreadyOpen;
        return false;
    }
    Statement st;
    st.stmt = PrepareOne(db, sql, 0, error);
    if (!st.stmt || !BindAll(db, st.stmt, params, error))
        return false;

    int columns = sqlite3_column_count(st.stmt);
    std::vector<Column> cols(static_cast<size_t>(columns));
    // The one table every column with an origin comes from; none: read-only.
    std::string database, table;
    // Becomes false once two columns come from different tables, or from tables of the same name
    // in different attached databases. "SELECT Id, 1+1 FROM T" still counts as one table, because
    // the expression has no origin; a join that shows columns of T and U is read-only.
    bool single = true;
    for (int i = 0; i < columns; ++i)
    {
        Column& c = cols[static_cast<size_t>(i)];
        c.name = sqlite3_column_name(st.stmt, i);
        c.declared = KindOfDeclared(sqlite3_column_decltype(st.stmt, i));
        const char* origin = sqlite3_column_table_name(st.stmt, i);
        // A column without an origin keeps an empty table name, which later makes SetField refuse
        // it and leaves it out of the SQL built for matching and rereading.
        if (!origin)
            continue;
        c.table = origin;
        c.database = sqlite3_column_database_name(st.stmt, i);
        c.origin = sqlite3_column_origin_name(st.stmt, i);
        if (table.empty())
        {
            table = c.table;
            database = c.database;
        }
        else if (c.table != table || c.database != database)
            single = false;
    }
    if (!single)
        table.clear();
    // Only a record set that can write back needs the table's layout and
    // each row as read; a report reads many rows through joins.
    const bool writable = !table.empty();
    size_t tableColumns = 0;
    if (writable)
    {
        // The key column is the rowid itself only when it is the one
        // INTEGER PRIMARY KEY of the table.
        std::string keyColumn;
        int pkCount = 0;
        Statement info;
        std::string pragma = "PRAGMA " + CAdoDatabase::QuoteName(database) + ".table_info(" +
                             CAdoDatabase::QuoteName(table) + ")";
        if (sqlite3_prepare_v2(db, pragma.c_str(), -1, &info.stmt, nullptr) == SQLITE_OK)
        {
            while (sqlite3_step(info.stmt) == SQLITE_ROW)
            {
                ++tableColumns;
                // In table_info, field 5 is the column's place in the primary key, counted from 1,
                // or 0 outside it; fields 1 and 2 are name and type. The type must be INTEGER in
                // full, since SQLite does not make an "INT PRIMARY KEY" the rowid.
                if (sqlite3_column_int(info.stmt, 5) > 0)
                {
                    ++pkCount;
                    const auto* type =
                        reinterpret_cast<const char*>(sqlite3_column_text(info.stmt, 2));
                    if (EqualNoCase(type ? type : "", "INTEGER"))
                        keyColumn =
                            reinterpret_cast<const char*>(sqlite3_column_text(info.stmt, 1));
                }
            }
        }
        // With a key over two columns pkCount is 2, and neither column identifies a row alone, so
        // rows are then matched by their values.
        if (pkCount != 1)
            keyColumn.clear();
        // The comparison uses the origin name, so a key selected under an alias is still
        // recognised.
        for (Column& c : cols)
            c.rowKey = !c.table.empty() && !keyColumn.empty() &&
                       strcasecmp(keyColumn.c_str(), c.origin.c_str()) == 0;
    }

    std::vector<Row> rows;
    int rc;
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW)
    {
        Row row;
        row.values.reserve(cols.size());
        for (int i = 0; i < columns; ++i)
            row.values.push_back(ReadValue(st.stmt, i, cols[static_cast<size_t>(i)].declared));
        // ReadValue may have changed a value's form, and a search with the changed form could miss
        // the row. The raw values are therefore read as well. An empty stored vector means "the
        // same as values"; Keep fills it in before it is used.
        if (writable)
        {
            // Kept only where some value differs from what the table holds.
            bool same = true;
            row.stored.reserve(cols.size());
            for (int i = 0; i < columns; ++i)
            {
                row.stored.push_back(ReadStored(st.stmt, i));
                same = same && row.stored.back() == row.values[static_cast<size_t>(i)];
            }
            if (same)
                row.stored = {};
        }
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE)
    {
        error = sqlite3_errmsg(db);
        return false;
    }
    if (columns == 0)
        return true; // an action statement leaves the record set closed

    // The connection is kept for later writes and is not closed by Close, so it must stay open for
    // as long as rows are edited or deleted.
    m_db = db;
    m_columns = std::move(cols);
    m_rows = std::move(rows);
    // With no rows this position equals the row count, and IsEOF and IsBOF both return true.
    m_pos = 0;
    m_edit = Edit::None;
    m_pendingError.clear();
    m_table = table;
    m_database = writable ? database : std::string();
    // Rows read with every column of their table are told apart by content
    // alone; with fewer columns two rows may look alike.
    m_coversTable = false;
    if (writable)
    {
        std::vector<std::string> origins;
        for (const auto& c : m_columns)
            if (!c.table.empty() &&
                std::none_of(origins.begin(), origins.end(),
                             [&](const std::string& o)
                             { return strcasecmp(o.c_str(), c.origin.c_str()) == 0; }))
                origins.push_back(c.origin);
        // Origins are counted once even if selected twice: "SELECT A, A, B" from a table of three
        // columns gives 2, which is less than 3, so the rows do not cover the table.
        m_coversTable = origins.size() >= tableColumns;
    }
    m_open = true;
    return true;
}

// Drops the rows and any edit that Update has not yet written. The table name and connection keep
// their old values, but the m_open tests stand in front of them and the next successful opening
// replaces them.
void CAdoRecordset::Close()
{
    m_open = false;
    m_columns.clear();
    m_rows.clear();
    m_pos = 0;
    m_edit = Edit::None;
    m_dirty.clear();
    m_pendingError.clear();
}

// Deleted rows stay in m_rows with a flag, so the count walks the whole vector. A row begun with
// AddNew is included before it is saved.
long CAdoRecordset::GetRecordCount() const
{
    if (!m_open)
        return 0;
    return static_cast<long>(
        std::count_if(m_rows.begin(), m_rows.end(), [](const Row& r) { return !r.deleted; }));
}

bool CAdoRecordset::MoveFirst()
{
    if (!m_open || GetRecordCount() == 0)
        return false;
    // Starting before the first row lets MoveNext skip deleted rows at the front.
    m_pos = -1;
    return MoveNext();
}

// Steps to the next row that is not deleted. Arriving past the end also returns true; false means
// that the cursor was already there or the set is closed. With the middle one of three rows
// deleted, the position goes 0, 2, 3, and 3 is the end.
bool CAdoRecordset::MoveNext()
{
    if (!m_open || IsEOF())
        return false;
    long size = static_cast<long>(m_rows.size());
    do
        ++m_pos;
    while (m_pos < size && m_rows[static_cast<size_t>(m_pos)].deleted);
    return true;
}

bool CAdoRecordset::MoveLast()
{
    if (!m_open || GetRecordCount() == 0)
        return false;
    m_pos = static_cast<long>(m_rows.size()) - 1;
    // The loop needs no lower bound, because the count above has shown that at least one row is
    // not deleted.
    while (m_rows[static_cast<size_t>(m_pos)].deleted)
        --m_pos;
    return true;
}

// Moves by a number of undeleted rows, forward or back. It stops at one place past the last row or
// at -1 before the first, and returns true even then: from position 3 of 5 rows, Move(4) ends at
// 5. Callers find the ends with IsEOF and IsBOF.
bool CAdoRecordset::Move(long rows)
{
    if (!m_open)
        return false;
    long size = static_cast<long>(m_rows.size());
    for (; rows > 0 && m_pos < size; --rows)
    {
        do
            ++m_pos;
        while (m_pos < size && m_rows[static_cast<size_t>(m_pos)].deleted);
    }
    for (; rows < 0 && m_pos >= 0; ++rows)
    {
        do
            --m_pos;
        while (m_pos >= 0 && m_rows[static_cast<size_t>(m_pos)].deleted);
    }
    return true;
}

// A closed record set is at both ends at once. After the current row is deleted the cursor stays
// on it; while other rows remain that is neither end, although HasCurrentRow is false until the
// cursor moves.
bool CAdoRecordset::IsEOF() const
{
    if (!m_open || m_pos >= static_cast<long>(m_rows.size()))
        return true;
    // On a live row there is a record: no count, so walking the rows stays linear.
    if (m_pos >= 0 && !m_rows[static_cast<size_t>(m_pos)].deleted)
        return false;
    return GetRecordCount() == 0;
}

bool CAdoRecordset::IsBOF() const
{
    if (!m_open || m_pos < 0)
        return true;
    if (m_pos < static_cast<long>(m_rows.size()) && !m_rows[static_cast<size_t>(m_pos)].deleted)
        return false;
    return GetRecordCount() == 0;
}

// Searches by result name, ignoring ASCII case. If two columns share a name, the first one is
// found.
int CAdoRecordset::FindColumn(const std::string& name) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (strcasecmp(m_columns[i].name.c_str(), name.c_str()) == 0)
            return static_cast<int>(i);
    return -1;
}

bool CAdoRecordset::HasCurrentRow() const
{
    return m_open && m_pos >= 0 && m_pos < static_cast<long>(m_rows.size()) &&
           !m_rows[static_cast<size_t>(m_pos)].deleted;
}

// The pointer leads into the row itself, so it shows unsaved edits and must not be kept across
// calls that change the rows: AddNew may move them in memory and Close destroys them.
const CDbValue* CAdoRecordset::GetField(const std::string& name, std::string& error) const
{
    if (!m_open)
    {
        error = kClosed;
        return nullptr;
    }
    int col = FindColumn(name);
    if (col < 0)
    {
        error = kNoSuchField;
        return nullptr;
    }
    if (!HasCurrentRow())
    {
        error = kNoCurrentRow;
        return nullptr;
    }
    return &m_rows[static_cast<size_t>(m_pos)].values[static_cast<size_t>(col)];
}

// An empty table name is how Run marks a result that cannot be written back.
bool CAdoRecordset::Writable(std::string& error) const
{
    if (!m_open)
    {
        error = kClosed;
        return false;
    }
    if (m_table.empty())
    {
        error = kReadOnly;
        return false;
    }
    return true;
}

bool CAdoRecordset::SetField(const std::string& name, const CDbValue& value, std::string& error)
{
    if (!Writable(error))
        return false;
    int col = FindColumn(name);
    if (col < 0)
    {
        error = kNoSuchField;
        return false;
    }
    const Column& c = m_columns[static_cast<size_t>(col)];
    if (c.table.empty())
    {
        error = kFieldReadOnly;
        return false;
    }
    if (!HasCurrentRow())
    {
        error = kNoCurrentRow;
        return false;
    }
    Row& row = m_rows[static_cast<size_t>(m_pos)];
    // The first change to a row saves its values, so CancelUpdate can restore them and Locate can
    // still search for the old content. The edit is opened before the conversion below, so that
    // even a first value that fails leaves an edit for Update to report.
    if (m_edit == Edit::None)
    {
        Keep(row);
        m_edit = Edit::Changing;
        m_dirty.assign(m_columns.size(), false);
        m_pendingError.clear();
    }
    CDbValue converted;
    if (!ConvertForColumn(value, c.declared, converted))
    {
        // Reported by Update, so the caller's write fails visibly.
        m_pendingError = CAdoDatabase::kTypeMismatch;
        error = CAdoDatabase::kTypeMismatch;
        return false;
    }
    row.values[static_cast<size_t>(col)] = converted;
    // Update writes the marked columns and no others.
    m_dirty[static_cast<size_t>(col)] = true;
    return true;
}

bool CAdoRecordset::AddNew(std::string& error)
{
    if (!Writable(error))
        return false;
    // An edit still open is discarded here, not saved.
    CancelUpdate();
    Row row;
    row.values.assign(m_columns.size(), CDbValue());
    // The new row has no earlier content. Filling these copies and setting kept gives its vectors
    // full length, so the later Reread can index them, and stops Keep from taking them again.
    row.original = row.values;
    row.stored = row.values;
    row.kept = true;
    m_rows.push_back(std::move(row));
    m_pos = static_cast<long>(m_rows.size()) - 1;
    m_edit = Edit::Adding;
    m_dirty.assign(m_columns.size(), false);
    m_pendingError.clear();
    return true;
}

// Ends the edit without touching the table. An added row is the last in the vector, so removing it
// is enough; the cursor is then past the end and does not return to its former row. Without an
// open edit nothing is restored.
void CAdoRecordset::CancelUpdate()
{
    if (m_edit == Edit::Adding)
    {
        m_rows.pop_back();
        m_pos = static_cast<long>(m_rows.size());
    }
    else if (m_edit == Edit::Changing && HasCurrentRow())
    {
        Row& row = m_rows[static_cast<size_t>(m_pos)];
        row.values = row.original;
    }
    m_edit = Edit::None;
    m_dirty.clear();
    m_pendingError.clear();
}

// The database name is part of it so that a table of the same name in another attached database is
// not hit.
std::string CAdoRecordset::TableName() const
{
    return CAdoDatabase::QuoteName(m_database) + "." + CAdoDatabase::QuoteName(m_table);
}

// Builds the condition that finds a row and appends its values in the order of the question marks.
// It reads row.stored, so Keep must have run. With a key only the key is compared, and changes
// made elsewhere to other columns do not stop the write.
std::string CAdoRecordset::MatchClause(const Row& row, std::vector<CDbValue>& params) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
    {
        if (m_columns[i].rowKey && !row.stored[i].IsNull())
        {
            params.push_back(row.stored[i]);
            return CAdoDatabase::QuoteName(m_columns[i].origin) + " = ?";
        }
    }
    // No key among the columns: the row is the one holding every value read,
    // compared exactly (not by the columns' case-blind collation).
    std::string clause;
    for (size_t i = 0; i < m_columns.size(); ++i)
    {
        if (m_columns[i].table.empty())
            continue;
        if (!clause.empty())
            clause += " AND ";
        // IS is used because "= NULL" matches nothing, while IS finds a null by a bound null. In a
        // column that ignores case, COLLATE BINARY keeps 'abc' from matching 'ABC'.
        clause += CAdoDatabase::QuoteName(m_columns[i].origin) + " IS ? COLLATE BINARY";
        params.push_back(row.stored[i]);
    }
    return clause.empty() ? "1" : clause;
}

// Runs SQL built by this class that returns no rows: a first step giving a row counts as failure.
// Ask for changes only with INSERT, UPDATE or DELETE, since SQLite leaves the count of the
// previous one standing after other statements.
bool CAdoRecordset::Execute(const std::string& sql, const std::vector<CDbValue>& params,
                            std::string& error, int* changes)
{
    Statement st;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st.stmt, nullptr) != SQLITE_OK ||
        Bind(st.stmt, params) != SQLITE_OK || sqlite3_step(st.stmt) != SQLITE_DONE)
    {
        error = sqlite3_errmsg(m_db);
        return false;
    }
    if (changes)
        *changes = sqlite3_changes(m_db);
    return true;
}

// Takes the copies of a row at its first edit, deletion or reread, which spares rows that are
// merely read. Later calls change nothing; Reread refreshes the copies itself.
void CAdoRecordset::Keep(Row& row)
{
    if (row.kept)
        return;
    row.original = row.values;
    if (row.stored.empty())
        row.stored = row.values;
    row.kept = true;
}

// Loads the row again after a write, because defaults, triggers and column affinity can make the
// table hold something other than what was sent. Expression columns keep their earlier values, as
// the table has no column to read them from.
bool CAdoRecordset::Reread(Row& row, long long rowid, std::string& error)
{
    Keep(row);
    std::string sql;
    std::vector<size_t> which;
    for (size_t i = 0; i < m_columns.size(); ++i)
    {
        if (m_columns[i].table.empty())
            continue;
        sql += (sql.empty() ? "SELECT " : ", ") + CAdoDatabase::QuoteName(m_columns[i].origin);
        which.push_back(i);
    }
    if (which.empty())
        return true;
    sql += " FROM " + TableName() + " WHERE rowid = ?";
    Statement st;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st.stmt, nullptr) != SQLITE_OK ||
        sqlite3_bind_int64(st.stmt, 1, rowid) != SQLITE_OK || sqlite3_step(st.stmt) != SQLITE_ROW)
    {
        error = sqlite3_errmsg(m_db);
        return false;
    }
    for (size_t k = 0; k < which.size(); ++k)
    {
        row.values[which[k]] =
            ReadValue(st.stmt, static_cast<int>(k), m_columns[which[k]].declared);
        // The next Locate must search for what the table holds now, not for the content before
        // this write.
        row.stored[which[k]] = ReadStored(st.stmt, static_cast<int>(k));
    }
    row.original = row.values;
    return true;
}

// Finds the rowid of a row by its stored values. Two hits are enough to know that the match is not
// unique, hence LIMIT 2, and the first hit supplies the rowid.
bool CAdoRecordset::Locate(const Row& row, long long& rowid, std::string& error) const
{
    std::vector<CDbValue> params;
    std::string sql =
        "SELECT rowid FROM " + TableName() + " WHERE " + MatchClause(row, params) + " LIMIT 2";
    Statement st;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st.stmt, nullptr) != SQLITE_OK ||
        Bind(st.stmt, params) != SQLITE_OK)
    {
        error = sqlite3_errmsg(m_db);
        return false;
    }
    int found = 0;
    int rc;
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW)
        if (found++ == 0)
            rowid = sqlite3_column_int64(st.stmt, 0);
    if (rc != SQLITE_DONE)
    {
        error = sqlite3_errmsg(m_db);
        return false;
    }
    if (found == 0)
    {
        error = kRowGone;
        return false;
    }
    // Alike in the columns read but maybe not in the others: changing either
    // could change the wrong one.
    if (found > 1 && !m_coversTable)
    {
        error = kRowAmbiguous;
        return false;
    }
    return true;
}

bool CAdoRecordset::Update(std::string& error)
{
    if (m_edit == Edit::None)
        return true;
    // This comes before any SQL is built: an edit whose only value failed to convert has no marked
    // column, and its UPDATE would have an empty SET list. One refused value discards the whole
    // edit.
    if (!m_pendingError.empty())
    {
        error = m_pendingError;
        CancelUpdate();
        return false;
    }
    Row& row = m_rows[static_cast<size_t>(m_pos)];
    std::vector<CDbValue> params;
    bool ok;
    if (m_edit == Edit::Adding)
    {
        std::string names, marks;
        for (size_t i = 0; i < m_columns.size(); ++i)
        {
            // Columns that were not set are left out so that the table's defaults apply to them.
            // If none was set, the statement becomes INSERT ... DEFAULT VALUES.
            if (!m_dirty[i])
                continue;
            names += (names.empty() ? "" : ", ") + CAdoDatabase::QuoteName(m_columns[i].origin);
            marks += marks.empty() ? "?" : ", ?";
            params.push_back(row.values[i]);
        }
        std::string sql =
            "INSERT INTO " + TableName() +
            (names.empty() ? " DEFAULT VALUES" : " (" + names + ") VALUES (" + marks + ")");
        ok = Execute(sql, params, error) && Reread(row, sqlite3_last_insert_rowid(m_db), error);
    }
    else
    {
        std::string set;
        for (size_t i = 0; i < m_columns.size(); ++i)
        {
            if (!m_dirty[i])
                continue;
            set +=
                (set.empty() ? "" : ", ") + CAdoDatabase::QuoteName(m_columns[i].origin) + " = ?";
            params.push_back(row.values[i]);
        }
        long long rowid = 0;
        ok = Locate(row, rowid, error);
        if (ok)
        {
            // The rowid goes last, after the SET values: for 'SET "A" = ?, "B" = ? WHERE rowid =
            // ?' the values are A, B, rowid. Locate keeps its own values in a separate vector.
            params.push_back(rowid);
            int changes = 0;
            ok = Execute("UPDATE " + TableName() + " SET " + set + " WHERE rowid = ?", params,
                         error, &changes);
            if (ok && changes != 1)
            {
                error = kRowGone;
                ok = false;
            }
        }
        // If the key changes from 5 to 8, the row is now found at rowid 8, and rereading at 5
        // would miss it.
        if (ok)
        {
            // A changed key moves the row to that number.
            for (size_t i = 0; i < m_columns.size(); ++i)
                if (m_dirty[i] && m_columns[i].rowKey && !row.values[i].IsNull())
                    rowid = row.values[i].AsInteger();
            ok = Reread(row, rowid, error);
        }
    }
    if (!ok)
    {
        // After a failed insert this removes the new row from the vector, so the row reference
        // must not be used beyond this point.
        CancelUpdate();
        return false;
    }
    m_edit = Edit::None;
    m_dirty.clear();
    return true;
}

// Deletes the row from the table by rowid and flags it in memory. It stays in the vector, so the
// cursor and the indexes held by DeleteAll remain valid.
bool CAdoRecordset::DeleteRow(Row& row, std::string& error)
{
    Keep(row);
    long long rowid = 0;
    if (!Locate(row, rowid, error))
        return false;
    int changes = 0;
    if (!Execute("DELETE FROM " + TableName() + " WHERE rowid = ?", {rowid}, error, &changes))
        return false;
    if (changes != 1)
    {
        error = kRowGone;
        return false;
    }
    row.deleted = true;
    return true;
}

bool CAdoRecordset::DeleteCurrent(std::string& error)
{
    if (!Writable(error))
        return false;
    // If a new row was being added, this removes it and leaves the cursor past the end, so the
    // call then reports that there is no current row.
    CancelUpdate();
    if (!HasCurrentRow())
    {
        error = kNoCurrentRow;
        return false;
    }
    return DeleteRow(m_rows[static_cast<size_t>(m_pos)], error);
}

// Deletes the rows of this record set, not the whole table, and either all of them go or none. A
// savepoint is used because, unlike BEGIN, it also works inside a transaction that is already
// open.
bool CAdoRecordset::DeleteAll(std::string& error)
{
    if (!Writable(error))
        return false;
    CancelUpdate();
    if (!Execute("SAVEPOINT delete_all", {}, error))
        return false;
    std::vector<size_t> done;
    for (size_t i = 0; i < m_rows.size(); ++i)
    {
        if (m_rows[i].deleted)
            continue;
        if (!DeleteRow(m_rows[i], error))
        {
            std::string ignored;
            // ROLLBACK TO undoes the deletions but leaves the savepoint open, so RELEASE must
            // follow. Their messages go to a separate string to keep the error that caused the
            // rollback.
            Execute("ROLLBACK TO delete_all", {}, ignored);
            Execute("RELEASE delete_all", {}, ignored);
            // The table has these rows again, so the flags set during this call are taken back;
            // rows deleted earlier keep theirs.
            for (size_t k : done)
                m_rows[k].deleted = false;
            return false;
        }
        done.push_back(i);
    }
    return Execute("RELEASE delete_all", {}, error);
}
