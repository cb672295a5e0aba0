#include "host/CHostFrameReader.h"
#include "host/CHostProtocol.h"
#include "host/CHostSimulator.h"
#include "host/CSerialPort.h"
#include "host/HostConstants.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>

namespace
{

using namespace std::chrono_literals;

// Waits for `done` for up to ten seconds: the simulator is a thread of a
// loaded test machine.
bool WaitUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// A simulated host on COMn with the program's port open on it.
struct Link
{
    Link(CHostSimulator::Model model, int com) : sim(model)
    {
        sim.SetLog(
            [this](const std::string& line)
            {
                if (line.rfind("host <", 0) == 0)
                    heard += static_cast<long>(line.size() - 6) / 3;
            });
        EXPECT_TRUE(sim.Open());
        EXPECT_TRUE(sim.Register(com));
        sim.Start();
        EXPECT_EQ(port.Open(com, sim.GetBaud()), 1);
    }
    // Writes a command and collects the host's answer of `expected` bytes.
    // The host has read and handled the command before the answer is taken,
    // so silence is silence and not a late answer; more than expected shows
    // in the next answer. A pause follows, after which the host forgets a
    // half command.
    ByteVector Ask(const ByteVector& command, size_t expected = 0)
    {
        const long before = heard;
        port.Write(command.data(), static_cast<int>(command.size()));
        EXPECT_TRUE(WaitUntil([&] { return heard >= before + static_cast<long>(command.size()); }));
        EXPECT_TRUE(WaitUntil([&] { return sim.IsIdle(); }));
        EXPECT_TRUE(WaitUntil([&] { return port.BytesWaiting() >= static_cast<int>(expected); }));
        // Longer than the pause after which the host drops a half command.
        std::this_thread::sleep_for(30ms);
        ByteVector answer(static_cast<size_t>(port.BytesWaiting()));
        answer.resize(
            static_cast<size_t>(port.Read(answer.data(), static_cast<int>(answer.size()))));
        return answer;
    }
    // Asks and checks the whole answer.
    void Expect(const ByteVector& command, const ByteVector& reply, const char* what = "")
    {
        EXPECT_EQ(Ask(command, reply.size()), reply) << what;
    }

    std::atomic<long> heard{0}; // bytes the host has read
    CHostSimulator sim;
    CSerialPort port;
};

ByteVector Sealed(ByteVector body)
{
    body.push_back(CHostProtocol::Xor(body));
    return body;
}

} // namespace

TEST(HostSimulator, MT620AnswersAtFullLineRateAndEveryFrameArrivesWhole)
{
    Link link(CHostSimulator::MT620, 14);
    // Open answering so the frames carry this token.
    link.Ask(CHostProtocol::BuildRunnerSessionFrame(0x1234, 3, 1, 0, 4, 1));
    ASSERT_TRUE(link.sim.IsAnsweringOpen());
    const long total = 3000; // about 2.5 s at 115200 baud
    link.sim.StartRandom(20, 0, total);

    CHostProtocol protocol;
    CHostFrameReader reader;
    long received = 0;
    auto deadline = std::chrono::steady_clock::now() + 15s;
    while (received < total && std::chrono::steady_clock::now() < deadline)
    {
        // The runner's 10 ms poll, reading frames while whole ones wait.
        for (;;)
        {
            auto result = reader.Poll(link.port, protocol);
            if (result == CHostFrameReader::NoFrame)
                break;
            ASSERT_EQ(result, CHostFrameReader::LongFrame) << "frame " << received;
            ASSERT_EQ(protocol.GetFrameKind(), FRAME_ANSWER) << "frame " << received;
            ASSERT_TRUE(protocol.IsCheckValid()) << "frame " << received;
            ASSERT_GE(protocol.GetDeviceId(), 1);
            ASSERT_LE(protocol.GetDeviceId(), 20);
            int length = protocol.GetPayloadLength();
            ASSERT_GE(length, 3);
            ASSERT_LE(length, 6);
            ASSERT_EQ(protocol.GetPayloadByte(0), 0x34);
            ASSERT_EQ(protocol.GetPayloadByte(1), 0x12);
            for (int i = 2; i < length; ++i)
            {
                ASSERT_GE(protocol.GetPayloadByte(i), 'A');
                ASSERT_LE(protocol.GetPayloadByte(i), 'F');
            }
            ++received;
        }
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(received, total);
    EXPECT_EQ(link.sim.GetRemoteMessagesSent(), total);
    EXPECT_EQ(link.port.BytesWaiting(), 0);
}

TEST(HostSimulator, MT310RecordsAtFullLineRateStayAligned)
{
    Link link(CHostSimulator::MT310, 15);
    const long total = 1500; // about 1.6 s at 28800 baud
    link.sim.StartRandom(20, 0, total);
    long received = 0;
    auto deadline = std::chrono::steady_clock::now() + 15s;
    while (received < total && std::chrono::steady_clock::now() < deadline)
    {
        while (link.port.BytesWaiting() >= REMOTE_RECORD_SIZE)
        {
            uint8_t record[REMOTE_RECORD_SIZE];
            ASSERT_EQ(link.port.Read(record, REMOTE_RECORD_SIZE), REMOTE_RECORD_SIZE);
            CRemoteRecord r = CHostProtocol::DecodeRecord(record);
            ASSERT_EQ(r.kind, CRemoteRecord::Student) << "record " << received;
            ASSERT_GE(r.device, 1);
            ASSERT_LE(r.device, 20);
            ASSERT_GE(r.letter, 'A');
            ASSERT_LE(r.letter, 'F');
            ASSERT_EQ(record[2], record[0] ^ record[1]);
            ++received;
        }
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(received, total);
}

TEST(HostSimulator, AnswersTheCommandsOfTheDialogs)
{
    {
        Link link(CHostSimulator::MT620, 16);
        // Channel query, then channel 7 set: confirmation carries the channel.
        link.Expect(CHostProtocol::BuildChannelQuery(3), Sealed({FRAME_DEVICE_COMMAND, 0, 0, 1}));
        link.Expect(CHostProtocol::BuildSetChannelFrame(0x7F, 0x0F),
                    Sealed({FRAME_SET_CHANNEL, 0, 0, 7}));
        EXPECT_EQ(link.sim.GetChannel(), 7);
        link.Expect(CHostProtocol::BuildVersionRequest(), Sealed({FRAME_VERSION, 0, 0x01, 0x07}));
        // The runner's acknowledgement has no length byte: a probe right
        // behind it must still be seen.
        CHostProtocol fields;
        fields.SetAddressByte(0x05);
        fields.SetLogRow(40);
        const uint8_t* ack = fields.BuildAckFrame(0x33);
        ByteVector both(ack, ack + fields.GetFrameLength());
        ByteVector probe = CHostProtocol::BuildProbeFrame();
        both.insert(both.end(), probe.begin(), probe.end());
        link.Expect(both, Sealed({FRAME_PROBE, 0, 0, FRAME_PROBE}));
        // 3-byte commands mean nothing to the framed host.
        link.Expect(CHostProtocol::BuildSetRemoteIdFrame(200), {});
    }
    Link link(CHostSimulator::MT310, 17);
    struct Case
    {
        const char* what;
        ByteVector command;
        ByteVector reply;
    };
    const Case cases[] = {
        {"remote ID 200", CHostProtocol::BuildSetRemoteIdFrame(200), {0x4C, 0x08, 0x44}},
        {"teacher remote ID", CHostProtocol::BuildSetRemoteIdFrame(0), {0x40, 0x00, 0x40}},
        {"channel 5", CHostProtocol::BuildRadioChannelCommand(5), {0x7A, 0x87, 0xFD}},
        {"channel query", CHostProtocol::BuildRadioChannelQuery(), {0x59, 0x0A, 0x53}},
        {"band 2", CHostProtocol::BuildBandCommand(2), {}},
        {"band query", CHostProtocol::BuildBandQuery(), {0x59, 0xA2, 0xFB}},
        {"version", CHostProtocol::BuildVersionCommand(), {0x57, 0x03, 0x12}},
        {"model query: an MT310 stays silent", CHostProtocol::BuildModelQuery(), {}},
        // Not a command of this host; its leftover bytes are forgotten.
        {"framed probe", CHostProtocol::BuildProbeFrame(), {}},
    };
    for (const auto& c : cases)
        link.Expect(c.command, c.reply, c.what);
    link.Ask(CHostProtocol::BuildStartAnswering());
    EXPECT_TRUE(link.sim.IsAnsweringOpen());
    link.Ask(CHostProtocol::BuildStopCommand());
    EXPECT_FALSE(link.sim.IsAnsweringOpen());
    // A remote not in its ID-setting state does not answer.
    link.sim.SetAnswerRemoteId(false);
    link.Expect(CHostProtocol::BuildSetRemoteIdFrame(5), {});
    // Nothing was held back: the next command's answer comes alone.
    link.Expect(CHostProtocol::BuildVersionCommand(), {0x57, 0x03, 0x12});
}

TEST(HostSimulator, ScriptedRemotes)
{
    Link link(CHostSimulator::MT620, 18);
    std::istringstream script("# a short lesson\n"
                              "teacher-device EF37\n"
                              "teacher 8A\n"
                              "wait 20\n"
                              "answer 5 AB\n"
                              "raw F4 05 EF 8A 00   # another session's Start\n");
    std::string error;
    ASSERT_TRUE(link.sim.LoadScript(script, &error)) << error;
    ByteVector expected = Sealed({FRAME_KEY, 0x37, 0xEF, 0x8A});
    ByteVector answer = CHostProtocol::BuildLongFrame(FRAME_ANSWER, 5, {0, 0, 'A', 'B'});
    expected.insert(expected.end(), answer.begin(), answer.end());
    expected.insert(expected.end(), {0xF4, 0x05, 0xEF, 0x8A, 0x00});
    EXPECT_TRUE(
        WaitUntil([&] { return link.port.BytesWaiting() >= static_cast<int>(expected.size()); }));
    ByteVector got(static_cast<size_t>(link.port.BytesWaiting()));
    got.resize(static_cast<size_t>(link.port.Read(got.data(), static_cast<int>(got.size()))));
    EXPECT_EQ(got, expected);
    EXPECT_EQ(link.sim.GetRemoteMessagesSent(), 3);

    std::istringstream bad("wait 10\nanswer 5\n");
    EXPECT_FALSE(link.sim.LoadScript(bad, &error));
    EXPECT_EQ(error, "line 2: unknown step: answer");
    std::istringstream badHex("raw F4 ZZ\n");
    EXPECT_FALSE(link.sim.LoadScript(badHex, &error));
}

TEST(HostSimulator, LogsEveryByteBothWays)
{
    std::vector<std::string> lines;
    std::mutex lock;
    CHostSimulator sim(CHostSimulator::MI150);
    sim.SetLog(
        [&](const std::string& line)
        {
            std::lock_guard<std::mutex> guard(lock);
            lines.push_back(line);
        });
    ASSERT_TRUE(sim.Open());
    ASSERT_TRUE(sim.Register(19));
    sim.Start();
    CSerialPort port;
    ASSERT_EQ(port.Open(19, BAUD_RECORDS), 1);
    ByteVector query = CHostProtocol::BuildModelQuery();
    port.Write(query.data(), 3);
    // Output is paced at the line rate, so the reply may be logged in pieces.
    auto sent = [&]
    {
        std::lock_guard<std::mutex> guard(lock);
        std::string bytes;
        for (size_t i = 1; i < lines.size(); ++i)
            if (lines[i].rfind("host >", 0) == 0)
                bytes += lines[i].substr(6);
        return bytes;
    };
    EXPECT_TRUE(WaitUntil([&] { return sent().size() >= 9; }));
    sim.Stop();
    EXPECT_EQ(sent(), " 7E 00 49");
    std::lock_guard<std::mutex> guard(lock);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "host < 5E 83 DD");
}
