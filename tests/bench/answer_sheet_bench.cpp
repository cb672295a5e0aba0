// Answer sheets read as the activity panel's Load reads them: the time of
// each reading, the questions read and the first message shown. Run one
// file at a time under /usr/bin/time -v for its peak memory; with no
// argument it takes the answer-sheet files of tests/data/hostile.
//     answer_sheet_bench [FILE.sep...]
#include "activity/launcher/CAnswerSheetReader.h"
#include "app/CQuizSession.h"
#include "app/db/CXlsxTableSource.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestEnvironment.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <new>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    using Clock = std::chrono::steady_clock;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i)
        files.emplace_back(argv[i]);
    if (files.empty())
        for (const auto& entry : fs::directory_iterator(testing_support::TestData() / "hostile"))
            if (entry.path().extension() == ".sep")
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    CXlsxTableSource::Register();
    for (const fs::path& file : files)
    {
        testing_support::ScriptedUi::Guard ui;
        CQuizSession session;
        const auto start = Clock::now();
        try
        {
            const auto result = CAnswerSheetReader::Read(
                file.string(), CAnswerSheetReader::PanelLoad, 2, session, nullptr);
            std::printf("%s: %s, %d questions in %.3f s%s%s\n", file.filename().c_str(),
                        result.read ? "read" : "not read", session.m_questionCount,
                        std::chrono::duration<double>(Clock::now() - start).count(),
                        ui->shown.empty() ? "" : "; shown: ",
                        ui->shown.empty() ? "" : ui->shown.front().text.substr(0, 200).c_str());
        }
        catch (const std::bad_alloc&)
        {
            std::printf("%s: std::bad_alloc after %.3f s\n", file.filename().c_str(),
                        std::chrono::duration<double>(Clock::now() - start).count());
        }
    }
    return 0;
}
