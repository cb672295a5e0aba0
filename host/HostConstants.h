#pragma once

#include <array>
#include <cstdint>

// Codes and fixed values of the host receivers, shared by the program and the
// host simulator so both sides always speak the same bytes.

// Host model codes (CResponseApp::m_hostType).
inline constexpr int HOST_MT310 = 1;
inline constexpr int HOST_MT620 = 2;
inline constexpr int HOST_NONE_FOUND = 3;
inline constexpr int HOST_MULTIPLE = 4;
inline constexpr int HOST_MT310_NONE = 5;
inline constexpr int HOST_MT620_NONE = 6;
inline constexpr int HOST_MI150 = 7;
inline constexpr int HOST_MI150_NONE = 8;

// SearchHost results besides the single-model codes 1, 2 and 7.
inline constexpr int HOST_SEARCH_NONE = 0;
inline constexpr int HOST_SEARCH_MULTIPLE = 4;

// Bits of CResponseApp::m_foundHosts.
inline constexpr int FOUND_MT310 = 1;
inline constexpr int FOUND_MT620 = 2;
inline constexpr int FOUND_MI150 = 4;

inline constexpr int BAUD_FRAMED = 115200; // MT620
inline constexpr int BAUD_RECORDS = 28800; // MT310 and MI150

inline constexpr int FIRST_COM_PORT = 1;
inline constexpr int LAST_COM_PORT = 31;

// Kinds of the framed protocol (byte 0).
inline constexpr uint8_t FRAME_PROBE = 0xF0;
inline constexpr uint8_t FRAME_VERSION = 0xF1;
inline constexpr uint8_t FRAME_SET_CHANNEL = 0xF2;
inline constexpr uint8_t FRAME_DEVICE_COMMAND = 0xF3;
inline constexpr uint8_t FRAME_KEY = 0xF4;
inline constexpr uint8_t FRAME_SESSION = 0xF5;
inline constexpr uint8_t FRAME_ACK = 0xF6;
inline constexpr uint8_t FRAME_ANSWER = 0xF7;
inline constexpr uint8_t FRAME_HOMEWORK = 0xF8;
inline constexpr uint8_t FRAME_TEXT = 0xF9;
inline constexpr uint8_t FRAME_ANSWER_LIST = 0xFA;
inline constexpr uint8_t FRAME_REGISTER = 0xFB;
inline constexpr uint8_t FRAME_POINTER_KEY = 0xFC;
inline constexpr uint8_t FRAME_STATISTICS = 0xFD;
inline constexpr uint8_t FRAME_LOGIN = 0xFE;
inline constexpr uint8_t FRAME_LIST = 0xFF;

// Kinds F0 to F4 are 5-byte frames; F5 and above carry a length byte.
inline constexpr uint8_t FRAME_FIRST_LONG = 0xF5;
inline constexpr int SHORT_FRAME_SIZE = 5;
inline constexpr int LONG_FRAME_HEADER = 4; // kind, device low, device high, L

// Separator inside texts of the framed protocol.
inline constexpr uint8_t FRAME_TEXT_END = 0xEE;

// Teacher remotes are devices 0xEF00 to 0xEFFF.
inline constexpr uint8_t TEACHER_DEVICE_HIGH = 0xEF;
inline constexpr int TEACHER_DEVICE_BASE = 0xEF00;

// 3-byte protocol: opcodes of the commands the program writes.
inline constexpr uint8_t FRAME_IDENTIFY = 0x5E;
inline constexpr uint8_t IDENTIFY_SUB_IDENTIFY = 0x80;
inline constexpr uint8_t IDENTIFY_SUB_MODEL = 0x83;
inline constexpr uint8_t CMD_ANSWERING = 0x5A;
inline constexpr uint8_t CMD_STOP = 0x5B;
inline constexpr uint8_t CMD_VERSION = 0x57;
inline constexpr uint8_t CMD_CHANNEL_BAND = 0x59;
inline constexpr uint8_t FRAME_SET_REMOTE_ID = 0x60;
inline constexpr uint8_t REMOTE_ID_REPLY = 0x40;
inline constexpr uint8_t STUDENT_RECORD_FIRST = 0x20;
inline constexpr uint8_t STUDENT_RECORD_LAST = 0x39;
inline constexpr int REMOTE_RECORD_SIZE = 3;

// Identification values of the 28800-baud host firmware.
inline constexpr std::array<uint8_t, 8> HOST_IDENT_CONSTANT = {0x56, 0x42, 0x55, 0x4E,
                                                               0x54, 0x4F, 0x33, 0x31};
inline constexpr uint8_t HOST_IDENT_REPLY_MARKER = 0x7E;  // byte 0 of both replies
inline constexpr uint8_t HOST_RADIO_FAMILY_MARKER = 0x52; // byte 2 of the identification reply
inline constexpr uint8_t HOST_INFRARED_MODEL_CODE = 0x49; // byte 2 of an MI150's model reply
inline constexpr uint8_t HOST_RADIO_MODEL_CODE = 0x33;    // byte 2 of an MT310's model reply
// byte 1 of the identification reply of an infrared host probed on arrival
inline constexpr uint8_t HOST_INFRARED_FAMILY_MARKER = 0x49;

// Six digit bytes (0xB0 + digit) that follow [5E 80 DE] in a channel command.
inline constexpr std::array<uint8_t, 6> HOST_CHANNEL_PREFIX = {0xB4, 0xB7, 0xB0, 0xB2, 0xB6, 0xB1};
// Reply of an MT310 that took a channel command: [7A 87 x].
inline constexpr uint8_t CHANNEL_REPLY_0 = 0x7A;
inline constexpr uint8_t CHANNEL_REPLY_1 = 0x87;

// Teacher keys of the 3-byte protocol.
inline constexpr uint8_t RECORD_KEY_RUN = 0x82;
// Teacher key of the framed protocol that starts an activity.
inline constexpr uint8_t FRAME_KEY_START = 0x8A;
