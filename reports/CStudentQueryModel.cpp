/*
 * Keeps the state behind choosing a class, subject, student and date range, and lists the tests
 * the student answered with their marks. A change of class or subject drops the tests, disables
 * dates and preview, and reloads the date range and the students. A click on a student enables the
 * dates and loads the tests, and the preview is enabled if there are some. The student's ID is
 * also stored in g_quizSession.
 */
#include "reports/CStudentQueryModel.h"

#include "app/CQuizSession.h"
#include "app/db/CAdoDatabase.h"
#include "reports/DbRows.h"

void CStudentQueryModel::OnInitDialog()
{
    m_previewEnabled = m_datesEnabled = false;
    m_classes.clear();
    ForEachRow(m_db, "SELECT CLASS_NAME FROM CLASS ORDER BY CLASS_NO;", {},
               [&] { m_classes.push_back(m_db.GetString("CLASS_NAME")); });
    m_classSel = m_classes.empty() ? -1 : 0;
    FillSubjectCombo();
    if (m_classes.empty())
        return;
    ReadDateRange();
    FillStudentGrid();
}

void CStudentQueryModel::FillSubjectCombo()
{
    m_previewEnabled = false;
    CQueryPageModel::FillSubjectCombo();
}

bool CStudentQueryModel::ClassNo(int& classNo) const
{
    if (m_classSel < 0 || m_classSel >= int(m_classes.size()))
        return false;
    return NumberOf("CLASS", m_classes[m_classSel], classNo);
}

void CStudentQueryModel::ReadDateRange()
{
    // Without a valid class selection classNo stays -1 and the query runs with that. When
    // ReadDates returns false, both ends of the range become today.
    int classNo = -1, subjectNo = 0;
    ClassNo(classNo);
    std::string where = "A.CLASS_NO=? AND A.ACT_MODE<=?";
    std::vector<CDbValue> params{classNo, kMaxMode};
    // The condition and its value are both appended last, because values are matched to the
    // question marks by position.
    if (SubjectNo(subjectNo))
        where += " AND A.SUBJECT_NO=?", params.push_back(subjectNo);
    if (!ReadDates(where, params))
        m_from = m_to = TodayUtc();
}

void CStudentQueryModel::FillStudentGrid()
{
    m_students.clear();
    int classNo = -1;
    if (!ClassNo(classNo))
        return;
    ForEachRow(
        m_db,
        "SELECT STUDENT_ID, STUDENT_NAME FROM QRY470_STUDENTANDCLASS WHERE CLASS_NO=? "
        "ORDER BY STUDENT_ID;",
        {classNo},
        [&] {
            m_students.push_back({m_db.GetString("STUDENT_ID"), m_db.GetString("STUDENT_NAME")});
        });
}

void CStudentQueryModel::OnClickStudentGrid(int row)
{
    // Rows count from 1, so row 1 is m_students[0]. The row is stored even when it is out of
    // range; FillTestList checks it again.
    m_studentRow = row;
    if (row < 1 || row > int(m_students.size()))
        return;
    m_datesEnabled = true;
    FillTestList();
}

void CStudentQueryModel::FillTestList()
{
    m_tests.clear();
    if (m_students.empty())
        return;
    // A stored row that does not fit the current list falls back to the first student: row 9 with
    // 4 students gives row 1.
    const int row = m_studentRow >= 1 && m_studentRow <= int(m_students.size()) ? m_studentRow : 1;
    m_studentId = m_students[row - 1].id;
    m_studentName = m_students[row - 1].name;
    g_quizSession.m_queryStudentId = m_studentId;
    if (RangeIsEmpty())
    {
        m_previewEnabled = false;
        return;
    }
    int classNo = -1, subjectNo = 0;
    ClassNo(classNo);
    std::string sql =
        "SELECT DISTINCT T.TestTitle AS TestTitle, M.MARK AS MARK, A.ACT_NO AS ACT_NO, A.ACT_DATE "
        "AS ACT_DATE FROM ACTION_TABLE A JOIN TITLE_ID T ON T.TitleID=A.TestID JOIN "
        "QRY470_STUDENTANDCLASS Q ON Q.STUDENT_ID=? AND Q.CLASS_NO=A.CLASS_NO JOIN TEST_MARK M "
        "ON M.ACT_NO=A.ACT_NO AND M.STUDENT_NO=Q.STUDENT_NO WHERE A.CLASS_NO=? AND "
        "A.ACT_DATE>=? AND A.ACT_DATE<=? AND A.ACT_MODE<=? AND EXISTS (SELECT 1 FROM ANSWER W "
        "WHERE W.ACT_NO=A.ACT_NO AND W.STUDENT_NO=Q.STUDENT_NO AND W.ANS_RATE<>'__')";
    // The student ID comes first because its question mark stands in the JOIN, ahead of those in
    // WHERE. The added times make both end days count in full: a test at 15:00 on the last day is
    // still found.
    std::vector<CDbValue> params{m_studentId, classNo, m_from + " 00:00:00", m_to + " 23:59:59",
                                 kMaxMode};
    if (SubjectNo(subjectNo))
        sql += " AND A.SUBJECT_NO=?", params.push_back(subjectNo);
    ForEachRow(m_db, sql + " ORDER BY A.ACT_NO;", params,
               [&]
               {
                   m_tests.push_back(
                       {m_db.GetLong("ACT_NO"),
                        {m_db.GetString("TestTitle") + " " + m_db.GetString("ACT_DATE"),
                         std::to_string(m_db.GetLong("MARK"))}});
               });
    m_previewEnabled = !m_tests.empty();
}

// The tests stay empty until FillTestList runs again, for example from a click on a student. The
// subject narrows the date range here, while the student list depends on the class alone.
void CStudentQueryModel::Reselect()
{
    m_tests.clear();
    m_datesEnabled = m_previewEnabled = false;
    ReadDateRange();
    FillStudentGrid();
}

void CStudentQueryModel::OnSelchangeClass(int classSel)
{
    // The selection must be stored before Reselect, which looks up the class number through it.
    m_classSel = classSel;
    Reselect();
}

void CStudentQueryModel::OnSelchangeSubject(int subjectSel)
{
    m_subjectSel = subjectSel;
    Reselect();
}
