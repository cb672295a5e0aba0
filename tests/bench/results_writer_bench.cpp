// Saves a Normal Quiz of 400 participants and 199 questions (every question
// slot of the session: 79,600 answers) into a fresh database, then a second
// one into the same file, and prints how long each save took.
#include "activity/runner/RunModes.h"
#include "app/db/CAdoDatabase.h"
#include "app/db/CDatabaseBuilder.h"
#include "tests/support/ActivityFixture.h"
#include "tests/support/TestEnvironment.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

int main()
{
    using Clock = std::chrono::steady_clock;
    testing_support::TempDir dir;
    std::ifstream in(testing_support::SourceDir() / "res" / "schema.sql");
    std::stringstream schema;
    schema << in.rdbuf();
    std::string path = (dir.Path() / "data470.db").string();
    std::string error;
    if (!CDatabaseBuilder::Create(path, schema.str(), "admin", "admin", error))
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
    for (int run = 1; run <= 2; ++run)
    {
        fixture.Prepare(a);
        auto start = Clock::now();
        int act = fixture.Save();
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::printf("save %d: activity %d, %d participants x %d questions, %.1f ms%s%s\n", run, act,
                    400, 199, ms, act ? "" : ", failed: ", fixture.Error().c_str());
    }
    return 0;
}
