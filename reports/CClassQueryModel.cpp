/*
 * Narrows the stored activities step by step: the subject limits the class grid, a clicked class
 * and the date range limit the test list. Each choice refills what depends on it and sets which
 * controls are enabled. The date fields open only once a class is clicked, and Preview only once a
 * test list has come back with rows.
 */
#include "reports/CClassQueryModel.h"

#include "app/db/CAdoDatabase.h"
#include "reports/DbRows.h"

#include <cstdio>

void CClassQueryModel::OnInitDialog()
{
    FillSubjectCombo();
    m_datesEnabled = m_previewEnabled = false;
    // With no more than one entry in the subject list the dates and the class grid are left
    // unread.
    if (m_subjects.size() <= 1)
        return;
    if (ReadDates("A.ACT_MODE<=?", {kMaxMode}))
        FillClassGrid();
}

void CClassQueryModel::FillClassGrid()
{
    m_classes.clear();
    m_classRow = 0;
    std::string sql = "SELECT DISTINCT C.CLASS_NAME AS CLASS_NAME, A.CLASS_NO AS CLASS_NO FROM "
                      "ACTION_TABLE A JOIN CLASS C ON C.CLASS_NO=A.CLASS_NO WHERE A.ACT_MODE<=?";
    std::vector<CDbValue> params{kMaxMode};
    int subjectNo = 0;
    // The parameters bind by position, so the subject's number is added last, like its condition.
    if (SubjectNo(subjectNo))
        sql += " AND A.SUBJECT_NO=?", params.push_back(subjectNo);
    ForEachRow(m_db, sql + " ORDER BY A.CLASS_NO;", params,
               [&] { m_classes.push_back(m_db.GetString("CLASS_NAME")); });
}

void CClassQueryModel::OnClickClassGrid(int row)
{
    if (m_classes.empty())
        return;
    // A row outside the grid falls back to the first class: with 5 classes, rows 0 and 6 both give
    // 1.
    m_classRow = row >= 1 && row <= int(m_classes.size()) ? row : 1;
    m_className = m_classes[m_classRow - 1];
    m_datesEnabled = true;
    FillTestList();
}

void CClassQueryModel::FillTestList()
{
    m_tests.clear();
    if (RangeIsEmpty())
        return;
    std::string sql =
        "SELECT T.TestTitle AS TestTitle, S.AVG_MARK AS AVG_MARK, S.FULL_MARK AS FULL_MARK, "
        "A.ACT_NO AS ACT_NO, A.ACT_DATE AS ACT_DATE FROM ACTION_TABLE A JOIN TITLE_ID T ON "
        "T.TitleID=A.TestID JOIN CLASS C ON C.CLASS_NO=A.CLASS_NO JOIN STAT_CLASS_MARK S ON "
        "S.ACT_NO=A.ACT_NO AND S.CLASS_NO=A.CLASS_NO WHERE C.CLASS_NAME=? AND A.ACT_DATE>=? AND "
        "A.ACT_DATE<=? AND A.ACT_MODE<=?";
    // The added times make the range take in the whole of its first and last day.
    std::vector<CDbValue> params{m_className, m_from + " 00:00:00", m_to + " 23:59:59", kMaxMode};
    int subjectNo = 0;
    if (SubjectNo(subjectNo))
        sql += " AND A.SUBJECT_NO=?", params.push_back(subjectNo);
    ForEachRow(m_db, sql + " ORDER BY A.ACT_NO;", params,
               [&]
               {
                   char average[64];
                   std::snprintf(average, sizeof average, "%0.2f", m_db.GetDouble("AVG_MARK"));
                   m_tests.push_back(
                       {m_db.GetLong("ACT_NO"),
                        {m_db.GetString("TestTitle") + " " + m_db.GetString("ACT_DATE"), average,
                         std::to_string(m_db.GetLong("FULL_MARK"))}});
               });
    // With nothing found Preview keeps its state.
    if (!m_tests.empty())
        m_previewEnabled = true;
}

void CClassQueryModel::OnSelchangeSubject(int subjectSel)
{
    m_subjectSel = subjectSel;
    m_tests.clear();
    ReadDateRange();
    m_previewEnabled = false;
    FillClassGrid();
    // The dates stay closed until OnClickClassGrid picks a class from the new grid.
    m_datesEnabled = false;
}

void CClassQueryModel::ReadDateRange()
{
    int subjectNo = 0;
    // Without a chosen subject, 1=1 keeps the condition valid and lets every activity through.
    if (SubjectNo(subjectNo))
        ReadDates("A.SUBJECT_NO=?", {subjectNo});
    else
        ReadDates("1=1", {});
}
