#pragma once

#include "app/db/CAdoRecordset.h"
#include "app/db/CDbValue.h"
#include "app/db/CStatementCache.h"
#include "app/db/CWorkbookTableSource.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

// The program's only way to its data: one SQLite connection and three record
// sets behind the operations the rest of the program uses (run SQL, walk the
// rows, read a field by name in a fixed conversion, set fields of a row and
// write it). No error leaves an operation: some are shown in a message box,
// the rest only show in the result. A data source with workbook properties
// is read through the registered workbook source into an in-memory database.
class CAdoDatabase
{
public:
    // Provider prefixes: which kind of data source the path names.
    static constexpr const char* kDatabaseProvider = "Provider=SQLite;Data Source=";
    static constexpr const char* kWorkbookProvider = "Provider=Workbook.12.0;Data Source=";
    // What a read or write of a value that does not fit its field says.
    static constexpr const char* kTypeMismatch = "The value does not fit the field's type.";

    CAdoDatabase();
    virtual ~CAdoDatabase();
    CAdoDatabase(const CAdoDatabase&) = delete;
    CAdoDatabase& operator=(const CAdoDatabase&) = delete;

    // The database file a new object points at; the application object sets
    // it once it knows the install folder.
    static void SetDefaultPath(const std::string& path);
    static std::string GetDefaultPath();
    // What reads workbooks; until one is registered a workbook does not open.
    static void SetWorkbookSource(std::shared_ptr<CWorkbookTableSource> source);

    // Connection and data source.
    bool SetDatabasePath(const std::string& path);
    bool SetExcel12Path(const std::string& path);
    // What the next Open of a workbook takes of its sheets (none: all).
    void SetWorkbookLimits(const CWorkbookTableSource::Limits& limits)
    {
        m_workbookLimits = limits;
    }
    std::string GetDatabasePath() const { return m_databasePath; }
    std::string GetProvider() const { return m_provider; }
    bool SetProvider(const std::string& provider);
    std::string GetConnectTail() const { return m_connectTail; }
    bool SetConnectTail(const std::string& tail);
    std::string GetUser() const { return m_user; }
    bool SetUser(const std::string& user);
    bool Open();
    bool OpenFile(const std::string& path);
    void Close();
    bool IsOpened() const { return m_bOpened; }
    // Result of the last connection open (an SQLite result code).
    int GetOpenResult() const { return m_hr; }
    bool IsWorkbook() const;

    // Queries. Values in `params` are bound to the statement's "?" marks in order.
    bool OpenSql(const std::string& sql, const std::vector<CDbValue>& params = {});
    bool OpenSql2(const std::string& sql, const std::vector<CDbValue>& params = {});
    bool OpenSql3(const std::string& sql, const std::vector<CDbValue>& params = {});
    // Runs an action statement (one that yields no rows) with bound values,
    // keeping it prepared for the next run of the same text. The record sets
    // stay as they are; a failure sets GetLastErrorText.
    bool RunAction(const std::string& sql, const std::vector<CDbValue>& params = {});
    // Runs a query and hands its rows to `row` one at a time, the fields by
    // position (converted as the record sets convert them); `row` returns
    // false to stop. No snapshot is made and the record sets stay as they
    // are: for reads of many rows taken once. False when the query failed
    // (GetLastErrorText says why).
    bool ReadRows(const std::string& sql, const std::vector<CDbValue>& params,
                  const std::function<bool(const std::vector<CDbValue>& fields)>& row);
    bool CloseRecordset();
    bool CloseRecordset2();
    bool CloseRecordset3();
    long GetRecordCount();
    long GetRecordCount2();
    long GetRecordCount3();
    bool MoveFirst();
    bool MoveNext();
    bool MoveLast();
    void Move(long rows);
    bool IsEOF();
    bool IsEmpty();
    // 0 when the marker could be read.
    int GetEOF(bool& eof);
    int GetBOF(bool& bof);
    CAdoRecordset* GetRecordset() { return m_pRecordset.get(); }
    CAdoRecordset* GetRecordset2() { return m_pRecordset2.get(); }

    // Rows of the main record set.
    void AddNew();
    // true when the pending row was written (false also shows the error).
    bool Update();
    void DeleteCurrent();
    void DeleteAll();
    // The number the database gave the last row inserted on this connection.
    long long GetLastInsertNo() const;
    // Text of the last failed statement of OpenSql/OpenSql2/OpenSql3, so a
    // caller that reports its own failure can say why.
    std::string GetLastErrorText() const { return m_lastError; }

    // Fields of the current row of the main record set, by name (any case).
    std::string GetString(const std::string& field);
    int GetInt(const std::string& field);
    int GetLong(const std::string& field);
    float GetFloat(const std::string& field);
    double GetDouble(const std::string& field);
    std::string GetValueText(const std::string& field, int precision);
    void SetString(const std::string& field, const std::string& value);
    void SetInt(const std::string& field, int value);
    void SetShort(const std::string& field, short value);
    void SetFloat(const std::string& field, float value);
    void SetBool(const std::string& field, int value);

    // Transactions: writers that change several rows or tables run in one,
    // so a failure half-way leaves nothing behind.
    bool BeginTrans();
    bool CommitTrans();
    bool Rollback();

    // Fills a sheet table of an opened workbook data source (for the workbook
    // source): the table is named "<sheet>$", its columns after `header`
    // (an empty or repeated name becomes F1, F2, ... by position).
    bool LoadSheet(const std::string& sheet, const std::vector<std::string>& header,
                   const std::vector<std::vector<CDbValue>>& rows);
    // The same, a row at a time, so a large sheet is never held twice: `fill`
    // hands each row to `add` with the sheet row it came from, which becomes
    // the table's row id (0: the next free one).
    using AddSheetRow =
        std::function<void(long long sheetRow, const std::vector<CDbValue>& values)>;
    bool LoadSheet(const std::string& sheet, const std::vector<std::string>& header,
                   const std::function<void(const AddSheetRow& add)>& fill);
    // The name that reads a table's row id beside columns named `columns`
    // (a column may take "rowid" for itself); empty when all are taken.
    static std::string RowIdName(const std::vector<std::string>& columns);

    // An identifier that comes from data, quoted so it stays one name.
    static std::string QuoteName(const std::string& name);
    // The message of an error: the system's text, else the text made from its code.
    static std::string FormatErrorText(unsigned long code, const std::string& systemText);

private:
    bool RunInto(CAdoRecordset& rs, const std::string& sql, const std::vector<CDbValue>& params,
                 bool showError);
    bool Execute(const std::string& sql);
    void ShowError(const std::string& text, unsigned long code = 0);
    const CDbValue* Field(const std::string& field, std::string& error);
    void SetField(const std::string& field, const CDbValue& value);
    bool FlushWorkbook(bool showError);
    void Release();
    void Attach(sqlite3* db);
    static void AddMissingIndexes(sqlite3* db);
    CWorkbookTableSource::Request WorkbookRequest() const;

    std::string m_connectTail;
    std::string m_user;
    std::string m_provider;
    sqlite3* m_pConnection = nullptr;
    std::unique_ptr<CAdoRecordset> m_pRecordset;
    std::unique_ptr<CAdoRecordset> m_pRecordset2;
    std::unique_ptr<CAdoRecordset> m_pRecordset3;
    CStatementCache m_kept;
    int m_hr = 0;
    bool m_bOpened = false;
    std::string m_databasePath;
    std::string m_lastError;
    bool m_bEOF = true;
    long long m_changesAtLoad = 0; // workbook: total changes when the sheets were loaded
    // The workbook the open connection was loaded from; changed rows go back
    // there even when the data source text has been changed since.
    std::optional<CWorkbookTableSource::Request> m_loadedWorkbook;
    CWorkbookTableSource::Limits m_workbookLimits;
};
