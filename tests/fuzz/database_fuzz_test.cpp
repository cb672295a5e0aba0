// Damaged database files: each is refused by the check the program makes
// before it starts on its database, or reads whole, every table and the view
// to their last row and column, and takes the program's writes. The check
// never changes a file (run under the sanitizers in CI).
#include "app/db/CDatabaseCheck.h"
#include "app/db/CProgramSchema.h"
#include "tests/db/DatabasePages.h"
#include "tests/db/DbFixture.h"
#include "tests/fuzz/FuzzRounds.h"

#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <random>

namespace fs = std::filesystem;

namespace
{

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads every row and column of every table and the view, and compiles an
// insert into and a delete from each table (with the triggers they run);
// false, with SQLite's reason, at the first that fails.
bool ReadsWhole(const fs::path& path, std::string& error)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    {
        error = sqlite3_errmsg(db);
        sqlite3_close(db);
        return false;
    }
    bool whole = true;
    for (const CProgramSchema::Object& object : CProgramSchema::Objects())
    {
        const std::string& name = object.name;
        sqlite3_stmt* stmt = nullptr;
        const std::string sql = "SELECT * FROM " + name;
        int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW)
        {
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                sqlite3_column_text(stmt, c);
            rc = SQLITE_OK;
        }
        sqlite3_finalize(stmt);
        for (const std::string& write :
             {"INSERT INTO " + name + " DEFAULT VALUES", "DELETE FROM " + name})
            if (rc == SQLITE_DONE && !object.view)
            {
                rc = sqlite3_prepare_v2(db, write.c_str(), -1, &stmt, nullptr) == SQLITE_OK
                         ? SQLITE_DONE
                         : SQLITE_ERROR;
                sqlite3_finalize(stmt);
            }
        if (rc != SQLITE_DONE)
        {
            error = name + ": " + sqlite3_errmsg(db);
            whole = false;
            break;
        }
    }
    sqlite3_close(db);
    return whole;
}

// The first line of SQLite's full integrity check of the file.
std::string IntegrityCheck(const fs::path& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    std::string first = "cannot run";
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK)
        first = sqlite3_step(stmt) == SQLITE_ROW
                    ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))
                    : sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return first;
}

class DamagedDatabases : public DbTest
{
protected:
    DamagedDatabases() { m_shippedParticipants = true; }

    // The test's database with rows in several tables, so that damage can
    // land on table, index and overflow pages alike.
    std::string Sample()
    {
        EXPECT_TRUE(m_db.RunAction(
            "INSERT INTO SUBJECT (SUBJECT_NAME) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
            "SELECT i + 1 FROM n WHERE i < 400) SELECT 'Subject ' || i FROM n"));
        EXPECT_TRUE(m_db.RunAction(
            "INSERT INTO ANSWER (ACT_NO, STUDENT_NO, QU_NO, ANS_RATE) WITH RECURSIVE n(i) AS "
            "(SELECT "
            "1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) SELECT i / 50, i % 50, i % 30, "
            "substr('ABCDEFGHIJ', 1 + i % 10, 1 + i % 4) FROM n"));
        EXPECT_TRUE(m_db.RunAction("INSERT INTO TEACHER (TEACHER_NAME) VALUES (?)",
                                   {CDbValue(std::string(9000, 'n'))}));
        // A trigger such as a tool may have left, for damage to reach.
        EXPECT_TRUE(
            m_db.RunAction("CREATE TRIGGER STUDENT_GONE AFTER DELETE ON STUDENT BEGIN DELETE FROM "
                           "CLASSSET_STUDENTANDCLASS WHERE STUDENT_NO = OLD.STUDENT_NO; END"));
        m_db.Close();
        return ReadAll(m_path);
    }

    // Where the definitions of the view and the trigger stand in the file,
    // as [start, end) of their text.
    std::vector<std::pair<size_t, size_t>> Definitions(const std::string& bytes)
    {
        std::vector<std::pair<size_t, size_t>> found;
        sqlite3* db = nullptr;
        sqlite3_open_v2(m_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE type IN ('view', 'trigger')",
                           -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
        {
            const std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            if (const size_t at = bytes.find(sql); at != std::string::npos)
                found.emplace_back(at, at + sql.size());
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return found;
    }

    std::mt19937 random{20261215};
};

} // namespace

TEST_F(DamagedDatabases, AreRefusedOrReadWhole)
{
    const std::string sound = Sample();
    const size_t page = 4096, pages = sound.size() / page;
    ASSERT_GT(pages, 20u);
    std::string error;
    ASSERT_TRUE(ReadsWhole(m_path, error)) << error;
    ASSERT_EQ(CDatabaseCheck::Problem(m_path.string()), "");

    int refused = 0, read = 0;
    const fs::path file = m_dir / "damaged.db";
    const std::vector<size_t> indexPages = db_pages::IndexPages(sound);
    ASSERT_GT(indexPages.size(), 4u);
    const auto definitions = Definitions(sound);
    ASSERT_EQ(definitions.size(), 2u) << "the view and the trigger";
    // Eight kinds of damage in turn: any multiple of eight rounds has each.
    const int rounds = FuzzRounds::Count(400, 120);
    for (int round = 0; round < rounds; ++round)
    {
        std::string bytes = sound, what;
        const size_t p = random() % pages, q = random() % pages;
        switch (round % 8)
        {
        case 7: // a few bytes of a view's or a trigger's definition: no check
                // of SQLite's looks at what they say
        {
            const auto [start, end] = definitions[random() % definitions.size()];
            what = "definition at " + std::to_string(start) + " changed:";
            for (int i = 0; i < 1 + int(random() % 3); ++i)
            {
                static const std::string letters = "ABCDENORSTU_ .,()=0";
                const size_t at = start + random() % (end - start);
                const int how = int(random() % 3);
                bytes[at] = how == 0   ? '\0'
                            : how == 1 ? letters[random() % letters.size()]
                                       : char(random());
                what += " " + std::to_string(at);
            }
            break;
        }
        case 6: // two index pages swapped: SQLite's quick check reads past it
        {
            const size_t a = indexPages[random() % indexPages.size()],
                         b = indexPages[random() % indexPages.size()];
            db_pages::Swap(bytes, a, b);
            what = "index pages " + std::to_string(a + 1) + " and " + std::to_string(b + 1) +
                   " swapped";
            break;
        }
        case 0: // a page zeroed
            std::fill_n(bytes.begin() + p * page, page, '\0');
            what = "page " + std::to_string(p + 1) + " zeroed";
            break;
        case 1: // a few bytes anywhere
            for (int i = 0; i < 1 + int(random() % 8); ++i)
                bytes[random() % bytes.size()] = char(random());
            what = "bytes changed";
            break;
        case 2: // cut short, on a page boundary or not
            bytes.resize(round % 4 == 0 ? p * page : random() % bytes.size());
            what = "cut to " + std::to_string(bytes.size());
            break;
        case 3: // one page in place of another
            bytes.replace(p * page, page, sound, q * page, page);
            what = "page " + std::to_string(q + 1) + " over " + std::to_string(p + 1);
            break;
        case 4: // the header's numbers
            for (int i = 0; i < 3; ++i)
                bytes[16 + random() % 84] = char(random());
            what = "header changed";
            break;
        default: // a page filled with noise
            for (size_t i = 0; i < page; ++i)
                bytes[p * page + i] = char(random());
            what = "page " + std::to_string(p + 1) + " noise";
            break;
        }
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        const std::string problem = CDatabaseCheck::Problem(file.string());
        EXPECT_EQ(ReadAll(file), bytes) << what << ": the check only reads";
        if (!problem.empty())
        {
            ++refused;
            // Nothing sound is refused: only a missing table, or a table or
            // the view the program cannot use, is found that SQLite's full
            // check leaves.
            if (IntegrityCheck(file) == "ok")
                EXPECT_TRUE(problem.rfind("missing ", 0) == 0 || problem == "it holds no tables" ||
                            problem.rfind("table ", 0) == 0 || problem.rfind("view ", 0) == 0)
                    << what << ": " << problem;
            continue;
        }
        ++read;
        EXPECT_TRUE(ReadsWhole(file, error)) << what << ": passed the check, then " << error;
        // What passes the check passes SQLite's full one: every lookup
        // through an index finds its rows.
        EXPECT_EQ(IntegrityCheck(file), "ok") << what;
    }
    printf("  %d damaged files refused, %d read whole\n", refused, read);
    EXPECT_GT(refused, 0);
}
