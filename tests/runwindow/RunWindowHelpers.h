#pragma once

// What the run-window tests share: pumping events until a condition holds,
// the screen as the class sees it, and the database as another program
// reads it.

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{

using namespace std::chrono_literals;

// Runs the event loop until `done` or a time-out, idle time included as in
// the program's own loop.
inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 8s)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        wxMilliSleep(5);
    }
    return true;
}

// The whole screen as the class sees it, kept beside the test programs
// (the X server's own picture: the toolkit's screen copy may be stale).
inline void ScreenShot(const std::string& name)
{
    for (wxWindow* w : wxTopLevelWindows)
        if (w->IsShown())
            w->Refresh();
    for (int i = 0; i < 30; ++i)
    {
        wxTheApp->ProcessIdle();
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    std::filesystem::path dir = std::filesystem::path(BUNTO_BINARY_DIR) / "artefacts";
    std::filesystem::create_directories(dir);
    std::string file = (dir / (name + ".png")).string();
    const char* argv[] = {"import", "-window", "root", file.c_str(), nullptr};
    EXPECT_EQ(wxExecute(argv, wxEXEC_SYNC | wxEXEC_NODISABLE), 0)
        << "ImageMagick's import is missing (bash dev.sh test installs it)";
}

// The rows of `sql` as the sqlite3 program reads the database file, each
// row's columns joined by commas.
inline std::vector<std::string> SqliteRows(const std::filesystem::path& file,
                                           const std::string& sql)
{
    wxArrayString out, err;
    EXPECT_EQ(wxExecute(wxString::Format("sqlite3 -separator , '%s' \"%s\"", file.string(), sql),
                        out, err, wxEXEC_SYNC | wxEXEC_NODISABLE),
              0)
        << "sqlite3 is missing (bash dev.sh test installs it)";
    std::vector<std::string> rows;
    for (const wxString& line : out)
        rows.push_back(line.utf8_string());
    return rows;
}

} // namespace
