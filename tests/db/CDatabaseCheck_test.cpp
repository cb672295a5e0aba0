// The database check made before the program starts on its file: a damaged
// or incomplete file is named with what is wrong, a sound one passes, and
// looking never changes the file.
#include "app/db/CDatabaseCheck.h"
#include "tests/db/DbFixture.h"

#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <iterator>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs `sql` on the database at `path` with its own connection.
void RunSql(const fs::path& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

class DatabaseCheck : public DbTest
{
protected:
    fs::path Copy(const std::string& name)
    {
        fs::path path = m_dir / name;
        fs::copy_file(Template(), path);
        return path;
    }
};

} // namespace

TEST_F(DatabaseCheck, DamagedOrIncompleteFilesAreNamedAndLeftAsTheyWere)
{
    const std::string sound = ReadAll(Template());
    const size_t page = 4096;
    ASSERT_GT(sound.size(), 8 * page);
    struct Case
    {
        const char* name;
        std::function<void(const fs::path&)> damage;
        const char* problem; // a part of the text that names what is wrong
    };
    const Case cases[] = {
        {"empty file", [](const fs::path& p) { WriteAll(p, ""); }, "holds no tables"},
        {"page 2 zeroed",
         [&](const fs::path& p)
         {
             std::string bytes = sound;
             std::fill_n(bytes.begin() + page, page, '\0');
             WriteAll(p, bytes);
         },
         "malformed"},
        {"cut in half", [&](const fs::path& p) { WriteAll(p, sound.substr(0, sound.size() / 2)); },
         "malformed"},
        {"no database at all", [](const fs::path& p) { WriteAll(p, "placeholder"); },
         "not a database"},
        {"header zeroed",
         [&](const fs::path& p)
         {
             std::string bytes = sound;
             std::fill_n(bytes.begin(), 100, '\0');
             WriteAll(p, bytes);
         },
         "not a database"},
        {"a table and the view dropped",
         [&](const fs::path& p)
         {
             fs::copy_file(Template(), p);
             RunSql(p, "DROP TABLE ANSWER; DROP VIEW QRY470_STUDENTANDCLASS");
         },
         "missing ANSWER, QRY470_STUDENTANDCLASS"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const fs::path path = m_dir / (std::string(c.name) + ".db");
        c.damage(path);
        const std::string before = ReadAll(path);
        const auto written = fs::last_write_time(path);
        const std::string problem = CDatabaseCheck::Problem(path.string());
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        EXPECT_EQ(ReadAll(path), before) << "the check only reads";
        EXPECT_EQ(fs::last_write_time(path), written);
        EXPECT_FALSE(fs::exists(path.string() + "-journal"));

        const std::string text = CDatabaseCheck::RefusalText(path.string(), problem);
        EXPECT_EQ(text.rfind(path.string() + ": ", 0), 0u) << text;
        EXPECT_NE(text.find(problem), std::string::npos);
    }
    EXPECT_EQ(fs::file_size(m_dir / "empty file.db"), 0u);
}

TEST_F(DatabaseCheck, SoundFilesPassAsTheyAreAndNamesAreComparedInAnyCase)
{
    const fs::path sound = Copy("sound.db");
    const std::string before = ReadAll(sound);
    EXPECT_EQ(CDatabaseCheck::Problem(sound.string()), "");
    EXPECT_EQ(ReadAll(sound), before);
    // The database the test opened (its connection still open) passes too.
    EXPECT_EQ(CDatabaseCheck::Problem(m_path.string()), "");

    const fs::path renamed = Copy("renamed.db");
    RunSql(renamed, "ALTER TABLE GRADE RENAME TO grade_x; ALTER TABLE grade_x RENAME TO Grade");
    EXPECT_EQ(CDatabaseCheck::Problem(renamed.string()), "");
}

TEST_F(DatabaseCheck, AWriteCutShortIsRolledBackAsEveryOpenDoes)
{
    // A program that ended in the middle of a write leaves its journal
    // beside the file; SQLite puts the last committed state back, and the
    // file is then sound, not damaged.
    const fs::path path = Copy("interrupted.db");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db,
                     "PRAGMA cache_size = 1; BEGIN; INSERT INTO SUBJECT (SUBJECT_NAME) "
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                     "2000) SELECT hex(randomblob(200)) FROM n;",
                     nullptr, nullptr, nullptr);
        ::_exit(0); // no commit, no close
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(fs::exists(path.string() + "-journal")) << "the write was not cut short";

    EXPECT_EQ(CDatabaseCheck::Problem(path.string()), "");
    EXPECT_FALSE(fs::exists(path.string() + "-journal"));
    CAdoDatabase db;
    ASSERT_TRUE(db.OpenFile(path.string()));
    ASSERT_TRUE(db.OpenSql("SELECT count(*) AS N FROM SUBJECT"));
    EXPECT_LT(db.GetLong("N"), 2000) << "the unfinished rows are gone";
}
