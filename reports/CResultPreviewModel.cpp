/*
 * Reads the marks of a class or the answers of one student, test by test, and delivers them as
 * list rows or as a saved workbook. ReadRows runs the query for the kind chosen at construction.
 * FillList and Export each loop over the activity numbers with it, so an export queries the
 * database again instead of reusing the list. BuildExport and IsNumberColumn rely on the cell
 * order that ReadRows produces.
 */
#include "reports/CResultPreviewModel.h"

#include "app/CResponseApp.h"
#include "app/db/CAdoDatabase.h"
#include "office/xlsx/CXlsxApplication.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "reports/CReportOutput.h"
#include "reports/CWorkbookTemplates.h"
#include "reports/DbRows.h"
#include "res/StringTable.h"
#include "ui/CUiService.h"

#include <cstdlib>
#include <wx/defs.h>

namespace
{

void CannotOpen()
{
    CUiService::MessageId(IDS_CANNOT_OPEN_RECORDSET, wxOK | wxICON_INFORMATION);
}
} // namespace

CResultPreviewModel::CResultPreviewModel(CAdoDatabase& db, Kind kind, std::vector<int> actNos,
                                         std::string studentId)
    : m_db(db), m_kind(kind), m_actNos(std::move(actNos)), m_studentId(std::move(studentId))
{
}

// Replaces the contents of rows. The running number is not part of them: FillList puts it in front
// of each row, BuildExport writes it into column 1.
bool CResultPreviewModel::ReadRows(int actNo, std::vector<Row>& rows)
{
    rows.clear();
    if (m_kind == kByClass)
    {
        // A mark alone does not bring a student in: EXISTS asks for at least one answer other than
        // '__' in the same activity. The LEFT JOIN keeps students whose test has no title record.
        const std::string sql =
            "SELECT DISTINCT Q.CLASS_NAME AS CLASS_NAME, T.TestTitle AS TestTitle, Q.STUDENT_ID AS "
            "STUDENT_ID, Q.STUDENT_NAME AS STUDENT_NAME, M.MARK AS MARK FROM "
            "QRY470_STUDENTANDCLASS Q JOIN TEST_MARK M ON M.STUDENT_NO=Q.STUDENT_NO AND "
            "M.CLASS_NO=Q.CLASS_NO LEFT JOIN TITLE_ID T ON T.TitleID=M.TitleID WHERE M.ACT_NO=? "
            "AND EXISTS (SELECT 1 FROM ANSWER W WHERE W.ACT_NO=M.ACT_NO AND "
            "W.STUDENT_NO=Q.STUDENT_NO AND W.ANS_RATE<>'__') ORDER BY Q.STUDENT_ID;";
        theApp.WriteLog(1, sql);
        return ForEachRow(m_db, sql, {actNo},
                          [&]
                          {
                              rows.push_back(
                                  {m_db.GetString("CLASS_NAME"), m_db.GetString("TestTitle"),
                                   m_db.GetString("STUDENT_ID"), m_db.GetString("STUDENT_NAME"),
                                   std::to_string(m_db.GetLong("MARK"))});
                          });
    }
    // The values bind by position, activity first and student ID second, so they must keep the
    // order of the question marks.
    return ForEachRow(
        m_db,
        "SELECT DISTINCT Q.STUDENT_ID AS STUDENT_ID, Q.STUDENT_NAME AS STUDENT_NAME, T.TestTitle "
        "AS TestTitle, W.QU_NO AS QU_NO, W.ANS_TIME AS ANS_TIME, W.ANS_RATE AS ANS_RATE, "
        "W.ANS_MARK AS ANS_MARK FROM ANSWER W JOIN ACTION_TABLE A ON A.ACT_NO=W.ACT_NO LEFT JOIN "
        "TITLE_ID T ON T.TitleID=A.TestID JOIN QRY470_STUDENTANDCLASS Q ON "
        "Q.STUDENT_NO=W.STUDENT_NO WHERE W.ACT_NO=? AND Q.STUDENT_ID=? AND W.ANS_RATE<>'__' "
        "ORDER BY W.QU_NO;",
        {actNo, m_studentId},
        [&]
        {
            rows.push_back({m_db.GetString("STUDENT_ID"), m_db.GetString("STUDENT_NAME"),
                            m_db.GetString("TestTitle"), std::to_string(m_db.GetLong("QU_NO")),
                            std::to_string(m_db.GetLong("ANS_TIME")), m_db.GetString("ANS_RATE"),
                            std::to_string(m_db.GetLong("ANS_MARK"))});
        });
}

std::vector<CResultPreviewModel::Row> CResultPreviewModel::FillList()
{
    std::vector<Row> list;
    for (int actNo : m_actNos)
    {
        std::vector<Row> rows;
        // After a failed query a class list goes on with the next test and a student list ends;
        // the rows collected so far are returned in both cases.
        if (!ReadRows(actNo, rows))
        {
            CannotOpen();
            if (m_kind == kByStudent)
                break;
            continue;
        }
        if (m_kind == kByClass && rows.empty())
            break;
        for (Row& row : rows)
        {
            // The number runs on across tests: when the first test gives three rows, the second
            // starts at 4.
            row.insert(row.begin(), std::to_string(list.size() + 1));
            list.push_back(std::move(row));
        }
    }
    return list;
}

// The positions follow the cells pushed by ReadRows: 4 is MARK for a class; 3, 4 and 6 are QU_NO,
// ANS_TIME and ANS_MARK for a student. A change to those cells must be made here too.
bool CResultPreviewModel::IsNumberColumn(size_t column) const
{
    if (m_kind == kByClass)
        return column == 4;
    return column == 3 || column == 4 || column == 6;
}

std::string CResultPreviewModel::TemplateName() const
{
    return CWorkbookTemplates::FileName(m_kind == kByClass ? CWorkbookTemplates::kByClass
                                                           : CWorkbookTemplates::kByStudent);
}

CXlsxWorkbook& CResultPreviewModel::BuildExport(CXlsxApplication& app,
                                                const std::string& templatePath,
                                                const std::vector<Row>& rows) const
{
    CXlsxWorkbook& book = app.Workbooks().Add(templatePath);
    CXlsxWorksheet& sheet = book.Worksheets(1);
    for (size_t r = 0; r < rows.size(); ++r)
    {
        // Row 1 stays as the template has it. The first row goes to sheet row 2 with running
        // number 1, and its cell c to column c + 2, so cell 0 lands in column B.
        const int row = int(r) + 2;
        sheet.Cells(row, 1).SetValue(double(row - 1));
        for (size_t c = 0; c < rows[r].size(); ++c)
        {
            CXlsxRange cell = sheet.Cells(row, int(c) + 2);
            if (IsNumberColumn(c))
                cell.SetValue(std::strtod(rows[r][c].c_str(), nullptr));
            else
                cell.SetValue(rows[r][c]);
        }
    }
    return book;
}

bool CResultPreviewModel::Export(const std::string& paperDir, const std::string& reportsDir)
{
    const std::string templatePath = paperDir + TemplateName();
    // The check shows its own message.
    if (!theApp.CheckFileOpens(templatePath))
        return false;
    // Asked only once the template is known to open, and before any query runs; an empty path ends
    // the export with nothing read.
    const std::string path = CReportOutput::ChooseOutputPath(false, reportsDir, true);
    if (path.empty())
        return false;
    std::vector<Row> rows;
    for (int actNo : m_actNos)
    {
        std::vector<Row> found;
        if (!ReadRows(actNo, found))
        {
            CannotOpen();
            if (m_kind == kByStudent)
                return false; // nothing is saved
            continue;
        }
        // Unlike the class list, the export does not end at a test without rows; it adds nothing
        // for that test and reads the next.
        rows.insert(rows.end(), found.begin(), found.end());
    }
    return CReportOutput::Run([&](CXlsxApplication& app) -> CXlsxWorkbook&
                              { return BuildExport(app, templatePath, rows); },
                              path);
}
