#include "reports/CHistoryReportWriter.h"

#include "office/CXlsxAddress.h"
#include "office/CXlsxApplication.h"
#include "office/CXlsxRange.h"
#include "office/CXlsxWorkbook.h"
#include "reports/CReportContext.h"
#include "reports/CReportQueries.h"
#include "reports/CReportsModel.h"
#include "reports/DbRows.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace
{

const char* const kClassTemplate = "Results of class.xlt";
const char* const kStudentTemplate = "Results of Students.xlt";
constexpr int kBlockColumns = 4; // a class block: number, ID, name, mark
constexpr int kBlockStride = 5;  // and one column left as the template has it

std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Label(CXlsxWorksheet& sheet, const char* cell)
{
    return sheet.Range(cell).Value2().Text();
}

// "?, ?, ..." for `count` bound values.
std::string Placeholders(size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += i == 0 ? "?" : ", ?";
    return text;
}

} // namespace

double CHistoryReportWriter::LeadingNumber(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

int CHistoryReportWriter::LeadingInteger(const std::string& text)
{
    return int(std::strtol(text.c_str(), nullptr, 10));
}

CXlsxWorkbook& CHistoryReportWriter::WriteClassHistoryReport()
{
    struct Block
    {
        int actNo;
        std::string date;
        double average;
        int full, count;
    };
    std::vector<Block> blocks;
    for (const CReportsModel::ClassTestRow& row : m_selection.m_classTests)
        if (row.checked)
            blocks.push_back({row.actNo, row.date, LeadingNumber(row.average),
                              LeadingInteger(row.fullPoints), LeadingInteger(row.count)});
    // A sheet holds 16,384 columns: blocks past its edge have nowhere to go.
    const size_t fits = (CXlsxAddress::kMaxColumns - kBlockColumns) / kBlockStride + 1;
    if (blocks.size() > fits)
        blocks.resize(fits);

    CXlsxWorkbook& book = m_ctx.OpenTemplate(kClassTemplate);
    CXlsxWorksheet& sheet = book.Worksheets(1);
    std::vector<std::string> labels;
    for (const char* cell : {"A1", "A2", "A3", "A4", "A5"})
        labels.push_back(Label(sheet, cell));
    double widths[kBlockColumns];
    for (int c = 0; c < kBlockColumns; ++c)
        widths[c] = sheet.ColumnWidth(c + 1);

    const int n = int(blocks.size());
    const int steps = std::max(2 * n - 1, 1);
    // Each row gets a block's cells n times over: its room is made once.
    int rows = 6;
    for (const Block& block : blocks)
        rows = std::max(rows, 6 + block.count);
    for (int row = 1; row <= rows; ++row)
        sheet.ReserveCells(row, size_t(kBlockStride * n));
    // Every block's header and student rows are laid out before any value
    // goes in, so each copy carries the template's own labels. The first
    // block's rows are the template's row 7 copied down; the other blocks
    // copy as much of the first as they need, then their own rows down.
    const int firstRows = std::max(blocks.empty() ? 0 : blocks[0].count, 1);
    if (n > 0)
        ReportCells::CopyRowsDown(sheet, 1, kBlockColumns, 7, 7, 6 + blocks[0].count);
    for (int k = 1; k < n; ++k)
    {
        const int c = 1 + kBlockStride * k;
        const int shared = std::max(std::min(blocks[k].count, firstRows), 0);
        sheet.Range(CXlsxAddress::RectName({1, 1, 6 + shared, kBlockColumns}))
            .Copy(sheet.Cells(1, c));
        for (int i = 0; i < kBlockColumns; ++i)
            sheet.SetColumnWidth(c + i, widths[i]);
        if (shared > 0)
            ReportCells::CopyRowsDown(sheet, c, kBlockColumns, 7, 6 + shared, 6 + blocks[k].count);
        m_ctx.Progress(k * 100 / steps);
    }

    // The headers and the students of all blocks are read at once, each
    // record kept for its activity's block in the order it came.
    struct Students
    {
        bool headed = false;
        std::string className, title;
        struct Row
        {
            std::string id, name;
            int mark;
        };
        std::vector<Row> rows;
    };
    std::map<int, Students> byActivity;
    std::vector<CDbValue> actNos;
    for (const Block& block : blocks)
        if (byActivity.emplace(block.actNo, Students()).second)
            actNos.emplace_back(block.actNo);
    CAdoDatabase& db = m_ctx.queries.Db();
    const std::string in = Placeholders(actNos.size());
    const bool headersRead = ForEachRow(
        db,
        "SELECT A.ACT_NO AS ACT_NO, C.CLASS_NAME AS CLASS_NAME, T.TestTitle AS TestTitle FROM "
        "ACTION_TABLE A JOIN CLASS C ON C.CLASS_NO=A.CLASS_NO JOIN TITLE_ID T ON "
        "A.TestID=T.TitleID WHERE A.ACT_NO IN (" +
            in + ") ORDER BY A.ACT_NO;",
        actNos,
        [&]
        {
            Students& s = byActivity[db.GetLong("ACT_NO")];
            if (s.headed)
                return;
            s.headed = true;
            s.className = db.GetString("CLASS_NAME");
            s.title = db.GetString("TestTitle");
        });
    // Distinct per activity; within one, the records come in the order of
    // its marks by student number, the order its own query gave them.
    ForEachRow(db,
               "SELECT DISTINCT M.ACT_NO AS ACT_NO, S.STUDENT_ID AS STUDENT_ID, S.STUDENT_NAME AS "
               "STUDENT_NAME, M.MARK AS MARK FROM TEST_MARK M JOIN ACTION_TABLE A ON "
               "A.ACT_NO=M.ACT_NO JOIN STUDENT S ON S.STUDENT_NO=M.STUDENT_NO WHERE A.ACT_NO IN (" +
                   in +
                   ") AND EXISTS (SELECT 1 FROM ANSWER W WHERE W.ACT_NO=A.ACT_NO AND "
                   "W.STUDENT_NO=S.STUDENT_NO AND W.ANS_RATE<>'__') ORDER BY M.ACT_NO, "
                   "M.STUDENT_NO, M.rowid;",
               actNos,
               [&]
               {
                   byActivity[db.GetLong("ACT_NO")].rows.push_back({db.GetString("STUDENT_ID"),
                                                                    db.GetString("STUDENT_NAME"),
                                                                    db.GetLong("MARK")});
               });

    for (int j = 0; j < n; ++j)
    {
        const Block& block = blocks[j];
        const Students& students = byActivity[block.actNo];
        const int c = 1 + kBlockStride * j;
        if (headersRead && students.headed)
        {
            const std::string values[] = {students.className, students.title,
                                          std::to_string(block.full),
                                          Format("%0.2f", block.average), block.date};
            for (int r = 0; r < 5; ++r)
                sheet.Cells(r + 1, c).SetValue(labels[r] + values[r]);
        }
        int row = 7;
        for (const Students::Row& student : students.rows)
        {
            // More students than the Count column said: their rows get the
            // student-row cells too.
            if (row > 6 + block.count && row > 7)
                sheet.Range("A7:D7").Copy(sheet.Cells(row, c));
            sheet.Cells(row, c).SetValue(double(row - 6));
            sheet.Cells(row, c + 1).SetValue(student.id);
            sheet.Cells(row, c + 2).SetValue(student.name);
            sheet.Cells(row, c + 3).SetValue(double(student.mark));
            ++row;
        }
        m_ctx.Progress((n + j) * 100 / steps);
    }
    return book;
}

CXlsxWorkbook& CHistoryReportWriter::WriteStudentHistoryReport()
{
    CXlsxWorkbook& book = m_ctx.OpenTemplate(kStudentTemplate);
    CXlsxWorksheet& sheet = book.Worksheets(1);
    std::vector<std::string> labels;
    for (const char* cell : {"A1", "A2", "A3", "A4", "A6", "A7", "A8"})
        labels.push_back(Label(sheet, cell));

    const CReportsModel& m = m_selection;
    std::string studentId, studentName;
    if (m.m_studentRow >= 1 && m.m_studentRow <= int(m.m_students.size()))
    {
        studentId = m.m_students[m.m_studentRow - 1].id;
        studentName = m.m_students[m.m_studentRow - 1].name;
    }
    struct Test
    {
        int actNo;
        float average;
    };
    std::vector<Test> tests;
    for (const CReportsModel::StudentTestRow& row : m.m_studentTests)
        if (row.checked)
            tests.push_back({row.actNo, float(LeadingNumber(row.classAverage))});

    // The header comes from the selection, so it stands even when the first
    // checked test holds no answer of the student.
    const auto entry = [](const std::vector<std::string>& names, int sel)
    { return sel >= 0 && sel < int(names.size()) ? names[sel] : std::string(); };
    const std::string header[] = {entry(m.m_classes, m.m_classSel),
                                  entry(m.m_subjects, m.m_subjectSel), studentId, studentName};
    for (int i = 0; i < 4; ++i)
        sheet.Cells(i + 1, 1).SetValue(labels[i] + header[i]);

    int studentNo = -1;
    const int classNo = m.m_classSel >= 0 && m.m_classSel < int(m.m_classNumbers.size())
                            ? m.m_classNumbers[m.m_classSel]
                            : -1;
    if (!m_ctx.queries.GetStudentNoById(studentId, classNo, studentNo))
        studentNo = -1; // no answer can match

    CAdoDatabase& db = m_ctx.queries.Db();
    const int n = int(tests.size());
    int r = 6;
    bool written = false;
    for (int i = 0; i < n; ++i)
    {
        struct Answer
        {
            int question, time, points;
        };
        std::vector<Answer> answers;
        std::string title, name;
        const bool opened = ForEachRow(
            db,
            "SELECT W.QU_NO AS QU_NO, W.ANS_TIME AS ANS_TIME, W.ANS_MARK AS ANS_MARK, T.TestTitle "
            "AS TestTitle, A.ACT_NAME AS ACT_NAME FROM ANSWER W JOIN ACTION_TABLE A ON "
            "A.ACT_NO=W.ACT_NO LEFT JOIN TITLE_ID T ON T.TitleID=A.TestID WHERE W.ACT_NO=? AND "
            "W.STUDENT_NO=?;",
            {tests[i].actNo, studentNo},
            [&]
            {
                if (answers.empty())
                {
                    title = db.GetString("TestTitle");
                    name = db.GetString("ACT_NAME");
                }
                answers.push_back(
                    {db.GetLong("QU_NO"), db.GetLong("ANS_TIME"), db.GetLong("ANS_MARK")});
            });
        if (opened && !answers.empty())
        {
            // The first block stands on the template's own header rows.
            if (written)
                sheet.Range("A6:C9").Copy(sheet.Cells(r, 1));
            const std::string values[] = {title, CReportQueries::StampPart(name),
                                          Format("%f", double(tests[i].average))};
            for (int k = 0; k < 3; ++k)
                sheet.Cells(r + k, 1).SetValue(labels[4 + k] + values[k]);
            for (size_t a = 0; a < answers.size(); ++a)
            {
                const int row = r + 4 + int(a);
                if (row != 10)
                    sheet.Range("A10:C10").Copy(sheet.Cells(row, 1));
                sheet.Cells(row, 1).SetValue(double(answers[a].question));
                sheet.Cells(row, 2).SetValue(double(answers[a].time));
                sheet.Cells(row, 3).SetValue(double(answers[a].points));
            }
            r += 4 + int(answers.size()) + 1;
            written = true;
        }
        else if (opened && written)
            ++r; // a test without answers leaves one empty row
        m_ctx.Progress((i + 1) * 100 / n);
    }
    return book;
}
