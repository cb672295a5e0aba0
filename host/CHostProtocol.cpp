/*
 * Turns commands and replies into the byte frames a host expects, keeps the fields and the
 * sent-frame log of a protocol object, and decodes 3-byte records. The static builders return a
 * new vector and touch no object state. In a long frame LongHeader cuts the payload and sets L
 * first, then Seal or SealHeader appends X, because X covers L as well. The member builders end in
 * KeepFrame, which overwrites the single frame buffer, so a pointer they return shows the newest
 * frame only. Device numbers, slots and tokens go out low byte first.
 */
#include "host/CHostProtocol.h"

#include "app/CommonUtils.h"

#include "host/HostConstants.h"

#include <algorithm>

CHostProtocol g_hostProtocol;

namespace
{

// Low and High split a number into two bytes: 0x1234 gives 34 and 12. Bits 16 and up are lost.
uint8_t Low(int value)
{
    return static_cast<uint8_t>(value & 0xFF);
}

uint8_t High(int value)
{
    return static_cast<uint8_t>((value >> 8) & 0xFF);
}

void Append(ByteVector& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
}

// Appends X over every byte before it.
ByteVector& Seal(ByteVector& frame)
{
    // X is computed before the push, so it does not include itself: F2 05 03 81 gives X = 75. The
    // XOR over a sealed frame is therefore 0.
    frame.push_back(CHostProtocol::Xor(frame));
    return frame;
}

// Appends X over bytes 0 to 3 only, as the session and name frames carry it.
ByteVector& SealHeader(ByteVector& frame)
{
    // Needs four bytes in the frame, which LongHeader supplies even for an empty payload. Whatever
    // follows byte 3 leaves X unchanged.
    frame.push_back(CHostProtocol::Xor(frame.data(), 4));
    return frame;
}

ByteVector ShortFrame(uint8_t kind, uint8_t b1, uint8_t b2, uint8_t b3)
{
    ByteVector frame = {kind, b1, b2, b3};
    return Seal(frame);
}

// Longest payload that keeps a long frame within the remotes' 64-byte buffer.
constexpr size_t MAX_PAYLOAD = CHostProtocol::FRAME_ROOM - LONG_FRAME_HEADER - 1;

// [kind, b1, b2, L] + payload, L set, no X yet; the payload is cut to fit.
ByteVector LongHeader(uint8_t kind, uint8_t b1, uint8_t b2, ByteVector payload)
{
    // The four header bytes and X leave 64 - 4 - 1 = 59 bytes. The cut takes bytes off the end and
    // comes before L is written, so L matches what follows it. The payload is a copy, so the
    // caller's vector stays whole.
    if (payload.size() > MAX_PAYLOAD)
        payload.resize(MAX_PAYLOAD);
    ByteVector frame = {kind, b1, b2, static_cast<uint8_t>(payload.size())};
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

// A title for the remote's display: "NULL" for an empty one or one that
// starts with a control or non-ASCII byte, else cut to 10 bytes.
std::string DisplayTitle(const std::string& title)
{
    if (title.empty())
        return "NULL";
    auto first = static_cast<uint8_t>(title[0]);
    if (first < 0x20 || first >= 0x80)
        return "NULL";
    // With the two dots a cut title takes up to 12 bytes.
    return CHostProtocol::CutText(title, CHostProtocol::TITLE_LIMIT);
}

} // namespace

uint8_t CHostProtocol::Xor(const uint8_t* bytes, size_t count)
{
    // Starting from 0 makes the result 0 for no bytes and the byte itself for one.
    uint8_t x = 0;
    for (size_t i = 0; i < count; ++i)
        x ^= bytes[i];
    return x;
}

std::string CHostProtocol::CutText(const std::string& text, size_t limit)
{
    // The limit itself already counts as too long: with 12, a text of 11 bytes passes unchanged,
    // while one of 12 goes through the cut and gets the dots. The result can be `limit` + 2 bytes,
    // which callers have to allow for.
    if (text.size() < limit)
        return text;
    return CutUtf8(text, limit) + "..";
}

void CHostProtocol::SetPayloadByte(int index, uint8_t value)
{
    if (index >= 0 && index < PAYLOAD_ROOM)
        m_payload[static_cast<size_t>(index)] = value;
}

uint8_t CHostProtocol::GetPayloadByte(int index) const
{
    // An index out of range reads as 0, the same as a byte that was never set, so callers cannot
    // tell the two apart.
    if (index < 0 || index >= PAYLOAD_ROOM)
        return 0;
    return m_payload[static_cast<size_t>(index)];
}

const uint8_t* CHostProtocol::KeepFrame(const ByteVector& frame)
{
    // Clearing first keeps the end of a longer earlier frame from showing behind a shorter one.
    m_frame.fill(0);
    size_t n = std::min(frame.size(), m_frame.size());
    std::copy_n(frame.begin(), n, m_frame.begin());
    m_frameLength = static_cast<int>(n);
    // The last byte kept is X, so the check byte of a received frame is replaced here by that of
    // the frame just built.
    if (n > 0)
        m_checkByte = m_frame[n - 1];
    return m_frame.data();
}

const uint8_t* CHostProtocol::BuildSetChannelFrame()
{
    // The frame kind is the same field that SetFrameKind fills, so building this frame overwrites
    // the kind stored before.
    m_frameKind = FRAME_SET_CHANNEL;
    return KeepFrame(BuildSetChannelFrame(m_powerCode, m_channelCode));
}

void CHostProtocol::LogSentFrame(const ByteVector& bytes)
{
    // SetLogRow accepts any number, so the row is checked here before it is used as an index; one
    // out of range starts again at row 0.
    if (m_logRow < 0 || m_logRow >= LOG_ROWS)
        m_logRow = 0;
    m_log[static_cast<size_t>(m_logRow)] = bytes;
    // Row 63 is followed by row 0, so the log holds the last 64 frames and the oldest is
    // overwritten.
    m_logRow = (m_logRow + 1) % LOG_ROWS;
}

ByteVector CHostProtocol::GetLoggedFrame(int row) const
{
    if (row < 0 || row >= LOG_ROWS)
        return {};
    return m_log[static_cast<size_t>(row)];
}

const uint8_t* CHostProtocol::BuildAckFrame(uint8_t value)
{
    // The log row sent is the one to be written next, not the one last filled. With only four
    // bytes before X, SealHeader covers the whole frame here.
    ByteVector frame = {FRAME_ACK, m_addressByte, value, Low(m_logRow)};
    return KeepFrame(SealHeader(frame));
}

const uint8_t* CHostProtocol::BuildResendFrame(int row)
{
    ByteVector logged = GetLoggedFrame(row);
    size_t count = 0;
    // A row that begins with 5 gives 5 + 2 = 7 bytes. An empty row leaves the count at 0, and the
    // frame is then just its three leading bytes and X.
    if (!logged.empty())
        count = logged[0] == 0xE0 ? 4 : static_cast<size_t>(logged[0]) + 2;
    // A row shorter than it claims is sent as far as it goes.
    count = std::min({count, logged.size(), static_cast<size_t>(FRAME_ROOM - 4)});
    // These three bytes and X are the 4 taken from FRAME_ROOM above, so the full frame fits the
    // buffer and KeepFrame does not cut off X.
    ByteVector frame = {FRAME_REGISTER, m_addressByte, High(m_deviceId)};
    frame.insert(frame.end(), logged.begin(), logged.begin() + static_cast<long>(count));
    return KeepFrame(Seal(frame));
}

ByteVector CHostProtocol::BuildProbeFrame()
{
    return ShortFrame(FRAME_PROBE, 0, 0, 0);
}

ByteVector CHostProtocol::BuildVersionRequest()
{
    return ShortFrame(FRAME_VERSION, 0, 0, 0);
}

ByteVector CHostProtocol::BuildClassValueFrame(int classNo, uint8_t value)
{
    // Shares its kind with the version request; class 0 with value 0 gives exactly that frame.
    return ShortFrame(FRAME_VERSION, Low(classNo), 0, value);
}

ByteVector CHostProtocol::BuildChannelQuery(int classNo)
{
    // Byte 3 separates the two uses of this kind: 80 here for the query, 81 when power and channel
    // codes are set.
    return ShortFrame(FRAME_SET_CHANNEL, Low(classNo), 0, 0x80);
}

ByteVector CHostProtocol::BuildSetChannelFrame(uint8_t powerCode, uint8_t channelCode)
{
    return ShortFrame(FRAME_SET_CHANNEL, powerCode, channelCode, 0x81);
}

ByteVector CHostProtocol::BuildDeviceCommand(int device, uint8_t command)
{
    return ShortFrame(FRAME_DEVICE_COMMAND, Low(device), High(device), command);
}

ByteVector CHostProtocol::BuildPanelSessionFrame(int testId, uint8_t p)
{
    ByteVector frame = {FRAME_SESSION, Low(testId), High(testId), 0x01, p};
    frame.push_back(Xor(frame.data(), 4));
    return frame;
}

ByteVector CHostProtocol::BuildRunnerSessionFrame(int token, uint8_t command, uint8_t question,
                                                  uint8_t type, uint8_t options, uint8_t mode)
{
    // The 05 is the length of the five bytes from command to mode. X is taken over the first four
    // bytes only, so those five do not change it.
    ByteVector frame = {FRAME_SESSION, Low(token), High(token), 0x05, command,
                        question,      type,       options,     mode};
    frame.push_back(Xor(frame.data(), 4));
    return frame;
}

ByteVector CHostProtocol::BuildClosingFrame()
{
    ByteVector frame = {FRAME_SESSION, 0x00, 0x00, 0x01, 0x00};
    // X runs over all five bytes here, but the last is 0, so it equals the header-only X of the
    // other session frames.
    return Seal(frame);
}

ByteVector CHostProtocol::BuildAnswerDetailFrame(uint8_t sessionByte, int slot, char result,
                                                 uint8_t question, const std::string& answer)
{
    ByteVector payload = {Low(slot), High(slot), static_cast<uint8_t>(result), question};
    Append(payload, answer);
    ByteVector frame = LongHeader(FRAME_ANSWER, sessionByte, TEACHER_DEVICE_HIGH, payload);
    return Seal(frame);
}

ByteVector CHostProtocol::BuildTestInfoFrame(int device, uint8_t questionCount, int testId,
                                             const std::string& title)
{
    // The test ID is split in decimal, not in bytes: 1234 goes out as 34, then 12.
    ByteVector payload = {0xFE, questionCount, static_cast<uint8_t>(testId % 100),
                          static_cast<uint8_t>(testId / 100)};
    Append(payload, DisplayTitle(title));
    payload.push_back(FRAME_TEXT_END);
    ByteVector frame = LongHeader(FRAME_ANSWER, Low(device), High(device), payload);
    return Seal(frame);
}

ByteVector CHostProtocol::BuildRushRequestFrame(int device, uint8_t question, uint8_t type)
{
    ByteVector frame = LongHeader(FRAME_ANSWER, Low(device), High(device), {question, type, 0});
    return Seal(frame);
}

ByteVector CHostProtocol::BuildRosterEntryFrame(uint8_t sessionByte, int index,
                                                const std::string& id, const std::string& name)
{
    // The ID is cut to 20 bytes without dots, and its length byte gives the cut size. The largest
    // payload is 3 + 20 + 1 + 1 + 14 + 1 = 40 bytes, so LongHeader never shortens it.
    std::string shownId = id.substr(0, 20);
    ByteVector payload = {Low(index), High(index), static_cast<uint8_t>(shownId.size())};
    Append(payload, shownId);
    payload.push_back(FRAME_TEXT_END);
    // The length byte gives the whole name, also when it is cut.
    payload.push_back(static_cast<uint8_t>(std::min<size_t>(name.size(), 255)));
    Append(payload, CutText(name, NAME_LIMIT));
    payload.push_back(FRAME_TEXT_END);
    ByteVector frame = LongHeader(FRAME_HOMEWORK, sessionByte, TEACHER_DEVICE_HIGH, payload);
    return Seal(frame);
}

ByteVector CHostProtocol::BuildClassInfoFrame(int device, const std::string& className,
                                              const std::string& teacherName,
                                              const ByteVector& tail)
{
    ByteVector payload;
    Append(payload, CutText(className, NAME_LIMIT));
    payload.push_back(FRAME_TEXT_END);
    Append(payload, CutText(teacherName, NAME_LIMIT));
    payload.push_back(FRAME_TEXT_END);
    // Two cut names with their end marks take at most 30 bytes, which leaves at least 29 of the 59
    // for the tail; more than fits is dropped from its end.
    payload.insert(payload.end(), tail.begin(), tail.end());
    ByteVector frame = LongHeader(FRAME_TEXT, Low(device), High(device), payload);
    return Seal(frame);
}

ByteVector CHostProtocol::BuildRegisterAckFrame(int device)
{
    ByteVector frame = LongHeader(FRAME_REGISTER, Low(device), High(device), {0xE0});
    return Seal(frame);
}

ByteVector CHostProtocol::BuildNameFrame(uint8_t sessionByte, const std::string& name)
{
    ByteVector payload;
    Append(payload, CutText(name, NAME_LIMIT));
    payload.push_back(FRAME_TEXT_END);
    ByteVector frame = LongHeader(FRAME_POINTER_KEY, sessionByte, TEACHER_DEVICE_HIGH, payload);
    return SealHeader(frame);
}

ByteVector CHostProtocol::BuildStatisticsFrame(uint8_t sessionByte, const ByteVector& payload)
{
    ByteVector frame = LongHeader(FRAME_STATISTICS, sessionByte, TEACHER_DEVICE_HIGH, payload);
    return Seal(frame);
}

ByteVector CHostProtocol::BuildLoginUnknownReply(int device, int classNo, int token,
                                                 const std::string& typedId)
{
    // Both login replies put five bytes before the typed ID, so token and ID stand at the same
    // offsets; FF FF fills the places of the slot's high byte and the mode.
    ByteVector payload = {Low(classNo), 0xFF, 0xFF, Low(token), High(token)};
    Append(payload, typedId);
    ByteVector frame = LongHeader(FRAME_LOGIN, Low(device), High(device), payload);
    return Seal(frame);
}

ByteVector CHostProtocol::BuildLoginAcceptedReply(int device, int slot, uint8_t mode, int token,
                                                  const std::string& typedId)
{
    ByteVector payload = {Low(slot), High(slot), mode, Low(token), High(token)};
    Append(payload, typedId);
    ByteVector frame = LongHeader(FRAME_LOGIN, Low(device), High(device), payload);
    return Seal(frame);
}

ByteVector CHostProtocol::BuildDeviceCountFrame(uint8_t sessionByte, int count)
{
    // E0 stands where the device list frame carries its page number.
    ByteVector frame =
        LongHeader(FRAME_LIST, sessionByte, TEACHER_DEVICE_HIGH, {0xE0, Low(count), High(count)});
    return Seal(frame);
}

ByteVector CHostProtocol::BuildDeviceListFrame(uint8_t sessionByte, int page,
                                               const std::vector<int>& indexes)
{
    // Pages count from 0 in the program and from 1 in the frame. At most 25 indexes are sent, 1 +
    // 25 * 2 = 51 payload bytes, so no index is split by the cut in LongHeader; the caller has to
    // page the rest.
    ByteVector payload = {static_cast<uint8_t>(page + 1)};
    size_t n = std::min<size_t>(indexes.size(), 25);
    for (size_t i = 0; i < n; ++i)
    {
        payload.push_back(Low(indexes[i]));
        payload.push_back(High(indexes[i]));
    }
    ByteVector frame = LongHeader(FRAME_LIST, sessionByte, TEACHER_DEVICE_HIGH, payload);
    return Seal(frame);
}

ByteVector CHostProtocol::BuildStudentIdReply(int device, int entry, const std::string& text)
{
    // The kind is that of BuildAckFrame, but byte 3 is a payload length here and the log row
    // there.
    ByteVector payload = {Low(entry), High(entry)};
    Append(payload, text);
    ByteVector frame = LongHeader(FRAME_ACK, Low(device), High(device), payload);
    return Seal(frame);
}

ByteVector CHostProtocol::BuildLongFrame(uint8_t kind, int device, const ByteVector& payload)
{
    ByteVector frame = LongHeader(kind, Low(device), High(device), payload);
    return Seal(frame);
}

ByteVector CHostProtocol::BuildCommand(uint8_t opcode, uint8_t sub)
{
    return {opcode, sub, static_cast<uint8_t>(opcode ^ sub)};
}

ByteVector CHostProtocol::BuildIdentifyCommand()
{
    ByteVector frame = BuildCommand(FRAME_IDENTIFY, IDENTIFY_SUB_IDENTIFY);
    // The constant goes behind the finished 3-byte command, so the check byte does not cover it.
    frame.insert(frame.end(), HOST_IDENT_CONSTANT.begin(), HOST_IDENT_CONSTANT.end());
    return frame;
}

ByteVector CHostProtocol::BuildSetRemoteIdFrame(int id)
{
    // Nine bits of the ID are sent, the low four in the opcode and the next five in the second
    // byte: 0x123 adds 3 to the opcode and gives 92.
    return BuildCommand(static_cast<uint8_t>(FRAME_SET_REMOTE_ID + (id & 0x0F)),
                        static_cast<uint8_t>(0x80 + ((id >> 4) & 0x1F)));
}

std::array<uint8_t, 2> CHostProtocol::RemoteIdReply(int id)
{
    // The halves come in the opposite order to the setting command: 0x123 is confirmed by 52 03.
    return {static_cast<uint8_t>(REMOTE_ID_REPLY + ((id >> 4) & 0x1F)),
            static_cast<uint8_t>(id & 0x0F)};
}

ByteVector CHostProtocol::BuildRadioChannelCommand(int channel)
{
    ByteVector frame = BuildCommand(FRAME_IDENTIFY, IDENTIFY_SUB_IDENTIFY);
    frame.insert(frame.end(), HOST_CHANNEL_PREFIX.begin(), HOST_CHANNEL_PREFIX.end());
    // One byte per decimal digit, tens first: channel 27 gives B2 B7. A hundreds digit would be
    // lost.
    frame.push_back(static_cast<uint8_t>(0xB0 + (channel / 10) % 10));
    frame.push_back(static_cast<uint8_t>(0xB0 + channel % 10));
    return frame;
}

ByteVector CHostProtocol::BuildBandCommand(int band)
{
    // The third byte repeats the opcode instead of holding the XOR, so BuildCommand cannot build
    // this one.
    return {CMD_CHANNEL_BAND, static_cast<uint8_t>(0xB0 + band), CMD_CHANNEL_BAND};
}

CRemoteRecord CHostProtocol::DecodeRecord(const uint8_t* record)
{
    // Only bytes 0 and 1 are read, and the third is not checked. The kind stays Other unless a
    // branch below sets it, while the key is filled in for every record.
    CRemoteRecord out;
    uint8_t b0 = record[0];
    uint8_t b1 = record[1];
    out.key = b1;
    if (b0 == 0x00)
    {
        out.kind = CRemoteRecord::Teacher;
    }
    else if (b0 >= STUDENT_RECORD_FIRST && b0 <= STUDENT_RECORD_LAST)
    {
        // A key byte without bit 7 names no key; nibbles 8 to F are "A" to "H".
        if (b1 < 0x80)
            return out;
        out.kind = CRemoteRecord::Student;
        // Record 21 93 gives device 0x13 and letter "B", as 9 + 0x39 is 0x42.
        out.device = ((b0 - STUDENT_RECORD_FIRST) << 4) | (b1 & 0x0F);
        out.letter = static_cast<char>((b1 >> 4) + 0x39);
    }
    else if (b0 >= REMOTE_ID_REPLY && b0 < REMOTE_ID_REPLY + 0x20 && b1 <= 0x0F)
    {
        out.kind = CRemoteRecord::RemoteIdReply;
        // Reverses RemoteIdReply: 52 03 gives 0x12 << 4 | 3 = 0x123.
        out.device = ((b0 - REMOTE_ID_REPLY) << 4) | b1;
    }
    return out;
}
