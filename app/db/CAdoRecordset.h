#pragma once

#include "app/db/CDbValue.h"

#include <functional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One record set of the database object: a snapshot of a query's rows with a
// current position, as a client-side cursor holds them (so the row count is
// known at once), and the pending new or changed row that Update writes back
// to the one table the query read. Errors come back as text; the database
// object decides whether the user sees them.
class CAdoRecordset
{
public:
    struct Column
    {
        std::string name;     // column name or alias: what the getters ask for
        std::string database; // schema of the origin table ("main", "temp")
        std::string table;    // origin table; empty for an expression
        std::string origin;   // origin column
        CDbValue::Kind declared = CDbValue::Kind::Null; // from the declared type; Null: none
        bool rowKey = false;                            // the table's INTEGER PRIMARY KEY
    };

    bool IsOpen() const { return m_open; }

    // Runs one statement with its bound parameters. A statement that yields
    // columns leaves the record set open on its rows; any other leaves it closed.
    bool Run(sqlite3* db, const std::string& sql, const std::vector<CDbValue>& params,
             std::string& error);
    // Runs one query and hands its rows to `row` one at a time as SQLite
    // steps them, the fields by position and converted as a snapshot's are;
    // `row` returns false to stop. Nothing is kept: a report that reads tens
    // of thousands of rows once spent more time copying them into a snapshot
    // than SQLite spent finding them.
    static bool Step(sqlite3* db, const std::string& sql, const std::vector<CDbValue>& params,
                     const std::function<bool(const std::vector<CDbValue>& fields)>& row,
                     std::string& error);
    // Closes the snapshot; a pending new or changed row is dropped.
    void Close();

    long GetRecordCount() const;
    bool MoveFirst();
    bool MoveNext();
    bool MoveLast();
    bool Move(long rows);
    bool IsEOF() const;
    bool IsBOF() const;

    const std::vector<Column>& GetColumns() const { return m_columns; }
    // The named field of the current row; the name is compared without regard
    // to case. Null with `error` set when there is no such field or no row.
    const CDbValue* GetField(const std::string& name, std::string& error) const;

    // Sets a field of the current row, starting an edit of it unless a new
    // row is pending. A value that does not fit the column's type is kept as
    // an error that the next Update reports.
    bool SetField(const std::string& name, const CDbValue& value, std::string& error);
    bool AddNew(std::string& error);
    // Writes the pending row; on failure the row is dropped and the snapshot
    // shows the table as it is.
    bool Update(std::string& error);
    bool HasPendingEdit() const { return m_edit != Edit::None; }
    void CancelUpdate();
    bool DeleteCurrent(std::string& error);
    // Deletes every row of the snapshot from the table, all or none.
    bool DeleteAll(std::string& error);

    // The value `value` takes in a column of kind `declared`, as the old
    // engine converted on write; false when it cannot be converted.
    static bool ConvertForColumn(const CDbValue& value, CDbValue::Kind declared, CDbValue& out);

    // Prepares exactly one statement (a second one after it is refused);
    // null with `error` set on failure. `flags` are SQLite's prepare flags.
    static sqlite3_stmt* PrepareOne(sqlite3* db, const std::string& sql, unsigned flags,
                                    std::string& error);
    // Binds `params` to the statement's "?" marks in order; false with
    // `error` set when their number differs or a value is refused.
    static bool BindAll(sqlite3* db, sqlite3_stmt* stmt, const std::vector<CDbValue>& params,
                        std::string& error);
    static int Bind(sqlite3_stmt* stmt, const std::vector<CDbValue>& params);

private:
    struct Row
    {
        std::vector<CDbValue> values;
        // Until `kept`, the row is as read: `original` is empty and `stored`
        // empty where it equals `values` (a report reads many rows and
        // changes none).
        std::vector<CDbValue> original; // as read, to undo a dropped change
        std::vector<CDbValue> stored;   // exactly as the table holds them, to find the row again
        bool kept = false;
        bool deleted = false;
    };
    enum class Edit
    {
        None,
        Adding,
        Changing
    };

    int FindColumn(const std::string& name) const;
    bool HasCurrentRow() const;
    bool Writable(std::string& error) const;
    std::string TableName() const;
    // WHERE clause that finds `row` in the table, with its parameters.
    std::string MatchClause(const Row& row, std::vector<CDbValue>& params) const;
    // The rowid of `row`; fails when it is gone or cannot be told apart.
    bool Locate(const Row& row, long long& rowid, std::string& error) const;
    bool Execute(const std::string& sql, const std::vector<CDbValue>& params, std::string& error,
                 int* changes = nullptr);
    bool DeleteRow(Row& row, std::string& error);
    bool Reread(Row& row, long long rowid, std::string& error);
    // Fills in `original` and `stored` of a row as read, before it changes
    // or is looked for in its table.
    static void Keep(Row& row);

    sqlite3* m_db = nullptr;
    bool m_open = false;
    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    long m_pos = 0;                  // -1: before the first row; size: past the last
    std::string m_database, m_table; // the one table the query read; empty: read-only
    bool m_coversTable = false;      // every column of that table was read
    Edit m_edit = Edit::None;
    std::vector<bool> m_dirty;
    std::string m_pendingError;
};
