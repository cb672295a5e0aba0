// Saves a Normal Quiz of 400 participants and 199 questions (every question
// slot of the session: 79,600 answers) into a fresh database, then a second
// one into the same file, and prints how long each save took against the
// floor: the same answer rows written into a fresh database by one plain
// prepared insert, bound and stepped row by row in one transaction.
#include "activity/runner/RunModes.h"
#include "app/db/CAdoDatabase.h"
#include "app/db/CDatabaseBuilder.h"
#include "tests/support/ActivityFixture.h"
#include "tests/support/TestEnvironment.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace
{

using Clock = std::chrono::steady_clock;

// Expects the earlier point first. The fraction is kept, so 1,500 microseconds give 1.5.
double Ms(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// ReadAnswers fills this by position, so the order of the fields must match its list: six
// integers, then the rate, then the student id.
struct AnswerRow
{
    long long studentNo, actNo, quNo, time, mark, group;
    std::string rate, studentId;
};

// Reads through a connection of its own, so it sees what the save has committed to the file.
// Ordering by rowid lets the floor insert the rows in the same sequence.
std::vector<AnswerRow> ReadAnswers(const std::string& path, int act)
{
    std::vector<AnswerRow> rows;
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT STUDENT_NO, ACT_NO, QU_NO, ANS_TIME, ANS_MARK, GRP_NO, ANS_RATE, "
                       "STUDENT_ID FROM ANSWER WHERE ACT_NO=? ORDER BY rowid",
                       -1, &st, nullptr);
    // Parameters count from 1 while the result columns read below count from 0.
    sqlite3_bind_int(st, 1, act);
    while (sqlite3_step(st) == SQLITE_ROW)
    {
        // SQLite returns a null pointer for a NULL column, and a std::string must not be built
        // from one, so NULL becomes empty text. The copy is needed because the pointer is valid
        // only until the next step.
        auto text = [&](int i)
        {
            const auto* t = sqlite3_column_text(st, i);
            return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        rows.push_back({sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1),
                        sqlite3_column_int64(st, 2), sqlite3_column_int64(st, 3),
                        sqlite3_column_int64(st, 4), sqlite3_column_int64(st, 5), text(6),
                        text(7)});
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has one
    // open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// The floor: the rows inserted one by one through one prepared statement.
double PlainInsert(const std::string& path, const std::vector<AnswerRow>& rows)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // Opening the file is left out of the time; the transaction, the prepare and the commit are in
    // it.
    const auto start = Clock::now();
    // One transaction for all rows. Without it each insert would commit by itself, and the floor
    // would measure commits instead of inserts.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO ANSWER (STUDENT_NO, ACT_NO, QU_NO, ANS_TIME, ANS_RATE, "
                       "ANS_MARK, GRP_NO, STUDENT_ID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &st, nullptr);
    for (const AnswerRow& r : rows)
    {
        sqlite3_bind_int64(st, 1, r.studentNo);
        sqlite3_bind_int64(st, 2, r.actNo);
        sqlite3_bind_int64(st, 3, r.quNo);
        sqlite3_bind_int64(st, 4, r.time);
        // The rate is the fifth parameter, ahead of the mark, unlike its place in AnswerRow.
        // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
        sqlite3_bind_text(st, 5, r.rate.data(), int(r.rate.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 6, r.mark);
        sqlite3_bind_int64(st, 7, r.group);
        sqlite3_bind_text(st, 8, r.studentId.data(), int(r.studentId.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        // A stepped statement must be reset before it accepts new bindings for the next row.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double ms = Ms(start, Clock::now());
    sqlite3_close(db);
    return ms;
}

} // namespace

int main()
{
    testing_support::TempDir dir;
    std::ifstream in(testing_support::SourceDir() / "res" / "schema.sql");
    std::stringstream schema;
    schema << in.rdbuf();
    std::string error;
    const std::string path = (dir.Path() / "data470.db").string();
    const std::string floorPath = (dir.Path() / "floor.db").string();
    // Both files get the same schema, so the plain insert meets the same table definition as the
    // save.
    for (const std::string& p : {path, floorPath})
        if (!CDatabaseBuilder::Create(p, schema.str(), "admin", "admin", error))
        {
            std::printf("cannot make the database: %s\n", error.c_str());
            return 1;
        }
    CAdoDatabase db;
    if (!db.OpenFile(path))
        return 1;
    testing_support::ActivityFixture fixture(db);
    fixture.AddClass(400, 8);
    testing_support::ActivityFixture::Activity a;
    a.mode = RunModes::NormalQuiz;
    a.hostType = 2;
    a.questions = 199;
    std::vector<AnswerRow> rows;
    double best = 1e9;
    for (int run = 1; run <= 5; ++run)
    {
        // Preparing the activity stays outside the clock; only Save is timed.
        fixture.Prepare(a);
        auto start = Clock::now();
        int act = fixture.Save();
        double ms = Ms(start, Clock::now());
        best = std::min(best, ms);
        std::printf("save %d: activity %d, %d participants x %d questions, %.1f ms%s%s\n", run, act,
                    400, 199, ms, act ? "" : ", failed: ", fixture.Error().c_str());
        // The first activity's rows are enough for the floor, as each run saves the same quiz
        // setup.
        if (run == 1)
            rows = ReadAnswers(path, act);
    }
    double floor = 1e9;
    for (int run = 1; run <= 5; ++run)
        floor = std::min(floor, PlainInsert(floorPath, rows));
    // The ratio compares best with best: 300 ms against a floor of 200 ms prints 1.50x.
    std::printf("best save %.1f ms; plain prepared insert of the same %zu answer rows %.1f ms; "
                "save %.2fx the floor\n",
                best, rows.size(), floor, best / floor);
    return 0;
}
