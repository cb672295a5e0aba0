#pragma once

#include "host/CHostProtocol.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CHostPort;

// The rules of the two channel tools below their windows: on MT620 hosts the
// set-channel frame with its power code, the channel query and the host's
// replies; on MT310 hosts the channel and band commands and their queries.
class CChannelSetting
{
public:
    // Item of the power list selected at opening ("-6db").
    static constexpr int kDefaultPowerItem = 7;
    static constexpr int kHighestChannel = 49;
    static constexpr int kHighestBand = 3;

    // The power list: "-20db" to "-2db" in steps of 2.
    static std::vector<std::string> PowerItems();
    // The radio power code of a power text; none for a text not in the table.
    static std::optional<uint8_t> PowerCode(const std::string& text);
    // The code the set-channel frame carries for `channel`: 2 x channel + 1.
    static uint8_t ChannelCode(int channel) { return static_cast<uint8_t>(2 * channel + 1); }

    explicit CChannelSetting(CHostPort& port);

    // --- MT620 (the Set Channel dialog) ---

    // Closes and reopens the port (a second attempt when the first fails)
    // and asks the host for its channel; true when the port is open.
    bool OpenFramed(int classNo);

    enum class SendResult
    {
        Ignored,    // 100 or more: cannot be a channel
        Sent,       // the confirmation arrives through Poll
        NoHost,     // the port does not open
        OutOfRange, // 50 to 99: the edit goes back to 49
    };
    // Sends `channel` with the power of `powerText` (a text outside the
    // table keeps the previous power code).
    SendResult Send(int channel, const std::string& powerText);

    struct Event
    {
        enum Kind
        {
            None,
            Confirmed,     // the host set the channel that was sent
            ChannelReport, // `value` is the host's current channel
            PointerKey,    // `value` is a pointer code of this room's teacher remote
        };
        Kind kind = None;
        int value = 0;
    };
    // Reads one 5-byte reply when one is waiting (a pointer-key frame is 6
    // bytes and read whole); keys of another room's teacher remote are dropped.
    Event Poll(uint8_t sessionByte);

    const CHostProtocol& GetProtocol() const { return m_protocol; }

    // --- MT310 (the channel page of Set Remote ID) ---

    // The host's channel and band; 0 when it does not answer.
    int QueryRadioChannel();
    int QueryBand();

    enum class RadioResult
    {
        NoHost,    // port not open: "No Host"
        Confirmed, // the host took it
        NoReply,   // nothing said; the user may send again
    };
    RadioResult SendRadioChannel(int channel);
    RadioResult SendBand(int band);

private:
    // Writes `command` and reads a 3-byte reply within `waitMs`.
    bool Ask(const ByteVector& command, int waitMs, uint8_t* reply);
    void Write(const ByteVector& bytes);

    CHostPort& m_port;
    // The dialog's own frame builder, apart from the runner's g_hostProtocol.
    CHostProtocol m_protocol;
};
