/*
 * Checks what a freshly built database holds: its tables and view, the rows it ships with, the
 * column order and the way the class list view joins. ExpectShippedContent does the bulk of the
 * work and is run twice, once on a copy of the fixture's template and once on a copy of the
 * database in the install folder, so both are held to the same content. The remaining tests start
 * from the fixture's empty roster and add their own rows. All queries except those made through
 * Count share the one main record set, so each block that reads rows closes it before the next
 * query.
 */
#include "tests/db/DbFixture.h"

#include "app/db/CPasswordHasher.h"

#include <cstdio>
#include <set>

namespace
{

// Works for a table or a view: LIMIT 0 fetches no rows, yet the record set still carries its
// column names in the order SELECT * gives them. If the query fails the list comes back empty,
// which no caller expects, so the failure shows up in the caller's comparison.
std::vector<std::string> Columns(CAdoDatabase& db, const std::string& table)
{
    std::vector<std::string> names;
    if (db.OpenSql("SELECT * FROM " + CAdoDatabase::QuoteName(table) + " LIMIT 0"))
    {
        for (const auto& c : db.GetRecordset()->GetColumns())
            names.push_back(c.name);
        db.CloseRecordset();
    }
    return names;
}

// Checks a database file against the shipped layout and rows.
void ExpectShippedContent(CAdoDatabase& db, const std::string& adminPassword)
{
    // Sets make the comparison independent of creation order, while a missing or an additional
    // name still fails. An ASSERT that fails below leaves only this function, not the test that
    // called it.
    std::set<std::string> tables, views;
    // SQLite's own tables, such as the sqlite_sequence the fixture edits, are listed in
    // sqlite_master too and have to be left out.
    ASSERT_TRUE(db.OpenSql("SELECT type, name FROM sqlite_master "
                           "WHERE type IN ('table','view') AND name NOT LIKE 'sqlite_%'"));
    for (; !db.IsEOF(); db.MoveNext())
        (db.GetString("type") == "view" ? views : tables).insert(db.GetString("name"));
    db.CloseRecordset();
    EXPECT_EQ(tables, (std::set<std::string>{"CLASS",
                                             "STUDENT",
                                             "CLASSSET_STUDENTANDCLASS",
                                             "TEACHER",
                                             "SUBJECT",
                                             "PASSWORD",
                                             "SYSTEM",
                                             "ACT_MODE",
                                             "TITLE_ID",
                                             "TEST",
                                             "QUESTION",
                                             "ACTION_TABLE",
                                             "ANSWER",
                                             "TEST_MARK",
                                             "STAT_CLASS_MARK",
                                             "STAT_QUS_DETAIL",
                                             "GROUPMARK",
                                             "ACTIVITY_GROUP_INFO",
                                             "GRADE",
                                             "CLASS_PRESENT",
                                             "STUDENT_PRESENT"}));
    EXPECT_EQ(views, (std::set<std::string>{"QRY470_STUDENTANDCLASS"}));

    // One row per mode text, each under the number reports select it by
    // (modes up to 4, 5 or 8 are tests; the filters name 9, 12, 13, 14);
    // 10 names no mode.
    const std::vector<std::pair<int, std::string>> modes = {
        {0, "Testing ---> Normal Quiz"},    {1, "Testing ---> Paper Quiz"},
        {2, "Testing ---> Homework"},       {3, "Gaming ---> Rush Quiz"},
        {4, "Gaming ---> Elimination"},     {5, "Gaming ---> Multiple Mode"},
        {6, "Ad-hoc ---> Ad Oral Quiz"},    {7, "Ad-hoc ---> Ad Lib Quiz"},
        {8, "Ad-hoc ---> Hand-raise"},      {9, "Ad-hoc ---> Survey"},
        {11, "Ad-hoc ---> Grade(2)"},       {12, "Ad-hoc ---> Roll Call"},
        {13, "Ad-hoc ---> Quick Grouping"}, {14, "Ad-hoc ---> Vote"}};
    std::vector<std::pair<int, std::string>> rows;
    // The vectors are compared position by position, so the rows must come sorted by number as the
    // list above is.
    ASSERT_TRUE(db.OpenSql("SELECT * FROM ACT_MODE ORDER BY ACT_MODE_NO"));
    for (; !db.IsEOF(); db.MoveNext())
        rows.emplace_back(db.GetInt("ACT_MODE_NO"), db.GetString("ACT_MODE_NAME"));
    EXPECT_EQ(rows, modes);
    db.CloseRecordset();

    // Every event on; the three the teacher chooses play the shipped sounds.
    std::vector<std::string> events, files;
    ASSERT_TRUE(db.OpenSql("SELECT * FROM SYSTEM"));
    for (; !db.IsEOF(); db.MoveNext())
    {
        events.push_back(db.GetString("SYSTEM_ITEMNAME"));
        files.push_back(db.GetString("SYSTEM_ITEMVALUE"));
        EXPECT_NE(db.GetLong("SYSTEM_ITEMSTATE"), 0);
    }
    db.CloseRecordset();
    EXPECT_EQ(events, (std::vector<std::string>{"Enter Activity", "Start Answer", "Stop Answer",
                                                "Accept Command", "Warnning", "Count Down Alarm"}));
    EXPECT_EQ(files,
              (std::vector<std::string>{"BEGIN.WAV", "START.WAV", "WARNING.WAV", "", "", ""}));

    // The free class's 400 participants: in the class list's order (by ID)
    // the first N are participants 1 to N, remotes 1 to N, all of group 1.
    ASSERT_TRUE(
        db.OpenSql("SELECT * FROM QRY470_STUDENTANDCLASS WHERE CLASS_NO=0 ORDER BY STUDENT_ID"));
    // Checked first because the loop runs to the end of the rows: with none at all it would check
    // nothing and pass.
    ASSERT_EQ(db.GetRecordCount(), 400);
    for (int n = 1; !db.IsEOF(); ++n, db.MoveNext())
    {
        // Three digits and the closing null, enough for n up to 400: 7 becomes "007". The zeros
        // also make the text order of STUDENT_ID the numeric one; unpadded, "10" would sort before
        // "2".
        char id[4];
        std::snprintf(id, sizeof id, "%03d", n);
        // An ASSERT, so that one missing or misplaced participant ends the loop instead of failing
        // for every row after it.
        ASSERT_EQ(db.GetString("STUDENT_ID"), id);
        EXPECT_EQ(db.GetString("STUDENT_NAME"), std::string("Student ") + id);
        EXPECT_EQ(db.GetLong("DEVICE_NO"), n);
        EXPECT_EQ(db.GetLong("GROUP_NO"), 1);
        EXPECT_EQ(db.GetString("CLASS_NAME"), "Free Class");
    }
    db.CloseRecordset();
    // IFNULL turns a missing class number into 1 so that such a row is counted. Without it NULL <>
    // 0 would be NULL, and the row would slip past the check.
    ASSERT_TRUE(db.OpenSql("SELECT * FROM STUDENT WHERE IFNULL(CLASS_NO, 1) <> 0"));
    EXPECT_EQ(db.GetRecordCount(), 0) << "every built-in participant is class 0's, kept by purges";
    db.CloseRecordset();

    ASSERT_TRUE(db.OpenSql("SELECT * FROM PASSWORD"));
    ASSERT_EQ(db.GetRecordCount(), 1);
    EXPECT_EQ(db.GetString("User_Name"), "admin");
    // The hash is salted and differs in each built file, so it can only be verified against the
    // password, not compared with a fixed text.
    EXPECT_TRUE(CPasswordHasher::Verify(db.GetString("Password"), adminPassword));
    db.CloseRecordset();

    for (const char* table : {"ACTION_TABLE", "ANSWER"})
    {
        ASSERT_TRUE(db.OpenSql(std::string("SELECT * FROM ") + table));
        EXPECT_EQ(db.GetRecordCount(), 0) << table;
        db.CloseRecordset();
    }
    // The built-in class, subject and teacher numbered 0, and nothing else.
    const std::pair<const char*, const char*> builtIn[] = {
        {"SELECT CLASS_NO AS N, CLASS_NAME AS NAME FROM CLASS", "Free Class"},
        {"SELECT SUBJECT_NO AS N, SUBJECT_NAME AS NAME FROM SUBJECT", "General"},
        {"SELECT TEACHER_NO AS N, TEACHER_NAME AS NAME FROM TEACHER", "Teacher"},
    };
    for (const auto& [sql, name] : builtIn)
    {
        ASSERT_TRUE(db.OpenSql(sql));
        ASSERT_EQ(db.GetRecordCount(), 1) << sql;
        EXPECT_EQ(db.GetLong("N"), 0) << sql;
        EXPECT_EQ(db.GetString("NAME"), name);
        db.CloseRecordset();
    }
}

} // namespace

class ShippedDbTest : public DbTest
{
protected:
    // Set in the constructor because SetUp, which picks the template to copy by this flag, runs
    // right after it.
    ShippedDbTest() { m_shippedParticipants = true; }
};

TEST_F(ShippedDbTest, SchemaHoldsTheTablesViewAndShippedRows)
{
    // The password the fixture's template was created with.
    ExpectShippedContent(m_db, "Secret'1");
}

TEST(ShippedDatabase, InstallFolderHoldsTheShippedRows)
{
    auto path = testing_support::BinDir() / "Systems" / "Database" / "data470.db";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "install folder not built";
    testing_support::ScriptedUi::Guard ui;
    CAdoDatabase db;
    // Read a copy: the shipped file stays as built.
    testing_support::TempDir dir;
    std::filesystem::copy_file(path, dir / "copy.db");
    ASSERT_TRUE(db.OpenFile((dir / "copy.db").string()));
    // This file was not built by the fixture, so its account is expected to have the default
    // password instead.
    ExpectShippedContent(db, CDatabaseBuilder::kDefaultAdminPassword);
}

TEST_F(DbTest, ColumnsAreInTheOrderTheyAreWritten)
{
    EXPECT_EQ(Columns(m_db, "QRY470_STUDENTANDCLASS"),
              (std::vector<std::string>{"STUDENT_NO", "STUDENT_ID", "STUDENT_NAME", "SEX", "AGE",
                                        "ADDRESS", "TELEPHONE", "MEMBER", "NATION", "DUTY",
                                        "CLASS_NO", "GROUP_NO", "DEVICE_NO", "CLASS_NAME"}));
    EXPECT_EQ(Columns(m_db, "ACTION_TABLE"),
              (std::vector<std::string>{"TestID", "ACT_NO", "ACT_NAME", "ACT_MODE", "ACT_DATE",
                                        "TEST_NO", "TEACHER_NO", "CLASS_NO", "SUBJECT_NO",
                                        "ACT_NUM", "IS_GRP", "MACHINE_TYPE", "IS_FREESTYLE"}));
    EXPECT_EQ(
        Columns(m_db, "ACTIVITY_GROUP_INFO"),
        (std::vector<std::string>{"ACT_NO", "GROUP_NO", "STUDENT_NAME", "STUDENT_NO", "CLASS_NO"}));
    EXPECT_EQ(Columns(m_db, "QUESTION").size(), 20u);
}

TEST_F(DbTest, ClassListViewJoinsMembershipStudentAndClass)
{
    // The doubled quote stores the name 5'A. Class 0 is already there, and the rows below count on
    // these two being numbered 1 and 2.
    ASSERT_TRUE(m_db.OpenSql("INSERT INTO CLASS (CLASS_NAME) VALUES ('5''A'), ('6B')"));
    ASSERT_TRUE(m_db.OpenSql("INSERT INTO STUDENT (STUDENT_ID, STUDENT_NAME, CLASS_NO) "
                             "VALUES ('S1', 'Ann', 1), ('S2', 'Bob', 1), ('S3', 'Cy', 1)"));
    // The values are student, class, remote and group. Class 1 gets S1 on remote 3, S2 on remote 1
    // and S3 on remote 2; S1 is also in class 2.
    ASSERT_TRUE(m_db.OpenSql("INSERT INTO CLASSSET_STUDENTANDCLASS VALUES "
                             "(1, 1, 3, 1), (2, 1, 1, 0), (3, 1, 2, 2), (1, 2, 1, 0)"));
    // The first N remotes of a class.
    ASSERT_TRUE(m_db.OpenSql("SELECT * FROM QRY470_STUDENTANDCLASS WHERE CLASS_NO=? "
                             "ORDER BY DEVICE_NO LIMIT ?",
                             {1, 2}));
    // Sorted by remote, the limit of 2 keeps S2 and S3 and cuts off S1 on remote 3.
    ASSERT_EQ(m_db.GetRecordCount(), 2);
    EXPECT_EQ(m_db.GetString("STUDENT_ID"), "S2");
    EXPECT_EQ(m_db.GetString("CLASS_NAME"), "5'A");
    m_db.MoveNext();
    EXPECT_EQ(m_db.GetString("STUDENT_ID"), "S3");
    EXPECT_EQ(m_db.GetInt("GROUP_NO"), 2);
    m_db.CloseRecordset();
    // Removing a membership leaves the student.
    ASSERT_TRUE(
        m_db.OpenSql("DELETE FROM CLASSSET_STUDENTANDCLASS WHERE STUDENT_NO=1 AND CLASS_NO=2"));
    EXPECT_EQ(Count("SELECT * FROM QRY470_STUDENTANDCLASS WHERE CLASS_NO=2"), 0);
    // Student 1 was in both classes, and the row in STUDENT is separate from either membership.
    EXPECT_EQ(Count("SELECT * FROM STUDENT WHERE STUDENT_NO=1"), 1);
    // Answers left unanswered stay out of the answered count.
    ASSERT_TRUE(m_db.OpenSql("INSERT INTO ANSWER (STUDENT_NO, ACT_NO, QU_NO, ANS_RATE) "
                             "VALUES (1, 1, 1, '__'), (2, 1, 1, 'A')"));
    // The '__' row adds 0 and the 'A' row adds 1, so two stored answers give a sum of 1.
    ASSERT_TRUE(m_db.OpenSql("SELECT SUM(IIF(ANS_RATE<>'__', 1, 0)) AS ANSWERED FROM ANSWER"));
    EXPECT_EQ(m_db.GetLong("ANSWERED"), 1);
    m_db.CloseRecordset();
}
