// The database check made before the program starts on its file: a damaged
// or incomplete file is named with what is wrong, a sound one passes, and
// looking never changes the file.
#include "app/db/CDatabaseCheck.h"
#include "tests/db/DatabasePages.h"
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

// A copy of the template at `path` with answers enough for an index of
// several pages.
void WithAnswers(const fs::path& path, const fs::path& from)
{
    fs::copy_file(from, path);
    RunSql(path, "INSERT INTO ANSWER (ACT_NO, STUDENT_NO, QU_NO, ANS_RATE) WITH RECURSIVE n(i) AS "
                 "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) SELECT i / 50, i % 50, "
                 "i % 30, 'A' FROM n");
}

// Makes a copy of `from` with answers whose index ANSWER_BY_QUESTION is
// declared anew by `sql`, its entries left as they were.
std::function<void(const fs::path&)> Redeclared(const fs::path& from, const std::string& sql)
{
    return [from, sql](const fs::path& p)
    {
        WithAnswers(p, from);
        RunSql(p, ("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = '" + sql +
                   "' WHERE name = 'ANSWER_BY_QUESTION'")
                      .c_str());
    };
}

// Makes a copy of `from` whose definition of `name` has `was` replaced by
// `now`, as one damaged byte would leave it; `first` runs before.
std::function<void(const fs::path&)> Edited(const fs::path& from, const std::string& name,
                                            const std::string& was, const std::string& now,
                                            const std::string& first = "")
{
    return [=](const fs::path& p)
    {
        fs::copy_file(from, p);
        RunSql(p, (first +
                   "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = "
                   "replace(sql, '" +
                   was + "', '" + now + "') WHERE name = '" + name + "'")
                      .c_str());
    };
}

// The page SQLite numbers the root of index `name` (from 1).
int RootPage(const fs::path& path, const char* name)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, name, -1, SQLITE_STATIC);
    const int root = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return root;
}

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
        // Damage that SQLite's quick check does not see: an index that no
        // longer holds its table's rows, so a lookup through it misses some.
        {"two leaf pages of an index swapped",
         [&](const fs::path& p)
         {
             WithAnswers(p, Template());
             std::string bytes = ReadAll(p);
             const auto leaves = db_pages::Children(bytes, RootPage(p, "ANSWER_BY_ACTIVITY") - 1);
             ASSERT_GE(leaves.size(), 2u);
             db_pages::Swap(bytes, leaves[0], leaves[1]);
             WriteAll(p, bytes);
         },
         "index ANSWER_BY_ACTIVITY is out of order"},
        {"an index declared over other columns than it holds",
         Redeclared(Template(), "CREATE INDEX ANSWER_BY_QUESTION ON ANSWER (ACT_NO, STUDENT_NO)"),
         "index ANSWER_BY_QUESTION does not match table ANSWER"},
        {"a unique index holding a key twice",
         Redeclared(Template(), "CREATE UNIQUE INDEX ANSWER_BY_QUESTION ON ANSWER (ACT_NO, QU_NO)"),
         "index ANSWER_BY_QUESTION holds one key twice"},
        // Definitions that SQLite's checks read past: they fail only when
        // the program uses them.
        {"the view naming a column no table has",
         Edited(Template(), "QRY470_STUDENTANDCLASS", "STUDENT.STUDENT_NAME AS",
                "STUDENT.STUDENT_NAMX AS"),
         "view QRY470_STUDENTANDCLASS cannot be read: no such column: STUDENT.STUDENT_NAMX"},
        {"the view giving other columns",
         Edited(Template(), "QRY470_STUDENTANDCLASS", "AS CLASS_NAME", "AS CLASS_NAMX"),
         "view QRY470_STUDENTANDCLASS gives other columns"},
        {"a table with a column renamed",
         Edited(Template(), "STUDENT", "NATIVE TEXT", "NATIVX TEXT"),
         "table STUDENT has no column NATIVE"},
        {"a trigger naming a column its table lacks",
         Edited(Template(), "ANSWER_KEEPS_TEST", "NEW.QU_NO", "NEW.QU_NX",
                "CREATE TRIGGER ANSWER_KEEPS_TEST AFTER INSERT ON ANSWER BEGIN UPDATE TEST SET "
                "TEST_TITLE = NEW.QU_NO; END;"),
         "table ANSWER cannot be written: no such column: NEW.QU_NX"},
        {"a table in the view's place",
         [&](const fs::path& p)
         {
             fs::copy_file(Template(), p);
             RunSql(p, "DROP VIEW QRY470_STUDENTANDCLASS; CREATE TABLE QRY470_STUDENTANDCLASS (x)");
         },
         "view QRY470_STUDENTANDCLASS is a table in the file"},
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

    // Indexes of every order the check compares itself, and those it leaves
    // to SQLite (of expressions, partial, a table without row ids), over
    // values of every kind: a sound file is never taken for a damaged one.
    const fs::path indexed = Copy("indexed.db");
    RunSql(indexed,
           "CREATE TABLE T (a, b TEXT COLLATE NOCASE, c TEXT COLLATE RTRIM, d REAL, e BLOB);"
           "CREATE INDEX T_ALL ON T (a, b, c, d, e);"
           "CREATE INDEX T_DOWN ON T (b DESC, a);"
           "CREATE UNIQUE INDEX T_ONE ON T (e);"
           "CREATE TABLE U (b TEXT COLLATE NOCASE, d REAL);"
           "CREATE INDEX U_LOWER ON U (lower(b));"
           "CREATE INDEX U_SOME ON U (d) WHERE d > 10;"
           "CREATE TABLE W (k TEXT PRIMARY KEY, v) WITHOUT ROWID;"
           "CREATE INDEX W_V ON W (v);"
           // A trigger of its own on a table of the program's, and a column.
           "CREATE TRIGGER ANSWER_COPIES AFTER INSERT ON ANSWER BEGIN INSERT INTO U (b) "
           "VALUES (NEW.ANS_RATE); END;"
           "ALTER TABLE STUDENT ADD COLUMN NICKNAME TEXT;"
           "INSERT INTO T WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
           "WHERE i < 2000) SELECT CASE i % 5 WHEN 0 THEN NULL WHEN 1 THEN i WHEN 2 THEN i / 7.0 "
           "WHEN 3 THEN 'x' || i ELSE x'00ff' END, CASE i % 3 WHEN 0 THEN 'Abc' WHEN 1 THEN "
           "'aBC' ELSE 'é' || i END, 'c' || substr('   ', 1, i % 4), i % 40, "
           "CASE WHEN i % 2 THEN randomblob(8) END FROM n;"
           "INSERT INTO U SELECT b, d FROM T;"
           "INSERT INTO W SELECT 'k' || rowid, b FROM T;");
    EXPECT_EQ(CDatabaseCheck::Problem(indexed.string()), "");
    // The order of a descending column of case-blind texts is the order
    // the check reads.
    std::string bytes = ReadAll(indexed);
    const auto leaves = db_pages::Children(bytes, RootPage(indexed, "T_DOWN") - 1);
    ASSERT_GE(leaves.size(), 3u);
    db_pages::Swap(bytes, leaves[1], leaves[2]);
    WriteAll(indexed, bytes);
    EXPECT_EQ(CDatabaseCheck::Problem(indexed.string()), "index T_DOWN is out of order");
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
