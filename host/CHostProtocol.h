#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using ByteVector = std::vector<uint8_t>;

// A 3-byte record from a 28800-baud host, decoded.
struct CRemoteRecord
{
    enum Kind
    {
        Other,         // neither teacher, student nor ID reply: dropped
        Teacher,       // [00, key, x]
        Student,       // [20 + (device >> 4), key nibble << 4 | device low, x]
        RemoteIdReply, // [40 + ((id >> 4) & 1F), id & 0F, x]
    };
    Kind kind = Other;
    int device = 0;  // student device number, or the ID of a remote-ID reply
    uint8_t key = 0; // byte 1 of the record (teacher key, or student key byte)
    char letter = 0; // student key letter "A" to "H" ("G" the hand key)
};

// The fields of the last frame received from an MT620 host, and every frame the
// program writes to a host. Each frame kind has exactly one builder here, so
// the panel, the dialogs and the runner never assemble bytes themselves.
class CHostProtocol
{
public:
    static constexpr int PAYLOAD_ROOM = 129;
    static constexpr int FRAME_ROOM = 64;
    static constexpr int LOG_ROWS = 64;
    // Names on the remotes' displays: 12 bytes, titles 10 bytes, then "..".
    static constexpr size_t NAME_LIMIT = 12;
    static constexpr size_t TITLE_LIMIT = 10;

    CHostProtocol() = default;

    void SetFrameKind(uint8_t kind) { m_frameKind = kind; }
    uint8_t GetFrameKind() const { return m_frameKind; }
    void SetAddressByte(uint8_t value) { m_addressByte = value; }
    uint8_t GetAddressByte() const { return m_addressByte; }
    void SetChannelCode(uint8_t code) { m_channelCode = code; }
    uint8_t GetChannelCode() const { return m_channelCode; }
    void SetPowerCode(uint8_t code) { m_powerCode = code; }
    uint8_t GetPowerCode() const { return m_powerCode; }
    void SetDeviceId(int id) { m_deviceId = id; }
    int GetDeviceId() const { return m_deviceId; }
    void SetPayloadLength(uint8_t length) { m_payloadLength = length; }
    uint8_t GetPayloadLength() const { return m_payloadLength; }
    void SetCheckByte(uint8_t value) { m_checkByte = value; }
    uint8_t GetCheckByte() const { return m_checkByte; }
    // Indexes beyond the payload's room are not kept.
    void SetPayloadByte(int index, uint8_t value);
    uint8_t GetPayloadByte(int index) const;
    int GetFrameLength() const { return m_frameLength; }
    const uint8_t* GetFrame() const { return m_frame.data(); }

    // [F2, power code, channel code, 81, X] into the frame buffer.
    const uint8_t* BuildSetChannelFrame();

    // The sent-frame log the runner keeps for resends: row `row` holds the
    // bytes of a frame it sent, and SetLogRow names the row written next.
    void SetLogRow(int row) { m_logRow = row; }
    int GetLogRow() const { return m_logRow; }
    // Keeps `bytes` in the current row and moves to the next row.
    void LogSentFrame(const ByteVector& bytes);
    ByteVector GetLoggedFrame(int row) const;
    // [F6, address byte, value, log row, X].
    const uint8_t* BuildAckFrame(uint8_t value);
    // [FB, address byte, device high byte, logged bytes of `row`, X]: 4 bytes
    // when the row begins with E0, else its first (length) byte's value + 2.
    const uint8_t* BuildResendFrame(int row);

    // The check byte of the last frame read matched the XOR of its bytes
    // (set by the frame reader; only answer frames are verified).
    void SetCheckValid(bool valid) { m_checkValid = valid; }
    bool IsCheckValid() const { return m_checkValid; }

    // Teacher remotes are devices EF00 to EFFF; the one whose low byte is the
    // session byte belongs to this session.
    static bool IsTeacherDevice(int device) { return (device & 0xFF00) == 0xEF00; }
    static bool IsOtherSessionTeacher(int device, uint8_t sessionByte)
    {
        return IsTeacherDevice(device) && (device & 0xFF) != sessionByte;
    }

    static uint8_t Xor(const uint8_t* bytes, size_t count);
    static uint8_t Xor(const ByteVector& bytes) { return Xor(bytes.data(), bytes.size()); }
    // `text` cut to `limit` bytes at a character boundary and followed by "..",
    // when it has `limit` bytes or more; else unchanged.
    static std::string CutText(const std::string& text, size_t limit);

    // Framed protocol (MT620): frames the program writes.
    static ByteVector BuildProbeFrame();
    static ByteVector BuildVersionRequest();
    static ByteVector BuildClassValueFrame(int classNo, uint8_t value);
    static ByteVector BuildChannelQuery(int classNo);
    static ByteVector BuildSetChannelFrame(uint8_t powerCode, uint8_t channelCode);
    static ByteVector BuildDeviceCommand(int device, uint8_t command);
    static ByteVector BuildPanelSessionFrame(int testId, uint8_t p);
    static ByteVector BuildRunnerSessionFrame(int token, uint8_t command, uint8_t question,
                                              uint8_t type, uint8_t options, uint8_t mode);
    static ByteVector BuildClosingFrame();
    static ByteVector BuildAnswerDetailFrame(uint8_t sessionByte, int slot, char result,
                                             uint8_t question, const std::string& answer);
    static ByteVector BuildTestInfoFrame(int device, uint8_t questionCount, int testId,
                                         const std::string& title);
    static ByteVector BuildRushRequestFrame(int device, uint8_t question, uint8_t type);
    static ByteVector BuildRosterEntryFrame(uint8_t sessionByte, int index, const std::string& id,
                                            const std::string& name);
    static ByteVector BuildClassInfoFrame(int device, const std::string& className,
                                          const std::string& teacherName, const ByteVector& tail);
    static ByteVector BuildRegisterAckFrame(int device);
    static ByteVector BuildNameFrame(uint8_t sessionByte, const std::string& name);
    static ByteVector BuildStatisticsFrame(uint8_t sessionByte, const ByteVector& payload);
    static ByteVector BuildLoginUnknownReply(int device, int classNo, int token,
                                             const std::string& typedId);
    static ByteVector BuildLoginAcceptedReply(int device, int slot, uint8_t mode, int token,
                                              const std::string& typedId);
    static ByteVector BuildDeviceCountFrame(uint8_t sessionByte, int count);
    static ByteVector BuildDeviceListFrame(uint8_t sessionByte, int page,
                                           const std::vector<int>& indexes);
    static ByteVector BuildStudentIdReply(int device, int entry, const std::string& text);
    // Any long frame [kind, device low, device high, L, payload, X]; the
    // payload is cut so the frame fits FRAME_ROOM.
    static ByteVector BuildLongFrame(uint8_t kind, int device, const ByteVector& payload);

    // 3-byte protocol (MT310, MI150): [opcode, sub, opcode XOR sub].
    static ByteVector BuildCommand(uint8_t opcode, uint8_t sub);
    static ByteVector BuildIdentifyCommand();
    static ByteVector BuildModelQuery() { return BuildCommand(0x5E, 0x83); }
    static ByteVector BuildStartAnswering() { return BuildCommand(0x5A, 0x80); }
    static ByteVector BuildEndSession() { return BuildCommand(0x5A, 0x81); }
    static ByteVector BuildResumeSession() { return BuildCommand(0x5A, 0x82); }
    static ByteVector BuildStopCommand() { return BuildCommand(0x5B, 0x80); }
    static ByteVector BuildVersionCommand() { return BuildCommand(0x57, 0x00); }
    static ByteVector BuildSetRemoteIdFrame(int id);
    // The reply [40 + ((id >> 4) & 1F), id & 0F] that confirms an ID setting.
    static std::array<uint8_t, 2> RemoteIdReply(int id);
    static ByteVector BuildRadioChannelCommand(int channel);
    static ByteVector BuildRadioChannelQuery() { return BuildCommand(0x59, 0x00); }
    static ByteVector BuildBandCommand(int band);
    static ByteVector BuildBandQuery() { return BuildCommand(0x59, 0xA0); }

    static CRemoteRecord DecodeRecord(const uint8_t* record);

private:
    uint8_t m_frameKind = 0;
    uint8_t m_addressByte = 0;
    uint8_t m_channelCode = 0;
    uint8_t m_powerCode = 0;
    int m_deviceId = 0;
    uint8_t m_payloadLength = 0;
    uint8_t m_checkByte = 0;
    std::array<uint8_t, PAYLOAD_ROOM> m_payload{};
    std::array<uint8_t, FRAME_ROOM> m_frame{};
    int m_frameLength = 0;
    bool m_checkValid = false;
    int m_logRow = 0;
    std::array<ByteVector, LOG_ROWS> m_log;

    const uint8_t* KeepFrame(const ByteVector& frame);
};

extern CHostProtocol g_hostProtocol;
