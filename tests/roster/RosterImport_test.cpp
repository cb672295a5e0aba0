/*
 * Checks the import of students and teachers from workbooks and their export into workbooks,
 * without any dialog. A typical test prepares classes with AddClass, writes a sheet to m_book with
 * WriteRoster and runs a CRosterImport on it. It then compares the stored rows, read through
 * Members or Count, with the importer's rejected rows and the messages shown. An import can store
 * some rows and still return false, because rejected rows make the result false. The round-trip
 * tests export first, delete the exported rows and import the file again; the last test checks
 * which rows a purge leaves.
 */
#include "tests/roster/RosterFixture.h"
#include "tests/support/OutsideReaders.h"

#include "office/xlsx/CXlsxApplication.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "office/xlsx/CXlsxWorkbooks.h"
#include "office/xlsx/CXlsxWorksheet.h"
#include "roster/CDataManagement.h"
#include "roster/CRosterDb.h"
#include "roster/CRosterExport.h"
#include "roster/CRosterImport.h"

#include <algorithm>

namespace
{

using Sheet = std::vector<std::vector<CXlsxVariant>>;

// A workbook whose first sheet holds `rows` from A1.
void WriteRoster(const std::filesystem::path& path, const Sheet& rows)
{
    CXlsxApplication app;
    CXlsxWorkbook& book = app.Workbooks().Add();
    // Cells counts rows and columns from 1 while the vectors count from 0, hence the + 1. Empty
    // variants are skipped rather than written, so a sheet can have a column or row that was never
    // touched.
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].IsEmpty())
                book.Worksheets(1).Cells(int(r + 1), int(c + 1)).SetValue(rows[r][c]);
    book.SaveAs(path);
}

const std::filesystem::path kTemplates = testing_support::BinDir() / "Systems" / "paper_base";

} // namespace

class RosterImportTest : public RosterTest
{
protected:
    // Members of a class as "ID|name|device|group|age|sex", by ID.
    std::vector<std::string> Members(const std::string& className)
    {
        std::vector<std::string> rows;
        // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
        // function that returns one.
        EXPECT_TRUE(m_db.OpenSql("SELECT * FROM QRY470_STUDENTANDCLASS WHERE CLASS_NAME=? ORDER "
                                 "BY STUDENT_ID",
                                 {className}));
        // An empty result gives no pass at all, and the loop ends when MoveNext fails or reaches
        // the end. AGE is stored with a time, as in "2010-03-07 00:00:00", so its first 10
        // characters are the date; a student without AGE gives an empty part.
        for (bool more = !m_db.IsEOF(); more; more = m_db.MoveNext() && !m_db.IsEOF())
            rows.push_back(m_db.GetString("STUDENT_ID") + "|" + m_db.GetString("STUDENT_NAME") +
                           "|" + m_db.GetString("DEVICE_NO") + "|" + m_db.GetString("GROUP_NO") +
                           "|" + m_db.GetString("AGE").substr(0, 10) + "|" + m_db.GetString("SEX"));
        m_db.CloseRecordset();
        return rows;
    }
    // The texts are taken away as they are read, so a second call reports just the messages shown
    // since the first. The case loop in WholeFileOutcomes depends on this.
    std::vector<std::string> Messages() { return m_ui->TakeTexts(); }

    // This initialiser runs before SetUp. It can use m_dir because base class members are
    // constructed first.
    std::filesystem::path m_book = m_dir / "roster.xlsx";
};

TEST_F(RosterImportTest, StudentRowsWithCutsDefaultsAndRejects)
{
    // "Form 3" exists before the import and "New Class" does not, so the sheet covers both a known
    // class and one the import has to create.
    AddClass(3, "Form 3", 0);
    // Headings in another order than the template's; column A stays empty,
    // so the used range starts at B.
    WriteRoster(m_book,
                {{{},
                  "Student Name",
                  "Device No",
                  "Student ID",
                  "Class Name",
                  "Group No",
                  "Sex",
                  "Birth Date(YYYY-MM-DD)"},
                 {{}, "Ann", {}, 1234567890.0, "Form 3", 123, "FEMALE", "2010-3-7"}, // row 2
                 {{}, "Ann's twin", 7, "1234567899", "Form 3", 4, "male", {}}, // same 9 characters
                 {{}, {}, 9, {}, {}, {}, {}, {}},             // only a device number: empty
                 {{}, "No ID", {}, {}, "Form 3", {}, {}, {}}, // rejected
                 {{}, "Cy", {}, "S-6", "New Class", {}, "x", "31-12-2011"}, // bad date
                 {{}, "Dee", {}, "S-7", "New Class", {}, {}, {}}});
    CRosterImport importer(m_db);
    // Three rows are rejected, so the result is false although Ann and Dee are stored. Rejected
    // rows raise no message box; they are found through GetRejected.
    EXPECT_FALSE(importer.ImportStudents(m_book.string(), ""));
    EXPECT_TRUE(Messages().empty());
    // Device = sheet row, group modulo 100, "1-1-1900" and "UD" (0) as defaults.
    EXPECT_EQ(Members("Form 3"), (std::vector<std::string>{"123456789|Ann|2|23|2010-03-07|2"}));
    // Dee stands in sheet row 7 and has no device number, so she gets device 7. Her class was
    // created by the import, and her group falls back to 1.
    EXPECT_EQ(Members("New Class"), (std::vector<std::string>{"S-7|Dee|7|1|1900-01-01|0"}));
    EXPECT_EQ(importer.GetRejectHeadings(),
              (std::vector<std::string>{"Student ID", "Student Name", "Class Name"}));
    // Rejected rows follow the order of the reject headings, not that of the sheet, and keep the
    // ID as it was written. The twin is listed as "1234567899" although it was refused because its
    // first nine characters, "123456789", were already Ann's. The row with just a device number
    // counts as empty and is not listed.
    EXPECT_EQ(importer.GetRejected(),
              (std::vector<std::vector<std::string>>{{"1234567899", "Ann's twin", "Form 3"},
                                                     {"", "No ID", "Form 3"},
                                                     {"S-6", "Cy", "New Class"}}));
}

TEST_F(RosterImportTest, ChosenClassTakesEveryStudentAndKnownStudentsAreLinked)
{
    AddClass(3, "F3", 2); // students F3-001 and F3-002
    AddClass(4, "Form 4", 0);
    WriteRoster(m_book, {{"Student ID", "Student Name", "Class Name"},
                         {"F3-001", "Renamed", "F3"}, // known: linked, row unchanged
                         {"N1", "New", "Elsewhere"}});
    CRosterImport importer(m_db);
    // The chosen class wins over the Class Name column: F3-001 goes into Form 4 although its row
    // says F3, and "Elsewhere" is not created.
    EXPECT_TRUE(importer.ImportStudents(m_book.string(), "Form 4"));
    // F3-001 keeps the name "Pupil 1" and its unset AGE and SEX, because a known student gains a
    // membership and nothing else. N1 is new and gets the defaults. Devices 2 and 3 are the sheet
    // rows.
    EXPECT_EQ(Members("Form 4"),
              (std::vector<std::string>{"F3-001|Pupil 1|2|1||", "N1|New|3|1|1900-01-01|0"}));
    EXPECT_EQ(Count("SELECT * FROM CLASS WHERE CLASS_NAME='Elsewhere'"), 0);
    // The same sheet again: both are members already.
    EXPECT_FALSE(importer.ImportStudents(m_book.string(), "Form 4"));
    EXPECT_EQ(importer.GetRejected().size(), 2u);
}

TEST_F(RosterImportTest, WithoutClassColumnStudentsStayWithoutClass)
{
    WriteRoster(m_book, {{"Student ID", "Student Name"}, {"A1", "Ann"}, {"B1", "Bob"}});
    CRosterImport importer(m_db);
    // The class passed in does not make up for the absent Class Name column. Both students are
    // stored but linked to no class, and both are also reported as rejected, hence false with two
    // rows in STUDENT.
    EXPECT_FALSE(importer.ImportStudents(m_book.string(), "Free Class"));
    EXPECT_EQ(Count("SELECT * FROM STUDENT"), 2);
    EXPECT_EQ(Count("SELECT * FROM CLASSSET_STUDENTANDCLASS"), 0);
    EXPECT_EQ(importer.GetRejected().size(), 2u);
}

TEST_F(RosterImportTest, WholeFileOutcomes)
{
    // Sheets that yield nothing to store. Wrong headings make the import fail, while proper
    // headings without usable rows give true along with a message. In the last case the only data
    // row holds just a device number, which counts as empty.
    const struct
    {
        Sheet rows;
        bool result;
        std::string message;
    } cases[] = {
        // Neither ID nor name heading in row 1 (a heading lower down does not count).
        {{{"Name"}, {"Student ID"}}, false, "Please choose the right format to import."},
        {{{"Student ID", "Student Name"}}, true, "There is no record to import."},
        {{{"Student ID", "Student Name", "Device No"}, {{}, {}, 4}},
         true,
         "There is no record to import."},
    };
    for (const auto& c : cases)
    {
        // The same path is written for each case, so SaveAs has to replace the workbook of the
        // case before.
        WriteRoster(m_book, c.rows);
        CRosterImport importer(m_db);
        EXPECT_EQ(importer.ImportStudents(m_book.string(), ""), c.result) << c.message;
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    }
    // A file that does not exist is reported with its full path in the message, and the import
    // returns false.
    CRosterImport importer(m_db);
    const std::string missing = (m_dir / "none.xlsx").string();
    EXPECT_FALSE(importer.ImportStudents(missing, ""));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Can not open file: " + missing + "."});
}

TEST_F(RosterImportTest, StopsAtFourHundredKeepingEarlierRows)
{
    // With 398 members, X1 and X2 still fit as numbers 399 and 400, and X3 runs into the limit.
    // The final count of 400 shows that the two rows accepted before the stop are kept.
    AddClass(3, "Big", 398);
    WriteRoster(m_book, {{"Student ID", "Student Name", "Class Name"},
                         {"X1", "One", "Big"},
                         {"X2", "Two", "Big"},
                         {"X3", "Three", "Big"}});
    CRosterImport importer(m_db);
    EXPECT_FALSE(importer.ImportStudents(m_book.string(), ""));
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"The max number of students in a class is 400."});
    EXPECT_EQ(Count("SELECT * FROM QRY470_STUDENTANDCLASS WHERE CLASS_NO=3"), 400);
}

TEST_F(RosterImportTest, DatabaseFailureSkipsItsRowAndKeepsTheOthers)
{
    AddClass(3, "Form 3", 0);
    WriteRoster(m_book, {{"Student ID", "Student Name", "Class Name"},
                         {"A1", "Ann", "Form 3"},
                         {"B2", "Bob", "Form 3"},
                         {"C3", "Cid", "Form 3"}});
    // The database refuses Bob's class row (sheet row 3, device 3) after his
    // student row was written.
    Exec("CREATE TRIGGER refuse BEFORE INSERT ON CLASSSET_STUDENTANDCLASS WHEN NEW.DEVICE_NO = 3 "
         "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END");
    // RAISE(ABORT) undoes just the refused statement and leaves an open transaction open. Bob's
    // STUDENT row, written before it, therefore disappears only if the importer takes that row
    // back itself.
    CRosterImport importer(m_db);
    EXPECT_FALSE(importer.ImportStudents(m_book.string(), ""));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Database error!!!"});
    // Cid comes after the refused row and is still stored, so the failure does not end the import.
    // His device 4 is his sheet row: the refused row does not shift the numbers.
    EXPECT_EQ(Members("Form 3"),
              (std::vector<std::string>{"A1|Ann|2|1|1900-01-01|0", "C3|Cid|4|1|1900-01-01|0"}));
    // Bob's row went whole: no student left without his class.
    EXPECT_EQ(Count("SELECT * FROM STUDENT WHERE STUDENT_ID='B2'"), 0);
    EXPECT_EQ(importer.GetRejected(),
              (std::vector<std::vector<std::string>>{{"B2", "Bob", "Form 3"}}));

    // The same for teachers.
    WriteRoster(m_book, {{"Teacher Name"}, {"Ms Grey"}, {"Mr Black"}, {"Mr White"}});
    // The refused teacher stands between two others, so the test sees that the rows before and
    // after it are both stored.
    Exec("CREATE TRIGGER refuseTeacher BEFORE INSERT ON TEACHER WHEN NEW.TEACHER_NAME = 'Mr "
         "Black' BEGIN SELECT RAISE(ABORT, 'disk trouble'); END");
    EXPECT_FALSE(importer.ImportTeachers(m_book.string()));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Database error!!!"});
    EXPECT_EQ(Count("SELECT * FROM TEACHER WHERE TEACHER_NAME IN ('Ms Grey', 'Mr White')"), 2);
    EXPECT_EQ(Count("SELECT * FROM TEACHER WHERE TEACHER_NAME = 'Mr Black'"), 0);
    // The importer is the one that rejected Bob, and he is gone from the list: an import starts
    // its list of rejected rows afresh. The second column is the title, which this sheet does not
    // have.
    EXPECT_EQ(importer.GetRejected(), (std::vector<std::vector<std::string>>{{"Mr Black", ""}}));
}

TEST_F(RosterImportTest, TeachersImportOnceAndRejectTheRest)
{
    WriteRoster(m_book, {{"Title", "Teacher Name", "Sex"},
                         {"Dr", "Ms Grey", "female"},
                         {"Mr", "", "male"},
                         {"", "ms grey", ""}, // the name exists (any case)
                         {}});
    CRosterImport importer(m_db);
    EXPECT_FALSE(importer.ImportTeachers(m_book.string()));
    // "female" is stored as SEX 2, in lower case here and in capitals in the student test above.
    EXPECT_EQ(Count("SELECT * FROM TEACHER WHERE TEACHER_NAME='Ms Grey' AND SEX=2 AND TITLE='Dr'"),
              1);
    // The row without a name is rejected with its title, and "ms grey" because Ms Grey was stored
    // two rows earlier. The blank last row is neither stored nor rejected.
    EXPECT_EQ(importer.GetRejected(),
              (std::vector<std::vector<std::string>>{{"", "Mr"}, {"ms grey", ""}}));
    EXPECT_EQ(importer.GetRejectHeadings(), (std::vector<std::string>{"Teacher Name", "Title"}));
}

TEST_F(RosterImportTest, StudentExportImportsAgainUnchanged)
{
    // As written, and once LibreOffice has opened and saved it again, as a
    // teacher who edits the roster there does.
    for (const bool throughLibreOffice : {false, true})
    {
        // Without LibreOffice on the machine the test still covers the direct round trip and skips
        // the second pass.
        if (throughLibreOffice && !testing_support::HasLibreOffice())
            continue;
        // Each pass needs a fresh database. The connection is closed before its file is removed,
        // since an open file cannot be deleted on every platform, and SetUp then prepares a new
        // one.
        m_db.Close();
        std::filesystem::remove(m_path);
        RosterTest::SetUp();
        AddClass(3, "Form 3", 0);
        // The values are picked to show losses: '0042' would turn into 42 if its cell were read as
        // a number, and Bob has empty texts next to the default sex and birth date.
        Exec("INSERT INTO STUDENT (STUDENT_ID, STUDENT_NAME, ADDRESS, TELEPHONE, MEMBER, NATION, "
             "DUTY, SEX, AGE) VALUES ('0042', 'Ann', '1 Main St', '555', 'a@b.c', 'note', "
             "'Monitor', 2, '2010-03-07 00:00:00'), ('B7', 'Bob', '', '', '', '', '', 0, "
             "'1900-01-01 00:00:00')");
        // Students 1 and 2 get devices 11 and 12 and group 5. A lost column would show up, because
        // the import would then fill in the sheet rows 2 and 3 and group 1.
        Exec("INSERT INTO CLASSSET_STUDENTANDCLASS SELECT STUDENT_NO, 3, STUDENT_NO + 10, 5 FROM "
             "STUDENT");
        // The comparison leaves out STUDENT_NO, because students imported again may be numbered
        // differently. Sorting by STUDENT_ID keeps both readings in the same order.
        const std::string before =
            "SELECT STUDENT_ID, STUDENT_NAME, ADDRESS, TELEPHONE, MEMBER, NATION, "
            "DUTY, SEX, AGE, DEVICE_NO, GROUP_NO, CLASS_NAME FROM "
            "QRY470_STUDENTANDCLASS ORDER BY STUDENT_ID";
        std::vector<CRosterDb::Row> expected, actual;
        const std::vector<std::string> fields = {
            "STUDENT_ID", "STUDENT_NAME", "ADDRESS", "TELEPHONE", "MEMBER",   "NATION",
            "DUTY",       "SEX",          "AGE",     "DEVICE_NO", "GROUP_NO", "CLASS_NAME"};
        ASSERT_TRUE(CRosterDb::Rows(m_db, before, {}, fields, expected));

        ASSERT_EQ(CRosterExport::ExportStudents(m_db, 3, (kTemplates / "Student.xlsx").string(),
                                                m_book.string()),
                  CRosterExport::Written);
        std::filesystem::path book = m_book;
        if (throughLibreOffice)
        {
            book = testing_support::ConvertWithLibreOffice({m_book}, "xlsx", m_dir).at(0);
            ASSERT_FALSE(book.empty()) << "LibreOffice did not save the roster";
        }
        // The memberships, the students and the class are all deleted, so whatever the second
        // reading finds has come out of the workbook.
        Exec("DELETE FROM CLASSSET_STUDENTANDCLASS");
        Exec("DELETE FROM STUDENT");
        Exec("DELETE FROM CLASS WHERE CLASS_NO=3");
        CRosterImport importer(m_db);
        EXPECT_TRUE(importer.ImportStudents(book.string(), "")) << throughLibreOffice;
        ASSERT_TRUE(CRosterDb::Rows(m_db, before, {}, fields, actual));
        EXPECT_EQ(actual, expected) << throughLibreOffice;
    }
}

TEST_F(RosterImportTest, TeacherExportNumbersRowsAndImportsAgain)
{
    Exec("INSERT INTO TEACHER (TEACHER_NAME, TITLE, ADDRESS, TELEPHONE, SEX) VALUES "
         "('Ms Grey', 'Dr', 'Here', '555', 2), ('Mr Brown', '', '', '', 1)");
    ASSERT_EQ(CRosterExport::ExportTeachers(m_db, (kTemplates / "Teacher.xlsx").string(),
                                            m_book.string()),
              CRosterExport::Written);
    CXlsxApplication app;
    CXlsxWorksheet& sheet = app.Workbooks().Add(m_book).Worksheets(1);
    // Column 1 numbers the teachers, so sheet row r holds r - 1: row 2 is the shipped teacher with
    // 1, and row 4 is Mr Brown with 3.
    EXPECT_EQ(sheet.Cells(2, 1).Value2(), CXlsxVariant(1)) << "the shipped teacher comes first";
    EXPECT_EQ(sheet.Cells(2, 6).Value2(), CXlsxVariant("ND"));
    EXPECT_EQ(sheet.Cells(4, 1).Value2(), CXlsxVariant(3));
    EXPECT_EQ(sheet.Cells(3, 2).Value2(), CXlsxVariant("Ms Grey"));
    EXPECT_EQ(sheet.Cells(3, 6).Value2(), CXlsxVariant("Female"));

    // The row numbered 0 is the shipped teacher. It is kept so that the import meets one name it
    // must refuse and two it must store.
    Exec("DELETE FROM TEACHER WHERE TEACHER_NO <> 0");
    CRosterImport importer(m_db);
    EXPECT_FALSE(importer.ImportTeachers(m_book.string()))
        << "the shipped teacher is there already";
    EXPECT_EQ(importer.GetRejected(), (std::vector<std::vector<std::string>>{{"Teacher", ""}}));
    EXPECT_EQ(Count("SELECT * FROM TEACHER WHERE TEACHER_NAME='Ms Grey' AND TITLE='Dr' AND "
                    "ADDRESS='Here' AND TELEPHONE='555' AND SEX=2"),
              1);
}

TEST_F(RosterImportTest, ExportOfEmptyClassEqualsTemplateAndKeepsFileOnFailure)
{
    AddClass(3, "Empty", 0);
    ASSERT_EQ(CRosterExport::ExportStudents(m_db, 3, (kTemplates / "Student.xlsx").string(),
                                            m_book.string()),
              CRosterExport::Written);
    CXlsxApplication app;
    CXlsxWorksheet& sheet = app.Workbooks().Add(m_book).Worksheets(1);
    // A class without students leaves one used row, the headings.
    EXPECT_EQ(sheet.UsedRect().Rows(), 1);
    EXPECT_EQ(sheet.Cells(1, 6).Value2(), CXlsxVariant("Birth Date(YYYY-MM-DD)"));

    // A template that cannot be read writes nothing: the earlier file stays.
    const auto size = std::filesystem::file_size(m_book);
    // The target is the file written above. The failed export must leave it alone, which the test
    // judges by its size.
    EXPECT_EQ(
        CRosterExport::ExportStudents(m_db, 3, (m_dir / "none.xlsx").string(), m_book.string()),
        CRosterExport::WriteFailed);
    EXPECT_EQ(std::filesystem::file_size(m_book), size);
}

TEST_F(RosterImportTest, RostersFromOtherProgramsImportTheSameRows)
{
    std::vector<std::vector<std::string>> seen;
    for (const char* file : {"roster_openpyxl.xlsx", "roster_libreoffice.xlsx"})
    {
        // The second file holds the same students, so without a fresh database they would be
        // refused as members already.
        if (!seen.empty())
        {
            m_db.Close();
            std::filesystem::remove(m_path);
            RosterTest::SetUp();
        }
        CRosterImport importer(m_db);
        EXPECT_TRUE(
            importer.ImportStudents((testing_support::TestData() / "roster" / file).string(), ""))
            << file;
        seen.push_back(Members("Form 2"));
    }
    // The rows are sorted by ID as text, so "1003" comes before "A002". The devices give away the
    // sheet order: Bob Ray is in row 3 and Cy Dot in row 4.
    EXPECT_EQ(seen[0], (std::vector<std::string>{"1001|Ann Lee|2|2|2010-03-07|2",
                                                 "1003|Cy Dot|4|1|1900-01-01|0",
                                                 "A002|Bob Ray|3|23|2011-12-31|1"}));
    EXPECT_EQ(seen[1], seen[0]);
}

TEST_F(RosterTest, ShippedRowsNumberedZeroSurviveThePurge)
{
    ASSERT_TRUE(CDataManagement::PurgeAll(m_db));
    // The query joins three tables with no condition between them, so it yields its one row only
    // if the class, the subject and the teacher numbered 0 are all still there.
    std::vector<CRosterDb::Row> rows;
    ASSERT_TRUE(
        CRosterDb::Rows(m_db,
                        "SELECT CLASS_NAME, SUBJECT_NAME, TEACHER_NAME FROM CLASS, SUBJECT, "
                        "TEACHER WHERE CLASS_NO=0 AND SUBJECT_NO=0 AND TEACHER_NO=0",
                        {}, {"CLASS_NAME", "SUBJECT_NAME", "TEACHER_NAME"}, rows));
    EXPECT_EQ(rows, (std::vector<CRosterDb::Row>{{"Free Class", "General", "Teacher"}}));
    // New rows are numbered from 1, never 0 again.
    Exec("INSERT INTO CLASS (CLASS_NAME) VALUES ('Form 1')");
    EXPECT_EQ(Count("SELECT * FROM CLASS WHERE CLASS_NO=1"), 1);
}
