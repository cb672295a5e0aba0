/*
 * Finds free-style activities, loads an answer sheet and re-marks a chosen activity with it.
 * OnInitDialog fills the filter lists and ends in ListActivities, which turns the three selections
 * into a query and rebuilds m_activities. LoadSheet checks a file and keeps its rows in m_items,
 * where entry i is the key of question i + 1. OnClickImport needs a loaded sheet; it writes marks,
 * totals and keys in one transaction and then lists the activities again. Rows that lead to
 * further statements on the same connection are first collected into vectors.
 */
#include "reports/CAnswerSheetMatchModel.h"

#include "app/db/CAdoDatabase.h"
#include "office/package/TextCase.h"
#include "reports/AnswerSheetChecks.h"
#include "reports/CReportCatalogue.h"
#include "reports/CReportQueries.h"
#include "reports/DbRows.h"
#include "ui/CUiService.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <wx/defs.h>

namespace
{
constexpr unsigned IDS_INCORRECT_FORMAT = 57357;
constexpr int kRushQuiz = 3;
// Written to IS_FREESTYLE after an import. It is above 0, so ListActivities still finds the
// activity and it can be imported again.
constexpr int kMatched = 3;

// The position in the array is the number stored in QU_TYPE, so "Cloze Test" gives 2 and the order
// must not change. An unknown type gives 0, the same as "Single Answer".
int QuestionTypeCode(const std::string& type)
{
    const char* types[] = {"Single Answer", "Multiple Answer", "Cloze Test", "Short Answer"};
    for (int i = 0; i < 4; ++i)
        if (EqualNoCase(type, types[i]))
            return i;
    return 0;
}
} // namespace

CAnswerSheetMatchModel::CAnswerSheetMatchModel(CAdoDatabase& db, int hostType)
    : m_db(db), m_hostType(hostType), m_hostFamily(CReportCatalogue::HostFamily(hostType))
{
}

void CAnswerSheetMatchModel::OnInitDialog()
{
    // Entry 0 of each list stands for no filter and has no number, so the class at list index i
    // has its number at m_classNos[i - 1]; subjects work the same way.
    m_classes = {CReportCatalogue::kAllClasses};
    m_subjects = {CReportCatalogue::kAllSubjects};
    m_modes = {CReportCatalogue::kAllModes, "Testing ---> Normal Quiz", "Gaming ---> Rush Quiz",
               "Gaming ---> Elimination"};
    m_modeSel = 0;
    if (!m_db.IsOpened())
        return;
    ForEachRow(m_db, "SELECT CLASS_NO, CLASS_NAME FROM CLASS;", {},
               [&]
               {
                   m_classes.push_back(m_db.GetString("CLASS_NAME"));
                   m_classNos.push_back(m_db.GetLong("CLASS_NO"));
               });
    ForEachRow(m_db, "SELECT SUBJECT_NO, SUBJECT_NAME FROM SUBJECT;", {},
               [&]
               {
                   m_subjects.push_back(m_db.GetString("SUBJECT_NAME"));
                   m_subjectNos.push_back(m_db.GetLong("SUBJECT_NO"));
               });
    // With no classes or no subjects the selection is -1, which makes ListActivities return at
    // once.
    m_classSel = m_classNos.empty() ? -1 : 0;
    m_subjectSel = m_subjectNos.empty() ? -1 : 0;
    ListActivities();
}

void CAnswerSheetMatchModel::ListActivities()
{
    if (m_classSel < 0 || m_subjectSel < 0)
        return;
    // The inner join leaves out activities whose class has no row in CLASS.
    std::string sql = "SELECT DISTINCT A.ACT_NO AS ACT_NO, A.ACT_NAME AS ACT_NAME, A.TEST_NO AS "
                      "TEST_NO FROM ACTION_TABLE A JOIN CLASS C ON C.CLASS_NO=A.CLASS_NO WHERE "
                      "A.IS_FREESTYLE>0";
    // Values are bound by position, so each condition below adds its placeholder and its value
    // together.
    std::vector<CDbValue> params;
    // Selections 1, 2 and 3 mean ACT_MODE 0, 3 and 4. Any other selection sets an upper limit
    // instead: 5 for host family 2, otherwise 4.
    static const int kModes[] = {0, 3, 4};
    if (m_modeSel >= 1 && m_modeSel <= 3)
        sql += " AND A.ACT_MODE=?", params.push_back(kModes[m_modeSel - 1]);
    else
        sql += " AND A.ACT_MODE<=?", params.push_back(m_hostFamily == 2 ? 5 : 4);
    if (m_classSel > 0 && m_classSel <= int(m_classNos.size()))
        sql += " AND A.CLASS_NO=?", params.push_back(m_classNos[m_classSel - 1]);
    if (m_subjectSel > 0 && m_subjectSel <= int(m_subjectNos.size()))
        sql += " AND A.SUBJECT_NO=?", params.push_back(m_subjectNos[m_subjectSel - 1]);
    struct Found
    {
        int actNo, testNo;
        std::string name;
    };
    std::vector<Found> found;
    ForEachRow(m_db, sql + " ORDER BY A.ACT_NO DESC;", params,
               [&]
               {
                   found.push_back({m_db.GetLong("ACT_NO"), m_db.GetLong("TEST_NO"),
                                    m_db.GetString("ACT_NAME")});
               });
    m_activities.clear();
    for (const Found& f : found)
    {
        int full = 0, students = 0, classTotal = 0;
        // Each figure is read for its own activity.
        ForEachRow(m_db, "SELECT SUM(QU_MARK) AS S FROM QUESTION WHERE TEST_NO=?;", {f.testNo},
                   [&] { full = m_db.GetLong("S"); });
        // Counts the non-"__" answers per question and takes the highest count. If one question
        // has 20 such answers and another 18, the activity shows 20 students.
        ForEachRow(m_db,
                   "SELECT MAX(C) AS M FROM (SELECT COUNT(*) AS C FROM ANSWER WHERE ACT_NO=? AND "
                   "ANS_RATE<>'__' GROUP BY QU_NO);",
                   {f.actNo}, [&] { students = m_db.GetLong("M"); });
        // FULL_MARK holds the marks of the whole class added up, as OnClickImport writes it, not
        // the highest mark possible.
        ForEachRow(m_db, "SELECT FULL_MARK FROM STAT_CLASS_MARK WHERE ACT_NO=? LIMIT 1;", {f.actNo},
                   [&] { classTotal = m_db.GetLong("FULL_MARK"); });
        ActivityRow row;
        row.actNo = f.actNo;
        row.date = CReportQueries::StampPart(f.name);
        row.name = CReportQueries::NamePart(f.name);
        // "0" stays when there are no students, which also avoids a division by zero. A class
        // total of 150 with 20 students gives "7.50".
        char average[64] = "0";
        if (students >= 1)
            std::snprintf(average, sizeof average, "%0.2f", double(classTotal) / students);
        row.average = average;
        row.fullPoints = std::to_string(full);
        row.studentCount = std::to_string(students);
        row.questionAmount = std::to_string(GetQuestionCount(f.actNo));
        m_activities.push_back(row);
    }
}

// Takes the highest question number among the answers, not a number of rows: answers to questions
// 1 and 10 alone give 10.
int CAnswerSheetMatchModel::GetQuestionCount(int actNo)
{
    int count = 0;
    ForEachRow(m_db, "SELECT MAX(QU_NO) AS M FROM ANSWER WHERE ACT_NO=?;", {actNo},
               [&] { count = m_db.GetLong("M"); });
    return count;
}

// Counts the same students whose totals RemarkAnswers adds to m_classTotal, so the class average
// divides a sum by its own head count.
int CAnswerSheetMatchModel::GetStudentCount(int actNo)
{
    int count = 0;
    ForEachRow(m_db,
               "SELECT COUNT(DISTINCT M.STUDENT_NO) AS N FROM TEST_MARK M WHERE M.ACT_NO=? AND "
               "M.STUDENT_NO IN (SELECT STUDENT_NO FROM QRY470_STUDENTANDCLASS);",
               {actNo}, [&] { count = m_db.GetLong("N"); });
    return count;
}

// The rows are read into local variables and reach the members after a complete read, so a refused
// or unreadable file leaves the earlier sheet in place. A refusal shows a message; a failure to
// open or read at the later stage just returns false.
bool CAnswerSheetMatchModel::LoadSheet(const std::string& path, bool office12)
{
    bool refused = false;
    try
    {
        // The rows are not examined when the headers already fail.
        refused = CheckAnswerSheetWorkbook(path, m_hostType) == 1 ||
                  ValidateAnswerSheetRows(m_hostType, office12, path) == 1;
    }
    catch (const std::exception&)
    {
        refused = true; // not a workbook at all
    }
    if (refused)
    {
        CUiService::MessageId(IDS_INCORRECT_FORMAT, wxOK | wxICON_WARNING);
        return false;
    }
    CAdoDatabase sheet;
    if (office12)
        sheet.SetExcel12Path(path + ";Extended Properties='Excel 12.0;HDR=Yes;IMEX=2;'");
    else
        sheet.SetDatabasePath(path + ";Extended Properties='Excel 8.0;HDR=Yes;'");
    if (!sheet.Open())
        return false;
    std::vector<CAnswerSheetItem> items;
    int total = 0;
    const bool read = ForEachRow(
        sheet, "SELECT * FROM [AnswerSheet$];", {},
        [&]
        {
            // Rows are kept in reading order, because that order alone ties a key to its question
            // number.
            CAnswerSheetItem item;
            item.SetQuestionType(sheet.GetValueText("QuestionType", 0));
            item.SetAnswer(sheet.GetValueText("Answer", 0));
            const int point = std::atoi(sheet.GetValueText("Point", 0).c_str());
            item.SetPoint(point);
            total += point;
            item.SetRushDeductionPoint(
                std::atoi(sheet.GetValueText("RushDeductionPoint", 0).c_str()));
            item.SetNumberOfOptions(std::atoi(sheet.GetValueText("NumberOfOptions", 0).c_str()));
            items.push_back(item);
        });
    sheet.Close();
    if (!read)
        return false;
    m_sheetQuestionCount = int(items.size());
    if (!items.empty())
    {
        m_items = std::move(items);
        m_sheetTotalPoints = total;
    }
    m_bSheetLoaded = true;
    return true;
}

// Runs a statement whose rows are not wanted and closes its recordset, leaving the connection free
// for the next one.
bool CAnswerSheetMatchModel::Exec(const std::string& sql, const std::vector<CDbValue>& params)
{
    if (!m_db.OpenSql(sql, params))
        return false;
    m_db.CloseRecordset();
    return true;
}

// Rewrites ANS_MARK for the activity's answers, returns the new total per student and sets
// m_classTotal. It opens no transaction itself: on false some rows may already be updated, and the
// caller must roll back.
bool CAnswerSheetMatchModel::RemarkAnswers(int actNo,
                                           std::vector<std::pair<int, int>>& studentTotals)
{
    int mode = 0;
    ForEachRow(m_db, "SELECT ACT_MODE FROM ACTION_TABLE WHERE ACT_NO=? LIMIT 1;", {actNo},
               [&] { mode = m_db.GetLong("ACT_MODE"); });
    struct Answer
    {
        int student, question;
        std::string rate;
    };
    // Read in full first, because the loop below updates the same table over the same connection.
    std::vector<Answer> answers;
    if (!ForEachRow(m_db,
                    "SELECT STUDENT_NO, QU_NO, ANS_RATE FROM ANSWER WHERE ACT_NO=? ORDER BY "
                    "STUDENT_NO, QU_NO;",
                    {actNo},
                    [&]
                    {
                        answers.push_back({m_db.GetLong("STUDENT_NO"), m_db.GetLong("QU_NO"),
                                           m_db.GetString("ANS_RATE")});
                    }))
        return false;
    // Totals by student number, whatever the count of students.
    std::map<int, int> totals;
    for (const Answer& a : answers)
    {
        if (a.question < 1 || a.question > int(m_items.size()))
            continue; // no key for it: left as it is
        CAnswerSheetItem& item = m_items[a.question - 1];
        // Outside a rush quiz an answer that does not match keeps 0. In a rush quiz it costs the
        // deduction, except for "None" and "__". With key "B", 5 points and a deduction of 2, "b"
        // gives 5, "D" gives -2 and "__" gives 0.
        int mark = 0;
        if (EqualNoCase(a.rate, item.GetAnswer()))
            mark = item.GetPoint();
        else if (mode == kRushQuiz && !EqualNoCase(a.rate, "None") && a.rate != "__")
            mark = -item.GetRushDeductionPoint();
        if (!Exec("UPDATE ANSWER SET ANS_MARK=? WHERE ACT_NO=? AND STUDENT_NO=? AND QU_NO=?;",
                  {mark, actNo, a.student, a.question}))
            return false;
        totals[a.student] += mark;
    }
    // The class total counts the students with a mark row of the class.
    m_classTotal = 0;
    // Copied before the query below, whose lookups add a 0 entry to the map for a student without
    // marked answers.
    studentTotals.assign(totals.begin(), totals.end());
    ForEachRow(m_db,
               "SELECT DISTINCT M.STUDENT_NO AS S FROM TEST_MARK M WHERE M.ACT_NO=? AND "
               "M.STUDENT_NO IN (SELECT STUDENT_NO FROM QRY470_STUDENTANDCLASS);",
               {actNo}, [&] { m_classTotal += totals[m_db.GetLong("S")]; });
    return true;
}

// Checks and lookups come first, so a refusal writes nothing. From BeginTrans on, ok carries the
// first failure forward: later statements are skipped and the transaction is rolled back. Returns
// true after the commit, with m_activities rebuilt.
bool CAnswerSheetMatchModel::OnClickImport(int actNo)
{
    const int questions = GetQuestionCount(actNo);
    if (!m_bSheetLoaded)
        return false;
    // An activity with 10 questions refuses a sheet of 9 rows.
    if (questions != m_sheetQuestionCount)
    {
        CUiService::Message(
            "The number of questions and the number of answers in the quiz are not equal.",
            wxOK | wxICON_WARNING);
        return false;
    }
    const int n = GetStudentCount(actNo);
    int testNo = -1;
    ForEachRow(m_db, "SELECT TEST_NO FROM ACTION_TABLE WHERE ACT_NO=? LIMIT 1;", {actNo},
               [&] { testNo = m_db.GetLong("TEST_NO"); });
    // Sorted by number, so that entry i pairs with row i of the sheet.
    std::vector<int> questionNos;
    ForEachRow(m_db, "SELECT QU_NO FROM QUESTION WHERE TEST_NO=? ORDER BY QU_NO;", {testNo},
               [&] { questionNos.push_back(m_db.GetLong("QU_NO")); });

    if (!m_db.BeginTrans())
        return false;
    std::vector<std::pair<int, int>> totals;
    // Must run before the lines below, which use the m_classTotal and the per-student totals it
    // produces.
    bool ok = RemarkAnswers(actNo, totals);
    m_classAverage = n > 0 ? m_classTotal / n : 0;
    ok = ok && Exec("UPDATE TEST SET TEST_MARK=? WHERE TEST_NO=?;", {m_sheetTotalPoints, testNo});
    ok = ok && Exec("UPDATE STAT_CLASS_MARK SET AVG_MARK=?, FULL_MARK=? WHERE ACT_NO=?;",
                    {double(m_classAverage), m_classTotal, actNo});
    // Ends at the shorter of the two lists or at the first failed update.
    for (size_t i = 0; ok && i < questionNos.size() && i < m_items.size(); ++i)
    {
        CAnswerSheetItem& item = m_items[i];
        // UP_QU_NO receives the number of options here.
        ok = Exec("UPDATE QUESTION SET RIGHT_ANS=?, QU_MARK=?, UP_QU_NO=?, QU_TYPE=? WHERE "
                  "TEST_NO=? AND QU_NO=?;",
                  {item.GetAnswer(), item.GetPoint(), item.GetOptionCount(),
                   QuestionTypeCode(item.GetQuestionType()), testNo, questionNos[i]});
    }
    // A student without answers now has nothing.
    ok = ok && Exec("UPDATE TEST_MARK SET MARK=0 WHERE ACT_NO=?;", {actNo});
    // Has to follow the reset to 0 above, which would otherwise wipe these totals.
    for (size_t i = 0; ok && i < totals.size(); ++i)
        ok = Exec("UPDATE TEST_MARK SET MARK=? WHERE ACT_NO=? AND STUDENT_NO=?;",
                  {totals[i].second, actNo, totals[i].first});
    ok = ok && Exec("UPDATE ACTION_TABLE SET IS_FREESTYLE=? WHERE ACT_NO=?;", {kMatched, actNo});
    // A failed commit is handled like a failed statement.
    if (!ok || !m_db.CommitTrans())
    {
        m_db.Rollback();
        CUiService::Message("The answer sheet was not imported: " + m_db.GetLastErrorText(),
                            wxOK | wxICON_WARNING);
        return false;
    }
    // Queries again so that the average and full points reflect the marks just committed.
    ListActivities();
    return true;
}
