/*
 * Fills two templates from the rows ticked in the reports dialog's model and from database
 * queries. The class report grows to the right: it lays out the cells of all blocks, then reads
 * the headers and students of all activities at once, then writes the values row by row. The
 * student report grows downwards: it queries one test at a time and moves a row cursor past each
 * block. Both read the template's label texts before writing, because a finished header cell holds
 * its label followed by the value.
 */
#include "reports/CHistoryReportWriter.h"

#include "office/xlsx/CXlsxAddress.h"
#include "office/xlsx/CXlsxApplication.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "reports/CClassHistoryStudents.h"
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

// Formats one number with a printf pattern that must take a double; text beyond 63 characters
// would be cut.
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

} // namespace

// Parsing stops at the first character that doesn't fit, so "85.5%" gives 85.5.
double CHistoryReportWriter::LeadingNumber(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

// Decimal digits only: "12.9" gives 12, with no rounding.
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
    // The numbers are taken from the dialog's list texts, not from the database, so count is only
    // an expected number of students and the rows read later may differ from it.
    std::vector<Block> blocks;
    for (const CReportsModel::ClassTestRow& row : m_selection.m_classTests)
        if (row.checked)
            blocks.push_back({row.actNo, row.date, LeadingNumber(row.average),
                              LeadingInteger(row.fullPoints), LeadingInteger(row.count)});
    // A sheet holds 16,384 columns: blocks past its edge have nowhere to go.
    const size_t fits = (CXlsxAddress::kMaxColumns - kBlockColumns) / kBlockStride + 1;
    // The last block needs only its four columns, not the gap: (16384 - 4) / 5 + 1 = 3277 blocks,
    // the last one in columns 16381 to 16384.
    if (blocks.size() > fits)
        blocks.resize(fits);

    CXlsxWorkbook& book = m_ctx.OpenTemplate(kClassTemplate);
    CXlsxWorksheet& sheet = book.Worksheets(1);
    // Read now, since the first block's header values go into these same cells.
    std::vector<std::string> labels;
    for (const char* cell : {"A1", "A2", "A3", "A4", "A5"})
        labels.push_back(Label(sheet, cell));
    double widths[kBlockColumns];
    for (int c = 0; c < kBlockColumns; ++c)
        widths[c] = sheet.ColumnWidth(c + 1);

    const int n = int(blocks.size());
    // Progress counts n - 1 layout steps and n header steps: with 3 blocks, layout reports 20 and
    // 40, the headers 60, 80 and 100.
    const int steps = std::max(2 * n - 1, 1);
    // Each row gets a block's cells n times over: its room is made once.
    int rows = 6;
    // Six rows stand above the students, so a block of 30 ends at row 36.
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
        // Rows that can be taken from the first block in one copy. If the first has 10 students
        // and this one 25, rows 1 to 16 are copied and rows 7 to 16 are then repeated down to row
        // 31. A negative count is held at 0, which leaves just the six rows above the students.
        const int shared = std::max(std::min(blocks[k].count, firstRows), 0);
        sheet.Range(CXlsxAddress::RectName({1, 1, 6 + shared, kBlockColumns}))
            .Copy(sheet.Cells(1, c));
        for (int i = 0; i < kBlockColumns; ++i)
            sheet.SetColumnWidth(c + i, widths[i]);
        if (shared > 0)
            ReportCells::CopyRowsDown(sheet, c, kBlockColumns, 7, 6 + shared, 6 + blocks[k].count);
        m_ctx.Progress(k * 100 / steps);
    }

    // The headers of all blocks are read at once, and so are the students.
    struct Header
    {
        std::string className, title;
    };
    // Keyed by activity number, so the order of the query's rows doesn't matter to the blocks.
    std::map<int, Header> headers;
    // An activity that appears in several blocks is asked for once; each of its blocks then looks
    // up the same data.
    std::vector<int> activities;
    for (const Block& block : blocks)
        if (std::find(activities.begin(), activities.end(), block.actNo) == activities.end())
            activities.push_back(block.actNo);
    CAdoDatabase& db = m_ctx.queries.Db();
    ForEachRow(
        db,
        "SELECT A.ACT_NO AS ACT_NO, C.CLASS_NAME AS CLASS_NAME, T.TestTitle AS TestTitle FROM "
        "ACTION_TABLE A JOIN CLASS C ON C.CLASS_NO=A.CLASS_NO JOIN TITLE_ID T ON "
        "A.TestID=T.TitleID WHERE A.ACT_NO IN (" +
            Placeholders(activities.size()) + ") ORDER BY A.ACT_NO;",
        std::vector<CDbValue>(activities.begin(), activities.end()),
        [&]
        {
            // try_emplace keeps the first row should an activity come back more than once.
            headers.try_emplace(db.GetLong("ACT_NO"),
                                Header{db.GetString("CLASS_NAME"), db.GetString("TestTitle")});
        });
    CClassHistoryStudents students;
    students.Read(db, activities);

    // Row by row across the blocks: a row's cells lie together.
    size_t longest = 0;
    for (const Block& block : blocks)
        longest = std::max(longest, students.RowsOf(block.actNo).size());
    for (size_t i = 0; i < longest; ++i)
    {
        const int row = 7 + int(i);
        for (int j = 0; j < n; ++j)
        {
            const std::vector<CClassHistoryStudents::Row>& rows =
                students.RowsOf(blocks[size_t(j)].actNo);
            // This block's students have run out, but blocks further right may still have some.
            if (i >= rows.size())
                continue;
            // A row refers to its student by index into the shared list, so one student can stand
            // in several activities.
            const CClassHistoryStudents::Student& student =
                students.Students()[size_t(rows[i].student)];
            const int c = 1 + kBlockStride * j;
            // More students than the Count column said: their rows get the
            // student-row cells too.
            if (row > 6 + blocks[size_t(j)].count && row > 7)
                sheet.Range("A7:D7").Copy(sheet.Cells(row, c));
            // Row 7 may already hold a student's values, which the copy above brings along;
            // writing all four cells afterwards replaces them.
            sheet.SetValue(row, c, double(i + 1));
            sheet.SetValue(row, c + 1, student.id);
            sheet.SetValue(row, c + 2, student.name);
            sheet.SetValue(row, c + 3, double(rows[i].mark));
        }
    }

    for (int j = 0; j < n; ++j)
    {
        const Block& block = blocks[size_t(j)];
        const auto header = headers.find(block.actNo);
        // An activity the joins didn't return keeps the bare labels from the template.
        if (header != headers.end())
        {
            const int c = 1 + kBlockStride * j;
            // The order must match the labels read from A1 to A5, as the two are joined by index.
            const std::string values[] = {header->second.className, header->second.title,
                                          std::to_string(block.full),
                                          Format("%0.2f", block.average), block.date};
            for (int r = 0; r < 5; ++r)
                sheet.SetValue(r + 1, c, labels[size_t(r)] + values[r]);
        }
        m_ctx.Progress((n + j) * 100 / steps);
    }
    return book;
}

// Stacks a block per checked test from row 6 down, under four header rows naming class, subject
// and student. A test gets a block only if the student has answers in it.
CXlsxWorkbook& CHistoryReportWriter::WriteStudentHistoryReport()
{
    CXlsxWorkbook& book = m_ctx.OpenTemplate(kStudentTemplate);
    CXlsxWorksheet& sheet = book.Worksheets(1);
    // The first four labels belong to the sheet's header, the last three to each test block. They
    // must be kept here because the first block overwrites A6 to A8 in place.
    std::vector<std::string> labels;
    for (const char* cell : {"A1", "A2", "A3", "A4", "A6", "A7", "A8"})
        labels.push_back(Label(sheet, cell));

    const CReportsModel& m = m_selection;
    std::string studentId, studentName;
    // m_studentRow counts from 1; with any row outside the list, ID and name stay empty.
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

    // The ID is looked up within the selected class, since the answers are stored under a student
    // number and not under the ID.
    int studentNo = -1;
    const int classNo = m.m_classSel >= 0 && m.m_classSel < int(m.m_classNumbers.size())
                            ? m.m_classNumbers[m.m_classSel]
                            : -1;
    if (!m_ctx.queries.GetStudentNoById(studentId, classNo, studentNo))
        studentNo = -1; // no answer can match

    CAdoDatabase& db = m_ctx.queries.Db();
    const int n = int(tests.size());
    // First row of the next block. It stays at 6 until a block is written, so the first one lands
    // on the template's own rows even when earlier tests had no answers.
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
                // Title and name belong to the activity and are the same in all rows of this
                // query, so the first row supplies them.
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
            // "%f" gives six decimals: an average of 72.5 appears as 72.500000.
            const std::string values[] = {title, CReportQueries::StampPart(name),
                                          Format("%f", double(tests[i].average))};
            for (int k = 0; k < 3; ++k)
                sheet.Cells(r + k, 1).SetValue(labels[4 + k] + values[k]);
            for (size_t a = 0; a < answers.size(); ++a)
            {
                const int row = r + 4 + int(a);
                // Row 10 is the template's answer row and the source of the copies, so the first
                // answer needs none. Later copies carry that answer's values until the three cells
                // are set below.
                if (row != 10)
                    sheet.Range("A10:C10").Copy(sheet.Cells(row, 1));
                sheet.Cells(row, 1).SetValue(double(answers[a].question));
                sheet.Cells(row, 2).SetValue(double(answers[a].time));
                sheet.Cells(row, 3).SetValue(double(answers[a].points));
            }
            // Four head rows, the answers and one empty row: 5 answers from r = 6 fill rows 10 to
            // 14, and the next block starts at 16.
            r += 4 + int(answers.size()) + 1;
            written = true;
        }
        else if (opened && written)
            ++r; // a test without answers leaves one empty row
        m_ctx.Progress((i + 1) * 100 / n);
    }
    return book;
}
