/*
 * Exercises CAdoDatabase against SQLite files and a fake workbook source, from opening through
 * queries, field reads, writes and transactions to workbook save-back. DbTest cases start with
 * m_db already open on a database that has its tables and some shipped rows; plain TEST cases
 * build their own object. The usual path is OpenSql, getters or setters on the current row,
 * Update, then CloseRecordset, with Count checking what was stored. Messages pile up in the shown
 * list over a test, so its size separates silent failures from reported ones. The default path and
 * the workbook source are static, so tests that set them reset them at the end.
 */
#include "tests/db/DbFixture.h"

#include "app/db/CWorkbookTableSource.h"
#include "res/StringTable.h"

#include <climits>
#include <sqlite3.h>
#include <sys/stat.h>

using testing_support::ScriptedUi;
using testing_support::TempDir;

// --- Opening and closing -------------------------------------------------

TEST(CAdoDatabaseOpen, MissingOrForeignFileShowsOneMessageAndStaysClosed)
{
    ScriptedUi::Guard ui;
    TempDir dir;
    // This file exists and can be read, so a mere existence check would accept it. SQLite itself
    // reports such a file only once it reads the content, not when the handle is opened.
    std::ofstream(dir / "notes.db") << "this is not a database file, just text......";
    for (auto path : {dir / "missing.db", dir / "notes.db", dir.Path()})
    {
        SCOPED_TRACE(path.string());
        CAdoDatabase db;
        // Cleared for each path, so the counts of 1 and then 2 below belong to this path alone.
        ui->shown.clear();
        EXPECT_FALSE(db.OpenFile(path.string()));
        EXPECT_FALSE(db.IsOpened());
        ASSERT_EQ(ui->shown.size(), 1u);
        EXPECT_EQ(ui->shown[0].caption, CStringTable::Load(IDS_APP_TITLE_CAPTION));
        // Nothing is open, so the next user tries again and is told again.
        EXPECT_FALSE(db.Open());
        EXPECT_EQ(ui->shown.size(), 2u);
        // A query on a closed database fails, and IsEOF answers true so that a caller's loop over
        // the rows ends before its first read.
        EXPECT_FALSE(db.OpenSql("SELECT 1"));
        EXPECT_TRUE(db.IsEOF());
    }
    // SQLite's plain sqlite3_open may create a missing file. An empty database left behind that
    // way would make the next open succeed and move the failure to the first missing table.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.db")) << "open must never create the file";
}

// Closing counts as an error only when nothing is open: one message here, while Close after a good
// open stays silent in OpenKeepsTheFileToItsOwner.
TEST(CAdoDatabaseOpen, CloseOfNeverOpenedObjectShowsMessage)
{
    ScriptedUi::Guard ui;
    CAdoDatabase db;
    db.Close();
    EXPECT_EQ(ui->shown.size(), 1u);
}

TEST(CAdoDatabaseOpen, DataSourceAndProviderTexts)
{
    // Set before the object is built, which then reports this path without a SetDatabasePath of
    // its own.
    CAdoDatabase::SetDefaultPath("/opt/bunto/Systems/Database/data470.db");
    CAdoDatabase db;
    EXPECT_EQ(db.GetDatabasePath(), "/opt/bunto/Systems/Database/data470.db");
    EXPECT_EQ(db.GetProvider(), CAdoDatabase::kDatabaseProvider);
    EXPECT_FALSE(db.IsWorkbook());
    // The path and the extended properties travel in one text, parted by a semicolon.
    // SetExcel12Path below gets a bare path and still makes the object a workbook, now with the
    // workbook provider.
    db.SetDatabasePath("/tmp/a.xlsx;Extended Properties='Excel 8.0;HDR=Yes;IMEX=1'");
    EXPECT_TRUE(db.IsWorkbook());
    db.SetExcel12Path("/tmp/b.xlsx");
    EXPECT_EQ(db.GetProvider(), CAdoDatabase::kWorkbookProvider);
    EXPECT_TRUE(db.IsWorkbook());
    // The default path is static and would otherwise reach the objects of later tests in the same
    // process.
    CAdoDatabase::SetDefaultPath("");
}

TEST_F(DbTest, OpenKeepsTheFileToItsOwner)
{
    m_db.Close();
    // Widened to 0644 first, so the 0600 found below can only come from Open.
    std::filesystem::permissions(m_path, std::filesystem::perms(0644));
    ASSERT_TRUE(m_db.Open());
    struct stat st;
    ASSERT_EQ(::stat(m_path.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode carries beside the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    m_db.Close();
    EXPECT_TRUE(m_ui->shown.empty());
}

// --- Running SQL and the failure behaviour -------------------------------

TEST_F(DbTest, FailingStatementsReturnFalseSilently)
{
    // The last two would pass unnoticed without a check of their own. SQLite compiles just the
    // first statement of a text and hands back the rest, so the DELETE would be dropped silently.
    // A mark without a value counts as NULL, and CLASS_NO=NULL matches no row, which would look
    // like an empty result.
    const char* bad[] = {
        "SELECT * FROM NO_SUCH_TABLE",          // unknown table
        "SELEC * FROM CLASS",                   // syntax error
        "SELECT 1; DELETE FROM CLASS",          // a second statement is refused
        "SELECT * FROM CLASS WHERE CLASS_NO=?", // a mark without a value
    };
    for (const char* sql : bad)
    {
        SCOPED_TRACE(sql);
        // A failed OpenSql leaves a closed record set that reads as empty: at its end, with a
        // count of 0. Callers that ignore the return value therefore walk over no rows.
        EXPECT_FALSE(m_db.OpenSql(sql));
        EXPECT_TRUE(m_db.IsEOF());
        EXPECT_EQ(m_db.GetRecordCount(), 0);
    }
    EXPECT_TRUE(m_ui->shown.empty());
    // The silent operations on a closed record set.
    EXPECT_FALSE(m_db.CloseRecordset());
    EXPECT_FALSE(m_db.MoveFirst());
    EXPECT_FALSE(m_db.MoveNext());
    EXPECT_FALSE(m_db.MoveLast());
    EXPECT_TRUE(m_db.IsEmpty());
    EXPECT_EQ(m_db.GetString("CLASS_NAME"), "");
    EXPECT_EQ(m_db.GetInt("CLASS_NO"), 0);
    EXPECT_EQ(m_db.GetValueText("CLASS_NO", 0), "");
    // With no record set open these calls have nothing to act on. The test proves it from outside:
    // no message appears and CLASS gains no row.
    m_db.AddNew();
    m_db.SetString("CLASS_NAME", "x");
    m_db.DeleteCurrent();
    m_db.DeleteAll();
    EXPECT_TRUE(m_ui->shown.empty());
    // The condition leaves out a row numbered 0, so only rows a test has added can be counted.
    EXPECT_EQ(Count("SELECT * FROM CLASS WHERE CLASS_NO <> 0"), 0);
}

// OpenSql fails silently, but OpenSql2 and OpenSql3 show one message for each failure. The text
// names the missing table, so the reason reaches the user.
TEST_F(DbTest, SecondAndThirdRecordSetShowTheirErrors)
{
    EXPECT_FALSE(m_db.OpenSql2("SELECT * FROM NO_SUCH_TABLE"));
    EXPECT_FALSE(m_db.OpenSql3("SELECT * FROM NO_SUCH_TABLE"));
    ASSERT_EQ(m_ui->shown.size(), 2u);
    EXPECT_NE(m_ui->shown[0].text.find("NO_SUCH_TABLE"), std::string::npos);
}

TEST_F(DbTest, OpenRecordSetMustBeClosedBeforeTheNextQuery)
{
    ASSERT_TRUE(m_db.OpenSql("SELECT * FROM ACT_MODE"));
    // The refused query leaves the open record set untouched. A caller that forgets CloseRecordset
    // goes on reading the old rows, here the 14 of ACT_MODE.
    EXPECT_FALSE(m_db.OpenSql("SELECT * FROM SYSTEM"));
    EXPECT_EQ(m_db.GetRecordCount(), 14); // still the first query
    EXPECT_TRUE(m_db.CloseRecordset());
    // An action statement leaves the record set closed.
    EXPECT_TRUE(m_db.OpenSql("UPDATE SYSTEM SET SYSTEM_ITEMVALUE='a.wav'"));
    // No CloseRecordset is needed after the UPDATE. If an action statement kept the record set
    // open, this query would be refused like the one above.
    EXPECT_TRUE(m_db.OpenSql("SELECT * FROM SYSTEM"));
    EXPECT_EQ(m_db.GetRecordCount(), 6);
    m_db.CloseRecordset();
}

// The third record set is independent of the first, so a name can be looked up while a new row
// with that name is being filled in. The pending row is not in the table until Update, which is
// why the lookup finds 0 rows, and it must survive the lookup to be written afterwards.
TEST_F(DbTest, ThirdRecordSetChecksWhileANewRowIsPending)
{
    ASSERT_TRUE(m_db.OpenSql("SELECT * FROM CLASS"));
    m_db.AddNew();
    m_db.SetString("CLASS_NAME", "7B");
    ASSERT_TRUE(m_db.OpenSql3("SELECT CLASS_NO FROM CLASS WHERE CLASS_NAME=?", {"7B"}));
    EXPECT_EQ(m_db.GetRecordCount3(), 0);
    m_db.CloseRecordset3();
    EXPECT_TRUE(m_db.Update());
    m_db.CloseRecordset();
    EXPECT_EQ(Count("SELECT * FROM CLASS WHERE CLASS_NAME='7B'"), 1);
}

TEST_F(DbTest, WalkingAndMoving)
{
    ASSERT_TRUE(m_db.OpenSql("SELECT * FROM ACT_MODE ORDER BY ACT_MODE_NO"));
    EXPECT_FALSE(m_db.IsEmpty());
    // The shipped mode numbers: 0 to 14, where 10 names no mode.
    const std::vector<int> numbers = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14};
    size_t seen = 0;
    // The second condition keeps a surplus row from indexing past the vector. The two checks after
    // the loop tell the cases apart: with 15 rows seen would be 14 but IsEOF false, with 13 rows
    // IsEOF true but seen too small.
    for (; !m_db.IsEOF() && seen < numbers.size(); m_db.MoveNext())
        EXPECT_EQ(m_db.GetInt("ACT_MODE_NO"), numbers[seen++]);
    EXPECT_TRUE(m_db.IsEOF());
    EXPECT_EQ(seen, numbers.size());
    EXPECT_FALSE(m_db.MoveNext()); // past the end already
    // Running past the end does not wear out the record set; MoveLast brings it back onto a row.
    EXPECT_TRUE(m_db.MoveLast());
    EXPECT_EQ(m_db.GetInt("ACT_MODE_NO"), 14);
    // Move counts rows from the current one: the last row is at index 13, three back is index 10,
    // which holds number 11.
    m_db.Move(-3);
    EXPECT_EQ(m_db.GetInt("ACT_MODE_NO"), 11);
    // A step beyond either end stops just outside the rows: past the last one here, before the
    // first one for -100 below.
    m_db.Move(100);
    EXPECT_TRUE(m_db.IsEOF());
    // GetBOF returns a status, 0 for success, and gives its answer through the argument. Starting
    // with true shows that the call really writes false.
    bool bof = true;
    EXPECT_EQ(m_db.GetBOF(bof), 0);
    EXPECT_FALSE(bof);
    m_db.Move(-100);
    EXPECT_EQ(m_db.GetBOF(bof), 0);
    EXPECT_TRUE(bof);
    m_db.CloseRecordset();

    ASSERT_TRUE(m_db.OpenSql("SELECT * FROM CLASS WHERE CLASS_NO <> 0"));
    EXPECT_TRUE(m_db.IsEmpty());
    // On an open but empty record set the move fails quietly, which lets callers use the result as
    // a test for rows.
    EXPECT_FALSE(m_db.MoveFirst());
    m_db.CloseRecordset();
    EXPECT_TRUE(m_ui->shown.empty());
}

// --- Getters and setters -------------------------------------------------

TEST_F(DbTest, NullsDatesAndWholeIntegers)
{
    ASSERT_TRUE(m_db.OpenSql("SELECT * FROM STUDENT"));
    m_db.AddNew();
    m_db.SetString("STUDENT_ID", "S1");
    m_db.SetString("AGE", "03-05-2009 14:07:09"); // month-day-year, as birth dates are written
    m_db.SetInt("DEVICE_NO", 40000);
    ASSERT_TRUE(m_db.Update());
    m_db.CloseRecordset();

    ASSERT_TRUE(m_db.OpenSql("SELECT * FROM STUDENT WHERE STUDENT_ID=?", {"S1"}));
    // STUDENT_NAME and SEX were not set on the new row and are NULL. Each getter turns NULL into
    // its own blank, an empty text or 0, and shows no message.
    EXPECT_EQ(m_db.GetString("STUDENT_NAME"), "");
    EXPECT_EQ(m_db.GetValueText("STUDENT_NAME", 0), "");
    EXPECT_EQ(m_db.GetInt("SEX"), 0);
    EXPECT_EQ(m_db.GetDouble("SEX"), 0.0);
    EXPECT_EQ(m_db.GetString("AGE"), "2009-03-05 14:07:09");
    EXPECT_EQ(m_db.GetValueText("AGE", 0), "2009-03-05 14:07:09");
    // Read whole: a 16-bit read would give -25536, another row's number.
    EXPECT_EQ(m_db.GetInt("DEVICE_NO"), 40000);
    EXPECT_EQ(m_db.GetLong("DEVICE_NO"), 40000);
    EXPECT_EQ(m_db.GetValueText("DEVICE_NO", 0), "40000");
    m_db.CloseRecordset();
    // Stored in the one date form, whatever form was written.
    ASSERT_TRUE(m_db.OpenSql("SELECT CAST(AGE AS TEXT) AS RAW FROM STUDENT"));
    // The cast makes an expression column without a declared date type, so this is the text as
    // stored and not a form the getter produced from it.
    EXPECT_EQ(m_db.GetString("RAW"), "2009-03-05 14:07:09");
    m_db.CloseRecordset();
    EXPECT_TRUE(m_ui->shown.empty());
}

// Rows read one at a time carry the values a record set's fields would hold,
// by position; reading them leaves the open record set where it was.
TEST_F(DbTest, RowsReadOneAtATimeMatchTheRecordSet)
{
    // The rows cover the values that are easy to confuse: NULL against empty text in STUDENT_NAME,
    // the number 42 in a text column, a NULL date, and 2.5 in SEX.
    ASSERT_TRUE(m_db.RunAction(
        "INSERT INTO STUDENT (STUDENT_ID, STUDENT_NAME, AGE, SEX, CLASS_NO) VALUES "
        "('S1', NULL, '03-05-2009 14:07:09', 1, 7), (42, 'Bo', NULL, 2.5, 8), ('S3', '', "
        "NULL, NULL, 9)"));
    // TWICE is computed and has no declared type. Ordering by CLASS_NO gives both ways of reading
    // the same row order, which the comparison by index relies on.
    const std::string sql = "SELECT STUDENT_ID, STUDENT_NAME, AGE, SEX, CLASS_NO * 2 AS TWICE "
                            "FROM STUDENT WHERE CLASS_NO >= ? ORDER BY CLASS_NO";
    std::vector<std::vector<CDbValue>> stepped;
    // The callback gets one row at a time and asks for the next by returning true.
    ASSERT_TRUE(m_db.ReadRows(sql, {7},
                              [&](const std::vector<CDbValue>& fields)
                              {
                                  stepped.push_back(fields);
                                  return true;
                              }));
    ASSERT_TRUE(m_db.OpenSql(sql, {7}));
    ASSERT_EQ(stepped.size(), 3u);
    for (const auto& fields : stepped)
    {
        // ReadRows gives values by position and GetField by name, so the column list of the record
        // set links the two.
        const auto& columns = m_db.GetRecordset()->GetColumns();
        ASSERT_EQ(fields.size(), columns.size());
        for (size_t i = 0; i < fields.size(); ++i)
        {
            std::string error;
            const CDbValue* field = m_db.GetRecordset()->GetField(columns[i].name, error);
            ASSERT_TRUE(field) << error;
            EXPECT_EQ(fields[i], *field) << columns[i].name;
        }
        m_db.MoveNext();
    }
    EXPECT_EQ(stepped[0][2].GetKind(), CDbValue::Kind::Date);
    EXPECT_EQ(stepped[1][0].GetKind(), CDbValue::Kind::Text); // stored as text by the column
    // Stopping after the first row; a failing query says why; the record
    // set opened before stays on its row.
    m_db.MoveFirst();
    int calls = 0;
    // The first call makes calls 1, and 1 < 1 is false, so reading stops after one row. Stopping
    // early is still a success; false from ReadRows is kept for failures.
    EXPECT_TRUE(m_db.ReadRows(sql, {7}, [&](const std::vector<CDbValue>&) { return ++calls < 1; }));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(m_db.ReadRows("SELECT NOPE FROM STUDENT", {},
                               [&](const std::vector<CDbValue>&) { return true; }));
    EXPECT_NE(m_db.GetLastErrorText().find("NOPE"), std::string::npos);
    // The statement has one mark and gets no value, so it is refused, as OpenSql refuses it.
    EXPECT_FALSE(m_db.ReadRows(sql, {}, [&](const std::vector<CDbValue>&) { return true; }));
    EXPECT_EQ(m_db.GetString("STUDENT_ID"), "S1");
    m_db.CloseRecordset();
    EXPECT_TRUE(m_ui->shown.empty());
}

// GetValueText picks one of a few fixed layouts from the precision and does not print that many
// places: 2 gives seven places and 8 gives sixteen. The value 3.75 is exact in binary, so the
// extra places are plain zeros.
TEST_F(DbTest, ValueTextPrecisions)
{
    struct Case
    {
        int precision;
        const char* expected;
    } cases[] = {
        {0, "3"},          // whole part, cut toward zero
        {2, "3.7500000"},  // up to 7: seven places
        {-1, "3.7500000"}, // negative counts as up to 7
        {7, "3.7500000"},
        {8, "3.7500000000000000"}, // 8 to 16: sixteen places
        {10, "3.7500000000000000"},
        {16, "3.7500000000000000"},
        {17, ""}, // above 16: nothing
    };
    ASSERT_TRUE(m_db.OpenSql("SELECT 3.75 AS CELL, -3.75 AS NEG, 7 AS WHOLE"));
    for (const auto& c : cases)
        EXPECT_EQ(m_db.GetValueText("cell", c.precision), c.expected) << c.precision;
    // Cut toward zero, -3.75 gives -3; rounding down or to the nearest would give -4.
    EXPECT_EQ(m_db.GetValueText("NEG", 0), "-3");
    // A whole number ignores the precision and gets no decimal places.
    EXPECT_EQ(m_db.GetValueText("WHOLE", 2), "7");
    m_db.CloseRecordset();

    // A single-precision column reads as the single it holds.
    ASSERT_TRUE(m_db.OpenSql("SELECT * FROM STAT_CLASS_MARK"));
    m_db.AddNew();
    m_db.SetInt("ACT_NO", 1);
    m_db.SetFloat("AVG_MARK", 0.1f);
    ASSERT_TRUE(m_db.Update());
    // Update leaves the new row current, so it can be read back without another query.
    EXPECT_EQ(m_db.GetFloat("AVG_MARK"), 0.1f);
    EXPECT_EQ(m_db.GetValueText("AVG_MARK", 2), "0.1000000");
    // The single nearest to 0.1 is about 0.10000000149, which shows at sixteen places. A double
    // 0.1 would print only zeros after the 1.
    EXPECT_EQ(m_db.GetValueText("AVG_MARK", 16), "0.1000000014901161");
    m_db.CloseRecordset();
}

TEST_F(DbTest, FieldsGiveTheWholeNumbersTheGettersGive)
{
    // Dates, singles, numbers beyond an int, halves, NULLs and number-like
    // text: a field's ToInt is what GetLong and GetInt read by name.
    ASSERT_TRUE(m_db.RunAction("CREATE TABLE T (K INTEGER, D DATETIME, F FLOAT, R REAL, S TEXT)"));
    ASSERT_TRUE(m_db.RunAction(
        "INSERT INTO T VALUES (1, '03-05-2009 14:07:09', 0.1, 2.5, ' 12 '), (2, NULL, NULL, "
        "-7.5, 'x'), (3, 'not a date', 3, 1e300, NULL), (4, '2013-05-06', 1.5, 0, ''), "
        "(5, 40000, 9e12, -3e10, 7), (6, 1, -2.5, 9223372036854775807, '-9e99')"));
    // E is an expression column of reals, 2.5 for the first row, so rounding is also compared
    // where no declared type helps.
    const std::string sql = "SELECT K, D, F, R, S, K * 2.5 AS E FROM T ORDER BY K";
    const char* const names[] = {"K", "D", "F", "R", "S", "E"};
    std::vector<std::vector<int>> whole;
    ASSERT_TRUE(m_db.ReadRows(sql, {},
                              [&](const std::vector<CDbValue>& fields)
                              {
                                  whole.emplace_back();
                                  for (const CDbValue& field : fields)
                                      whole.back().push_back(field.ToInt());
                                  return true;
                              }));
    ASSERT_EQ(whole.size(), 6u);
    ASSERT_TRUE(m_db.OpenSql(sql));
    // Both sides step together: whole[row] came from ReadRows and the record set moves on once per
    // row. ORDER BY K keeps the two in the same order.
    for (size_t row = 0; row < whole.size(); ++row, m_db.MoveNext())
        for (size_t i = 0; i < 6; ++i)
        {
            EXPECT_EQ(whole[row][i], m_db.GetLong(names[i])) << row << " " << names[i];
            EXPECT_EQ(whole[row][i], m_db.GetInt(names[i])) << row << " " << names[i];
        }
    m_db.CloseRecordset();
    EXPECT_EQ(whole[0][1], 0);  // a date
    EXPECT_EQ(whole[0][3], 3);  // 2.5 rounds away from zero
    EXPECT_EQ(whole[0][4], 12); // blanks around a number
    EXPECT_EQ(whole[1][3], -8);
    // Values outside the range of an int go to its nearest end and do not wrap: 1e300 and 9e12
    // give INT_MAX, -3e10 gives INT_MIN. Text is turned into a number first, so '-9e99' ends at
    // INT_MIN too.
    EXPECT_EQ(whole[2][3], INT_MAX);
    // A plain number in the DATETIME column keeps its value, while date text in the same column
    // reads as 0.
    EXPECT_EQ(whole[4][1], 40000);
    EXPECT_EQ(whole[4][2], INT_MAX);
    EXPECT_EQ(whole[4][3], INT_MIN);
    EXPECT_EQ(whole[5][3], INT_MAX);
    EXPECT_EQ(whole[5][4], INT_MIN);
    EXPECT_TRUE(m_ui->shown.empty());
}

TEST_F(DbTest, SetBoolStoresYesForAnyNonZero)
{
    // Sorted by name, so the first two rows here are the same two when the table is read again
    // below.
    ASSERT_TRUE(m_db.OpenSql("SELECT * FROM SYSTEM ORDER BY SYSTEM_ITEMNAME"));
    m_db.SetBool("SYSTEM_ITEMSTATE", 5);
    ASSERT_TRUE(m_db.Update());
    // Update stays on the row it wrote, so one step leads to the second row.
    m_db.MoveNext();
    m_db.SetBool("SYSTEM_ITEMSTATE", 0);
    ASSERT_TRUE(m_db.Update());
    m_db.CloseRecordset();
    ASSERT_TRUE(m_db.OpenSql("SELECT * FROM SYSTEM ORDER BY SYSTEM_ITEMNAME"));
    EXPECT_EQ(m_db.GetLong("SYSTEM_ITEMSTATE"), 1);
    m_db.MoveNext();
    EXPECT_EQ(m_db.GetLong("SYSTEM_ITEMSTATE"), 0);
    m_db.CloseRecordset();
}

// GetString and GetLong return their blank for an unknown field without a word, whereas GetFloat
// and GetDouble show a message. The two messages come from an unknown field and from text that
// cannot be read as a number.
TEST_F(DbTest, FieldFailuresShowOnlyForRealReads)
{
    ASSERT_TRUE(m_db.OpenSql("SELECT * FROM ACT_MODE"));
    EXPECT_EQ(m_db.GetString("NO_SUCH"), "");
    EXPECT_EQ(m_db.GetLong("NO_SUCH"), 0);
    EXPECT_TRUE(m_ui->shown.empty());
    EXPECT_EQ(m_db.GetFloat("NO_SUCH"), 0.0f);
    EXPECT_EQ(m_db.GetDouble("ACT_MODE_NAME"), 0.0); // text that is no number
    EXPECT_EQ(m_ui->shown.size(), 2u);
    for (const auto& shown : m_ui->shown)
        EXPECT_EQ(shown.text.find("NO_SUCH"), std::string::npos) << "field names are not shown";
    m_db.CloseRecordset();
}

TEST_F(DbTest, FieldNamesAndTextCompareIgnoreCase)
{
    // SQLite compares text with = by exact bytes unless a collation says otherwise, so the next
    // query finds this row only with a case-ignoring collation in force. Table and field names
    // ignore case as well.
    ASSERT_TRUE(m_db.OpenSql("INSERT INTO CLASS (CLASS_NAME) VALUES (?)", {"Grade Five"}));
    ASSERT_TRUE(m_db.OpenSql("SELECT * FROM [class] WHERE CLASS_NAME = ?", {"GRADE five"}));
    ASSERT_EQ(m_db.GetRecordCount(), 1);
    EXPECT_EQ(m_db.GetString("class_name"), "Grade Five");
    EXPECT_EQ(m_db.GetLong("Class_No"), 1);
    m_db.CloseRecordset();
}

// --- Writing rows --------------------------------------------------------

TEST_F(DbTest, NumbersStartAtOneAndAreNeverReused)
{
    auto add = [&](const std::string& name)
    {
        EXPECT_TRUE(m_db.OpenSql("SELECT * FROM CLASS"));
        m_db.AddNew();
        m_db.SetString("CLASS_NAME", name);
        EXPECT_TRUE(m_db.Update());
        // Update fills the generated number into the current row, so it has to be read before
        // CloseRecordset.
        int number = m_db.GetLong("CLASS_NO"); // the new number, read back at once
        m_db.CloseRecordset();
        return number;
    };
    EXPECT_EQ(add("A"), 1);
    EXPECT_EQ(add("B"), 2);
    ASSERT_TRUE(m_db.OpenSql("DELETE FROM CLASS WHERE CLASS_NO=2"));
    // A plain SQLite integer key would hand out 2 again, as largest + 1. A reused number would tie
    // rows that still refer to the deleted class to the new one. Even with the table emptied
    // below, the count goes on at 4.
    EXPECT_EQ(add("C"), 3);
    ASSERT_TRUE(m_db.OpenSql("DELETE FROM CLASS"));
    EXPECT_EQ(add("D"), 4);
    EXPECT_EQ(m_db.GetLastInsertNo(), 4);
}

TEST_F(DbTest, ChangingARowThroughASelect)
{
    ASSERT_TRUE(m_db.OpenSql("INSERT INTO ANSWER (STUDENT_NO, ACT_NO, QU_NO, ANS_RATE) "
                             "VALUES (1, 1, 1, '__'), (1, 1, 2, '__'), (2, 1, 1, 'a')"));
    // ANSWER has no single key: the row is found by the values it was read with.
    ASSERT_TRUE(m_db.OpenSql("SELECT * FROM ANSWER WHERE STUDENT_NO=1 AND QU_NO=2"));
    // Without an AddNew the setters change the current row, and nothing reaches the table before
    // Update.
    m_db.SetString("ANS_RATE", "B");
    m_db.SetInt("ANS_MARK", 5);
    ASSERT_TRUE(m_db.Update());
    m_db.CloseRecordset();
    EXPECT_EQ(Count("SELECT * FROM ANSWER WHERE ANS_RATE='B' AND ANS_MARK=5 AND QU_NO=2"), 1);
    // The row for question 1 still has '__', so the change did not spread to the row beside it.
    EXPECT_EQ(Count("SELECT * FROM ANSWER WHERE ANS_RATE='__'"), 1);
    EXPECT_TRUE(m_ui->shown.empty());
}

TEST_F(DbTest, WriteFailuresAreShownAndWriteNothing)
{
    // A date that is no date.
    ASSERT_TRUE(m_db.OpenSql("SELECT * FROM ACTION_TABLE"));
    m_db.AddNew();
    m_db.SetInt("ACT_NO", 1);
    m_db.SetString("ACT_DATE", "yesterday");
    // The bad date makes the whole row fail: Update returns false with one message, and neither
    // the date nor ACT_NO is stored.
    EXPECT_FALSE(m_db.Update());
    m_db.CloseRecordset();
    EXPECT_EQ(m_ui->shown.size(), 1u);
    EXPECT_EQ(Count("SELECT * FROM ACTION_TABLE"), 0);

    // A row deleted since it was read.
    ASSERT_TRUE(m_db.OpenSql("INSERT INTO SUBJECT (SUBJECT_NAME) VALUES ('Maths')"));
    ASSERT_TRUE(m_db.OpenSql("SELECT * FROM SUBJECT"));
    // Deletes through the second record set while the first still holds the Maths row in memory.
    // The following Update finds no row to change, and that must count as a failure or the user's
    // edit would vanish silently.
    ASSERT_TRUE(m_db.OpenSql2("DELETE FROM SUBJECT"));
    m_db.SetString("SUBJECT_NAME", "Physics");
    EXPECT_FALSE(m_db.Update());
    m_db.CloseRecordset();
    EXPECT_EQ(m_ui->shown.size(), 2u);

    // A query over several tables writes to none.
    ASSERT_TRUE(m_db.OpenSql("SELECT * FROM QRY470_STUDENTANDCLASS"));
    m_db.AddNew();
    m_db.SetString("CLASS_NAME", "x");
    EXPECT_TRUE(m_db.Update()); // nothing pending: AddNew was refused
    m_db.CloseRecordset();
    EXPECT_EQ(Count("SELECT * FROM CLASS WHERE CLASS_NO <> 0"), 0);
}

TEST_F(DbTest, DeletingWhileWalkingSkipsNoRow)
{
    ASSERT_TRUE(m_db.OpenSql("INSERT INTO GROUPMARK (ACT_NO, GROUP_NO) "
                             "VALUES (1, 1), (1, 2), (1, 3), (1, 4)"));
    ASSERT_TRUE(m_db.OpenSql("SELECT * FROM GROUPMARK ORDER BY GROUP_NO"));
    std::vector<int> seen;
    // MoveNext runs after each row, deleted or not. A DeleteCurrent that already stepped onto the
    // next row would make this loop skip one: after deleting 1 it would go straight to 3.
    for (; !m_db.IsEOF(); m_db.MoveNext())
    {
        seen.push_back(m_db.GetInt("GROUP_NO"));
        if (seen.back() <= 2)
            m_db.DeleteCurrent();
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
    // The deleted rows leave the count at once, without running the query again.
    EXPECT_EQ(m_db.GetRecordCount(), 2);
    m_db.CloseRecordset();
    EXPECT_EQ(Count("SELECT * FROM GROUPMARK"), 2);

    ASSERT_TRUE(m_db.OpenSql("SELECT * FROM GROUPMARK"));
    m_db.DeleteAll();
    EXPECT_TRUE(m_db.IsEOF());
    m_db.CloseRecordset();
    EXPECT_EQ(Count("SELECT * FROM GROUPMARK"), 0);
}

TEST_F(DbTest, QuotesInNamesAreStoredFoundAndDeleted)
{
    // Each name holds characters that would end a text or a quoted name if it were pasted into the
    // SQL. Passed as values they are only data, so each is stored and found exactly as written.
    const char* names[] = {"5'A", "O''Brien", "\"quoted\"", "x'); DROP TABLE CLASS; --",
                           "[bracket]"};
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(m_db.OpenSql("INSERT INTO CLASS (CLASS_NAME) VALUES (?)", {name}));
        EXPECT_EQ(Count("SELECT * FROM CLASS WHERE CLASS_NAME=?", {name}), 1);
        ASSERT_TRUE(m_db.OpenSql("SELECT CLASS_NAME FROM CLASS WHERE CLASS_NAME=?", {name}));
        EXPECT_EQ(m_db.GetString("CLASS_NAME"), name);
        m_db.CloseRecordset();
        ASSERT_TRUE(m_db.OpenSql("DELETE FROM CLASS WHERE CLASS_NAME=?", {name}));
        EXPECT_EQ(Count("SELECT * FROM CLASS WHERE CLASS_NO <> 0"), 0);
    }
    // An export header from data stays one column name.
    std::string header = "Name \"and\" [ID]";
    ASSERT_TRUE(m_db.OpenSql("SELECT ACT_MODE_NAME AS " + CAdoDatabase::QuoteName(header) +
                             " FROM ACT_MODE WHERE ACT_MODE_NO=0"));
    // The field is looked up by the original header, quotes and brackets included, so quoting must
    // not alter the name the column ends up with.
    EXPECT_EQ(m_db.GetString(header), "Testing ---> Normal Quiz");
    m_db.CloseRecordset();
}

TEST_F(DbTest, RollbackLeavesNoRowAndCommitKeepsThem)
{
    // The rollback round runs first and must leave both tables empty. Were its row kept, the
    // insert of TitleID 1 in the commit round would fail.
    for (bool commit : {false, true})
    {
        SCOPED_TRACE(commit);
        ASSERT_TRUE(m_db.BeginTrans());
        ASSERT_TRUE(m_db.OpenSql("INSERT INTO TITLE_ID (TitleID, TestTitle) VALUES (1, 't')"));
        ASSERT_TRUE(m_db.OpenSql("SELECT * FROM TEST"));
        m_db.AddNew();
        m_db.SetInt("TEST_NO", 1);
        ASSERT_TRUE(m_db.Update());
        m_db.CloseRecordset();
        // The same number again fails half-way; the writer rolls back.
        EXPECT_FALSE(m_db.OpenSql("INSERT INTO TITLE_ID (TitleID, TestTitle) VALUES (1, 'u')"));
        ASSERT_TRUE(commit ? m_db.CommitTrans() : m_db.Rollback());
        EXPECT_EQ(Count("SELECT * FROM TITLE_ID"), commit ? 1 : 0);
        EXPECT_EQ(Count("SELECT * FROM TEST"), commit ? 1 : 0);
    }
    EXPECT_FALSE(m_db.CommitTrans()); // none running
    // Changes of a connection closed mid-transaction are not kept.
    ASSERT_TRUE(m_db.BeginTrans());
    ASSERT_TRUE(m_db.OpenSql("DELETE FROM TITLE_ID"));
    m_db.Close();
    ASSERT_TRUE(m_db.Open());
    // The one row left is from the commit round: closing undid the DELETE.
    EXPECT_EQ(Count("SELECT * FROM TITLE_ID"), 1);
}

// RunAction keeps a statement by its text and runs it again with new values. Its failures show no
// message; the caller learns the reason from GetLastErrorText.
TEST_F(DbTest, KeptActionStatementsRunAgainWithNewValues)
{
    const std::string insert = "INSERT INTO TITLE_ID (TitleID, TestTitle) VALUES (?, ?), (?, ?)";
    ASSERT_TRUE(m_db.RunAction(insert, {1, "a", 2, "b"}));
    ASSERT_TRUE(m_db.RunAction(insert, {3, "c", 4, CDbValue()}));
    // A failing run leaves the kept statement ready for the next one.
    const struct
    {
        std::string sql;
        std::vector<CDbValue> params;
    } bad[] = {
        {insert, {1, "again", 5, "e"}}, // key taken: nothing of it stays
        {insert, {5, "e"}},             // too few values
        {"INSERT INTO NO_SUCH_TABLE VALUES (1)", {}},
        {"DELETE FROM TITLE_ID; DELETE FROM TEST", {}}, // a second statement is refused
        {"SELECT * FROM TITLE_ID", {}},                 // rows have nowhere to go
    };
    for (const auto& b : bad)
    {
        SCOPED_TRACE(b.sql);
        EXPECT_FALSE(m_db.RunAction(b.sql, b.params));
        EXPECT_FALSE(m_db.GetLastErrorText().empty());
    }
    // Works only if the failing runs left nothing behind. Had the run with the taken key 1 still
    // stored its second row, key 5 would now be taken too.
    ASSERT_TRUE(m_db.RunAction(insert, {5, "e", 6, "f"}));
    EXPECT_TRUE(m_ui->shown.empty());
    ASSERT_TRUE(m_db.OpenSql("SELECT TitleID, TestTitle FROM TITLE_ID ORDER BY TitleID"));
    std::string seen;
    for (; !m_db.IsEOF(); m_db.MoveNext())
        seen += m_db.GetString("TitleID") + m_db.GetString("TestTitle") + " ";
    m_db.CloseRecordset();
    // Row 4 was given a NULL title, which reads as empty text, so only its number appears.
    EXPECT_EQ(seen, "1a 2b 3c 4 5e 6f ");
    // Reopening drops the kept statements with the old connection.
    m_db.Close();
    ASSERT_TRUE(m_db.Open());
    // Removes 5 and 6, leaving the four rows counted next. A statement kept from the closed
    // connection could not run here.
    EXPECT_TRUE(m_db.RunAction("DELETE FROM TITLE_ID WHERE TitleID > ?", {4}));
    EXPECT_EQ(Count("SELECT * FROM TITLE_ID"), 4);
    m_db.Close();
    EXPECT_FALSE(m_db.RunAction("DELETE FROM TITLE_ID"));
}

TEST_F(DbTest, DatabaseWithoutTheReportIndexesGetsThemWhenOpened)
{
    ASSERT_TRUE(m_db.OpenSql("INSERT INTO ANSWER (STUDENT_NO, ACT_NO, QU_NO, ANS_RATE) VALUES "
                             "(1, 7, 1, 'A'), (2, 7, 1, 'B'), (1, 7, 2, 'C')"));
    ASSERT_TRUE(m_db.OpenSql("INSERT INTO ACTIVITY_GROUP_INFO (ACT_NO, GROUP_NO, STUDENT_NO) "
                             "VALUES (7, 1, 1), (7, 2, 2), (8, 1, 1)"));
    struct Case
    {
        const char* index;
        const char* query; // what a report asks, which the index serves
        const char* count;
        int rows;
    };
    const Case cases[] = {
        {"ANSWER_BY_QUESTION", "SELECT ANS_RATE FROM ANSWER WHERE ACT_NO=7 AND QU_NO=1",
         "SELECT * FROM ANSWER WHERE ACT_NO=7 AND QU_NO=1", 2},
        {"ACTIVITY_GROUP_BY_ACTIVITY",
         "SELECT A.ANS_RATE FROM ANSWER A JOIN ACTIVITY_GROUP_INFO G ON G.ACT_NO=A.ACT_NO AND "
         "G.STUDENT_NO=A.STUDENT_NO WHERE A.ACT_NO=7 AND A.QU_NO=1",
         "SELECT * FROM ACTIVITY_GROUP_INFO WHERE ACT_NO=7", 2},
    };
    // Dropping the indexes makes this a file that lacks them, so whatever the plans show after the
    // next Open was put there by opening.
    for (const Case& c : cases)
        ASSERT_TRUE(m_db.OpenSql(std::string("DROP INDEX ") + c.index)) << c.index;
    m_db.Close();
    // EXPLAIN QUERY PLAN returns rows whose detail column names the index SQLite would use.
    // Finding the name there proves both that the index exists and that the query is served by it.
    auto plan = [&](const std::string& query)
    {
        EXPECT_TRUE(m_db.OpenSql2("EXPLAIN QUERY PLAN " + query));
        std::string detail;
        for (; !m_db.GetRecordset2()->IsEOF(); m_db.GetRecordset2()->MoveNext())
        {
            std::string error;
            detail += m_db.GetRecordset2()->GetField("detail", error)->AsText() + "\n";
        }
        m_db.CloseRecordset2();
        return detail;
    };
    ASSERT_TRUE(m_db.Open());
    for (const Case& c : cases)
    {
        EXPECT_NE(plan(c.query).find(c.index), std::string::npos) << c.index << "\n"
                                                                  << plan(c.query);
        // The rows must survive the index being built: two answers for activity 7, question 1, and
        // two group rows for activity 7, the one for activity 8 left out.
        EXPECT_EQ(Count(c.count), c.rows) << c.index;
    }
    EXPECT_TRUE(m_ui->shown.empty());

    // A file of other tables opens as it is.
    m_db.Close();
    const std::string other = (m_dir / "other.db").string();
    sqlite3* raw = nullptr;
    // Created through SQLite directly, so nothing of this program's tables gets into the file.
    ASSERT_EQ(sqlite3_open(other.c_str(), &raw), SQLITE_OK);
    sqlite3_exec(raw, "CREATE TABLE T (A INTEGER)", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    ASSERT_TRUE(m_db.OpenFile(other));
    // sqlite_master has one row for each table or index. A count of 1 means only the table itself
    // is there and opening added nothing.
    EXPECT_EQ(Count("SELECT * FROM sqlite_master"), 1);
    EXPECT_TRUE(m_ui->shown.empty());
}

// --- Error texts ---------------------------------------------------------

TEST(CAdoDatabaseErrors, ErrorTextFromCode)
{
    // The system's text wins when there is one; otherwise the code decides. Dispatch numbers count
    // from 0x80040200, so 0x80040201 is #1 and 0x8004FFFF is 0xFDFF, or #65023. Other codes are
    // shown in hex, 14 as 0xE.
    struct Case
    {
        unsigned long code;
        const char* system;
        const char* expected;
    } cases[] = {
        {0x80004005UL, "Disk full.\r\n", "Disk full."}, // the system's text, line end removed
        {0x80040201UL, "", "IDispatch error #1"},       // first of the dispatch range
        {0x8004FFFFUL, "", "IDispatch error #65023"},   // last of it
        {0x80040200UL, "", "Unknown error 0x80040200"}, // just below
        {14UL, "", "Unknown error 0xE"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CAdoDatabase::FormatErrorText(c.code, c.system), c.expected);
}

// --- Workbooks through the workbook source -------------------------------

namespace
{

// Stands in for the code that reads and writes real workbooks. It notes each request, serves one
// fixed sheet, and on Save reads a cell back from the database, so tests can see when saving
// happens and what it would write.
class FakeWorkbook : public CWorkbookTableSource
{
public:
    bool Load(CAdoDatabase& db, const Request& request, std::string& error) override
    {
        loaded = request;
        if (request.path.find("broken") != std::string::npos)
        {
            error = "The workbook is damaged.";
            return false;
        }
        // The headers include an empty and a repeated one, to be named by position as F3 and F4.
        // The second row has a NULL score and one value fewer than there are columns.
        return db.LoadSheet("AnswerSheet", {"ID", "Score", "", "ID"},
                            {{"S1", 3.75, 1, "x"}, {"S2", nullptr, 2}});
    }
    bool Save(CAdoDatabase& db, const Request& request, std::string&) override
    {
        ++saves;
        savedPath = request.path;
        // Runs while the database is being closed or reopened, so the changed rows must still be
        // open to queries during Save.
        db.OpenSql("SELECT Score FROM [AnswerSheet$] WHERE ID='S2'");
        savedScore = db.GetValueText("Score", 0);
        db.CloseRecordset();
        return true;
    }
    Request loaded;
    int saves = 0;
    std::string savedScore, savedPath;
};

} // namespace

TEST(CAdoDatabaseWorkbook, SheetReadsAsATableThroughTheSource)
{
    ScriptedUi::Guard ui;
    {
        CAdoDatabase db;
        db.SetDatabasePath("/tmp/sheet.xls;Extended Properties='Excel 8.0;HDR=Yes;IMEX=1'");
        EXPECT_FALSE(db.Open()) << "no source registered";
        EXPECT_EQ(ui->shown.size(), 1u);
    }
    // The test keeps its own pointer, so the notes in the fake can be read after the database
    // objects are gone.
    auto source = std::make_shared<FakeWorkbook>();
    CAdoDatabase::SetWorkbookSource(source);
    {
        CAdoDatabase db;
        db.SetExcel12Path("/tmp/broken.xlsx;Extended Properties='Excel 12.0;HDR=Yes;IMEX=2;'");
        EXPECT_FALSE(db.Open());
        EXPECT_EQ(ui->shown.size(), 2u);
        EXPECT_EQ(ui->shown.back().text, "The workbook is damaged.");
    }
    {
        CAdoDatabase db;
        db.SetExcel12Path("/tmp/sheet.xlsx;Extended Properties='Excel 12.0;HDR=Yes;IMEX=2;'");
        ASSERT_TRUE(db.Open());
        // The request carries the path without the extended properties, whose HDR=Yes and IMEX=2
        // arrive as header and importMode.
        EXPECT_EQ(source->loaded.path, "/tmp/sheet.xlsx");
        EXPECT_TRUE(source->loaded.header);
        EXPECT_EQ(source->loaded.importMode, 2);
        EXPECT_TRUE(source->loaded.newFormat);
        ASSERT_TRUE(db.OpenSql("SELECT * FROM [answersheet$];")); // sheet name in any case
        EXPECT_EQ(db.GetRecordCount(), 2);
        EXPECT_EQ(db.GetValueText("Score", 0), "3");
        EXPECT_EQ(db.GetValueText("Score", 2), "3.7500000");
        EXPECT_EQ(db.GetValueText("F3", 0), "1"); // empty header named by position
        EXPECT_EQ(db.GetValueText("F4", 0), "x"); // repeated header too
        // The second row is S2, whose score was NULL. It is the cell that Save reads back.
        db.MoveNext();
        db.SetString("Score", "9");
        ASSERT_TRUE(db.Update());
        db.CloseRecordset();
        db.Close();
    }
    // Close wrote the workbook once, and the destructor at the end of the block did not write it
    // again.
    EXPECT_EQ(source->saves, 1);
    EXPECT_EQ(source->savedScore, "9");
    // The source is static; left in place it would serve later tests, and the first part of this
    // test relies on none being registered.
    CAdoDatabase::SetWorkbookSource(nullptr);
    EXPECT_EQ(ui->shown.size(), 2u);
}

// --- Finding the row a change or delete is for ---------------------------

TEST_F(DbTest, ChangeOrDeleteReachesOnlyTheRowThatWasRead)
{
    ASSERT_TRUE(m_db.OpenSql("INSERT INTO STUDENT (STUDENT_ID, STUDENT_NAME) "
                             "VALUES ('S1', 'Ann'), ('S2', 'Ann')"));
    ASSERT_TRUE(m_db.OpenSql("INSERT INTO ANSWER (STUDENT_NO, ACT_NO, QU_NO, ANS_RATE) "
                             "VALUES (1, 1, 1, 'A'), (1, 2, 1, 'A')"));

    // Only the name was read: another student of that name must not change.
    ASSERT_TRUE(m_db.OpenSql("SELECT STUDENT_NAME FROM STUDENT WHERE STUDENT_ID='S2'"));
    m_db.SetString("STUDENT_NAME", "Anna");
    // The result is not checked, because the point is the other student named Ann. The name is the
    // only column read, so it alone cannot tell S1 from S2.
    m_db.Update();
    m_db.CloseRecordset();
    EXPECT_EQ(Count("SELECT * FROM STUDENT WHERE STUDENT_ID='S1' AND STUDENT_NAME='Ann'"), 1);

    // Rows of another activity that look the same in the read columns stay.
    ASSERT_TRUE(m_db.OpenSql("SELECT ANS_RATE FROM ANSWER WHERE ACT_NO=2"));
    // Both answers read as 'A', so a delete that matched on the read column alone would take the
    // row of activity 1 as well.
    m_db.DeleteAll();
    m_db.CloseRecordset();
    EXPECT_EQ(Count("SELECT * FROM ANSWER WHERE ACT_NO=1"), 1);

    // Reading every column, rows that are wholly alike are interchangeable.
    ASSERT_TRUE(m_db.OpenSql("INSERT INTO GROUPMARK VALUES (3, 1, 0, 0), (3, 1, 0, 0)"));
    ASSERT_TRUE(m_db.OpenSql("SELECT * FROM GROUPMARK WHERE ACT_NO=3"));
    // Two identical rows exist, and the change must reach exactly one. Changing both would leave
    // no row as it was read for the DeleteCurrent below, and two rows with MARK 7.
    m_db.SetInt("MARK", 7);
    EXPECT_TRUE(m_db.Update());
    m_db.MoveNext();
    m_db.DeleteCurrent();
    m_db.CloseRecordset();
    EXPECT_EQ(Count("SELECT * FROM GROUPMARK WHERE ACT_NO=3 AND MARK=7"), 1);
    EXPECT_EQ(Count("SELECT * FROM GROUPMARK"), 1);
}

TEST_F(DbTest, RowsWrittenByStatementsCanBeChangedThroughASelect)
{
    // A real that is no exact single, and a date not in the stored form, as
    // statements (not the setters) may leave them.
    ASSERT_TRUE(m_db.OpenSql("INSERT INTO STAT_CLASS_MARK (ACT_NO, AVG_MARK) VALUES (1, 0.1)"));
    ASSERT_TRUE(m_db.OpenSql("INSERT INTO STUDENT_PRESENT (ACT_NO, STUDENT_NO, PRESENT_TIME) "
                             "VALUES (1, 1, '3/5/2009 14:07:09')"));
    struct Case
    {
        const char* select;
        const char* field;
        const char* check;
    } cases[] = {
        {"SELECT * FROM STAT_CLASS_MARK", "FULL_MARK",
         "SELECT * FROM STAT_CLASS_MARK WHERE FULL_MARK=9"},
        {"SELECT * FROM STUDENT_PRESENT", "PRESENT_STATE",
         "SELECT * FROM STUDENT_PRESENT WHERE PRESENT_STATE=9"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.select);
        ASSERT_TRUE(m_db.OpenSql(c.select));
        // The setter touches another column, so the row must be found despite its odd value.
        // Searching with the value as a getter gives it, 0.1 as a single or the date rewritten
        // year first, would not match what is stored.
        m_db.SetInt(c.field, 9);
        EXPECT_TRUE(m_db.Update());
        EXPECT_EQ(Count(c.check), 1);
        // The delete follows the update without a new query, so it has to find the row as the
        // update just left it.
        m_db.DeleteCurrent();
        m_db.CloseRecordset();
        EXPECT_EQ(Count(c.select), 0);
    }
    EXPECT_TRUE(m_ui->shown.empty());
}

TEST_F(DbTest, AnotherAddNewWritesThePendingRowFirst)
{
    ASSERT_TRUE(m_db.OpenSql("SELECT * FROM SUBJECT WHERE SUBJECT_NO <> 0"));
    m_db.AddNew();
    m_db.SetString("SUBJECT_NAME", "Maths");
    // Moving on to a new row must not lose the one being filled in: Maths is written here, and the
    // final Update writes Physics.
    m_db.AddNew();
    m_db.SetString("SUBJECT_NAME", "Physics");
    EXPECT_TRUE(m_db.Update());
    EXPECT_EQ(m_db.GetRecordCount(), 2);
    m_db.CloseRecordset();
    EXPECT_EQ(Count("SELECT * FROM SUBJECT WHERE SUBJECT_NO <> 0"), 2);
}

TEST_F(DbTest, ProgramNumberedKeysStartAtOne)
{
    // Last + 1 in the record set that then takes the new row.
    for (const char* table : {"TEST", "ACTION_TABLE"})
    {
        SCOPED_TRACE(table);
        const std::string key = std::string(table) == "TEST" ? "TEST_NO" : "ACT_NO";
        for (int expected : {1, 2})
        {
            ASSERT_TRUE(m_db.OpenSql(std::string("SELECT * FROM ") + table + " ORDER BY " + key));
            // MoveLast fails on an empty table, which gives 1. Otherwise ORDER BY makes the last
            // row the one with the largest key, so the second round gets 2.
            int next = m_db.MoveLast() ? m_db.GetInt(key) + 1 : 1;
            EXPECT_EQ(next, expected);
            m_db.AddNew();
            m_db.SetInt(key, next);
            EXPECT_TRUE(m_db.Update());
            m_db.CloseRecordset();
        }
    }
    // Largest + 1, an empty table reading as 0.
    for (int expected : {1, 2})
    {
        ASSERT_TRUE(m_db.OpenSql("SELECT Max(TitleID) As MaxID FROM [TITLE_ID];"));
        // Max over an empty table still returns one row, holding NULL. GetInt reads that as 0, so
        // the first number is 1.
        int next = m_db.GetInt("MaxID") + 1;
        m_db.CloseRecordset();
        EXPECT_EQ(next, expected);
        ASSERT_TRUE(
            m_db.OpenSql("INSERT INTO TITLE_ID (TitleID, TestTitle) VALUES (?, 't')", {next}));
    }
    EXPECT_TRUE(m_ui->shown.empty());
}

TEST(CAdoDatabaseWorkbook, ChangedRowsGoBackToTheWorkbookTheyCameFrom)
{
    ScriptedUi::Guard ui;
    auto source = std::make_shared<FakeWorkbook>();
    CAdoDatabase::SetWorkbookSource(source);
    {
        CAdoDatabase db;
        db.SetExcel12Path("/tmp/first.xlsx;Extended Properties='Excel 12.0;HDR=Yes;IMEX=2;'");
        ASSERT_TRUE(db.Open());
        // Changes made by a statement mark the workbook as changed, just as those made through
        // Update do.
        ASSERT_TRUE(db.OpenSql("UPDATE [AnswerSheet$] SET Score=? WHERE ID='S2'", {8}));
        // Pointed at the next workbook and opened again without a Close.
        db.SetExcel12Path("/tmp/second.xlsx;Extended Properties='Excel 12.0;HDR=Yes;IMEX=2;'");
        // Opening again first saves the old data, and it must go to the path it was loaded from.
        // The object already points at second.xlsx, so using the current path would overwrite the
        // wrong workbook.
        ASSERT_TRUE(db.Open());
        EXPECT_EQ(source->saves, 1);
        EXPECT_EQ(source->savedPath, "/tmp/first.xlsx");
        EXPECT_EQ(source->savedScore, "8");
    } // unchanged: nothing written back
    // The second workbook was only opened, so destroying the object adds no save and the count
    // stays at 1.
    EXPECT_EQ(source->saves, 1);
    CAdoDatabase::SetWorkbookSource(nullptr);
    EXPECT_TRUE(ui->shown.empty());
}
