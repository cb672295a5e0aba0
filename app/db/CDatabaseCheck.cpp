#include "app/db/CDatabaseCheck.h"

#include "app/CommonUtils.h"
#include "app/db/CSqliteFile.h"
#include "office/TextCase.h"

#include <sqlite3.h>

#include <set>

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

std::string CheckConnection(const CSqliteFile& file)
{
    std::string problem;
    if (!CDatabaseCheck::QuickCheck(file, problem))
        return problem;
    std::set<std::string> present;
    std::string error;
    if (!file.EachText(
            "SELECT name FROM sqlite_master WHERE type IN ('table', 'view')",
            [&](const std::string& name) { present.insert(ToUpperAscii(name)); }, error))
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

bool CDatabaseCheck::QuickCheck(const CSqliteFile& file, std::string& problem)
{
    std::string findings, error;
    const bool ran = file.EachText(
        "PRAGMA quick_check",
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
