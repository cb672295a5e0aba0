// The database check made before the program starts on its file, timed on
// the shipped database and on the largest one a teacher keeps: a class of
// 400 students with 200 saved quizzes of 30 questions, saved through the
// results writer. SQLite's quick and full integrity checks are timed beside
// it. Best of three runs; the first run reads the file from disk as a start
// does after the file was copied in. Given database files, it times the
// check on each of them alone.
//     database_check_bench [students] [activities] [questions]
//     database_check_bench FILE.db...
#include "activity/runner/RunModes.h"
#include "app/db/CAdoDatabase.h"
#include "app/db/CDatabaseCheck.h"
#include "app/db/CSqliteFile.h"
#include "tests/support/ActivityFixture.h"
#include "tests/support/TestEnvironment.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace
{

using Clock = std::chrono::steady_clock;

double BestSeconds(const std::function<void()>& work)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run)
    {
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

// SQLite's own check `pragma` on the file, its first line kept.
std::string Pragma(const std::filesystem::path& path, const char* pragma)
{
    CSqliteFile file(path.string(), SQLITE_OPEN_READONLY);
    std::string first, error;
    file.EachText(
        pragma, [&](const std::string& line) { first = first.empty() ? line : first; }, error);
    return first.empty() ? error : first;
}

void Report(const char* name, const std::filesystem::path& path)
{
    std::string problem = "?";
    const double check = BestSeconds([&] { problem = CDatabaseCheck::Problem(path.string()); });
    // The part that uses each table and the view as the program does.
    const double schema = BestSeconds(
        [&]
        {
            CSqliteFile file(path.string(), SQLITE_OPEN_READONLY);
            std::string found;
            CDatabaseCheck::SchemaCheck(file, found);
        });
    const double quick = BestSeconds([&] { Pragma(path, "PRAGMA quick_check"); });
    const double full = BestSeconds([&] { Pragma(path, "PRAGMA integrity_check"); });
    std::printf("%s (%.1f MB): start-up check %.3f s (%s), of which its tables and view %.4f s; "
                "SQLite's quick check %.3f s, integrity check %.3f s\n",
                name, std::filesystem::file_size(path) / 1e6, check,
                problem.empty() ? "sound" : problem.c_str(), schema, quick, full);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::filesystem::is_regular_file(argv[1]))
    {
        for (int i = 1; i < argc; ++i)
            Report(argv[i], argv[i]);
        return 0;
    }
    const int students = argc > 1 ? std::atoi(argv[1]) : 400;
    const int activities = argc > 2 ? std::atoi(argv[2]) : 200;
    const int questions = argc > 3 ? std::atoi(argv[3]) : 30;
    testing_support::TempDir dir;
    const auto shipped = testing_support::BinDir() / "Systems/Database/data470.db";
    Report("shipped database", shipped);

    const auto path = dir.Path() / "data470.db";
    std::filesystem::copy_file(shipped, path);
    {
        CAdoDatabase db;
        if (!db.OpenFile(path.string()))
            return 1;
        const auto start = Clock::now();
        testing_support::ActivityFixture fixture(db);
        fixture.AddClass(students, students / 10);
        testing_support::ActivityFixture::Activity quiz;
        quiz.mode = RunModes::NormalQuiz;
        quiz.questions = questions;
        for (int k = 0; k < activities; ++k)
            if (fixture.Add(quiz) == 0)
            {
                std::printf("cannot save activity %d: %s\n", k + 1, fixture.Error().c_str());
                return 1;
            }
        std::printf("(built %d students, %d quizzes of %d questions in %.1f s)\n", students,
                    activities, questions,
                    std::chrono::duration<double>(Clock::now() - start).count());
    }
    char name[96];
    std::snprintf(name, sizeof name, "%d students, %d saved quizzes", students, activities);
    Report(name, path);
    return 0;
}
