#pragma once

#include "host/CHostFrameReader.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CActivityRunCore;

// Everything that crosses an MT620 link during an activity apart from the
// SESSION frame: the poll that reads frames, the dispatch of every frame kind
// the host sends, the teacher remote's keys and requests, handset logins,
// registration and hand-up frames, and the paced sending of texts. Input is
// bounded everywhere: a frame that does not fit its buffer or is shorter than
// its fixed part is dropped, and every index it names is checked.
class CHostTrafficMT620
{
public:
    // Payload room of the receive buffer (the check byte follows it).
    static constexpr int RX_PAYLOAD = 63;
    static constexpr int MAX_REGISTRATIONS = 20;
    static constexpr int MAX_LOGINS = 500;
    // Frames handled per poll at most: a full class answering at once is
    // read in one tick instead of queueing at one frame per 10 ms.
    static constexpr int FRAMES_PER_POLL = 64;

    // Device commands.
    static constexpr uint8_t CMD_ACCEPTED = 0xE0;
    static constexpr uint8_t CMD_NOT_FOUND = 0xE1;
    static constexpr uint8_t CMD_ROSTER_REFUSED = 0xE2;
    static constexpr uint8_t CMD_END = 0xE3;
    static constexpr uint8_t CMD_REFUSED = 0xEA;
    static constexpr uint8_t KEY_CUT_PICTURE = 19; // pointer key of the teacher's remote

    explicit CHostTrafficMT620(CActivityRunCore& core);

    // Resets the traffic state for a new activity.
    void Reset();

    // WM_HOST_POLL (10 ms) and WM_HOST_SEND_TICK (250 ms).
    void OnHostPoll();
    void OnSendTick();
    // Handles the frame held by g_hostProtocol (header, payload and check).
    void ProcessHostFrame();

    void OnAnswerFrame();
    void OnTeacherKeyFrame();
    void DispatchTeacherKey(uint8_t key);
    // The exam column: Homework, Paper Quiz and Grade.
    void DispatchExamKey(uint8_t key);
    void OnHandsetLogin();
    void OnHomeworkRequest();
    void OnAnswerList();
    void OnRegisterFrame();
    void SendLoginReply(int kind, const std::string& typedId, int device, int slot);
    void SendStatistics();
    // Kind 3: the first hand of the slide, his answer and the right one.
    void SendRushStatistics(int slide, int question);
    // An answer frame in Rush Quiz: the holder's answer (or, in Multiple
    // Mode, the hand itself).
    void OnRushAnswer(int device, const std::string& keys);
    void SendDeviceCommand(int device, uint8_t command);
    void SendNameToTeacher(int index);
    void SendAnswerDetail(int slot, int question);
    void SetSendType(int type);

    // Valid keys of an individual Rush answer.
    bool ValidateAnswer(const std::string& keys) const;

    int m_lastDeviceId = 0;
    std::array<uint8_t, RX_PAYLOAD + 1> m_rxBuffer{};
    int m_rxLength = 0; // payload bytes held in m_rxBuffer
    std::array<int, MAX_REGISTRATIONS> m_registrationList{};
    int m_registrationCount = 0;
    std::vector<int> m_registerDevices;
    int m_sendType = 0;
    int m_sendIndex = 0;
    int m_sendTicks = 0;
    std::vector<int> m_ackTicks;
    std::vector<int> m_ackHold;
    std::vector<std::string> m_slotNames; // by login position, 1-based
    int m_selectedSlot = 0;
    int m_loginClosed = 0;
    int m_adLibCount = 0;
    int m_keyRedispatch = 0;
    uint8_t m_heldKey = 0;
    int m_teacherDeviceId = 0;
    long m_framesDropped = 0; // malformed frames, for the benchmark and tests

private:
    bool Payload(int index, uint8_t& out) const;
    std::string PayloadText(int from, int to) const;
    int SessionTeacher() const;
    bool IsOwnTeacher(int device) const;
    void AnswerDetailFor(int slot, int question);

    CActivityRunCore& m_core;
    CHostFrameReader m_reader;
};
