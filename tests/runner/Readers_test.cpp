#include "RunnerFixture.h"

#include "activity/runner/CRecordReader.h"
#include "activity/runner/RunModes.h"

#include <random>

namespace
{

using Records = std::vector<CRecordReader::Record>;

TEST(RecordReader, WaitsForWholeRecordsAndResyncsAfterALostByte)
{
    struct Case
    {
        const char* what;
        ByteVector bytes;
        Records records;
        size_t left; // bytes kept for the next poll
    };
    const Case cases[] = {
        {"two bytes of a record wait", Bytes({0x20, 0x81}), {}, 2},
        {"teacher and student records",
         Bytes({0x00, 0x85, 0x85, 0x39, 0x8F, 0xB6}),
         {{0x00, 0x85, 0x85}, {0x39, 0x8F, 0xB6}},
         0},
        // The first byte of the first record was lost on the line: the
        // orphan bytes are skipped and the next record is read whole.
        {"a lost lead byte costs one record",
         Bytes({0x81, 0xA1, 0x21, 0x82, 0xA3}),
         {{0x21, 0x82, 0xA3}},
         0},
        {"noise only", Bytes({0x41, 0x42, 0x43, 0x44}), {}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CRecordReader reader;
        EXPECT_EQ(reader.Feed(c.bytes.data(), c.bytes.size()), c.records);
        EXPECT_EQ(reader.GetBufferedBytes(), c.left);
    }
}

// What the reader holds, taken one record at a time.
Records Drain(CRecordReader& reader)
{
    Records out;
    for (CRecordReader::Record r; reader.Next(r);)
        out.push_back(r);
    return out;
}

TEST(RecordReader, RecordSplitAcrossPolls)
{
    CFakeHostPort port;
    port.Open(1, BAUD_RECORDS);
    CRecordReader reader;
    port.Feed(Bytes({0x20, 0xE0}));
    reader.Fill(port);
    EXPECT_TRUE(Drain(reader).empty());
    port.Feed(Bytes({0xC0, 0x00}));
    reader.Fill(port);
    EXPECT_EQ(Drain(reader), (Records{{0x20, 0xE0, 0xC0}}));
    EXPECT_EQ(reader.GetBufferedBytes(), 1u);
}

// Records left after one taken wait in the reader; while it is full the
// rest waits on the port, whatever the line sends meanwhile.
TEST(RecordReader, RecordsNotTakenWaitAndBoundTheRead)
{
    CFakeHostPort port;
    port.Open(1, BAUD_RECORDS);
    CRecordReader reader;
    ByteVector line;
    for (int i = 0; i < 300; ++i)
        line = Cat({line, Bytes({0x00, 0x83, 0x83})});
    port.Feed(line);
    reader.Fill(port);
    CRecordReader::Record r;
    ASSERT_TRUE(reader.Next(r));
    EXPECT_EQ(r, (CRecordReader::Record{0x00, 0x83, 0x83}));
    EXPECT_EQ(reader.GetBufferedBytes(), size_t(CRecordReader::MAX_READ - 3));
    EXPECT_EQ(port.BytesWaiting(), 900 - CRecordReader::MAX_READ);
    for (int i = 0; i < 10; ++i)
    {
        reader.Fill(port);
        ASSERT_TRUE(reader.Next(r));
        EXPECT_EQ(reader.GetBufferedBytes(), size_t(CRecordReader::MAX_READ - 3));
    }
    EXPECT_EQ(port.BytesWaiting(), 900 - CRecordReader::MAX_READ - 30);
    EXPECT_EQ(Drain(reader).size(), size_t(CRecordReader::MAX_READ / 3 - 1));
    EXPECT_EQ(reader.GetDroppedBytes(), 0);
}

TEST(RemoteRecord, DecodedDeviceAndKey)
{
    // [39 8F x] is device 415, key "A"; [20 E0 x] device 0, the hand key.
    uint8_t a[] = {0x39, 0x8F, 0};
    uint8_t g[] = {0x20, 0xE0, 0};
    EXPECT_EQ(CHostProtocol::DecodeRecord(a).device, 415);
    EXPECT_EQ(CHostProtocol::DecodeRecord(a).letter, 'A');
    EXPECT_EQ(CHostProtocol::DecodeRecord(g).device, 0);
    EXPECT_EQ(CHostProtocol::DecodeRecord(g).letter, 'G');
}

// MT310/MI150: a teacher's key that a pop-up takes acts on it before the
// records read with it are handled, and the records still unread when the
// run window ends go back to the port: the next reader gets them first, in
// their order, once, and then what the line sends.
class RecordsAfterAPopupKey : public RunnerTest
{
};

TEST_F(RecordsAfterAPopupKey, WaitForThePopupAndOutliveTheRun)
{
    SetUpSession(3, RunModes::NormalQuiz);
    session.Reset(HOST_MT310);
    show.AddQuestion("Single Answer", "A", 10, 30);
    LoadQuestions({0}, {4});
    core.BeginActivity(HOST_MT310, 0, false);
    core.m_popupState = CActivityRunCore::POPUP_EXIT_CONFIRM;
    ui.open[CActivityRunCore::POPUP_EXIT_CONFIRM] = true;
    ui.calls.clear();
    const ByteVector f1 = CHostProtocol::BuildCommand(0x00, 0x88);
    // Its OK, the save dialog's OK, and the first byte of one more record.
    port.Feed(Cat({f1, f1, Bytes({0x00})}));
    records.OnHostRecords();
    EXPECT_EQ(ui.calls, std::vector<std::string>{"post 14 1239 1"}) << "one key per pop-up";
    records.HandOnUnread();
    port.Feed(Bytes({0x89, 0x89}));
    uint8_t read[16] = {};
    ASSERT_EQ(port.Read(read, sizeof read), 6);
    EXPECT_EQ(ByteVector(read, read + 6), Cat({f1, CHostProtocol::BuildCommand(0x00, 0x89)}));
    EXPECT_EQ(port.BytesWaiting(), 0) << "handed on once";
    // The next run starts with nothing of this one.
    records.OnHostRecords();
    EXPECT_EQ(ui.calls.size(), 1u);
}

// Random and truncated streams through both readers and everything they
// call: nothing may read or write outside its tables (the sanitizer build
// runs this too), and the state stays within its bounds.
class ReaderFuzz : public RunnerTest
{
protected:
    void SetUp() override
    {
        SetUpSession(30, RunModes::NormalQuiz);
        core.m_rosterIds.clear();
        for (int i = 0; i < 30; ++i)
            core.m_rosterIds.push_back(std::to_string(i));
        core.m_rosterNames = core.m_rosterIds;
        for (int i = 0; i < 3; ++i)
            show.AddQuestion("Single Answer", "A", 1, 30);
        LoadQuestions({0, 0, 0}, {4, 4, 4});
    }

    // Mostly frame-shaped noise: kinds from the protocol's range, plausible
    // lengths, teacher and student devices, and cut-off tails.
    ByteVector Stream(std::mt19937& rng, bool framed)
    {
        std::uniform_int_distribution<int> byte(0, 255), small(0, 70), pick(0, 9);
        ByteVector out;
        while (out.size() < 4000)
        {
            int shape = pick(rng);
            if (!framed || shape < 2)
            {
                out.push_back(static_cast<uint8_t>(byte(rng)));
                continue;
            }
            ByteVector payload(static_cast<size_t>(small(rng)));
            for (auto& b : payload)
                b = static_cast<uint8_t>(shape < 5 ? byte(rng) : (byte(rng) & 0x0F) | 0xE0);
            if (shape == 5 && payload.size() >= 2)
                payload[0] = 0x34, payload[1] = 0x12;
            int device = shape < 7 ? byte(rng) % 40 : TEACHER_DEVICE_BASE + (shape == 7 ? 0x21 : 5);
            ByteVector f = {static_cast<uint8_t>(0xF0 + byte(rng) % 16),
                            static_cast<uint8_t>(device & 0xFF), static_cast<uint8_t>(device >> 8),
                            static_cast<uint8_t>(payload.size())};
            f.insert(f.end(), payload.begin(), payload.end());
            f.push_back(CHostProtocol::Xor(f));
            if (shape == 9)
                f.resize(static_cast<size_t>(byte(rng)) % f.size()); // truncated
            out.insert(out.end(), f.begin(), f.end());
        }
        return out;
    }
};

TEST_F(ReaderFuzz, FramedStreams)
{
    std::mt19937 rng(620);
    core.BeginActivity(HOST_MT620, 0, false);
    for (int round = 0; round < 40; ++round)
    {
        if (round % 10 == 3)
            core.OnQuizStart();
        port.Feed(Stream(rng, true));
        for (int i = 0; i < 200 && port.BytesWaiting() > 0; ++i)
        {
            traffic.OnHostPoll();
            if (i % 7 == 0)
                traffic.OnSendTick();
        }
        port.TakeWritten();
        ASSERT_LE(core.m_strip.m_loginCount, session.m_studentCount);
        ASSERT_LE(traffic.m_registrationCount, CHostTrafficMT620::MAX_REGISTRATIONS);
        ASSERT_GE(core.m_answeredCount, 0);
    }
}

TEST_F(ReaderFuzz, RecordStreams)
{
    std::mt19937 rng(310);
    core.m_rosterDevices.assign(31, 0);
    for (int i = 1; i <= 30; ++i)
        core.m_rosterDevices[static_cast<size_t>(i)] = i * 13 % 416;
    core.BeginActivity(HOST_MT310, 0, false);
    for (int round = 0; round < 40; ++round)
    {
        port.Feed(Stream(rng, false));
        for (int i = 0; i < 200 && port.BytesWaiting() > 0; ++i)
            records.OnHostRecords();
        port.TakeWritten();
        ASSERT_LE(core.m_answeredCount, session.m_studentCount);
    }
    // Whatever came before, a whole record after it is still read.
    core.m_popupState = 0;
    port.Feed(Bytes({0x20, 0x00, 0x00, 0x20}));
    records.OnHostRecords();
}

} // namespace
