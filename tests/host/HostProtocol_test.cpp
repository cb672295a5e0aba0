/*
 * Checks the host protocol byte by byte, in both directions. Static builders are compared with
 * frames written out by hand, then text cutting and size limits are tried, then the builders that
 * work from an object's own fields and sent-frame log, and last the decoding of 3-byte remote
 * records. Expected frames are mostly closed by a local helper that appends the XOR of the whole
 * body; frames whose X covers only the first four bytes are spelled out instead.
 */
#include "host/CHostProtocol.h"
#include "host/HostConstants.h"
#include "tests/support/FrameBytes.h"

#include <gtest/gtest.h>

namespace
{

// A frame whose last byte is the XOR of all before it.
ByteVector Sealed(ByteVector body)
{
    // The XOR is worked out before the append, so it covers the body without itself. The body is a
    // copy, which leaves the caller's bytes alone.
    body.push_back(CHostProtocol::Xor(body));
    return body;
}

} // namespace

// Numbers of two bytes go out low byte first: test 258 is 0x0102 and becomes 02 01, and a count of
// 300 is 0x012C and becomes 2C 01.
TEST(HostProtocol, FramesWrittenToTheHost)
{
    struct Case
    {
        const char* what;
        ByteVector built;
        ByteVector expected;
    };
    // A remote ID is split into its low four bits, added to 60, and the rest, added to 80. ID 200
    // is 12 * 16 + 8, giving 68 8C, and 400 is 25 * 16 + 0, giving 60 99; the third byte is the
    // XOR of the two. ID 0 stands for the teacher remote. The channel code is 2 * channel + 1, so
    // channel 7 is 0F. The channel query sends just the low byte of the class: 0x1234 gives 34 00.
    const Case cases[] = {
        // X covers bytes 0 to 3 only, so the test byte p changes nothing.
        {"panel session, test 258", CHostProtocol::BuildPanelSessionFrame(258, 1),
         Bytes({0xF5, 0x02, 0x01, 0x01, 0x01, 0xF7})},
        {"hardware-test session, test 258", CHostProtocol::BuildPanelSessionFrame(258, 4),
         Bytes({0xF5, 0x02, 0x01, 0x01, 0x04, 0xF7})},
        {"set channel 7, power 10", CHostProtocol::BuildSetChannelFrame(0x10, 0x0F),
         Bytes({0xF2, 0x10, 0x0F, 0x81, 0x6C})},
        {"set channel 7, default power", CHostProtocol::BuildSetChannelFrame(0x7F, 0x0F),
         Bytes({0xF2, 0x7F, 0x0F, 0x81, 0x03})},
        {"remote ID 200", CHostProtocol::BuildSetRemoteIdFrame(200), Bytes({0x68, 0x8C, 0xE4})},
        {"remote ID 400", CHostProtocol::BuildSetRemoteIdFrame(400), Bytes({0x60, 0x99, 0xF9})},
        {"remote ID 1", CHostProtocol::BuildSetRemoteIdFrame(1), Bytes({0x61, 0x80, 0xE1})},
        {"remote ID 100 (MI150)", CHostProtocol::BuildSetRemoteIdFrame(100),
         Bytes({0x64, 0x86, 0xE2})},
        {"teacher remote ID", CHostProtocol::BuildSetRemoteIdFrame(0), Bytes({0x60, 0x80, 0xE0})},
        {"probe", CHostProtocol::BuildProbeFrame(), Bytes({0xF0, 0, 0, 0, 0xF0})},
        {"version request", CHostProtocol::BuildVersionRequest(), Bytes({0xF1, 0, 0, 0, 0xF1})},
        {"closing", CHostProtocol::BuildClosingFrame(), Bytes({0xF5, 0, 0, 0x01, 0, 0xF4})},
        {"channel query, class 0x1234", CHostProtocol::BuildChannelQuery(0x1234),
         Sealed(Bytes({0xF2, 0x34, 0x00, 0x80}))},
        {"no class chosen", CHostProtocol::BuildDeviceCommand(0xEF00, 0x0A),
         Sealed(Bytes({0xF3, 0x00, 0xEF, 0x0A}))},
        {"runner session opens question 3",
         CHostProtocol::BuildRunnerSessionFrame(0xABCD, 3, 3, 0, 4, 1),
         Bytes({0xF5, 0xCD, 0xAB, 0x05, 3, 3, 0, 4, 1, 0xF5 ^ 0xCD ^ 0xAB ^ 0x05})},
        {"identify", CHostProtocol::BuildIdentifyCommand(),
         Cat({Bytes({0x5E, 0x80, 0xDE}),
              ByteVector(HOST_IDENT_CONSTANT.begin(), HOST_IDENT_CONSTANT.end())})},
        {"model query", CHostProtocol::BuildModelQuery(), Bytes({0x5E, 0x83, 0xDD})},
        {"start answering", CHostProtocol::BuildStartAnswering(), Bytes({0x5A, 0x80, 0xDA})},
        {"end session", CHostProtocol::BuildEndSession(), Bytes({0x5A, 0x81, 0xDB})},
        {"resume session", CHostProtocol::BuildResumeSession(), Bytes({0x5A, 0x82, 0xD8})},
        {"stop", CHostProtocol::BuildStopCommand(), Bytes({0x5B, 0x80, 0xDB})},
        {"version (3-byte)", CHostProtocol::BuildVersionCommand(), Bytes({0x57, 0x00, 0x57})},
        {"MT310 channel 5", CHostProtocol::BuildRadioChannelCommand(5),
         Cat({Bytes({0x5E, 0x80, 0xDE}),
              ByteVector(HOST_CHANNEL_PREFIX.begin(), HOST_CHANNEL_PREFIX.end()),
              Bytes({0xB0, 0xB5})})},
        {"band 2", CHostProtocol::BuildBandCommand(2), Bytes({0x59, 0xB2, 0x59})},
        {"band query", CHostProtocol::BuildBandQuery(), Bytes({0x59, 0xA0, 0xF9})},
        {"register ack", CHostProtocol::BuildRegisterAckFrame(0x0105),
         Sealed(Bytes({0xFB, 0x05, 0x01, 0x01, 0xE0}))},
        {"device count", CHostProtocol::BuildDeviceCountFrame(0x37, 300),
         Sealed(Bytes({0xFF, 0x37, 0xEF, 0x03, 0xE0, 0x2C, 0x01}))},
        {"rush request", CHostProtocol::BuildRushRequestFrame(0x0009, 4, 0),
         Sealed(Bytes({0xF7, 0x09, 0x00, 0x03, 4, 0, 0}))},
        // A student's first ID of four characters gets entry 1.
        {"student ID entry", CHostProtocol::BuildStudentIdReply(0x0105, 1, "S001"),
         Sealed(Cat({Bytes({0xF6, 0x05, 0x01, 0x06, 0x01, 0x00}), Text("S001")}))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.built, c.expected) << c.what;
}

// In the class frames EE ends each text, and the length byte counts these marks too: 6 + 1 + 7 + 1
// + 2 = 17, or 11 hex.
TEST(HostProtocol, TextFramesCutNamesAndTitles)
{
    // The class-information example: ClassA, MrSmith and 30 students.
    EXPECT_EQ(CHostProtocol::BuildClassInfoFrame(0x0105, "ClassA", "MrSmith", Bytes({0x1E, 0x00})),
              Sealed(Cat({Bytes({0xF9, 0x05, 0x01, 0x11}), Text("ClassA"), Bytes({0xEE}),
                          Text("MrSmith"), Bytes({0xEE, 0x1E, 0x00})})));
    // The login answer to the teacher remote with session byte 0x37.
    EXPECT_EQ(CHostProtocol::BuildClassInfoFrame(0xEF00, "ClassA", "MrSmith",
                                                 Bytes({0x00, 0x1E, 0x00, 0x00, 0x00, 0x37})),
              Sealed(Cat({Bytes({0xF9, 0x00, 0xEF, 0x15}), Text("ClassA"), Bytes({0xEE}),
                          Text("MrSmith"), Bytes({0xEE, 0x00, 0x1E, 0x00, 0x00, 0x00, 0x37})})));

    struct Cut
    {
        std::string text;
        size_t limit;
        std::string expected;
    };
    // A text as long as the limit or longer is cut, so the result can be two bytes longer than the
    // limit. In the last row byte 12 is the first half of a two-byte character; the cut moves back
    // to 11 bytes before the dots are added.
    const Cut cuts[] = {
        {"Class Twenty-Two Bytes", 12, "Class Twenty.."}, // 22 bytes: first 12 and ".."
        {"TwelveBytes!", 12, "TwelveBytes!.."},           // exactly 12 is cut too
        {"ElevenBytes", 12, "ElevenBytes"},               // shorter: unchanged
        {"", 12, ""},
        // A two-byte character straddling the limit is not split.
        {"abcdefghijk\xC3\xA9z", 12, "abcdefghijk.."},
    };
    for (const auto& c : cuts)
        EXPECT_EQ(CHostProtocol::CutText(c.text, c.limit), c.expected) << c.text;

    // Titles: "NULL" for empty or control/non-ASCII first byte, else 10 bytes.
    struct Title
    {
        std::string title;
        std::string shown;
    };
    // The first byte alone decides between the title and "NULL". "Fractions Week 3" keeps its
    // first 10 bytes, the space included, before the dots.
    const Title titles[] = {
        {"", "NULL"},
        {"\x01Quiz", "NULL"},
        {"\xC3\xA9preuve", "NULL"},
        {"Quiz", "Quiz"},
        {"Fractions Week 3", "Fractions .."},
    };
    for (const auto& t : titles)
    {
        // The number 1258 travels as two decimal halves, 58 and then 12, not as a binary low and
        // high byte. The 12 in front of them is the separate second argument.
        ByteVector payload = Cat({Bytes({0xFE, 12, 58, 12}), Text(t.shown), Bytes({0xEE})});
        // The size is cast because a size_t variable may not narrow to int inside braces. It
        // follows the shown title: 4 + 4 + 1 = 9 for "NULL", 17 for the cut one.
        ByteVector expected =
            Sealed(Cat({Bytes({0xF7, 0x03, 0x00, static_cast<int>(payload.size())}), payload}));
        EXPECT_EQ(CHostProtocol::BuildTestInfoFrame(3, 12, 1258, t.title), expected) << t.title;
    }

    // The roster entry keeps the whole name's length in its length byte.
    EXPECT_EQ(CHostProtocol::BuildRosterEntryFrame(0x37, 2, "S2", "Alexandra Johnson"),
              Sealed(Cat({Bytes({0xF8, 0x37, 0xEF, 22, 0x02, 0x00, 0x02}), Text("S2"),
                          Bytes({0xEE, 17}), Text("Alexandra Jo.."), Bytes({0xEE})})));

    // The name frame to the teacher remote carries X over its first 4 bytes.
    ByteVector name = CHostProtocol::BuildNameFrame(0x37, "Ann");
    // The length 4 counts "Ann" and the EE mark. A whole-body XOR, as Sealed makes, would not
    // match here.
    EXPECT_EQ(name, Cat({Bytes({0xFC, 0x37, 0xEF, 0x04}), Text("Ann"),
                         Bytes({0xEE, 0xFC ^ 0x37 ^ 0xEF ^ 0x04})}));
}

TEST(HostProtocol, LongPayloadsStayWithinTheFrameBuffer)
{
    ByteVector big(200, 'x');
    ByteVector frame = CHostProtocol::BuildStatisticsFrame(0x37, big);
    // Four header bytes and X take five of the room, so an oversized payload is cut to FRAME_ROOM
    // - 5. The length byte and X must describe the cut frame, not the 200 bytes passed in.
    ASSERT_EQ(frame.size(), static_cast<size_t>(CHostProtocol::FRAME_ROOM));
    EXPECT_EQ(frame[3], CHostProtocol::FRAME_ROOM - 5);
    EXPECT_EQ(frame.back(), CHostProtocol::Xor(frame.data(), frame.size() - 1));

    // 25 values at most in a device-list page.
    std::vector<int> indexes(30, 0x0102);
    ByteVector list = CHostProtocol::BuildDeviceListFrame(0x37, 0, indexes);
    // One leading byte and 25 values of two bytes make 51; the other five of the 30 indexes are
    // left out.
    EXPECT_EQ(list[3], 1 + 25 * 2);
    EXPECT_EQ(list[4], 1);
}

// Drives one object through a sequence, so later steps rely on fields and log rows set earlier.
TEST(HostProtocol, FieldsAndBuiltFrames)
{
    CHostProtocol p;
    EXPECT_EQ(p.GetFrameKind(), 0);
    EXPECT_EQ(p.GetFrameLength(), 0);
    p.SetPayloadByte(128, 0x55);
    // Indexes 0 to 128 are valid; writes on either side are ignored and a read beyond the room
    // gives 0.
    p.SetPayloadByte(129, 0x66); // beyond the room: not kept
    p.SetPayloadByte(-1, 0x77);
    EXPECT_EQ(p.GetPayloadByte(128), 0x55);
    EXPECT_EQ(p.GetPayloadByte(129), 0);

    p.SetPowerCode(0x10);
    p.SetChannelCode(2 * 7 + 1);
    const uint8_t* frame = p.BuildSetChannelFrame();
    // The returned pointer carries no length. GetFrameLength belongs to the latest build, so it
    // has to be read before another frame is built.
    ASSERT_EQ(p.GetFrameLength(), 5);
    EXPECT_EQ(ByteVector(frame, frame + 5), Bytes({0xF2, 0x10, 0x0F, 0x81, 0x6C}));
    EXPECT_EQ(p.GetFrameKind(), 0xF2);
    EXPECT_EQ(p.GetCheckByte(), 0x6C);

    // Acknowledgement and resend work from the sent-frame log.
    p.SetAddressByte(0x05);
    p.SetDeviceId(0x0105);
    p.SetLogRow(1);
    p.LogSentFrame(Bytes({0xE0, 1, 2, 3, 4, 5}));
    p.LogSentFrame(Bytes({0x02, 0xAA, 0xBB, 0xCC, 0xDD}));
    // Each logged frame moves the row on by one: two frames from row 1 fill rows 1 and 2 and leave
    // it at 3.
    EXPECT_EQ(p.GetLogRow(), 3);
    p.SetLogRow(1);
    frame = p.BuildAckFrame(0x33);
    EXPECT_EQ(ByteVector(frame, frame + p.GetFrameLength()),
              Sealed(Bytes({0xF6, 0x05, 0x33, 0x01})));
    // A resend carries three header bytes, then the first four bytes of the logged row, then X.
    // Bytes 4 and 5 of this row are left behind.
    frame = p.BuildResendFrame(1);
    EXPECT_EQ(ByteVector(frame, frame + p.GetFrameLength()),
              Sealed(Bytes({0xFB, 0x05, 0x01, 0xE0, 1, 2, 3})));
    frame = p.BuildResendFrame(2);
    EXPECT_EQ(ByteVector(frame, frame + p.GetFrameLength()),
              Sealed(Bytes({0xFB, 0x05, 0x01, 0x02, 0xAA, 0xBB, 0xCC})));
    // A row that claims more than it holds, and a row out of range.
    p.SetLogRow(4);
    p.LogSentFrame(Bytes({0x30, 0x01}));
    frame = p.BuildResendFrame(4);
    // Three header bytes, the two bytes the row really holds, and X: the 30 at its start must not
    // cause a read past its end.
    EXPECT_EQ(p.GetFrameLength(), 6);
    frame = p.BuildResendFrame(999);
    // A row number outside the log adds no data, leaving the header and X.
    EXPECT_EQ(p.GetFrameLength(), 4);
}

TEST(HostProtocol, RecordsAndTeacherDevices)
{
    struct Case
    {
        ByteVector record;
        CRemoteRecord::Kind kind;
        int device;
        char letter;
    };
    // For a student, the device is (byte 0 - 20 hex) * 16 plus the low four bits of byte 1, and
    // the next three bits pick the letter from A. So 28 99 is 8 * 16 + 9 = 137 with letter 1, B. A
    // remote ID reply holds the upper part in byte 0 above 40 and the low four bits in byte 1: 4C
    // 08 is 12 * 16 + 8 = 200. The third byte is 00 throughout, so decoding does not depend on its
    // being a correct XOR.
    const Case cases[] = {
        {Bytes({0x00, 0x82, 0x00}), CRemoteRecord::Teacher, 0, 0},
        {Bytes({0x28, 0x99, 0x00}), CRemoteRecord::Student, 137, 'B'},
        {Bytes({0x20, 0xE3, 0x00}), CRemoteRecord::Student, 3, 'G'},
        {Bytes({0x39, 0xFF, 0x00}), CRemoteRecord::Student, 415, 'H'}, // highest device, key H
        {Bytes({0x39, 0x7F, 0x00}), CRemoteRecord::Other, 0, 0},       // key byte below 80
        {Bytes({0x4C, 0x08, 0x00}), CRemoteRecord::RemoteIdReply, 200, 0},
        {Bytes({0x40, 0x00, 0x00}), CRemoteRecord::RemoteIdReply, 0, 0},
        {Bytes({0x7A, 0x87, 0x00}), CRemoteRecord::Other, 0, 0},
    };
    for (const auto& c : cases)
    {
        CRemoteRecord r = CHostProtocol::DecodeRecord(c.record.data());
        // The casts print the bytes as numbers; a uint8_t would be streamed as a character.
        EXPECT_EQ(r.kind, c.kind) << int(c.record[0]) << " " << int(c.record[1]);
        EXPECT_EQ(r.device, c.device) << int(c.record[0]);
        EXPECT_EQ(r.letter, c.letter) << int(c.record[0]);
    }
    // Encoding 200 must give the same two bytes that decode to 200 in the table above.
    auto reply = CHostProtocol::RemoteIdReply(200);
    EXPECT_EQ(reply[0], 0x4C);
    EXPECT_EQ(reply[1], 0x08);

    EXPECT_TRUE(CHostProtocol::IsOtherSessionTeacher(0xEF05, 0x07));
    // A teacher device has high byte EF; it belongs to another session when its low byte differs
    // from the session byte. 0105 differs as well but is no teacher device.
    EXPECT_FALSE(CHostProtocol::IsOtherSessionTeacher(0xEF07, 0x07));
    EXPECT_FALSE(CHostProtocol::IsOtherSessionTeacher(0x0105, 0x07));
    EXPECT_TRUE(CHostProtocol::IsTeacherDevice(0xEFFF));
    EXPECT_FALSE(CHostProtocol::IsTeacherDevice(0xF000));
}
