#include "app/db/CDatabaseCheck.h"

#include "app/CommonUtils.h"
#include "office/TextCase.h"

#include <sqlite3.h>

#include <set>

namespace
{

// Room for SQLite's findings in the message: the first few say enough.
constexpr std::size_t kMaxProblemText = 300;

class Connection
{
public:
    Connection(const std::string& path, int flags)
    {
        m_rc = sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr);
        if (m_db)
        {
            sqlite3_extended_result_codes(m_db, 1);
            sqlite3_busy_timeout(m_db, 5000);
        }
    }
    ~Connection() { sqlite3_close_v2(m_db); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool Ok() const { return m_rc == SQLITE_OK; }
    sqlite3* Get() const { return m_db; }
    std::string Error() const { return m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(m_rc); }

private:
    sqlite3* m_db = nullptr;
    int m_rc = SQLITE_OK;
};

// Runs `sql` and hands each row's first column to `row`; false, with
// SQLite's reason in `error`, when the statement fails at any point.
template <class Row> bool EachText(sqlite3* db, const char* sql, Row&& row, std::string& error)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
    {
        error = sqlite3_errmsg(db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
    {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        row(text ? reinterpret_cast<const char*>(text) : "");
    }
    if (rc != SQLITE_DONE)
        error = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

// Left by a write that never finished (a journal to roll back, a log to
// recover): only a connection that may write can put the file back as it
// was last committed, which any open of the program does anyway.
bool NeedsRecovery(sqlite3* db)
{
    return (sqlite3_extended_errcode(db) & 0xFF) == SQLITE_READONLY;
}

std::string CheckConnection(sqlite3* db)
{
    std::string problem;
    if (!CDatabaseCheck::QuickCheck(db, problem))
        return problem;
    std::set<std::string> present;
    std::string error;
    if (!EachText(
            db, "SELECT name FROM sqlite_master WHERE type IN ('table', 'view')",
            [&](const char* name) { present.insert(ToUpperAscii(name)); }, error))
        return error;
    if (present.empty())
        return "it holds no tables";
    std::string missing;
    for (const std::string& name : CDatabaseCheck::RequiredNames())
        if (!present.count(name))
            missing += (missing.empty() ? "" : ", ") + name;
    return missing.empty() ? std::string() : "missing " + missing;
}

} // namespace

const std::vector<std::string>& CDatabaseCheck::RequiredNames()
{
    static const std::vector<std::string> names = {"CLASS",
                                                   "STUDENT",
                                                   "CLASSSET_STUDENTANDCLASS",
                                                   "TEACHER",
                                                   "SUBJECT",
                                                   "PASSWORD",
                                                   "SYSTEM",
                                                   "ACT_MODE",
                                                   "TITLE_ID",
                                                   "TEST",
                                                   "QUESTION",
                                                   "ACTION_TABLE",
                                                   "ANSWER",
                                                   "TEST_MARK",
                                                   "STAT_CLASS_MARK",
                                                   "STAT_QUS_DETAIL",
                                                   "GROUPMARK",
                                                   "ACTIVITY_GROUP_INFO",
                                                   "GRADE",
                                                   "CLASS_PRESENT",
                                                   "STUDENT_PRESENT",
                                                   "QRY470_STUDENTANDCLASS"};
    return names;
}

bool CDatabaseCheck::QuickCheck(sqlite3* db, std::string& problem)
{
    std::string findings, error;
    const bool ran = EachText(
        db, "PRAGMA quick_check",
        [&](const char* line)
        {
            // The findings run on; the first ones are kept.
            if (findings.size() < kMaxProblemText)
                findings += (findings.empty() ? "" : "; ") + std::string(line);
        },
        error);
    if (ran && findings == "ok")
        return true;
    if (!ran)
        findings += (findings.empty() ? "" : "; ") + error;
    problem = CutUtf8(findings, kMaxProblemText);
    return false;
}

std::string CDatabaseCheck::Problem(const std::string& path)
{
    {
        Connection reader(path, SQLITE_OPEN_READONLY);
        if (!reader.Ok())
            return reader.Error();
        std::string problem = CheckConnection(reader.Get());
        if (problem.empty() || !NeedsRecovery(reader.Get()))
            return problem;
    }
    Connection writer(path, SQLITE_OPEN_READWRITE);
    if (!writer.Ok())
        return writer.Error();
    return CheckConnection(writer.Get());
}

std::string CDatabaseCheck::RefusalText(const std::string& path, const std::string& problem)
{
    return path + ": the database is damaged (" + problem +
           "). The program cannot work on it; put a backup copy (a .bak file of the same "
           "folder) in its place and start again.";
}
