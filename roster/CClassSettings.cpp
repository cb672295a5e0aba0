/*
 * Turns the class, subject, teacher and student tables into plain lists for a dialog, then checks
 * and commits the choice made there. The host type decides the student columns, the query behind
 * them and the participant limit. Headings, widths and query must agree in number and order,
 * because ReadStudents builds its rows in that order. Commit checks nothing itself, so
 * CheckParticipants has to come first.
 */
#include "roster/CClassSettings.h"

#include "app/CQuizSession.h"
#include "app/CRandom.h"
#include "app/CResponseApp.h"
#include "app/db/CAdoDatabase.h"
#include "host/CHostProtocol.h"
#include "host/HostConstants.h"
#include "res/StringTable.h"

namespace
{

constexpr unsigned IDS_TOO_MANY_PARTICIPANTS = 179;

struct ListQuery
{
    const char* sql;
    const char* nameField;
    const char* numberField;
};

// Indexed by ListKind, so the rows must keep the order class, subject, teacher.
constexpr ListQuery kListQueries[] = {
    {"select CLASS_NO,CLASS_NAME from [CLASS]", "CLASS_NAME", "CLASS_NO"},
    {"select SUBJECT_NO, SUBJECT_NAME from [SUBJECT]", "SUBJECT_NAME", "SUBJECT_NO"},
    {"select TEACHER_NO, TEACHER_NAME from [TEACHER];", "TEACHER_NAME", "TEACHER_NO"},
};

bool IsMT620(int hostType)
{
    return hostType == HOST_MT620 || hostType == HOST_MT620_NONE;
}

// Types 3 and 4 mean no model has been settled on yet.
bool ShowsNoList(int hostType)
{
    return hostType == HOST_NONE_FOUND || hostType == HOST_MULTIPLE;
}

} // namespace

bool CClassSettings::ReadList(CAdoDatabase& db, ListKind kind, NameList& list)
{
    // Emptied first, so a failed open leaves no entries from an earlier read.
    list = {};
    const ListQuery& query = kListQueries[kind];
    if (!db.OpenSql(query.sql))
        return false;
    // IsEOF is tested before the first read, so an empty table gives no entries. Name and number
    // are added together: index i means the same row in both vectors.
    for (bool more = !db.IsEOF(); more; more = db.MoveNext() && !db.IsEOF())
    {
        list.names.push_back(db.GetString(query.nameField));
        list.numbers.push_back(db.GetInt(query.numberField));
    }
    db.CloseRecordset();
    return true;
}

std::vector<std::string> CClassSettings::StudentColumns(int hostType)
{
    if (ShowsNoList(hostType))
        return {};
    if (IsMT620(hostType))
        return {"ID", "Name", "Groups"};
    return {"ID", "Name", "Device No", "Groups"};
}

// One width for each heading of StudentColumns, in the same order.
std::vector<int> CClassSettings::StudentColumnWidths(int hostType)
{
    if (ShowsNoList(hostType))
        return {};
    if (IsMT620(hostType))
        return {100, 100, 80};
    return {100, 100, 100, 80};
}

std::string CClassSettings::StudentQuery(int hostType)
{
    if (ShowsNoList(hostType))
        return {};
    // ReadStudents fetches the fields by these aliases, so a changed alias must change there too.
    std::string columns = "STUDENT_ID AS [ID], STUDENT_NAME AS [Name], ";
    if (!IsMT620(hostType))
        columns += "DEVICE_NO AS [Device No], ";
    columns += "GROUP_NO AS [Groups]";
    return "SELECT " + columns +
           " FROM QRY470_STUDENTANDCLASS WHERE CLASS_NO = ? ORDER BY STUDENT_ID";
}

bool CClassSettings::ReadStudents(CAdoDatabase& db, int hostType, int classNo,
                                  std::vector<std::vector<std::string>>& rows)
{
    rows.clear();
    const std::string sql = StudentQuery(hostType);
    // An empty query means the host type shows no list; rows is already empty by then.
    if (sql.empty())
        return false;
    theApp.WriteLog(1, sql);
    if (!db.OpenSql(sql, {classNo}))
        return false;
    const bool device = !IsMT620(hostType);
    for (bool more = !db.IsEOF(); more; more = db.MoveNext() && !db.IsEOF())
    {
        std::vector<std::string> row{db.GetString("ID"), db.GetString("Name")};
        // Numbers are shown as read, an empty field as 0.
        if (device)
            row.push_back(std::to_string(db.GetInt("Device No")));
        row.push_back(std::to_string(db.GetInt("Groups")));
        rows.push_back(std::move(row));
    }
    db.CloseRecordset();
    return true;
}

bool CClassSettings::IsInfraredHost(int hostType)
{
    return hostType == HOST_MI150 || hostType == HOST_MI150_NONE;
}

// Caps infrared hosts only: 130 students are shown as 100 there and as 130 elsewhere.
int CClassSettings::ParticipantsShown(int hostType, int studentCount)
{
    if (IsInfraredHost(hostType) && studentCount > kMaxInfraredDevices)
        return kMaxInfraredDevices;
    return studentCount;
}

unsigned CClassSettings::CheckParticipants(CAdoDatabase& db, int hostType, int classNo,
                                           int participants)
{
    if (!db.OpenSql("SELECT * FROM QRY470_STUDENTANDCLASS WHERE CLASS_NO=?;", {classNo}))
        return IDS_CANNOT_OPEN_RECORDSET;
    const long rows = db.GetRecordCount();
    const bool infrared = IsInfraredHost(hostType);
    unsigned result = 0;
    // With 150 rows, 101 participants are too many for an infrared host but accepted on others.
    // With 30 rows, 31 are too many on either.
    if ((infrared && participants > kMaxInfraredDevices) || participants > rows)
        result = IDS_TOO_MANY_PARTICIPANTS;
    else if (infrared)
    {
        // The remotes that take part are the first rows; each must be one
        // the host can address.
        int checked = 0;
        for (bool more = !db.IsEOF(); more && checked < participants;
             more = db.MoveNext() && !db.IsEOF(), ++checked)
        {
            if (db.GetInt("DEVICE_NO") > kMaxInfraredDevices)
            {
                result = IDS_DEVICE_NO_ABOVE_100;
                break;
            }
        }
    }
    // The paths past a successful open meet here, the break included, so the record set is closed
    // whatever the result.
    db.CloseRecordset();
    return result;
}

void CClassSettings::Commit(const Choice& choice, CQuizSession& session)
{
    // Class 0 counts the typed participants, other classes their rows: 25 typed gives 25 for class
    // 0, while a class of 30 rows gives 30.
    session.m_studentCount = choice.classNo == 0 ? choice.participants : choice.studentCount;
    session.m_teacherName = choice.teacherName;
    session.m_subjectName = choice.subjectName;
    session.m_className = choice.className;
    session.m_presentCount = 0;
    session.m_activeStudents = session.m_studentCount;
    session.m_sessionByte = CRandom::Byte();
    // Frames built before the host's first frame carry the class committed
    // before this one; the runner takes the address from every frame after.
    g_hostProtocol.SetAddressByte(static_cast<uint8_t>(session.m_classNo & 0xFF));
    // Overwritten only now, because the address byte above is the low byte of the previous number:
    // 300 gives 44.
    session.m_classNo = choice.classNo;
    session.m_subjectNo = choice.subjectNo;
    session.m_teacherNo = choice.teacherNo;
}
