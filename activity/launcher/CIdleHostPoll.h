#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CHostPort;
class CQuizSession;

// What the activity panel does with the host while no activity runs: it
// answers the teacher remote's start, login and class-information requests,
// hands its pointer keys on, and drains input nobody wants so that it does
// not pile up. One poll reads at most one frame (or 3-byte record); the
// program state decides what it does. No window is involved: a timer of the
// panel calls the polls, and the hooks reach the panel.
class CIdleHostPoll
{
public:
    struct Hooks
    {
        std::function<void()> start;                   // the panel's Start handler
        std::function<void(unsigned code)> pointerKey; // the remote input emulator
        std::function<bool()> quizLoaded;              // a quiz is loaded
        std::function<bool()> freeStyle;               // Improv is checked
        std::function<bool()> answerSheetQuiz;         // the quiz is an answer sheet
    };

    // Bytes drained at once: the size of the session's scratch buffer.
    static constexpr int DRAIN_PIECE = 1026;
    static constexpr int TEACHER_DEVICE = 0xEF00;
    static constexpr uint8_t COMMAND_NO_CLASS = 0x0A;
    static constexpr uint8_t COMMAND_NO_QUIZ = 0x0B;
    static constexpr uint8_t CLASS_INFO_LOGIN = 0x0A;
    static constexpr uint8_t CLASS_INFO_REQUEST = 0xAA;

    CIdleHostPoll(CHostPort* port, CQuizSession& session, Hooks hooks);
    // The port read from now on (null: the polls do nothing).
    void SetPort(CHostPort* port) { m_port = port; }

    // The 100 ms poll of the 3-byte hosts (MT310, MI150).
    void PollRecords();
    // The 10 ms poll of the framed host (MT620); nothing for other host codes.
    void PollFrames(int hostType);

    // [F5, test ID low, test ID high, 01, p, X].
    void SendSessionFrame(uint8_t p);
    // [F3, 00, EF, command, X] to the teacher remote.
    void SendDeviceCommand(uint8_t command);
    // The class name, teacher, and (for kind 0x0A) mode and session byte.
    void SendClassInfo(int device, uint8_t kind);
    // Reads and drops everything waiting, in pieces of DRAIN_PIECE bytes.
    void Drain();

private:
    void Write(const std::vector<uint8_t>& bytes);
    int ReadExactly(uint8_t* buffer, int count);
    void DropBytes(int count);
    bool ClassChosen() const;
    bool OwnTeacher(uint8_t low, uint8_t high) const;
    void OnKey(const uint8_t* bytes);
    void OnTextRequest();
    void OnPointerKey(bool drainOthers);
    void OnLogin();

    CHostPort* m_port;
    CQuizSession& m_session;
    Hooks m_hooks;
};
