#include "tests/roster/RosterFixture.h"

#include "roster/CDataManagement.h"

#include <sqlite3.h>

#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

TEST(DataManagement, BackupFileName)
{
    std::tm date{};
    date.tm_year = 2026 - 1900;
    date.tm_mon = 11;
    date.tm_mday = 3;
    EXPECT_EQ(CDataManagement::BackupFileName(date), "DataBackup - December 03 2026.bak");
    date.tm_mon = 0;
    date.tm_mday = 13;
    EXPECT_EQ(CDataManagement::BackupFileName(date), "DataBackup - January 13 2026.bak");
    EXPECT_EQ(CDataManagement::BackupFolder("/opt/r/"), "/opt/r/Systems/Database/");
}

TEST_F(RosterTest, BackupThenRestoreRoundTrip)
{
    AddClass(1, "Before", 3);
    const fs::path backup = m_dir / "copy.bak";
    std::string error;
    // Taken while the connection is open and a record set is on the table.
    ASSERT_TRUE(m_db.OpenSql("SELECT * FROM CLASS"));
    ASSERT_TRUE(CDataManagement::Backup(m_path.string(), backup.string(), error)) << error;
    m_db.CloseRecordset();

    Exec("DELETE FROM CLASS");
    AddClass(2, "After", 1);
    EXPECT_EQ(Count("SELECT * FROM CLASS WHERE CLASS_NAME = 'Before'"), 0);

    ASSERT_TRUE(CDataManagement::Restore(m_db, backup.string(), error)) << error;
    ASSERT_TRUE(m_db.IsOpened());
    EXPECT_EQ(Count("SELECT * FROM CLASS WHERE CLASS_NAME = 'Before'"), 1);
    EXPECT_EQ(Count("SELECT * FROM CLASS WHERE CLASS_NAME = 'After'"), 0);
    EXPECT_EQ(Count("SELECT * FROM QRY470_STUDENTANDCLASS WHERE CLASS_NO = 1"), 3);
    // No working files are left beside the database or the backup.
    for (const auto& entry : fs::directory_iterator(m_dir.Path()))
        EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
    EXPECT_TRUE(m_ui->shown.empty());
}

TEST_F(RosterTest, BackupOverwritesAnExistingFile)
{
    const fs::path backup = m_dir / "same day.bak";
    std::ofstream(backup) << "old";
    std::string error;
    ASSERT_TRUE(CDataManagement::Backup(m_path.string(), backup.string(), error)) << error;
    EXPECT_TRUE(CDataManagement::IsCompatibleDatabase(backup.string(), m_path.string(), error))
        << error;
    EXPECT_FALSE(CDataManagement::Backup((m_dir / "missing.db").string(), backup.string(), error));
    EXPECT_TRUE(CDataManagement::IsCompatibleDatabase(backup.string(), m_path.string(), error))
        << "a failed backup leaves the earlier file";
}

// A backup holds the names and the password hashes: whatever the umask, it
// is the user's only, as the database is; also one written over an older
// file that others could read, and the database a restore puts in place.
TEST_F(RosterTest, BackupsAndRestoresAreTheUsersOnly)
{
    const mode_t umaskBefore = ::umask(022);
    auto mode = [](const fs::path& path)
    {
        struct stat st
        {
        };
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return st.st_mode & 07777;
    };
    ASSERT_EQ(mode(m_path), 0600u);
    std::string error;
    const fs::path fresh = m_dir / "fresh.bak";
    ASSERT_TRUE(CDataManagement::Backup(m_path.string(), fresh.string(), error)) << error;
    EXPECT_EQ(mode(fresh), 0600u);

    const fs::path older = m_dir / "older.bak";
    std::ofstream(older) << "old";
    fs::permissions(older, fs::perms(0644));
    ASSERT_TRUE(CDataManagement::Backup(m_path.string(), older.string(), error)) << error;
    EXPECT_EQ(mode(older), 0600u);

    // A backup left readable by an earlier version is restored as the
    // user's only.
    fs::permissions(older, fs::perms(0644));
    ASSERT_TRUE(CDataManagement::Restore(m_db, older.string(), error)) << error;
    EXPECT_EQ(mode(m_path), 0600u);
    ::umask(umaskBefore);
}

TEST_F(RosterTest, RestoreRefusesFilesOfAnotherKind)
{
    AddClass(1, "Kept", 0);
    const fs::path text = m_dir / "text.bak";
    std::ofstream(text) << "not a database at all, but long enough to look like one";
    const fs::path other = m_dir / "other.bak";
    {
        // A database of another program: a table of the same name is not enough.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(other.string().c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE CLASS (CLASS_NO INTEGER)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    const fs::path partial = m_dir / "partial.bak";
    std::string error;
    ASSERT_TRUE(CDataManagement::Backup(m_path.string(), partial.string(), error));
    {
        CAdoDatabase db;
        ASSERT_TRUE(db.OpenFile(partial.string()));
        ASSERT_TRUE(db.OpenSql("ALTER TABLE TEACHER DROP COLUMN SALARY"));
    }
    for (const fs::path& bad : {text, other, partial, m_dir / "missing.bak"})
    {
        EXPECT_FALSE(CDataManagement::Restore(m_db, bad.string(), error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
        ASSERT_TRUE(m_db.IsOpened()) << bad;
        EXPECT_EQ(Count("SELECT * FROM CLASS WHERE CLASS_NAME = 'Kept'"), 1) << bad;
    }
    m_ui->shown.clear();
}

TEST_F(RosterTest, RestoreRefusesABackupThatPassesSQLitesQuickCheckButIsDamaged)
{
    // Two index pages swapped: a lookup of a student by ID misses half the
    // class. One byte of the view's definition changed: every query of the
    // class list fails.
    const struct
    {
        const char* file;
        const char* found;
    } cases[] = {
        {"db-index-pages-swapped-passes-quick-check.db", "index"},
        {"db-view-QRY470-sql-one-nul-byte-opens-without-message.db",
         "view QRY470_STUDENTANDCLASS cannot be read"},
    };
    AddClass(1, "Kept", 0);
    for (const auto& c : cases)
    {
        const fs::path damaged = m_dir / "damaged.bak";
        fs::copy_file(testing_support::TestData() / "hostile" / c.file, damaged,
                      fs::copy_options::overwrite_existing);
        std::string error;
        EXPECT_FALSE(CDataManagement::Restore(m_db, damaged.string(), error)) << c.file;
        EXPECT_NE(error.find(c.found), std::string::npos) << error;
        ASSERT_TRUE(m_db.IsOpened());
        EXPECT_EQ(Count("SELECT * FROM CLASS WHERE CLASS_NAME = 'Kept'"), 1);
    }
    m_ui->shown.clear();
}

class ShippedRosterTest : public RosterTest
{
protected:
    ShippedRosterTest() { m_shippedParticipants = true; }
};

TEST_F(ShippedRosterTest, PurgesKeepRowsNumberedZero)
{
    // The free class's own participants, shipped with the database.
    const long builtIn = Count("SELECT * FROM QRY470_STUDENTANDCLASS WHERE CLASS_NO = 0");
    EXPECT_EQ(builtIn, 400);
    AddClass(0, "Built-in", 2, 401, 0);
    AddClass(3, "Form 3", 2, 1, 3); // students with the legacy class column set
    AddClass(4, "Form 4", 1, 1, 0); // membership only: the student stays
    Exec("INSERT INTO STUDENT (STUDENT_ID, CLASS_NO) VALUES ('blank', '')");
    Exec("INSERT OR REPLACE INTO SUBJECT (SUBJECT_NO, SUBJECT_NAME) VALUES (0, 'General'), (5, "
         "'Maths')");
    Exec("INSERT OR REPLACE INTO TEACHER (TEACHER_NO, TEACHER_NAME) VALUES (0, 'Anyone'), (6, 'Ms "
         "Grey')");
    Exec("INSERT INTO TEST (TEST_NO, TEST_TITLE) VALUES (1, 'Quiz')");
    Exec("INSERT INTO ANSWER (STUDENT_ID) VALUES ('x')");
    Exec("INSERT INTO TITLE_ID (TitleID, TestTitle) VALUES (1, 'Quiz')");
    const long passwords = Count("SELECT * FROM PASSWORD");
    const long modes = Count("SELECT * FROM ACT_MODE");

    ASSERT_TRUE(CDataManagement::PurgeActivity(m_db));
    for (const char* table : {"TEST", "ANSWER", "TITLE_ID"})
        EXPECT_EQ(Count(std::string("SELECT * FROM ") + table), 0) << table;
    EXPECT_EQ(Count("SELECT * FROM CLASS"), 3) << "the roster is untouched";
    EXPECT_EQ(Count("SELECT * FROM STUDENT"), builtIn + 6);
    EXPECT_EQ(Count("SELECT * FROM SUBJECT"), 2);

    ASSERT_TRUE(CDataManagement::PurgeAll(m_db));
    EXPECT_EQ(Count("SELECT * FROM CLASS WHERE CLASS_NO = 0"), 1);
    EXPECT_EQ(Count("SELECT * FROM CLASS"), 1);
    EXPECT_EQ(Count("SELECT * FROM SUBJECT"), 1);
    EXPECT_EQ(Count("SELECT * FROM SUBJECT WHERE SUBJECT_NO = 0"), 1);
    EXPECT_EQ(Count("SELECT * FROM TEACHER"), 1);
    EXPECT_EQ(Count("SELECT * FROM TEACHER WHERE TEACHER_NO = 0"), 1);
    // Legacy class 0 and empty stay; the two of class 3 go.
    EXPECT_EQ(Count("SELECT * FROM STUDENT"), builtIn + 4);
    // Memberships of removed classes or students go; class 0's stay.
    EXPECT_EQ(Count("SELECT * FROM CLASSSET_STUDENTANDCLASS"), builtIn + 2);
    EXPECT_EQ(Count("SELECT * FROM QRY470_STUDENTANDCLASS WHERE CLASS_NO = 0"), builtIn + 2);
    EXPECT_EQ(Count("SELECT * FROM PASSWORD"), passwords);
    EXPECT_EQ(Count("SELECT * FROM ACT_MODE"), modes);
}

TEST_F(RosterTest, FailedPurgeLeavesEverything)
{
    AddClass(3, "Form 3", 2, 1, 3);
    Exec("INSERT INTO TEST (TEST_NO, TEST_TITLE) VALUES (1, 'Quiz')");
    // A purge that fails half-way (a table is gone) rolls back what it did.
    Exec("DROP TABLE STUDENT_PRESENT");
    EXPECT_FALSE(CDataManagement::PurgeAll(m_db));
    EXPECT_EQ(Count("SELECT * FROM TEST"), 1);
    EXPECT_EQ(Count("SELECT * FROM CLASS"), 2);
    EXPECT_EQ(m_ui->shown.size(), 1u) << "the failing statement is reported";
    m_ui->shown.clear();
    // The connection is usable again afterwards.
    EXPECT_TRUE(CDataManagement::PurgeRosterRecords(m_db));
    EXPECT_EQ(Count("SELECT * FROM CLASS"), 1) << "the shipped class numbered 0 stays";

    // A purge that cannot even begin says so rather than doing nothing silently.
    m_db.Close();
    EXPECT_FALSE(CDataManagement::PurgeActivity(m_db));
    EXPECT_EQ(m_ui->shown.size(), 1u) << "a closed database is reported";
    m_ui->shown.clear();
}
