/*
 * Feeds raw bytes into a fake port and checks, poll by poll, what the frame reader makes of them.
 * Bytes pass from the port through the reader into the protocol object, whose getters then show
 * the frame just read. The reader keeps a half-read frame between polls, so the order of Feed and
 * Poll calls matters in these tests. The last test exercises the fake port itself, first closed
 * and then open.
 */
#include "host/CFakeHostPort.h"
#include "host/CHostFrameReader.h"
#include "host/CHostProtocol.h"

#include <gtest/gtest.h>

namespace
{

class HostFrameReader : public testing::Test
{
protected:
    // A closed port reports no waiting bytes, so without this the reader would find nothing to
    // poll.
    void SetUp() override { port.Open(1, 115200); }

    CFakeHostPort port;
    CHostProtocol protocol;
    CHostFrameReader reader;
};

} // namespace

TEST_F(HostFrameReader, ShortFrameWithWrongCheckByteIsAccepted)
{
    // Start key of the teacher remote, X deliberately wrong.
    port.Feed({0xF4, 0x37, 0xEF, 0x8A, 0x00});
    // The first four bytes XOR to A6, yet 00 still gives ShortFrame: the check byte is kept for
    // the caller to judge.
    ASSERT_EQ(reader.Poll(port, protocol), CHostFrameReader::ShortFrame);
    EXPECT_EQ(protocol.GetFrameKind(), 0xF4);
    // The low byte comes first on the line: 37 EF is device EF37, and the address byte is its low
    // half.
    EXPECT_EQ(protocol.GetDeviceId(), 0xEF37);
    EXPECT_EQ(protocol.GetAddressByte(), 0x37);
    EXPECT_EQ(protocol.GetPayloadLength(), 1);
    EXPECT_EQ(protocol.GetPayloadByte(0), 0x8A);
    EXPECT_EQ(protocol.GetCheckByte(), 0x00);
    EXPECT_FALSE(protocol.IsCheckValid());
    EXPECT_EQ(port.BytesWaiting(), 0);
}

TEST_F(HostFrameReader, NothingIsReadBeforeFiveBytesWait)
{
    port.Feed({0xF7, 0x05, 0x01, 0x00});
    EXPECT_EQ(reader.Poll(port, protocol), CHostFrameReader::NoFrame);
    EXPECT_EQ(port.BytesWaiting(), 4);
}

TEST_F(HostFrameReader, LongFrameTailArrivesAtALaterPoll)
{
    ByteVector frame = CHostProtocol::BuildLongFrame(0xF7, 0x0105, {0x34, 0x12, 'A', 'C'});
    // The frame has 9 bytes: 4 of header, 4 of payload and X. Six of them complete the header but
    // bring only two of the five tail bytes.
    port.Feed(ByteVector(frame.begin(), frame.begin() + 6));
    EXPECT_EQ(reader.Poll(port, protocol), CHostFrameReader::NoFrame);
    // The header is kept while the tail is due.
    EXPECT_EQ(reader.GetPendingBytes(), 5);
    EXPECT_EQ(protocol.GetDeviceId(), 0x0105);
    EXPECT_EQ(protocol.GetPayloadLength(), 4);
    // A following frame's bytes are not taken for a new kind byte.
    port.Feed(ByteVector(frame.begin() + 6, frame.end() - 1));
    EXPECT_EQ(reader.Poll(port, protocol), CHostFrameReader::NoFrame);
    port.Feed({frame.back()});
    ASSERT_EQ(reader.Poll(port, protocol), CHostFrameReader::LongFrame);
    EXPECT_EQ(protocol.GetFrameKind(), 0xF7);
    EXPECT_EQ(protocol.GetPayloadByte(0), 0x34);
    EXPECT_EQ(protocol.GetPayloadByte(3), 'C');
    EXPECT_EQ(protocol.GetCheckByte(), frame.back());
    EXPECT_TRUE(protocol.IsCheckValid());
    EXPECT_EQ(reader.GetPendingBytes(), 0);
}

TEST_F(HostFrameReader, FramesInARowAreReadOneAtATime)
{
    ByteVector answer = CHostProtocol::BuildLongFrame(0xF7, 0x0002, {0, 0, 'B'});
    answer.back() ^= 0xFF; // corrupt X: the reader reports it, the runner drops it
    ByteVector stream = {0xFF};
    stream.insert(stream.end(), answer.begin(), answer.end());
    for (uint8_t b : {0xF4, 0x05, 0xEF, 0x8A, 0x00})
        stream.push_back(b);
    port.Feed(stream);
    // The lone FF is a whole ListFrame; taking more than that one byte would swallow the F7 that
    // starts the answer.
    EXPECT_EQ(reader.Poll(port, protocol), CHostFrameReader::ListFrame);
    ASSERT_EQ(reader.Poll(port, protocol), CHostFrameReader::LongFrame);
    EXPECT_FALSE(protocol.IsCheckValid());
    EXPECT_EQ(protocol.GetPayloadByte(2), 'B');
    ASSERT_EQ(reader.Poll(port, protocol), CHostFrameReader::ShortFrame);
    // Device EF05 while this session's byte is 07: another session's remote.
    EXPECT_TRUE(CHostProtocol::IsOtherSessionTeacher(protocol.GetDeviceId(), 0x07));
    EXPECT_EQ(reader.Poll(port, protocol), CHostFrameReader::NoFrame);
}

TEST_F(HostFrameReader, PayloadBeyondTheRoomIsReadAndDropped)
{
    ByteVector frame = {0xFD, 0x01, 0x00, 250};
    for (int i = 0; i < 250; ++i)
        frame.push_back(static_cast<uint8_t>(i));
    frame.push_back(CHostProtocol::Xor(frame));
    frame.insert(frame.end(), {0xF4, 0x37, 0xEF, 0x8A, 0x00});
    port.Feed(frame);
    ASSERT_EQ(reader.Poll(port, protocol), CHostFrameReader::LongFrame);
    EXPECT_EQ(protocol.GetPayloadLength(), 250);
    EXPECT_EQ(protocol.GetPayloadByte(128), 128);
    // Index 128 is the last one stored; a higher index reads as 0 although the length still says
    // 250.
    EXPECT_EQ(protocol.GetPayloadByte(200), 0);
    // X was built over all 250 payload bytes, so the dropped ones must still enter the check.
    EXPECT_TRUE(protocol.IsCheckValid());
    // The stream stays aligned: the next frame is whole.
    ASSERT_EQ(reader.Poll(port, protocol), CHostFrameReader::ShortFrame);
    EXPECT_EQ(protocol.GetPayloadByte(0), 0x8A);
}

TEST(FakeHostPort, BehavesLikeAClosedOrOpenPort)
{
    CFakeHostPort port;
    uint8_t buffer[8];
    port.Feed({1, 2, 3});
    EXPECT_EQ(port.BytesWaiting(), 0);
    EXPECT_EQ(port.Read(buffer, 8), 0);
    EXPECT_EQ(port.Reopen(), 0);
    port.SetPortNumber(4);
    port.SetBaudRate(28800);
    EXPECT_EQ(port.Reopen(), 1);
    EXPECT_EQ(port.m_openBaud, 28800);
    // The bytes fed while the port was closed were held, not lost: two of the three are read and
    // one stays.
    EXPECT_EQ(port.Read(buffer, 2), 2);
    EXPECT_EQ(port.BytesWaiting(), 1);
}
