#pragma once

#include "host/CHostProtocol.h"

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

// A class of simulated remotes behind a simulated host: they log in with a
// typed student ID (MT620), answer each question the program opens, by
// script or at random, are acknowledged by the host, and raise hands. The
// host simulator hands it every frame or command the program writes and
// queues what it returns on the line.
class CSimulatedRemotes
{
public:
    struct Remote
    {
        int device = 0;      // the remote's own id (MT620) or device number (MT310/MI150)
        std::string typedId; // the student ID it logs in with (MT620)
        int slot = 0;        // login position the program gave it (MT620), 0 before
    };
    // Where an answer comes from: a key text, or empty for no answer.
    using AnswerPolicy =
        std::function<std::string(const Remote&, int question, int type, int options)>;

    explicit CSimulatedRemotes(bool framed) : m_framed(framed) {}

    // `count` remotes: devices 1..count (MT310/MI150) or ids 0x0100 + n
    // logging in as `ids[n]` (MT620, "n" when no ID is given).
    void SetClass(int count, const std::vector<std::string>& ids = {});
    const std::vector<Remote>& GetRemotes() const { return m_remotes; }
    // Scripted answers: question number to one key text per remote, in order.
    void SetScript(const std::map<int, std::vector<std::string>>& script) { m_script = script; }
    void SetPolicy(AnswerPolicy policy) { m_policy = std::move(policy); }
    // Random answers: the share of remotes that answer a question (1.0 all);
    // the key is random among the question's options.
    void SetAnswerRate(double rate) { m_answerRate = rate; }
    // Whether the host follows each answer with its FRAME_ACK (MT620).
    void SetHostAcks(bool acks) { m_hostAcks = acks; }

    // Login frames of every remote (MT620); nothing on the other hosts.
    ByteVector LoginAll() const;
    // Login frames of the remotes the program has not answered yet: a remote
    // tries again until it gets its slot.
    ByteVector PendingLogins() const;
    // Hand-up frames (MT620 register sub-code 64) or hand-key records.
    ByteVector RaiseHand(int remoteIndex) const;

    // A frame or command of the program; returns the remotes' answers to it.
    ByteVector OnProgramFrame(const ByteVector& frame);

    bool IsQuestionOpen() const { return m_open; }
    int GetQuestion() const { return m_question; }
    long GetAnswersSent() const { return m_answersSent; }
    int GetLoggedIn() const;

private:
    ByteVector Logins(bool pendingOnly) const;
    std::string AnswerOf(const Remote& r);
    ByteVector AnswerBytes(const Remote& r, const std::string& keys) const;

    bool m_framed;
    std::vector<Remote> m_remotes;
    std::map<int, std::vector<std::string>> m_script;
    AnswerPolicy m_policy;
    double m_answerRate = 1.0;
    bool m_hostAcks = false;
    std::mt19937 m_random{std::random_device{}()};
    bool m_open = false;
    int m_token = 0;
    int m_question = 0;
    int m_type = 0;
    int m_options = 4;
    int m_paperCount = 0; // questions of the paper the program announced (exam modes)
    long m_answersSent = 0;
};
