// Decks whose metafiles or diagrams are made to hurt, drawn by bunto-render
// as the show draws them (metafiles through the helper beside it): each
// ends with status 0 and its slide drawn, within 5 s and 600 MB, whatever
// the libraries would have done with the picture, which is left out with
// one line said.
#include "tests/support/HostileWork.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

using namespace testing_support;

namespace
{

struct RenderRun
{
    int status = -1;
    double seconds = 0;
    double processor = 0;    // the seconds of processor time, the helpers' too
    long long megabytes = 0; // the most the tool or its helpers held
    std::string said;        // its standard error
};

// bunto-render DECK at `width` pixels, into `dir`.
RenderRun Render(const std::filesystem::path& deck, int width, const TempDir& dir)
{
    const std::string render = (BinDir() / "bunto-render").string(),
                      said = (dir / "said.txt").string(), deckPath = deck.string(),
                      out = dir.Path().string(), pixels = std::to_string(width);
    std::vector<char*> argv = {
        const_cast<char*>(render.c_str()), const_cast<char*>(deckPath.c_str()),
        const_cast<char*>(out.c_str()),    const_cast<char*>("--width"),
        const_cast<char*>(pixels.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    RenderRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, render.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        return run;
    posix_spawn_file_actions_destroy(&actions);
    rusage usage{};
    wait4(pid, &run.status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The tool's and the helpers' it waited for.
    run.processor = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                    (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    run.megabytes = usage.ru_maxrss / 1024;
    std::ifstream in(said);
    run.said.assign(std::istreambuf_iterator<char>(in), {});
    return run;
}

} // namespace

TEST(HostilePictures, DecksAreDrawnWithinTheLimits)
{
    const struct
    {
        const char* deck;
        int width;
        bool logged; // the picture left out with a line
    } cases[] = {
        {"smartart-drawing-names-itself-stack-overflow", 960, false},
        {"smartart-two-drawings-name-each-other-stack-overflow", 960, false},
        {"emf-50k-fullframe-ellipses-over-time", 960, true},
        {"wmf-50k-ellipses-over-time", 960, true},
        {"emf-24k-cliprects-over-time", 960, true},
        {"emf-text-500k-chars-librsvg-memory", 960, true},
        {"emf-text-1000-glyphs-huge-font-over-time", 1920, false},
        {"emfplus-object-continuation-accumulates-1.9GB", 960, true},
        {"emf-polygon-7M-points-svg-built-before-size-check", 960, true},
        {"wmf-dibstretchblt-without-bitmap-libwmf-12GB-alloc-over-time", 960, false},
        {"wmf-dib-header-size-2GB-libwmf-over-time", 960, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.deck);
        TempDir dir;
        const RenderRun run = Render(
            TestData() / "hostile" / (std::string("pptx-") + c.deck + ".pptx"), c.width, dir);
        ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.said;
        EXPECT_TRUE(std::filesystem::exists(dir / "1.png"));
        // The time on one idle core: the helper's 2 s of processor time and
        // the tool's own work (a runaway library took minutes). A busy
        // machine stretches the wall-clock time, which the helper's last
        // stop bounds.
        EXPECT_LT(run.processor, 5 * BuildSlowdown());
        EXPECT_LT(run.seconds, 60 * BuildSlowdown());
        EXPECT_LT(run.megabytes, 600);
        const long lines = std::count(run.said.begin(), run.said.end(), '\n');
        if (c.logged)
            EXPECT_EQ(lines, 1) << run.said;
        else
            EXPECT_LE(lines, 1) << run.said;
    }
}
