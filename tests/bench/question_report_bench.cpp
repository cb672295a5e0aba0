// Writes the results-by-question reports of a free-style quiz of 400
// participants and 199 questions (every block a participant list with each
// answer marked: 79,600 answers) and prints how long each report took to
// build and to save.
#include "activity/runner/RunModes.h"
#include "app/db/CAdoDatabase.h"
#include "office/CXlsxApplication.h"
#include "office/CXlsxWorkbook.h"
#include "reports/CQuestionReportWriter.h"
#include "reports/CReportQueries.h"
#include "tests/support/ActivityFixture.h"
#include "tests/support/TestEnvironment.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

int main()
{
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point from, Clock::time_point to)
    { return std::chrono::duration<double>(to - from).count(); };
    testing_support::TempDir dir;
    // A copy of the database the program ships.
    const auto path = dir.Path() / "data470.db";
    std::filesystem::copy_file(testing_support::BinDir() / "Systems/Database/data470.db", path);
    CAdoDatabase db;
    if (!db.OpenFile(path.string()))
        return 1;
    testing_support::ActivityFixture fixture(db);
    fixture.AddClass(400, 8);
    testing_support::ActivityFixture::Activity a;
    a.mode = RunModes::NormalQuiz;
    a.hostType = 2;
    a.questions = 199;
    a.asked = 199;
    a.groupMode = true;
    a.freeStyle = true;
    const int act = fixture.Add(a);
    if (act == 0 || !db.OpenSql("SELECT ACT_NAME FROM ACTION_TABLE WHERE ACT_NO=?", {act}))
    {
        std::printf("cannot save the quiz: %s\n", fixture.Error().c_str());
        return 1;
    }
    CReportQueries queries(db);
    queries.SetActivity(db.GetString("ACT_NAME"));
    db.CloseRecordset();
    queries.m_machineType = 2;
    queries.m_isFreeStyle = 1;

    using Write = CXlsxWorkbook& (CQuestionReportWriter::*)();
    const struct
    {
        const char* name;
        Write write;
    } reports[] = {{"Graphics", &CQuestionReportWriter::WriteQuestionReport},
                   {"No Graphics", &CQuestionReportWriter::WriteQuestionReportNoGraphics}};
    for (const auto& report : reports)
    {
        CXlsxApplication app;
        CReportContext context{
            queries, app, (testing_support::BinDir() / "Systems/module/").string(), true, {}};
        CQuestionReportWriter writer(context);
        const auto start = Clock::now();
        CXlsxWorkbook& book = (writer.*report.write)();
        const auto built = Clock::now();
        book.SaveAs(dir.Path() / "report.xlsx");
        const auto saved = Clock::now();
        std::printf("%-12s 400 x 199: built in %.2f s, saved in %.2f s\n", report.name,
                    seconds(start, built), seconds(built, saved));
    }
    return 0;
}
