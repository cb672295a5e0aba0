/*
 * Turns channel, power and band settings into host commands and interprets the answers. The framed
 * functions work in steps: OpenFramed opens the port and sends a query, Send writes a frame, and
 * Poll is called later to pick up replies one at a time. The radio functions instead write and
 * wait for a short record within the same call. Both use the port passed in by reference, which
 * must outlive the object, while m_protocol keeps the last power and channel codes for the framed
 * part.
 */
#include "host/CChannelSetting.h"

#include "host/CHostPort.h"
#include "host/HostConstants.h"
#include "host/HostReplyWait.h"

#include <chrono>
#include <thread>

namespace
{

struct PowerRow
{
    const char* text;
    uint8_t code;
};

// "-0db" and "+1db" have codes but are not offered in the list.
constexpr PowerRow kPowerTable[] = {
    {"-20db", 0x46}, {"-18db", 0x93}, {"-16db", 0x55}, {"-14db", 0x8D},
    {"-12db", 0xC6}, {"-10db", 0x97}, {"-8db", 0x6E},  {"-6db", 0x7F},
    {"-4db", 0xA9},  {"-2db", 0xBB},  {"-0db", 0xFE},  {"+1db", 0xFF},
};

constexpr int kQueryWaitMs = 100;
constexpr int kChannelReplyWaitMs = 300;
constexpr int kFramedReplySize = 5;

} // namespace

std::vector<std::string> CChannelSetting::PowerItems()
{
    std::vector<std::string> items;
    // Gives ten items, and item 7 is -20 + 14 = -6.
    for (int db = -20; db <= -2; db += 2)
        items.push_back(std::to_string(db) + "db");
    return items;
}

std::optional<uint8_t> CChannelSetting::PowerCode(const std::string& text)
{
    for (const PowerRow& row : kPowerTable)
        if (text == row.text)
            return row.code;
    return std::nullopt;
}

CChannelSetting::CChannelSetting(CHostPort& port) : m_port(port)
{
    // The optional is dereferenced unchecked, so the default item must have a row in kPowerTable;
    // "-6db" gives 0x7F.
    m_protocol.SetPowerCode(*PowerCode(PowerItems()[kDefaultPowerItem]));
}

void CChannelSetting::Write(const ByteVector& bytes)
{
    m_port.Write(bytes.data(), static_cast<int>(bytes.size()));
}

bool CChannelSetting::OpenFramed(int classNo)
{
    m_port.Close();
    if (!m_port.Reopen())
        m_port.Reopen();
    // IsOpen decides, not the result of the second Reopen.
    if (!m_port.IsOpen())
        return false;
    Write(CHostProtocol::BuildChannelQuery(classNo));
    return true;
}

CChannelSetting::SendResult CChannelSetting::Send(int channel, const std::string& powerText)
{
    if (channel < 0 || channel >= 100)
        return SendResult::Ignored;
    // The power code is stored before the upper limit is tested: channel 60 still updates it and
    // returns OutOfRange, while channel 100 has already left without a change.
    if (auto code = PowerCode(powerText))
        m_protocol.SetPowerCode(*code);
    if (channel > kHighestChannel)
        return SendResult::OutOfRange;
    // Poll compares the host's confirmation with this stored code, so it must be set before the
    // frame is built and sent.
    m_protocol.SetChannelCode(ChannelCode(channel));
    if (!m_port.IsOpen())
        m_port.Reopen();
    if (!m_port.IsOpen())
        return SendResult::NoHost;
    const uint8_t* frame = m_protocol.BuildSetChannelFrame();
    m_port.Write(frame, m_protocol.GetFrameLength());
    return SendResult::Sent;
}

CChannelSetting::Event CChannelSetting::Poll(uint8_t sessionByte)
{
    Event event;
    // An incomplete reply is left unread for a later call.
    if (!m_port.IsOpen() || !m_port.Holds(kFramedReplySize))
        return event;
    // One byte more than the framed reply, for the last byte of a pointer-key frame.
    uint8_t f[kFramedReplySize + 1] = {};
    m_port.Read(f, kFramedReplySize);
    switch (f[0])
    {
    case FRAME_SET_CHANNEL:
        // Undoes ChannelCode: channel 12 was stored as 25, and (25 - 1) / 2 is 12 again.
        if (f[3] == (m_protocol.GetChannelCode() - 1) / 2)
            event.kind = Event::Confirmed;
        break;
    case FRAME_DEVICE_COMMAND:
        event.kind = Event::ChannelReport;
        event.value = f[3];
        break;
    case FRAME_POINTER_KEY:
        if (f[2] != TEACHER_DEVICE_HIGH)
            break;
        // [FC, session byte, EF, L, code, X]: the code is byte 4.
        m_port.Read(f + kFramedReplySize, 1);
        // The sixth byte has been read by now, so a dropped key leaves no remainder to be mistaken
        // for the start of the next reply.
        if (f[1] == sessionByte)
        {
            event.kind = Event::PointerKey;
            event.value = f[4];
        }
        break;
    default: // FF and anything else: not for this dialog
        break;
    }
    return event;
}

bool CChannelSetting::Ask(const ByteVector& command, int waitMs, uint8_t* reply)
{
    // Callers check that the port is open, and reply must have room for REMOTE_RECORD_SIZE bytes.
    // A timeout and a short read both give false.
    Write(command);
    if (!WaitForHostBytes(m_port, REMOTE_RECORD_SIZE, waitMs))
        return false;
    return m_port.Read(reply, REMOTE_RECORD_SIZE) == REMOTE_RECORD_SIZE;
}

int CChannelSetting::QueryRadioChannel()
{
    if (!m_port.IsOpen())
        m_port.Reopen();
    uint8_t r[REMOTE_RECORD_SIZE] = {};
    if (!m_port.IsOpen() || !Ask(CHostProtocol::BuildRadioChannelQuery(), kQueryWaitMs, r))
        return 0;
    // The lowest bit is dropped, so a byte of 25 gives channel 12.
    return (r[1] >> 1) & 0x7F;
}

int CChannelSetting::QueryBand()
{
    uint8_t r[REMOTE_RECORD_SIZE] = {};
    if (!m_port.IsOpen() || !Ask(CHostProtocol::BuildBandQuery(), kQueryWaitMs, r))
        return 0;
    // The high half must be A and the low half is the band: 0xA2 gives 2. A reply of another form
    // gives 0, just like band 0 itself.
    return r[0] == CMD_CHANNEL_BAND && (r[1] & 0xF0) == 0xA0 ? r[1] & 0x0F : 0;
}

CChannelSetting::RadioResult CChannelSetting::SendRadioChannel(int channel)
{
    if (!m_port.IsOpen())
        return RadioResult::NoHost;
    uint8_t r[REMOTE_RECORD_SIZE] = {};
    if (Ask(CHostProtocol::BuildRadioChannelCommand(channel), kChannelReplyWaitMs, r) &&
        r[0] == CHANNEL_REPLY_0 && r[1] == CHANNEL_REPLY_1)
        return RadioResult::Confirmed;
    return RadioResult::NoReply;
}

CChannelSetting::RadioResult CChannelSetting::SendBand(int band)
{
    if (!m_port.IsOpen())
        return RadioResult::NoHost;
    // No reply to the command is read; the query below fetches the band back to confirm it.
    Write(CHostProtocol::BuildBandCommand(band));
    // The host needs the pause before it answers a query again.
    std::this_thread::sleep_for(std::chrono::milliseconds(kQueryWaitMs));
    uint8_t r[REMOTE_RECORD_SIZE] = {};
    if (Ask(CHostProtocol::BuildBandQuery(), kQueryWaitMs, r) && r[0] == CMD_CHANNEL_BAND &&
        (r[1] & 0x0F) == band)
        return RadioResult::Confirmed;
    return RadioResult::NoReply;
}
