/*
 * Turns the user's filter and row choices into SQL queries and keeps the results as plain lists
 * for a window to show. OnFilterChanged rebuilds the filter lists if the query mode changed, runs
 * the query of that mode and then refills the report kinds; row clicks join the same path further
 * down. The queries read the selections from the members, so these must be set before a query
 * runs. The methods also share m_queries, whose current activity is set anew before each
 * FindActivity. ChooseWriter ends the path by naming the writer for the selected kind.
 */
#include "reports/CReportsModel.h"

#include "app/db/CAdoDatabase.h"
#include "reports/DbRows.h"

#include <cstdio>
#include <functional>

namespace
{

std::string Format2(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%0.2f", value);
    return text;
}

} // namespace

CReportsModel::CReportsModel(CAdoDatabase& db, int hostType, bool useXlsx, std::string picturesDir)
    : m_db(db), m_queries(db), m_hostFamily(CReportCatalogue::HostFamily(hostType)),
      m_useXlsx(useXlsx), m_picturesDir(std::move(picturesDir)),
      m_picture(CReportCatalogue::kDefaultPicture)
{
    m_queries.m_hostFamily = m_hostFamily;
}

// Rebuilds the filter lists, with stage being the query mode plus 1: 1 for By Activity, 2 for By
// Class and 3, the default case, for By Student. Stage 0 is a full reset that also selects By
// Activity. Stages 0 to 2 start classes and subjects with an "All" entry; By Student has none,
// because its queries need one definite class and subject.
void CReportsModel::FillQueryCombos(int stage)
{
    switch (stage)
    {
    case 0:
        m_queryModes = {"By Activity", "By Class", "By Student"};
        m_queryMode = kByActivity;
        m_classes = {CReportCatalogue::kAllClasses};
        m_subjects = {CReportCatalogue::kAllSubjects};
        m_modes = {CReportCatalogue::kAllModes};
        break;
    case 1:
        m_classes = {CReportCatalogue::kAllClasses};
        m_subjects = {CReportCatalogue::kAllSubjects};
        m_modes = {CReportCatalogue::kAllModes};
        break;
    case 2:
        m_classes = {CReportCatalogue::kAllClasses};
        m_subjects = {CReportCatalogue::kAllSubjects};
        break;
    default:
        m_classes.clear();
        m_subjects.clear();
        break;
    }
    // These vectors run parallel to the names but hold nothing for "All". They are emptied before
    // the check for an open database, so without one QueryActivities finds no selection and does
    // nothing.
    m_classNumbers.clear();
    m_subjectNumbers.clear();
    m_classSel = m_subjectSel = -1;
    if (!m_db.IsOpened())
        return;
    ForEachRow(
        m_db, "SELECT DISTINCT CLASS_NO, CLASS_NAME FROM QRY470_STUDENTANDCLASS ORDER BY CLASS_NO;",
        {},
        [&]
        {
            m_classes.push_back(m_db.GetString("CLASS_NAME"));
            m_classNumbers.push_back(m_db.GetLong("CLASS_NO"));
        });
    ForEachRow(m_db, "SELECT SUBJECT_NO, SUBJECT_NAME FROM SUBJECT ORDER BY SUBJECT_NO;", {},
               [&]
               {
                   m_subjects.push_back(m_db.GetString("SUBJECT_NAME"));
                   m_subjectNumbers.push_back(m_db.GetLong("SUBJECT_NO"));
               });
    // Stages 0 and 1 have just reset m_modes to its "All" entry; adding the modes in a later stage
    // would repeat them.
    if (stage <= 1)
        for (const auto& entry : CReportCatalogue::ModeFilter(m_hostFamily))
            m_modes.push_back(entry.text);
    m_modeSel = 0;
    // Without a class that has students (or a subject) the filter stays
    // unselected and no query of Step 2 runs.
    if (!m_classNumbers.empty())
        m_classSel = 0;
    if (!m_subjectNumbers.empty())
        m_subjectSel = 0;
}

void CReportsModel::OnSelchangeQueryMode()
{
    m_reports.clear();
    m_reportSel = -1;
    if (m_queryMode == kNone)
        m_studentTests.clear();
}

// Translates the selected position into a class number; on false, classNo is left as it was. With
// m_classNumbers {3, 5} and an "All" entry, position 2 gives 5 and position 0 gives false. The
// queries with an "All" entry take false as "no condition", the By Student ones give up.
bool CReportsModel::ClassFilter(int& classNo, bool withAllEntry) const
{
    // With an "All" entry, position p stands for number p - 1.
    const int index = withAllEntry ? m_classSel - 1 : m_classSel;
    if (index < 0 || index >= int(m_classNumbers.size()))
        return false;
    classNo = m_classNumbers[index];
    return true;
}

// Works like ClassFilter. withAllEntry has to match the lists FillQueryCombos built: true for By
// Activity and By Class, false for By Student.
bool CReportsModel::SubjectFilter(int& subjectNo, bool withAllEntry) const
{
    const int index = withAllEntry ? m_subjectSel - 1 : m_subjectSel;
    if (index < 0 || index >= int(m_subjectNumbers.size()))
        return false;
    subjectNo = m_subjectNumbers[index];
    return true;
}

void CReportsModel::QueryActivities()
{
    if (m_classSel < 0 || m_subjectSel < 0)
        return;
    if (m_queryMode == kByActivity)
        QueryByActivity();
    else if (m_queryMode == kByClass)
        QueryByClass();
    else if (m_queryMode == kByStudent)
        QueryByStudent();
}

void CReportsModel::QueryByActivity()
{
    // The condition 1=1 lets each filter append its own AND without knowing whether it is the
    // first. Parameters follow the order of the question marks, so a condition and its push_back
    // must stay together.
    std::string sql = "SELECT ACT_NAME FROM ACTION_TABLE WHERE 1=1";
    std::vector<CDbValue> params;
    int number = 0;
    if (ClassFilter(number, true))
        sql += " AND CLASS_NO=?", params.push_back(number);
    if (SubjectFilter(number, true))
        sql += " AND SUBJECT_NO=?", params.push_back(number);
    const auto& modes = CReportCatalogue::ModeFilter(m_hostFamily);
    if (m_modeSel > 0 && m_modeSel <= int(modes.size()))
        sql += " AND ACT_MODE=?", params.push_back(modes[m_modeSel - 1].actMode);
    sql += " ORDER BY ACT_DATE DESC, ACT_NO DESC;";
    std::vector<ActivityRow> rows;
    if (!ForEachRow(
            m_db, sql, params,
            [&]
            {
                const std::string name = m_db.GetString("ACT_NAME");
                rows.push_back({CReportQueries::NamePart(name), CReportQueries::StampPart(name)});
            }))
        return; // a failed query leaves the grid as it was
    m_activities = std::move(rows);
    // The first row, which is the newest activity, is selected at once and its report kinds are
    // loaded. With no rows the click handler returns early, and FillReportList, called later by
    // OnFilterChanged, clears the kinds.
    m_activityRow = m_activities.empty() ? 0 : 1;
    OnActivityClicked(m_activityRow);
}

// The inner joins leave out activities whose class or title is missing. Clearing the list also
// drops the check marks, so By Class has no selection until a test is checked again.
void CReportsModel::QueryByClass()
{
    std::string sql =
        "SELECT A.ACT_NO AS ACT_NO, C.CLASS_NAME AS CNAME, T.TestTitle AS TT, A.ACT_NAME AS "
        "ACT_NAME FROM ACTION_TABLE A JOIN CLASS C ON C.CLASS_NO=A.CLASS_NO JOIN TITLE_ID T ON "
        "A.TestID=T.TitleID WHERE A.ACT_MODE<=?";
    std::vector<CDbValue> params{(m_hostFamily == 1 || m_hostFamily == 7) ? 4 : 5};
    int number = 0;
    bool filtered = false;
    if (ClassFilter(number, true))
        sql += " AND A.CLASS_NO=?", params.push_back(number), filtered = true;
    if (SubjectFilter(number, true))
        sql += " AND A.SUBJECT_NO=?", params.push_back(number), filtered = true;
    sql += filtered ? " ORDER BY A.ACT_DATE DESC, A.ACT_NO DESC;" : " ORDER BY A.ACT_NO DESC;";
    m_classTests.clear();
    ForEachRow(m_db, sql, params,
               [&]
               {
                   ClassTestRow row;
                   row.actNo = m_db.GetLong("ACT_NO");
                   row.className = m_db.GetString("CNAME");
                   row.testTitle = m_db.GetString("TT");
                   row.activityName = m_db.GetString("ACT_NAME");
                   m_classTests.push_back(row);
               });
    std::vector<int> actNos;
    for (const ClassTestRow& row : m_classTests)
        actNos.push_back(row.actNo);
    // Each figure is read for its own activity, so it stays on its row.
    const std::vector<int> totals = m_queries.GetTotalPoints(actNos);
    const std::vector<int> counts = m_queries.GetAnswerStudentCounts(actNos);
    const std::vector<int> full = m_queries.GetFullMarks(actNos);
    // The three vectors are indexed like actNos and need an entry for each activity in that order.
    // With full[i] = 45 and counts[i] = 20 the average reads "2.25"; a count of 0 gives "0"
    // without dividing.
    for (size_t i = 0; i < m_classTests.size(); ++i)
    {
        ClassTestRow& row = m_classTests[i];
        const std::string name = row.activityName;
        row.date = CReportQueries::StampPart(name);
        row.average = counts[i] > 0 ? Format2(double(full[i]) / counts[i]) : "0";
        row.fullPoints = std::to_string(totals[i]);
        row.count = std::to_string(counts[i]);
        row.activityName = CReportQueries::NamePart(name);
    }
}

void CReportsModel::QueryByStudent()
{
    m_studentTests.clear();
    std::string studentId;
    int classNo = 0, subjectNo = 0, studentNo = 0;
    if (!GetSelection(studentId) || !ClassFilter(classNo, false) ||
        !SubjectFilter(subjectNo, false) ||
        !m_queries.GetStudentNoById(studentId, classNo, studentNo))
        return;
    struct Found
    {
        int actNo;
        std::string title, name;
        int most;
    };
    std::vector<Found> found;
    // Lists the activities in which the student has an answer other than '__'; with <> the
    // underscores are plain characters, not wildcards. SCNT is the largest number of such answers
    // to any one question: questions with 18, 20 and 19 give 20, the divisor of the class average.
    // The LEFT JOIN keeps activities without a title.
    ForEachRow(
        m_db,
        "SELECT A.ACT_NO AS aAN, T.TestTitle AS TT, A.ACT_NAME AS ACT_NAME, (SELECT MAX(C) "
        "FROM (SELECT COUNT(*) AS C FROM ANSWER X WHERE X.ACT_NO=A.ACT_NO AND "
        "X.ANS_RATE<>'__' GROUP BY X.QU_NO)) AS SCNT FROM ACTION_TABLE A LEFT JOIN TITLE_ID T "
        "ON A.TestID=T.TitleID WHERE A.CLASS_NO=? AND A.SUBJECT_NO=? AND A.ACT_MODE<=8 AND "
        "EXISTS (SELECT 1 FROM ANSWER W WHERE W.ACT_NO=A.ACT_NO AND W.STUDENT_NO=? AND "
        "W.ANS_RATE<>'__') ORDER BY A.ACT_NO DESC;",
        {classNo, subjectNo, studentNo},
        [&]
        {
            found.push_back({m_db.GetLong("aAN"), m_db.GetString("TT"), m_db.GetString("ACT_NAME"),
                             m_db.GetLong("SCNT")});
        });
    std::vector<int> actNos;
    for (const Found& f : found)
        actNos.push_back(f.actNo);
    std::vector<int> full, marks;
    m_queries.GetStudentTestMarks(studentNo, actNos, full, marks);
    for (size_t i = 0; i < found.size(); ++i)
    {
        StudentTestRow row;
        row.actNo = found[i].actNo;
        row.title = found[i].title + CReportQueries::StampPart(found[i].name);
        row.points = std::to_string(marks[i]);
        row.classAverage = found[i].most > 0 ? Format2(double(full[i]) / found[i].most) : "0.00";
        m_studentTests.push_back(row);
    }
}

// Drops everything that hung on the previous class before loading the new one. Row 0 means no
// student, so tests appear only after OnStudentClicked.
void CReportsModel::FillStudentGrid()
{
    m_studentTests.clear();
    m_reports.clear();
    m_reportSel = -1;
    m_students.clear();
    m_studentRow = 0;
    int classNo = 0;
    if (!ClassFilter(classNo, false))
        return;
    ForEachRow(
        m_db,
        "SELECT STUDENT_ID, STUDENT_NAME FROM QRY470_STUDENTANDCLASS WHERE CLASS_NO=? ORDER "
        "BY STUDENT_ID;",
        {classNo},
        [&] {
            m_students.push_back({m_db.GetString("STUDENT_ID"), m_db.GetString("STUDENT_NAME")});
        });
}

// By Class only answers true or false and leaves selection unchanged, since several tests can be
// checked. Grid row 1 reads index 0.
bool CReportsModel::GetSelection(std::string& selection)
{
    switch (m_queryMode)
    {
    case kByActivity:
        if (m_activityRow < 1 || m_activityRow > int(m_activities.size()))
            return false;
        selection = m_activities[m_activityRow - 1].name + m_activities[m_activityRow - 1].date;
        return true;
    case kByClass:
        for (const ClassTestRow& row : m_classTests)
            if (row.checked)
                return true;
        return false;
    case kByStudent:
        if (m_studentRow < 1 || m_studentRow > int(m_students.size()))
            return false;
        selection = m_students[m_studentRow - 1].id;
        return true;
    default:
        return false;
    }
}

void CReportsModel::FillReportList()
{
    std::string selection;
    if (m_queryMode == kByClass || m_queryMode == kByStudent)
    {
        m_reports = CReportCatalogue::KindsForMode(
            m_queryMode == kByClass ? CReportCatalogue::kByClass : CReportCatalogue::kByStudent);
        GetSelection(selection);
    }
    else if (m_queryMode == kNone)
        m_reports.clear();
    else
    {
        if (m_activityRow < 1)
        {
            m_reports.clear();
            m_reportSel = -1;
            return;
        }
        if (!GetSelection(selection))
            return;
        m_queries.SetActivity(selection);
        // Reset first, so that values of the previously selected activity do not remain if
        // FindActivity returns no row.
        m_queries.m_isFreeStyle = 0;
        m_queries.m_machineType = -1;
        const auto row = m_queries.FindActivity();
        const auto& modes = CReportCatalogue::ModeFilter(m_hostFamily);
        int mode = row ? row->mode : 0;
        // A mode chosen in the filter takes precedence over the one stored with the activity.
        if (m_modeSel > 0 && m_modeSel <= int(modes.size()))
            mode = modes[m_modeSel - 1].actMode;
        if (row)
        {
            m_queries.m_isFreeStyle = row->isFreeStyle;
            m_queries.m_machineType = row->machineType;
        }
        m_reports = CReportCatalogue::KindsForActivity(mode, row && row->isGrp != 0, m_hostFamily);
    }
    m_reportSel = m_reports.empty() ? -1 : 0;
    m_picture = PreviewPictureName().empty() ? m_picture : PreviewPictureName();
}

// Keeps two cases apart: without a selected kind the default picture is named, while an empty
// string tells the caller to keep its picture. By Class and By Student return the empty string for
// a selected kind.
std::string CReportsModel::PreviewPictureName()
{
    if (m_reportSel < 0 || m_reportSel >= int(m_reports.size()))
        return CReportCatalogue::kDefaultPicture;
    if (m_queryMode != kByActivity)
        return "";
    std::string selection;
    if (!GetSelection(selection))
        return "";
    m_queries.SetActivity(selection);
    const auto row = m_queries.FindActivity();
    return CReportCatalogue::PreviewPicture(row ? row->modeName : "", m_reports[m_reportSel],
                                            m_useXlsx);
}

std::string CReportsModel::PreviewPicturePath()
{
    // The parts are joined without a separator, so m_picturesDir has to end with one.
    return m_picturesDir + m_picture;
}

// When the mode changes, the passed positions still refer to the old lists, so they are ignored
// and FillQueryCombos sets fresh ones.
void CReportsModel::OnFilterChanged(int queryMode, int classSel, int subjectSel, int modeSel)
{
    if (queryMode != m_queryMode)
    {
        m_queryMode = queryMode;
        FillQueryCombos(queryMode + 1);
        OnSelchangeQueryMode();
    }
    else
    {
        m_classSel = classSel;
        m_subjectSel = subjectSel;
        m_modeSel = modeSel;
    }
    if (m_queryMode == kByStudent)
        FillStudentGrid();
    else
        QueryActivities();
    // Must follow the query: the kinds depend on the selected row, and FillStudentGrid has emptied
    // m_reports.
    FillReportList();
    if (const std::string name = PreviewPictureName(); !name.empty())
        m_picture = name;
    // Set last, because QueryByActivity may have turned it on through OnActivityClicked.
    m_canGenerate = false;
}

void CReportsModel::OnReportSelected(int index)
{
    m_reportSel = (index >= 0 && index < int(m_reports.size())) ? index : -1;
    if (const std::string name = PreviewPictureName(); !name.empty())
        m_picture = name;
    m_canGenerate = true;
}

void CReportsModel::OnActivityClicked(int row)
{
    if (row < 1 || row > int(m_activities.size()))
        return;
    m_activityRow = row;
    FillReportList();
    // Read after FillReportList, which preselects the first kind if there is one.
    m_canGenerate = m_reportSel >= 0;
}

void CReportsModel::OnStudentClicked(int row)
{
    if (row < 1 || row > int(m_students.size()))
        return;
    // Stored before the query, because QueryByStudent reads the row through GetSelection.
    m_studentRow = row;
    QueryActivities();
    m_canGenerate = false;
}

// Without a valid selection and kind the result is Writer::None. By Class and By Student are
// decided by the kind alone; By Activity also passes the filter's mode text, or the stored mode
// name if the filter is on "All".
CReportCatalogue::Writer CReportsModel::ChooseWriter()
{
    std::string selection;
    if (!GetSelection(selection) || m_reportSel < 0 || m_reportSel >= int(m_reports.size()))
        return CReportCatalogue::Writer::None;
    const std::string& kind = m_reports[m_reportSel];
    if (m_queryMode != kByActivity)
        return CReportCatalogue::Dispatch("", kind, false);
    m_queries.SetActivity(selection);
    m_queries.m_isFreeStyle = 0;
    const auto row = m_queries.FindActivity();
    std::string modeText;
    const auto& modes = CReportCatalogue::ModeFilter(m_hostFamily);
    if (m_modeSel > 0 && m_modeSel <= int(modes.size()))
        modeText = modes[m_modeSel - 1].text;
    else if (row)
    {
        modeText = row->modeName;
        m_queries.m_isFreeStyle = row->isFreeStyle;
    }
    if (row)
        m_queries.m_machineType = row->machineType;
    return CReportCatalogue::Dispatch(modeText, kind, row && row->isGrp != 0);
}
