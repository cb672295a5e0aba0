/*
 * Keeps the state behind a query page: the subject names, the two picker dates, the stored
 * activity dates and the tests found. ReadDates takes the date limits from the database and sets
 * both pickers to them; a later picker change is pulled back within the limits before the test
 * list is filled again. Dates are compared as plain text, which works because PickerDate writes
 * them year first and zero-padded.
 */
#include "reports/CQueryPageModel.h"

#include "app/db/CAdoDatabase.h"
#include "reports/DbRows.h"
#include "ui/CUiService.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <wx/defs.h>

// "2024-3-5 10:00" becomes "2024-03-05": the month and day may have one digit, and a time after
// the day is ignored because strtol stops at the first non-digit.
std::string CQueryPageModel::PickerDate(const std::string& stored)
{
    if (stored.size() < 4)
        return "";
    const int year = std::atoi(stored.substr(0, 4).c_str());
    const size_t dash = stored.find('-', 4);
    if (year <= 0 || dash == std::string::npos)
        return "";
    char* end = nullptr;
    const long month = std::strtol(stored.c_str() + dash + 1, &end, 10);
    const long day = *end == '-' ? std::strtol(end + 1, nullptr, 10) : 0;
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return "";
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02ld-%02ld", year, month, day);
    return text;
}

std::string CQueryPageModel::TodayUtc()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

std::vector<int> CQueryPageModel::CheckedActivities() const
{
    std::vector<int> actNos;
    for (const TestRow& row : m_tests)
        if (row.checked)
            actNos.push_back(row.actNo);
    return actNos;
}

void CQueryPageModel::OnFromDateChange(const std::string& from)
{
    m_from = from;
    const std::string latest = PickerDate(m_latest);
    // With the latest activity on 2024-05-10 and To at 2024-05-20, a From of 2024-05-15 is set
    // back to 2024-05-10. Without a latest date, To alone is the bound.
    const std::string bound = !latest.empty() && latest < m_to ? latest : m_to;
    if (m_from > bound)
        m_from = bound;
    FillTestList();
}

void CQueryPageModel::OnToDateChange(const std::string& to)
{
    m_to = to;
    const std::string earliest = PickerDate(m_earliest);
    // An empty earliest date sorts before other text, so it needs no test of its own.
    const std::string bound = earliest > m_from ? earliest : m_from;
    if (m_to < bound)
        m_to = bound;
    FillTestList();
}

void CQueryPageModel::FillSubjectCombo()
{
    m_subjects = {m_allSubject};
    ForEachRow(m_db, "SELECT SUBJECT_NAME FROM SUBJECT ORDER BY SUBJECT_NO;", {},
               [&] { m_subjects.push_back(m_db.GetString("SUBJECT_NAME")); });
    m_subjectSel = 0;
}

bool CQueryPageModel::SubjectNo(int& subjectNo) const
{
    if (m_subjectSel <= 0 || m_subjectSel >= int(m_subjects.size()))
        return false;
    // A subject whose name is gone selects nothing rather than everything.
    if (!NumberOf("SUBJECT", m_subjects[m_subjectSel], subjectNo))
        subjectNo = -1;
    return true;
}

// `table` becomes part of the SQL text while `name` is bound as a parameter, so pass only a fixed
// table name. `number` keeps its old value when no row matches.
bool CQueryPageModel::NumberOf(const std::string& table, const std::string& name, int& number) const
{
    bool found = false;
    ForEachRow(m_db,
               "SELECT " + table + "_NO AS NO FROM " + table + " WHERE " + table +
                   "_NAME=? LIMIT 1;",
               {name},
               [&]
               {
                   number = m_db.GetLong("NO");
                   found = true;
               });
    return found;
}

bool CQueryPageModel::ReadDates(const std::string& where, const std::vector<CDbValue>& params)
{
    bool found = false;
    ForEachRow(m_db,
               "SELECT MIN(A.ACT_DATE) AS FIRST_DATE, MAX(A.ACT_DATE) AS LAST_DATE, COUNT(*) AS N "
               "FROM ACTION_TABLE A WHERE " +
                   where + ";",
               params,
               [&]
               {
                   // An aggregate query without GROUP BY gives one row even when nothing matches,
                   // so the count decides whether there are dates to keep.
                   if (m_db.GetLong("N") == 0)
                       return;
                   found = true;
                   m_earliest = m_db.GetString("FIRST_DATE");
                   m_latest = m_db.GetString("LAST_DATE");
               });
    if (found)
    {
        m_from = PickerDate(m_earliest);
        m_to = PickerDate(m_latest);
    }
    return found;
}

bool CQueryPageModel::RangeIsEmpty() const
{
    if (m_from.empty() || m_to.empty() || m_from <= m_to)
        return false;
    CUiService::Message("The date From lies after the date To: no test lies in that range.",
                        wxOK | wxICON_INFORMATION);
    return true;
}
