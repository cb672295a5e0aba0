/*
 * Exercises CAddinChannel over real Unix sockets in a temporary folder, with the sending and
 * receiving sides in one process. Send blocks its caller until the code is answered, so it runs on
 * a second thread while the test thread calls ProcessPending, which hands codes to the handlers.
 * An answer is given when the last AnswerPtr for a code is let go, so a handler decides how long
 * its sender waits. The remaining checks cover incomplete messages and what Listen does when
 * something already occupies the socket path.
 */
#include "app/CAddinChannel.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using testing_support::TempDir;

namespace
{

// Sends `codes` one after another from another thread (as the add-in would)
// while this thread plays the user-interface thread.
std::vector<int> DeliverThroughSocket(CAddinChannel& channel, const std::vector<int>& codes,
                                      int* raised = nullptr)
{
    std::vector<int> received;
    // The handler leaves its AnswerPtr unnamed, so it is released when the handler returns and the
    // sender can go on to the next code. Keeping it would hold up Send.
    channel.SetCommandHandler([&](int code, CAddinChannel::AnswerPtr)
                              { received.push_back(code); });
    channel.SetRaiseHandler(
        [&]
        {
            if (raised)
                ++*raised;
        });
    auto sender =
        std::async(std::launch::async,
                   [&]
                   {
                       bool all = true;
                       // Send stands to the left of &&, so the remaining codes are still sent
                       // after one has failed.
                       for (int code : codes)
                           all = CAddinChannel::Send(code, channel.SocketPath(), 5000) && all;
                       return all;
                   });
    // A zero wait only polls the future. Calling get() here at once would stop the pumping that
    // the sender depends on, and each Send would run into its 5000 timeout.
    while (sender.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        channel.ProcessPending(20);
    EXPECT_TRUE(sender.get()) << "every code is answered, kept or dropped";
    return received;
}

} // namespace

TEST(AppAddinChannel, CodesArriveThroughTheSocketAndBadOnesAreDropped)
{
    TempDir dir;
    CAddinChannel channel((dir / "ppa.sock").string());
    ASSERT_TRUE(channel.Listen());

    struct stat info
    {
    };
    ASSERT_EQ(::stat(channel.SocketPath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    // The mask strips the file type bits. What remains must be read and write for the owner and
    // nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    int raised = 0;
    // Of the nine codes, -1, 256 and 100000 never reach the command handler, and RAISE_WINDOW_CODE
    // goes to the raise handler instead. The other five arrive in sending order. Send still
    // returns true for the dropped ones, as the helper checks.
    auto received = DeliverThroughSocket(channel,
                                         {0, 14, -1, 211, 256, CAddinChannel::MAX_COMMAND_CODE,
                                          100000, 6, CAddinChannel::RAISE_WINDOW_CODE},
                                         &raised);
    EXPECT_EQ(received, (std::vector<int>{0, 14, 211, CAddinChannel::MAX_COMMAND_CODE, 6}));
    EXPECT_EQ(raised, 1);

    // Stop has to remove the socket file as well as end the listening.
    channel.Stop();
    EXPECT_FALSE(std::filesystem::exists(dir / "ppa.sock"));
}

TEST(AppAddinChannel, ShortOrSilentSendersDoNotStallTheProgram)
{
    TempDir dir;
    // Declared after dir, so the channel is destroyed first, while its folder object still exists.
    CAddinChannel channel((dir / "ppa.sock").string());
    ASSERT_TRUE(channel.Listen());
    int calls = 0;
    channel.SetCommandHandler([&](int, CAddinChannel::AnswerPtr) { ++calls; });

    // Two bytes of a four-byte code, then silence: dropped after a short wait.
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", channel.SocketPath().c_str());
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::uint8_t half[2] = {5, 0};
    ASSERT_EQ(::write(fd, half, 2), 2);
    auto start = std::chrono::steady_clock::now();
    // The descriptor is still open here, so no end of stream tells the channel that the rest will
    // not come. It has to give up on its own and report 0 codes handled.
    EXPECT_EQ(channel.ProcessPending(200), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    ::close(fd);
    EXPECT_EQ(calls, 0);

    // The channel still works afterwards.
    EXPECT_EQ(DeliverThroughSocket(channel, {3}), std::vector<int>{3});
}

// A command whose window is open keeps its sender waiting, while the channel
// goes on answering the others at once.
TEST(AppAddinChannel, AnAnswerKeptByItsCommandWaitsWhileOthersAreAnswered)
{
    TempDir dir;
    CAddinChannel channel((dir / "ppa.sock").string());
    ASSERT_TRUE(channel.Listen());
    // Holds the answer beyond the handler call. While it is set, the first sender stays blocked.
    CAddinChannel::AnswerPtr kept;
    std::vector<int> received;
    channel.SetCommandHandler(
        [&](int code, CAddinChannel::AnswerPtr answer)
        {
            received.push_back(code);
            // Only the first 28 is kept. The second 28 in the loop below finds kept already set,
            // so its answer goes when the handler returns and it is answered like 29 and 3.
            if (code == 28 && !kept)
                kept = std::move(answer);
        });
    auto pump = [&](const std::function<bool()>& done)
    {
        // The cap of 250 rounds turns a missing answer into a failed assertion instead of an
        // endless loop. done() is asked once more afterwards, so the result of the last round
        // counts.
        for (int round = 0; round < 250 && !done(); ++round)
            channel.ProcessPending(20);
        return done();
    };

    auto first = std::async(std::launch::async,
                            [&] { return CAddinChannel::Send(28, channel.SocketPath(), 10000); });
    ASSERT_TRUE(pump([&] { return kept != nullptr; }));
    for (int code : {29, 3, 28})
    {
        SCOPED_TRACE(code);
        const auto sent = std::chrono::steady_clock::now();
        auto other = std::async(std::launch::async, [&]
                                { return CAddinChannel::Send(code, channel.SocketPath(), 5000); });
        ASSERT_TRUE(pump(
            [&]
            { return other.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }));
        EXPECT_TRUE(other.get());
        // One second is well under the 5000 timeout of Send, so an answer that came only by timing
        // out would fail here.
        EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(1));
    }
    // The first sender is still waiting, and hears once its command lets go.
    EXPECT_EQ(first.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    // ProcessPending is not called after this, so releasing the pointer must by itself get the
    // answer to the sender.
    kept.reset();
    EXPECT_EQ(first.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_TRUE(first.get());
    EXPECT_EQ(received, (std::vector<int>{28, 29, 3, 28}));
}

TEST(AppAddinChannel, ListenReplacesOnlyAStaleSocket)
{
    TempDir dir;
    const std::string path = (dir / "ppa.sock").string();

    EXPECT_FALSE(CAddinChannel::Send(1, path, 500)) << "nobody listens";

    {
        // The inner scope matters: first must remove its socket file when destroyed, or the bind
        // to the same path further down would fail.
        CAddinChannel first(path);
        ASSERT_TRUE(first.Listen());
        CAddinChannel second(path);
        EXPECT_FALSE(second.Listen()) << "a live program keeps its socket";
        EXPECT_TRUE(first.IsListening());
    }

    // A socket left behind by a crash (bound, never removed).
    int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    // bind creates the file, and closing the descriptor does not delete it. Since listen was never
    // called, nothing answers at this path, which is what separates it from the live socket above.
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(stale);
    CAddinChannel fresh(path);
    EXPECT_TRUE(fresh.Listen());
    // The path must be free again before the plain file is written, because a socket file cannot
    // be opened as a stream.
    fresh.Stop();

    // A plain file in its place is never removed.
    std::ofstream(path) << "keep me";
    CAddinChannel blocked(path);
    EXPECT_FALSE(blocked.Listen());
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "keep me");
}
