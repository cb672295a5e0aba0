#pragma once

#include "host/CHostProtocol.h"
#include "host/HostConstants.h"

class CSimulatedRemotes;

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <istream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

// A host receiver on a pseudo-terminal: answers the program's probes and
// commands as an MT620, MT310 or MI150 would, and sends the remotes' input
// (scripted, or random answers up to the full line rate). Input at the wrong
// line speed is ignored, as a real host would not understand it. Every byte
// both ways goes to the log.
class CHostSimulator
{
public:
    enum Model
    {
        MT620,
        MT310,
        MI150,
    };

    explicit CHostSimulator(Model model);
    ~CHostSimulator();
    CHostSimulator(const CHostSimulator&) = delete;
    CHostSimulator& operator=(const CHostSimulator&) = delete;

    // Creates the pseudo-terminal; false when the system refuses one.
    bool Open();
    const std::string& GetDevicePath() const { return m_slavePath; }
    // Makes the device COMn in the settings file; the destructor puts back
    // the entry it replaced.
    bool Register(int comPort);

    // Runs the host in a thread of its own until Stop.
    void Start();
    void Stop();
    // One step of the host: takes input, answers, sends what is due.
    void Pump(int timeoutMs);

    // Line speed the model listens at.
    int GetBaud() const;

    // Remotes' input; queued and sent at the line rate.
    void SendRaw(const ByteVector& bytes);
    void SendAnswer(int device, const std::string& keys);
    void SendTeacherKey(uint8_t key);
    void SendPointerKey(uint8_t code);
    // `count` random answers of remotes 1 to `remotes` at `perSecond` frames a
    // second; 0 sends them back to back at the full line rate.
    void StartRandom(int remotes, double perSecond, long count);
    // Steps: "wait MS", "answer DEVICE KEYS", "teacher KEY", "pointer CODE",
    // "raw HEX...", "random REMOTES RATE COUNT", "teacher-device HEX", and with
    // a simulated class "login" and "hand N" (remote N, from 1); "#" starts
    // a comment. False (with `error`) on a line it cannot read.
    bool LoadScript(std::istream& in, std::string* error = nullptr);

    // Frames or records of remotes put on the line so far.
    long GetRemoteMessagesSent() const { return m_remoteSent; }
    bool IsIdle();
    // Whether the host answers a remote-ID setting (a remote is in its
    // ID-setting state) and whether an MT310 answers the model query.
    void SetAnswerRemoteId(bool answer) { m_answerRemoteId = answer; }
    void SetModelReply(bool reply) { m_modelReply = reply; }
    void SetTeacherDevice(int device) { m_teacherDevice = device; }
    void SetLog(std::function<void(const std::string&)> log) { m_log = std::move(log); }
    // Remotes that answer what the program sends (not owned; null for none).
    void SetRemotes(CSimulatedRemotes* remotes);

    // State the program has set, for checks.
    bool IsAnsweringOpen() const { return m_answeringOpen; }
    int GetChannel() const { return m_channel; }
    int GetBand() const { return m_band; }
    int GetToken() const { return m_token; }

    // Host tools (remote IDs, channels, hardware test): remotes reporting
    // their student IDs, and the entry numbers the program answered.
    void SendStudentId(int device, const std::string& text);
    std::vector<ByteVector> GetStudentIdReplies();

private:
    struct Step
    {
        int waitMs = 0;
        std::function<void()> action;
    };

    void HandleInput(const uint8_t* bytes, size_t count);
    void ParseFramed();
    void ParseRecords();
    void OnFramed(const ByteVector& frame);
    void OnToolFrame(const ByteVector& frame);
    void Reply(const ByteVector& bytes);
    void Queue(const ByteVector& bytes, bool remote);
    void FlushOutput();
    void FeedRandom();
    void RunScriptSteps();
    void Log(const char* direction, const uint8_t* bytes, size_t count);
    ByteVector AnswerMessage(int device, const std::string& keys);

    Model m_model;
    int m_master = -1;
    int m_slave = -1; // kept open so the line survives the program closing it
    std::string m_slavePath;
    int m_comPort = 0;
    std::string m_replacedEntry; // COMn's settings value before Register
    CSimulatedRemotes* m_remotes = nullptr;

    std::recursive_mutex m_lock;
    ByteVector m_input;
    std::chrono::steady_clock::time_point m_lastInput;
    static constexpr int INPUT_GAP_MS = 20;
    std::deque<uint8_t> m_output;
    double m_credit = 0;
    std::chrono::steady_clock::time_point m_lastPace;

    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::function<void(const std::string&)> m_log;

    std::mt19937 m_random{std::random_device{}()};
    int m_randomRemotes = 0;
    double m_randomRate = 0;
    long m_randomLeft = 0;
    std::chrono::steady_clock::time_point m_nextRandom;
    std::atomic<long> m_remoteSent{0};

    std::deque<Step> m_script;
    std::chrono::steady_clock::time_point m_scriptDue;

    bool m_answerRemoteId = true;
    bool m_modelReply = false;
    bool m_answeringOpen = false;
    int m_teacherDevice = TEACHER_DEVICE_BASE;
    int m_channel = 1;
    int m_band = 0;
    int m_token = 0;
    std::vector<ByteVector> m_studentIdReplies;
};
