/*
 * Turns short C++ calls into database rows and a finished report workbook that a test can read
 * back. The Add calls append INSERT statements to m_sql; Write runs them, points m_queries at one
 * activity, lets a callback build the workbook, saves it and opens it again. Rows in different
 * tables meet through the numbers act and k, so a test has to pass the same ones to each call. The
 * expectation helpers come after Write: some read the saved file through openpyxl, others read the
 * reopened m_book.
 */
#pragma once

#include "office/xlsx/CXlsxApplication.h"
#include "office/xlsx/CXlsxInterior.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "reports/CReportContext.h"
#include "reports/CReportQueries.h"
#include "tests/reports/ReportReaders.h"
#include "tests/reports/ReportsFixture.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Activities written row by row for the reports of one mode each: students
// "S001".. named "Pupil 1".. (STUDENT_NO 1000 + k) in the class "9C"
// (CLASS_NO 9), each activity on a test of its own numbered like it. The
// statements gather in one text and run together (Flush), so a test of
// hundreds of participants stays quick.
class ModeReportsTest : public ReportsDbTest
{
protected:
    struct Question
    {
        int type = 0; // 0 single, 1 multiple, 2 cloze, 3 short
        // Like the other texts here, this goes between single quotes in the SQL as it stands, so
        // an apostrophe has to be passed doubled.
        std::string right;
        std::vector<std::string> options; // stored texts, "A.Rome"
        int points = 5;
        std::string title;
    };
    struct Expected
    {
        std::string cell; // "Sheet!A1"
        std::string value;
    };

    static std::string Id(int k)
    {
        // Three digits are a minimum width: 7 gives "S007" and 1234 gives "S1234". The longest
        // int, with its sign, still fits in 16 characters.
        char id[16];
        std::snprintf(id, sizeof id, "S%03d", k);
        return id;
    }
    static int No(int k) { return 1000 + k; }

    void AddStudents(int n, int firstK = 1)
    {
        // The class row goes in with the batch that starts at 1, so a test can add more students
        // later without inserting class 9 twice. AddStudents(3) followed by AddStudents(2, 4)
        // gives pupils 1 to 5 in one class.
        if (firstK == 1)
            m_sql += "INSERT INTO CLASS (CLASS_NO, CLASS_NAME) VALUES (9, '9C');";
        for (int k = firstK; k < firstK + n; ++k)
            m_sql += "INSERT INTO STUDENT (STUDENT_NO, STUDENT_ID, STUDENT_NAME) VALUES (" +
                     std::to_string(No(k)) + ", '" + Id(k) + "', 'Pupil " + std::to_string(k) +
                     "'); INSERT INTO CLASSSET_STUDENTANDCLASS (STUDENT_NO, CLASS_NO, "
                     "DEVICE_NO, GROUP_NO) VALUES (" +
                     std::to_string(No(k)) + ", 9, " + std::to_string(k) + ", 0);";
    }

    // Returns the activity's stored name ("Act<act>" and its time stamp).
    std::string AddActivity(int act, int mode, int machine, const std::vector<Question>& questions,
                            int isGrp = 0, int freeStyle = 0)
    {
        // The stamp follows the name with no space between, so activity 7 is stored as
        // "Act72013-05-06 09:10:11". Write needs this full text to find the activity.
        const std::string name = "Act" + std::to_string(act) + "2013-05-06 09:10:11";
        m_sql += "INSERT INTO ACTION_TABLE (ACT_NO, ACT_NAME, ACT_MODE, ACT_DATE, TEST_NO, "
                 "CLASS_NO, SUBJECT_NO, IS_GRP, MACHINE_TYPE, IS_FREESTYLE) VALUES (" +
                 std::to_string(act) + ", '" + name + "', " + std::to_string(mode) +
                 ", '2013-05-06 09:10:11', " + std::to_string(act) + ", 9, 1, " +
                 std::to_string(isGrp) + ", " + std::to_string(machine) + ", " +
                 std::to_string(freeStyle) + ");";
        for (size_t i = 0; i < questions.size(); ++i)
        {
            const Question& q = questions[i];
            // An untitled question is named by its place, counted from 1 like QU_NO; the same time
            // stamp is appended to the title on insert.
            const std::string title =
                q.title.empty() ? "Question " + std::to_string(i + 1) : q.title;
            std::string sql = "INSERT INTO QUESTION (QU_NO, TEST_NO, UP_QU_NO, QU_TITLE, QU_MARK, "
                              "RIGHT_ANS, QU_TYPE";
            // Names one column for each option, and the loop over the values below must keep the
            // same order. Two options add ", ItemA, ItemB" here and two texts there; with none,
            // both loops add nothing.
            for (size_t o = 0; o < q.options.size(); ++o)
                sql += std::string(", Item") + char('A' + o);
            // The number of options is stored in UP_QU_NO.
            sql += ") VALUES (" + std::to_string(i + 1) + ", " + std::to_string(act) + ", " +
                   std::to_string(q.options.size()) + ", '" + title + "2013-05-06 09:10:11', " +
                   std::to_string(q.points) + ", '" + q.right + "', " + std::to_string(q.type);
            for (const std::string& o : q.options)
                sql += ", '" + o + "'";
            m_sql += sql + ");";
        }
        return name;
    }

    // The answer text is stored in ANS_RATE. Questions count from 1 here, matching the QU_NO that
    // AddActivity gives them.
    void AddAnswer(int act, int k, int question, const std::string& answer, int mark = 0,
                   int group = 0)
    {
        m_sql += "INSERT INTO ANSWER (STUDENT_NO, ACT_NO, QU_NO, ANS_RATE, ANS_MARK, GRP_NO, "
                 "STUDENT_ID) VALUES (" +
                 std::to_string(No(k)) + ", " + std::to_string(act) + ", " +
                 std::to_string(question) + ", '" + answer + "', " + std::to_string(mark) + ", " +
                 std::to_string(group) + ", '" + Id(k) + "');";
    }

    void AddMark(int act, int k, int mark)
    {
        m_sql += "INSERT INTO TEST_MARK (STUDENT_NO, CLASS_NO, ACT_NO, SUBJECT_NO, MARK) VALUES (" +
                 std::to_string(No(k)) + ", 9, " + std::to_string(act) + ", 1, " +
                 std::to_string(mark) + ");";
    }

    void Flush()
    {
        // One transaction holds the whole batch. The text is cleared afterwards, as a second Flush
        // would otherwise insert the same rows again.
        Exec("BEGIN;" + m_sql + "COMMIT;");
        m_sql.clear();
    }

    // Builds a report of the activity `name` with `write` and saves it; the
    // workbook stays open in m_book for reading fills.
    std::filesystem::path Write(const std::string& name, const std::string& file,
                                const std::function<CXlsxWorkbook&(const CReportContext&)>& write)
    {
        // The rows have to be in the database before FindActivity can look the activity up.
        Flush();
        m_queries.SetActivity(name);
        // The machine type and free style flag are copied from the stored row into m_queries
        // before the callback runs. If no row is found, both keep the values of an earlier call.
        if (const auto row = m_queries.FindActivity())
        {
            m_queries.m_machineType = row->machineType;
            m_queries.m_isFreeStyle = row->isFreeStyle;
        }
        // Progress is kept for the latest report alone, while m_written gathers the paths of all
        // reports a test writes.
        m_progress.clear();
        // The application and context are local, so the callback must not keep references to them.
        // What outlasts the call is the file and the copy opened from it.
        CXlsxApplication app;
        CReportContext context{m_queries, app,
                               (testing_support::BinDir() / "Systems/module/").string(), true,
                               [this](int p) { m_progress.push_back(p); }};
        CXlsxWorkbook& book = write(context);
        const auto path = m_out / file;
        book.SaveAs(path);
        // Opening the saved file means that fills and texts are checked as they were stored, not
        // as they stood in memory.
        m_book = CXlsxWorkbook::Open(path);
        m_written.push_back(path);
        return path;
    }

    // Every expected cell as openpyxl reads it ("(empty)" for a cell without a value).
    void ExpectCells(const std::filesystem::path& path, const std::vector<Expected>& expected)
    {
        // A failed assertion leaves this helper but not the calling test, which goes on with its
        // next line.
        ASSERT_TRUE(HasOpenpyxl()) << testing_support::kNoOpenpyxl;
        const auto cells = OpenpyxlCells(path);
        for (const Expected& e : expected)
        {
            const auto it = cells.find(e.cell);
            EXPECT_EQ(it == cells.end() ? "(empty)" : it->second, e.value) << e.cell;
        }
    }

    uint32_t FillOf(const std::string& sheet, const std::string& cell)
    {
        // Needs an earlier Write, since m_book is null until then.
        return m_book->Worksheets(sheet).Range(cell).Interior().Color();
    }
    struct ExpectedFill
    {
        const char* cell;
        uint32_t colorref;
    };
    void ExpectFills(const std::string& sheet, const std::vector<ExpectedFill>& fills)
    {
        for (const ExpectedFill& f : fills)
            EXPECT_EQ(FillOf(sheet, f.cell), f.colorref) << f.cell;
    }
    // A cell of the last report as written (texts keep their line breaks).
    std::string Text(const std::string& sheet, const std::string& cell)
    {
        return m_book->Worksheets(sheet).Range(cell).Value2().ToString();
    }

    std::string m_sql;
    CReportQueries m_queries{m_db};
    testing_support::TempDir m_out;
    std::vector<int> m_progress;
    // Declared after m_out, so the workbook is released before the temporary directory object is
    // destroyed.
    std::unique_ptr<CXlsxWorkbook> m_book;
    std::vector<std::filesystem::path> m_written;
};
