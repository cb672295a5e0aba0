#pragma once

#include "app/CAppConfig.h"
#include "app/CResponseApp.h"
#include "tests/db/DbFixture.h"

#include <sqlite3.h>

// A database with one class of three students and one MT620 quiz of five
// questions (single choice, true/false, multiple choice, cloze, and a
// question without a right answer), answered as the result saver stores it.
class ReportsDbTest : public DbTest
{
protected:
    static constexpr const char* kActivity = "Quiz 12013-05-06 09:10:11";

    void SetUp() override
    {
        DbTest::SetUp();
        Exec(R"SQL(
INSERT INTO CLASS (CLASS_NO, CLASS_NAME) VALUES (1, '7A'), (2, '7B');
INSERT INTO SUBJECT (SUBJECT_NO, SUBJECT_NAME) VALUES (1, 'Maths');
INSERT INTO STUDENT (STUDENT_NO, STUDENT_ID, STUDENT_NAME) VALUES
  (1, '003', 'Cid'), (2, '001', 'Ann'), (3, '002', 'Bob'), (4, '101', 'Dan');
INSERT INTO CLASSSET_STUDENTANDCLASS (STUDENT_NO, CLASS_NO, DEVICE_NO, GROUP_NO) VALUES
  (1, 1, 1, 0), (2, 1, 2, 0), (3, 1, 3, 0), (4, 2, 1, 0);
INSERT INTO TITLE_ID (TitleID, TestTitle) VALUES (5, 'Unit test');
INSERT INTO QUESTION (QU_NO, TEST_NO, UP_QU_NO, QU_TITLE, QU_MARK, RIGHT_ANS, QU_TYPE, ItemA, ItemB, ItemC, ItemD, ItemE) VALUES
  (1, 10, 4, 'Capital of France?2013-05-06 09:10:11', 5, 'B', 0, 'A.Rome', 'B.Paris', 'C.Oslo', 'D.Bern', NULL),
  (2, 10, 2, '  Sky is blue2013-05-06 09:10:11', 5, 'A', 0, 'A.True', 'B.False', NULL, NULL, NULL),
  (3, 10, 5, 'Primes2013-05-06 09:10:11', 5, ' AC ', 1, 'A.2', 'B.4', 'C.3', 'D.9', 'E.1'),
  (4, 10, 0, 'City of light2013-05-06 09:10:11', 5, 'Paris', 2, NULL, NULL, NULL, NULL, NULL),
  (5, 10, 2, 'Opinion2013-05-06 09:10:11', 0, 'NoCorrect', 0, 'A.Red', 'B.Blue', NULL, NULL, NULL);
INSERT INTO ACTION_TABLE (TestID, ACT_NO, ACT_NAME, ACT_MODE, ACT_DATE, TEST_NO, CLASS_NO, SUBJECT_NO, IS_GRP, MACHINE_TYPE, IS_FREESTYLE) VALUES
  (5, 100, 'Quiz 12013-05-06 09:10:11', 0, '2013-05-06 09:10:11', 10, 1, 1, 0, 2, 0);
INSERT INTO ANSWER (STUDENT_NO, ACT_NO, QU_NO, ANS_RATE, ANS_MARK, GRP_NO) VALUES
  (2, 100, 1, 'B', 5, 0), (3, 100, 1, 'C', 0, 0), (1, 100, 1, '__', 0, 0),
  (2, 100, 2, 'T', 5, 0), (3, 100, 2, 'F', 0, 0), (1, 100, 2, 'None', 0, 0),
  (2, 100, 3, 'CA', 5, 0), (3, 100, 3, 'A', 0, 0), (1, 100, 3, 'AB', 0, 0),
  (2, 100, 4, 'Paris', 5, 0), (3, 100, 4, 'paris', 0, 0), (1, 100, 4, '__', 0, 0),
  (2, 100, 5, 'A', 0, 0), (3, 100, 5, '__', 0, 0), (1, 100, 5, '__', 0, 0);
INSERT INTO TEST_MARK (TitleID, STUDENT_NO, CLASS_NO, ACT_NO, SUBJECT_NO, MARK) VALUES
  (5, 1, 1, 100, 1, 0), (5, 2, 1, 100, 1, 20), (5, 3, 1, 100, 1, 0);
INSERT INTO STAT_CLASS_MARK (ACT_NO, CLASS_NO, TEST_NO, AVG_MARK, FULL_MARK) VALUES (100, 1, 10, 6.67, 20);
)SQL");
    }

    // Runs statements on a connection of its own (the program's object
    // refuses several statements in one text).
    void Exec(const std::string& sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_path.string().c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }
};

// Closes `db` and moves its file `dbPath` into an install folder of its own
// under `dir`, beside the built templates and pictures and an empty reports
// folder; points the program there, on an MT620 host, with documents opened
// at once. Returns the install folder.
inline std::filesystem::path InstallForReports(const std::filesystem::path& dir, CAdoDatabase& db,
                                               const std::filesystem::path& dbPath)
{
    namespace fs = std::filesystem;
    const fs::path install = dir / "install";
    fs::create_directories(install / "Systems/Database");
    fs::create_directories(install / "User/Reports");
    fs::copy(testing_support::BinDir() / "Systems/module", install / "Systems/module");
    fs::copy(testing_support::BinDir() / "Systems/Pictures", install / "Systems/Pictures");
    db.Close();
    fs::copy_file(dbPath, install / "Systems/Database/data470.db");
    theApp.m_installDir = install.string() + "/";
    theApp.m_hostType = 2;
    CAppConfig::WriteString("DocumentOpener", "true");
    return install;
}
