/*
 * Runs SQL over one SQLite connection, which is either a database file opened in place or an
 * in-memory copy of a workbook's sheets. Open chooses between the two from the provider and the
 * source text, and Attach then gives the connection its three record sets; the cursor and field
 * methods work on the first, which OpenSql fills. Changes to a loaded workbook stay in memory
 * until FlushWorkbook saves them, so Open, Close and the destructor flush before Release drops the
 * connection. The default path and the workbook source are shared by all objects in the process.
 */
#include "app/db/CAdoDatabase.h"
#include "office/package/TextCase.h"

#include "app/db/CWorkbookTableSource.h"
#include "ui/CUiService.h"

#include <sqlite3.h>
#include <wx/defs.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

const char* const kNotOpen = "The database is not open.";
const char* const kNoWorkbookReader = "Workbooks cannot be read here.";
const char* const kPropertiesMarker = ";extended properties=";

// A static inside a function is built on first use, so an object constructed during program start
// can already read it.
std::string& DefaultPath()
{
    static std::string path;
    return path;
}

// Open and FlushWorkbook copy this pointer before using it, so the source they work with stays
// alive even if another one is registered meanwhile.
std::shared_ptr<CWorkbookTableSource>& WorkbookSource()
{
    static std::shared_ptr<CWorkbookTableSource> source;
    return source;
}

// Splits a data source text into the file path and its extended properties.
void SplitSource(const std::string& source, std::string& path, std::string& properties)
{
    // The offset found in the lower-cased copy is used to cut the original, which relies on
    // ToLowerAscii keeping the length. For example "/a/b.xls;Extended Properties='Excel
    // 8.0;HDR=NO'" gives the path "/a/b.xls" and the properties "Excel 8.0;HDR=NO".
    size_t at = ToLowerAscii(source).find(kPropertiesMarker);
    if (at == std::string::npos)
    {
        path = source;
        properties.clear();
        return;
    }
    path = source.substr(0, at);
    properties = source.substr(at + std::char_traits<char>::length(kPropertiesMarker));
    // Quotes have to go before Property reads the text: a closing quote would otherwise stick to
    // the last value, and "no'" is not "no".
    properties.erase(std::remove(properties.begin(), properties.end(), '\''), properties.end());
    properties.erase(std::remove(properties.begin(), properties.end(), '"'), properties.end());
}

// The value of KEY=value in an extended-properties text ("" when absent).
std::string Property(const std::string& properties, const std::string& key)
{
    // The value is cut from the lower-cased text, so callers must compare it with lower-case
    // words.
    std::string lower = ToLowerAscii(properties);
    std::string wanted = ToLowerAscii(key) + "=";
    size_t at = 0;
    while ((at = lower.find(wanted, at)) != std::string::npos)
    {
        // A key counts only at the start or after a semicolon or space, so "XHDR=no" does not
        // answer for HDR; the search then goes on behind it.
        if (at == 0 || lower[at - 1] == ';' || lower[at - 1] == ' ')
        {
            size_t begin = at + wanted.size();
            size_t end = lower.find(';', begin);
            return lower.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        }
        at += wanted.size();
    }
    return {};
}

// The teacher's results are nobody else's: a database file this user owns is
// kept readable and writable by the user only.
void KeepPrivate(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || st.st_uid != ::geteuid() || !S_ISREG(st.st_mode))
        return;
    // Masking with the owner's bits turns 0644 into 0600 and leaves what the owner may do as it
    // was. A file that is private already is not touched.
    if (st.st_mode & (S_IRWXG | S_IRWXO))
        ::chmod(path.c_str(), st.st_mode & S_IRWXU);
}

int ToInt(const CDbValue* v)
{
    return v ? v->ToInt() : 0;
}

// The format must take exactly one double. The largest double has 309 digits before the point, so
// even with 16 decimals the text fits the buffer.
std::string Printf(const char* format, double value)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

} // namespace

// The default path is copied here, so a later SetDefaultPath does not reach objects that already
// exist.
CAdoDatabase::CAdoDatabase() : m_provider(kDatabaseProvider), m_databasePath(DefaultPath()) {}

// Changed workbook rows are still saved here, but a failed save shows no message box during
// destruction.
CAdoDatabase::~CAdoDatabase()
{
    FlushWorkbook(false);
    Release();
}

void CAdoDatabase::SetDefaultPath(const std::string& path)
{
    DefaultPath() = path;
}

std::string CAdoDatabase::GetDefaultPath()
{
    return DefaultPath();
}

void CAdoDatabase::SetWorkbookSource(std::shared_ptr<CWorkbookTableSource> source)
{
    WorkbookSource() = std::move(source);
}

// Takes effect at the next Open; a connection already open stays on its old source. The provider
// is not reset, so after SetExcel12Path the new path is still opened as a workbook until
// SetProvider says otherwise.
bool CAdoDatabase::SetDatabasePath(const std::string& path)
{
    m_databasePath = path;
    return true;
}

bool CAdoDatabase::SetExcel12Path(const std::string& path)
{
    m_databasePath = path;
    m_provider = kWorkbookProvider;
    return true;
}

bool CAdoDatabase::SetProvider(const std::string& provider)
{
    m_provider = provider;
    return true;
}

bool CAdoDatabase::SetConnectTail(const std::string& tail)
{
    m_connectTail = tail;
    return true;
}

bool CAdoDatabase::SetUser(const std::string& user)
{
    m_user = user;
    return true;
}

// Either sign is enough: the workbook provider, or "excel" somewhere in the extended properties of
// the path text.
bool CAdoDatabase::IsWorkbook() const
{
    std::string path, properties;
    SplitSource(m_databasePath, path, properties);
    return m_provider == kWorkbookProvider ||
           ToLowerAscii(properties).find("excel") != std::string::npos;
}

// Drops the connection without saving, so callers flush first. The path, provider and workbook
// limits stay, which lets Open run again on the same object.
void CAdoDatabase::Release()
{
    // Record sets and kept statements go before the connection, because sqlite3_close_v2 keeps a
    // connection alive for as long as prepared statements on it remain.
    m_pRecordset.reset();
    m_pRecordset2.reset();
    m_pRecordset3.reset();
    m_kept.Clear();
    if (m_pConnection)
        sqlite3_close_v2(m_pConnection);
    m_pConnection = nullptr;
    m_bOpened = false;
    m_loadedWorkbook.reset();
}

// Returns false after showing the error, with the SQLite code left in m_hr. On failure the object
// is closed, since the earlier connection has been released by then.
bool CAdoDatabase::Open()
{
    // Opening again must not drop rows changed in a workbook still open.
    FlushWorkbook(true);
    Release();
    // SQLite files carry no password; the file is protected by its permissions.
    m_connectTail = ";Persist Security Info=False;";

    std::string path, properties;
    SplitSource(m_databasePath, path, properties);
    sqlite3* db = nullptr;
    if (IsWorkbook())
    {
        auto source = WorkbookSource();
        if (!source)
        {
            m_hr = SQLITE_CANTOPEN;
            ShowError(kNoWorkbookReader, static_cast<unsigned long>(m_hr));
            return false;
        }
        m_hr =
            sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (m_hr != SQLITE_OK)
        {
            ShowError(sqlite3_errstr(m_hr), static_cast<unsigned long>(m_hr));
            // SQLite usually hands out a handle even when opening fails, and it must still be
            // closed; closing a null handle does nothing.
            sqlite3_close_v2(db);
            return false;
        }
        // The connection must be attached before loading, because the source gets this object to
        // fill and LoadSheet refuses to work without a connection.
        Attach(db);
        std::string error;
        CWorkbookTableSource::Request request = WorkbookRequest();
        if (!source->Load(*this, request, error))
        {
            // m_loadedWorkbook is not set yet, so a half-loaded workbook can never be written back
            // to its file.
            Release();
            m_hr = SQLITE_CANTOPEN;
            ShowError(error, static_cast<unsigned long>(m_hr));
            return false;
        }
        // Loading inserts rows too, so the count is taken afterwards. If 300 rows were loaded it
        // stands at 300, and one row updated later makes 301, which tells FlushWorkbook there is
        // something to save.
        m_changesAtLoad = sqlite3_total_changes64(m_pConnection);
        m_loadedWorkbook = request;
        return true;
    }

    // SQLite would take an empty name as a request for a temporary database, so it is refused
    // here. The open flags leave out SQLITE_OPEN_CREATE, so a missing file is an error and not a
    // new empty database.
    if (path.empty())
        m_hr = SQLITE_CANTOPEN;
    else
        m_hr = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // A file that is no database only shows when it is first read.
    if (m_hr == SQLITE_OK)
        m_hr = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (m_hr != SQLITE_OK)
    {
        // The message belongs to the connection, so it is copied before the handle is closed. With
        // an empty path there is no handle and the text comes from the code alone.
        std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(m_hr);
        sqlite3_close_v2(db);
        ShowError(text + ": " + path, static_cast<unsigned long>(m_hr));
        return false;
    }
    // A statement that meets another connection's lock waits up to 5000 ms before it fails as
    // busy.
    sqlite3_busy_timeout(db, 5000);
    // Done only after the first read succeeded, so a file that turned out to be no database keeps
    // its permissions.
    KeepPrivate(path);
    AddMissingIndexes(db);
    Attach(db);
    return true;
}

void CAdoDatabase::AddMissingIndexes(sqlite3* db)
{
    // Databases written before the reports filtered answers by question, and
    // group lists by activity, lack these indexes; an index changes no stored
    // row, so each is simply added. A file that cannot be written, or lacks
    // the table, opens as it is.
    struct Index
    {
        const char* table;
        const char* name;
        const char* create;
    };
    // The check below looks for the table and name fields, while the statement carries its own
    // copy of both, so the three texts of an entry must agree.
    static const Index kIndexes[] = {
        {"ANSWER", "ANSWER_BY_QUESTION",
         "CREATE INDEX IF NOT EXISTS ANSWER_BY_QUESTION ON ANSWER (ACT_NO, QU_NO)"},
        {"ACTIVITY_GROUP_INFO", "ACTIVITY_GROUP_BY_ACTIVITY",
         "CREATE INDEX IF NOT EXISTS ACTIVITY_GROUP_BY_ACTIVITY ON ACTIVITY_GROUP_INFO (ACT_NO, "
         "STUDENT_NO)"},
    };
    for (const Index& index : kIndexes)
    {
        // Yields one row only when the table exists and the index does not. Joining the text is
        // fine because both names are constants from the list above.
        const std::string find = std::string("SELECT 1 FROM sqlite_master WHERE type='table' AND "
                                             "name='") +
                                 index.table +
                                 "' AND NOT EXISTS (SELECT 1 FROM sqlite_master WHERE "
                                 "type='index' AND name='" +
                                 index.name + "')";
        bool missing = false;
        // The callback runs once for each row found. If the query itself fails, missing stays
        // false and no index is attempted.
        sqlite3_exec(
            db, find.c_str(),
            [](void* found, int, char**, char**)
            {
                *static_cast<bool*>(found) = true;
                return 0;
            },
            &missing, nullptr);
        if (missing)
            sqlite3_exec(db, index.create, nullptr, nullptr, nullptr);
    }
}

// From here on the object owns the handle, and Release closes it. Each connection starts with new,
// empty record sets.
void CAdoDatabase::Attach(sqlite3* db)
{
    m_pConnection = db;
    m_pRecordset = std::make_unique<CAdoRecordset>();
    m_pRecordset2 = std::make_unique<CAdoRecordset>();
    m_pRecordset3 = std::make_unique<CAdoRecordset>();
    m_bOpened = true;
}

// Defaults follow from absent keys: without HDR the first row counts as a header, and without IMEX
// the import mode is 0, as atoi gives for an empty text.
CWorkbookTableSource::Request CAdoDatabase::WorkbookRequest() const
{
    CWorkbookTableSource::Request request;
    SplitSource(m_databasePath, request.path, request.properties);
    request.header = Property(request.properties, "HDR") != "no";
    request.importMode = std::atoi(Property(request.properties, "IMEX").c_str());
    request.newFormat = m_provider == kWorkbookProvider;
    request.limits = m_workbookLimits;
    return request;
}

bool CAdoDatabase::OpenFile(const std::string& path)
{
    SetDatabasePath(path);
    return Open();
}

// The record sets exist only between Attach and Release, so closing twice shows the "not open"
// message the second time.
void CAdoDatabase::Close()
{
    if (!m_pConnection || !m_pRecordset || !m_pRecordset2 || !m_pRecordset3)
    {
        Release();
        ShowError(kNotOpen);
        return;
    }
    FlushWorkbook(true);
    Release();
}

// True also means there was nothing to save: no connection, an ordinary database file, no
// registered source, or no change since the last load or save.
bool CAdoDatabase::FlushWorkbook(bool showError)
{
    auto source = WorkbookSource();
    if (!m_pConnection || !m_loadedWorkbook || !source ||
        sqlite3_total_changes64(m_pConnection) == m_changesAtLoad)
        return true;
    std::string error;
    if (!source->Save(*this, *m_loadedWorkbook, error))
    {
        if (showError)
            ShowError(error);
        return false;
    }
    // Moving the mark forward keeps the next flush from saving the same changes again. After a
    // failed save it stays, so a further flush tries once more.
    m_changesAtLoad = sqlite3_total_changes64(m_pConnection);
    return true;
}

void CAdoDatabase::ShowError(const std::string& text, unsigned long code)
{
    CUiService::Message(FormatErrorText(code, text), wxOK | wxICON_ERROR);
}

// Trailing line breaks are cut first, so a text made only of them counts as empty and the code is
// used. Code 0x80040205 gives "IDispatch error #5", and code 14 gives "Unknown error 0xE".
std::string CAdoDatabase::FormatErrorText(unsigned long code, const std::string& systemText)
{
    std::string text = systemText;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (!text.empty())
        return text;
    char buf[64];
    if (code >= 0x80040201UL && code <= 0x8004FFFFUL)
        std::snprintf(buf, sizeof buf, "IDispatch error #%d",
                      static_cast<int>(code - 0x80040200UL));
    else
        std::snprintf(buf, sizeof buf, "Unknown error 0x%0lX", code);
    return buf;
}

// A quote inside the name is doubled, so a"b becomes "a""b". Zero bytes are left out because
// SQLite would take one as the end of the statement.
std::string CAdoDatabase::QuoteName(const std::string& name)
{
    std::string quoted = "\"";
    for (char c : name)
    {
        if (c == '\0')
            continue;
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// m_lastError is set only on failure and not cleared on success, so it means something only right
// after a false result.
bool CAdoDatabase::RunInto(CAdoRecordset& rs, const std::string& sql,
                           const std::vector<CDbValue>& params, bool showError)
{
    std::string error;
    if (rs.Run(m_pConnection, sql, params, error))
        return true;
    m_lastError = error;
    if (showError)
        ShowError(error, static_cast<unsigned long>(sqlite3_extended_errcode(m_pConnection)));
    return false;
}

// Shows no message box, even when the database is not open; the caller has to look at the result
// and GetLastErrorText.
bool CAdoDatabase::RunAction(const std::string& sql, const std::vector<CDbValue>& params)
{
    if (!m_pConnection)
    {
        m_lastError = kNotOpen;
        return false;
    }
    std::string error;
    if (m_kept.Run(m_pConnection, sql, params, error))
        return true;
    m_lastError = error;
    return false;
}

bool CAdoDatabase::ReadRows(const std::string& sql, const std::vector<CDbValue>& params,
                            const std::function<bool(const std::vector<CDbValue>& fields)>& row)
{
    if (!m_pConnection)
    {
        m_lastError = kNotOpen;
        return false;
    }
    std::string error;
    if (CAdoRecordset::Step(m_pConnection, sql, params, row, error))
        return true;
    m_lastError = error;
    return false;
}

// Silent on failure, unlike OpenSql2 and OpenSql3, which show the error themselves.
bool CAdoDatabase::OpenSql(const std::string& sql, const std::vector<CDbValue>& params)
{
    return m_pRecordset && RunInto(*m_pRecordset, sql, params, false);
}

bool CAdoDatabase::OpenSql2(const std::string& sql, const std::vector<CDbValue>& params)
{
    if (!m_pRecordset2)
    {
        ShowError(kNotOpen);
        return false;
    }
    return RunInto(*m_pRecordset2, sql, params, true);
}

bool CAdoDatabase::OpenSql3(const std::string& sql, const std::vector<CDbValue>& params)
{
    if (!m_pRecordset3)
    {
        ShowError(kNotOpen);
        return false;
    }
    return RunInto(*m_pRecordset3, sql, params, true);
}

namespace
{

// Closes the rows but keeps the record set object for the next query. False means there was
// nothing open, so a second close does no harm.
bool CloseSet(CAdoRecordset* rs)
{
    if (!rs || !rs->IsOpen())
        return false;
    rs->Close();
    return true;
}

} // namespace

bool CAdoDatabase::CloseRecordset()
{
    return CloseSet(m_pRecordset.get());
}

bool CAdoDatabase::CloseRecordset2()
{
    return CloseSet(m_pRecordset2.get());
}

bool CAdoDatabase::CloseRecordset3()
{
    return CloseSet(m_pRecordset3.get());
}

long CAdoDatabase::GetRecordCount()
{
    return m_pRecordset ? m_pRecordset->GetRecordCount() : 0;
}

long CAdoDatabase::GetRecordCount2()
{
    return m_pRecordset2 ? m_pRecordset2->GetRecordCount() : 0;
}

long CAdoDatabase::GetRecordCount3()
{
    return m_pRecordset3 ? m_pRecordset3->GetRecordCount() : 0;
}

// Leaving a changed row writes it first, as the old cursor did.
bool CAdoDatabase::MoveFirst()
{
    // The pending edit belongs to the current row, so it has to be written before the position
    // changes. Update shows the error itself if that fails.
    if (m_pRecordset && m_pRecordset->HasPendingEdit())
        Update();
    return m_pRecordset && m_pRecordset->MoveFirst();
}

bool CAdoDatabase::MoveNext()
{
    if (m_pRecordset && m_pRecordset->HasPendingEdit())
        Update();
    return m_pRecordset && m_pRecordset->MoveNext();
}

bool CAdoDatabase::MoveLast()
{
    if (m_pRecordset && m_pRecordset->HasPendingEdit())
        Update();
    return m_pRecordset && m_pRecordset->MoveLast();
}

void CAdoDatabase::Move(long rows)
{
    if (m_pRecordset && m_pRecordset->HasPendingEdit())
        Update();
    if (m_pRecordset)
        m_pRecordset->Move(rows);
}

// Without a record set this reports the end, so a loop that runs until IsEOF stops at once.
bool CAdoDatabase::IsEOF()
{
    m_bEOF = !m_pRecordset || m_pRecordset->IsEOF();
    return m_bEOF;
}

bool CAdoDatabase::IsEmpty()
{
    // Only a set without rows is at its start and its end together; after walking past the last
    // row IsEOF is true but this is not.
    m_bEOF = !m_pRecordset || (m_pRecordset->IsEOF() && m_pRecordset->IsBOF());
    return m_bEOF;
}

// Returns 1 and leaves eof as it was when no rows are open, so the caller should give it a value
// beforehand.
int CAdoDatabase::GetEOF(bool& eof)
{
    if (!m_pRecordset || !m_pRecordset->IsOpen())
        return 1;
    eof = m_pRecordset->IsEOF();
    return 0;
}

int CAdoDatabase::GetBOF(bool& bof)
{
    if (!m_pRecordset || !m_pRecordset->IsOpen())
        return 1;
    bof = m_pRecordset->IsBOF();
    return 0;
}

// A row still pending is written before the next one starts, as the old
// cursor did; dropping it would lose it without a word.
void CAdoDatabase::AddNew()
{
    if (m_pRecordset && m_pRecordset->HasPendingEdit())
        Update();
    std::string error;
    if (m_pRecordset)
        m_pRecordset->AddNew(error);
}

bool CAdoDatabase::Update()
{
    if (!m_pRecordset)
    {
        ShowError(kNotOpen);
        return false;
    }
    std::string error;
    if (m_pRecordset->Update(error))
        return true;
    ShowError(error, m_pConnection
                         ? static_cast<unsigned long>(sqlite3_extended_errcode(m_pConnection))
                         : 0);
    return false;
}

void CAdoDatabase::DeleteCurrent()
{
    std::string error;
    if (m_pRecordset)
        m_pRecordset->DeleteCurrent(error);
}

void CAdoDatabase::DeleteAll()
{
    std::string error;
    if (m_pRecordset)
        m_pRecordset->DeleteAll(error);
}

// The number belongs to the connection, not to a record set: an insert through RunAction changes
// it as well. Read it right after the insert that matters; it is 0 before the first one.
long long CAdoDatabase::GetLastInsertNo() const
{
    return m_pConnection ? sqlite3_last_insert_rowid(m_pConnection) : 0;
}

// The typed getters all read through here. Null means there is no value to read, with the reason
// in error; each getter decides whether to show it.
const CDbValue* CAdoDatabase::Field(const std::string& field, std::string& error)
{
    if (!m_pRecordset)
    {
        error = kNotOpen;
        return nullptr;
    }
    return m_pRecordset->GetField(field, error);
}

// A failed read gives an empty text without a message, so it looks the same as an empty field.
std::string CAdoDatabase::GetString(const std::string& field)
{
    std::string error;
    const CDbValue* v = Field(field, error);
    return v ? v->ToText() : std::string();
}

// Read whole: a 16-bit read would turn numbers above 32767 into other rows' numbers.
int CAdoDatabase::GetInt(const std::string& field)
{
    std::string error;
    return ToInt(Field(field, error));
}

int CAdoDatabase::GetLong(const std::string& field)
{
    std::string error;
    return ToInt(Field(field, error));
}

// Unlike GetString and GetInt, this shows an error when the field cannot be read. A null value is
// quietly 0, while a date or a text that is no number shows the type mismatch and gives 0.
double CAdoDatabase::GetDouble(const std::string& field)
{
    std::string error;
    const CDbValue* v = Field(field, error);
    if (!v)
    {
        ShowError(error);
        return 0;
    }
    if (v->IsNull())
        return 0;
    double d = 0;
    if (v->GetKind() == CDbValue::Kind::Date || !v->ToNumber(d))
    {
        ShowError(kTypeMismatch);
        return 0;
    }
    return d;
}

float CAdoDatabase::GetFloat(const std::string& field)
{
    return static_cast<float>(GetDouble(field));
}

// For real numbers precision picks one of three forms and is not a count of decimals. 2.75 gives
// "2" for 0, "2.7500000" for 2 and "2.7500000000000000" for 10; above 16 the result is empty.
// Integers, dates and texts ignore it.
std::string CAdoDatabase::GetValueText(const std::string& field, int precision)
{
    std::string error;
    const CDbValue* v = Field(field, error);
    if (!v)
        return {};
    switch (v->GetKind())
    {
    case CDbValue::Kind::Null:
        return {};
    case CDbValue::Kind::Integer:
        return std::to_string(v->AsInteger());
    case CDbValue::Kind::Single:
    case CDbValue::Kind::Double:
    {
        double d = v->AsReal();
        if (precision == 0)
        {
            double t = std::trunc(d);
            // The limit lies just below the largest long long, beyond which the cast would be
            // undefined. Going through an integer also turns -0.4 into "0" and not "-0"; larger
            // values and NaN are left to Printf.
            if (std::fabs(t) < 9.2e18)
                return std::to_string(static_cast<long long>(t));
            return Printf("%.0f", t);
        }
        if (precision <= 7)
            return Printf("%0.7f", d);
        if (precision <= 16)
            return Printf("%0.16lf", d);
        return {};
    }
    case CDbValue::Kind::Date:
    case CDbValue::Kind::Text:
        break;
    }
    return v->AsText();
}

// The value only joins the row's pending edit; it reaches the database with Update, or with a move
// or AddNew, which call Update first.
void CAdoDatabase::SetField(const std::string& field, const CDbValue& value)
{
    std::string error;
    if (m_pRecordset)
        m_pRecordset->SetField(field, value, error);
}

void CAdoDatabase::SetString(const std::string& field, const std::string& value)
{
    SetField(field, CDbValue(value));
}

void CAdoDatabase::SetInt(const std::string& field, int value)
{
    SetField(field, CDbValue(value));
}

void CAdoDatabase::SetShort(const std::string& field, short value)
{
    SetField(field, CDbValue(static_cast<int>(value)));
}

void CAdoDatabase::SetFloat(const std::string& field, float value)
{
    SetField(field, CDbValue::Single(value));
}

// Any non-zero value is stored as 1, so -1 and 1 read back alike.
void CAdoDatabase::SetBool(const std::string& field, int value)
{
    SetField(field, CDbValue(value != 0 ? 1 : 0));
}

// A record set of its own keeps the rows the caller is walking in place. The error text goes
// neither to m_lastError nor to a message box, so only the result tells of a failure.
bool CAdoDatabase::Execute(const std::string& sql)
{
    if (!m_pConnection)
        return false;
    CAdoRecordset scratch;
    std::string error;
    return scratch.Run(m_pConnection, sql, {}, error);
}

bool CAdoDatabase::BeginTrans()
{
    // IMMEDIATE takes the write lock at once, so two connections cannot both
    // start writing and then block each other.
    return Execute("BEGIN IMMEDIATE");
}

bool CAdoDatabase::CommitTrans()
{
    return Execute("COMMIT");
}

bool CAdoDatabase::Rollback()
{
    return Execute("ROLLBACK");
}

bool CAdoDatabase::LoadSheet(const std::string& sheet, const std::vector<std::string>& header,
                             const std::vector<std::vector<CDbValue>>& rows)
{
    // Row number 0 leaves the row ids to SQLite, since these rows carry no sheet position.
    return LoadSheet(sheet, header,
                     [&rows](const AddSheetRow& add)
                     {
                         for (const std::vector<CDbValue>& row : rows)
                             add(0, row);
                     });
}

std::string CAdoDatabase::RowIdName(const std::vector<std::string>& columns)
{
    // Column names in SQLite ignore case, so the comparison does too: with a column "RowID" the
    // answer is "_rowid_".
    for (const char* name : {"rowid", "_rowid_", "oid"})
        if (std::none_of(columns.begin(), columns.end(),
                         [name](const std::string& c) { return strcasecmp(c.c_str(), name) == 0; }))
            return name;
    return "";
}

bool CAdoDatabase::LoadSheet(const std::string& sheet, const std::vector<std::string>& header,
                             const std::function<void(const AddSheetRow& add)>& fill)
{
    if (!m_pConnection)
        return false;
    std::vector<std::string> names;
    for (size_t i = 0; i < header.size(); ++i)
    {
        std::string name = header[i];
        size_t a = name.find_first_not_of(" \t");
        name = a == std::string::npos ? std::string()
                                      : name.substr(a, name.find_last_not_of(" \t") - a + 1);
        // Names that differ only in case would make CREATE TABLE fail. The headers " Name ",
        // "name" and "" become Name, F2 and F3.
        bool repeated = std::any_of(names.begin(), names.end(),
                                    [&](const std::string& n)
                                    { return strcasecmp(n.c_str(), name.c_str()) == 0; });
        if (name.empty() || repeated)
            name = "F" + std::to_string(i + 1);
        names.push_back(name);
    }
    // A table needs at least one column, so an empty header loads nothing.
    if (names.empty())
        return false;
    // Empty when the columns use all three names; the sheet's row numbers are then left out of the
    // insert.
    const std::string rowId = RowIdName(names);
    std::string table = QuoteName(sheet + "$");
    std::string create = "CREATE TABLE " + table + " (";
    // For sheet S with columns A and B this builds INSERT INTO "S$" (rowid, "A", "B") VALUES (?,
    // ?, ?). The row id comes first here, in the marks and in bound, and the three must stay in
    // step.
    std::string insert = "INSERT INTO " + table + " (" + (rowId.empty() ? "" : rowId + ", ");
    std::string values = rowId.empty() ? "" : "?, ";
    for (size_t i = 0; i < names.size(); ++i)
    {
        // The columns get no type, so SQLite stores each value in the kind it was bound with.
        create += (i ? ", " : "") + QuoteName(names[i]);
        insert += (i ? ", " : "") + QuoteName(names[i]);
        values += i ? ", ?" : "?";
    }
    create += ")";
    insert += ") VALUES (" + values + ")";
    // A savepoint works inside a transaction the caller has begun, where BEGIN would fail. It also
    // makes the load all or nothing and spares a commit for each row.
    if (!Execute("SAVEPOINT load_sheet"))
        return false;
    bool ok = Execute(create);
    // One statement for every row: a sheet may hold many thousands.
    sqlite3_stmt* statement = nullptr;
    // Skipped when the table could not be created; statement then stays null, and finalizing null
    // does nothing.
    ok = ok && sqlite3_prepare_v2(m_pConnection, insert.c_str(), int(insert.size()), &statement,
                                  nullptr) == SQLITE_OK;
    std::vector<CDbValue> bound;
    auto add = [&](long long sheetRow, const std::vector<CDbValue>& row)
    {
        // After the first failure the remaining rows are ignored, because fill has no way to learn
        // of it and may go on calling.
        if (!ok)
            return;
        bound.clear();
        // A null row id lets SQLite choose the next one. A sheet row handed over twice breaks the
        // id's uniqueness and fails the whole load.
        if (!rowId.empty())
            bound.push_back(sheetRow > 0 ? CDbValue(sheetRow) : CDbValue());
        // Rows are fitted to the header: with three columns a row of five values loses the last
        // two, and a row of one is filled up with nulls by the resize.
        bound.insert(bound.end(), row.begin(),
                     row.begin() + long(std::min(row.size(), names.size())));
        bound.resize(names.size() + (rowId.empty() ? 0 : 1));
        ok = CAdoRecordset::Bind(statement, bound) == SQLITE_OK &&
             sqlite3_step(statement) == SQLITE_DONE;
        // The statement must be reset before new values can be bound for the next row.
        sqlite3_reset(statement);
    };
    try
    {
        if (ok)
            fill(add);
    }
    catch (...)
    {
        // fill is the caller's code and may throw; the statement and the savepoint are cleared
        // away before the exception goes on, or the connection would stay inside an open
        // savepoint.
        ok = false;
        sqlite3_finalize(statement);
        // ROLLBACK TO undoes the work but leaves the savepoint in place, so RELEASE has to follow
        // it.
        Execute("ROLLBACK TO load_sheet");
        Execute("RELEASE load_sheet");
        throw;
    }
    sqlite3_finalize(statement);
    if (!ok)
        Execute("ROLLBACK TO load_sheet");
    // Needed on both paths: after a rollback it removes the savepoint, and after success it keeps
    // the rows, committing them when no outer transaction is open.
    Execute("RELEASE load_sheet");
    return ok;
}
