#pragma once

#include <functional>
#include <memory>
#include <string>

// The local socket through which the presentation add-in (and a second start
// of the program) send command codes to the running program. It lives in the
// user's runtime folder with mode 0600, and only peers of the same user are
// heard. The owner calls ProcessPending on the user-interface thread (a
// timer), so handlers run there, one command at a time per connection. A
// sender waits for its answer, which the command's handler may keep until
// the command has finished (its window closed) while the channel goes on
// being read.
class CAddinChannel
{
public:
    // The answer one sender waits for: given when the last copy goes, so a
    // command that is dropped or done at once is answered when its handler
    // returns, and one put off is answered once it has run.
    class Answer
    {
    public:
        explicit Answer(int fd) : m_fd(fd) {}
        ~Answer();
        Answer(const Answer&) = delete;
        Answer& operator=(const Answer&) = delete;

    private:
        int m_fd;
    };
    using AnswerPtr = std::shared_ptr<Answer>;
    using CommandHandler = std::function<void(int code, AnswerPtr answer)>;

    // Add-in command codes run from 0 to this; anything else is dropped.
    static constexpr int MAX_COMMAND_CODE = 255;
    // Sent by a second start of the program: bring the main window forward.
    static constexpr int RAISE_WINDOW_CODE = 1000;

    // XDG_RUNTIME_DIR, or a private folder under /tmp when it is unset.
    static std::string RuntimeDir();
    static std::string DefaultSocketPath();

    explicit CAddinChannel(std::string socketPath = DefaultSocketPath());
    ~CAddinChannel();
    CAddinChannel(const CAddinChannel&) = delete;
    CAddinChannel& operator=(const CAddinChannel&) = delete;

    // Creates the socket; a stale one left by a crashed run is replaced, a
    // live one is not. False when it cannot listen.
    bool Listen();
    void Stop();
    bool IsListening() const { return m_listenFd >= 0; }
    const std::string& SocketPath() const { return m_socketPath; }

    // Handles the connections waiting now (waiting up to `waitMs` for the
    // first). Returns the number of codes delivered to a handler.
    int ProcessPending(int waitMs = 0);

    void SetCommandHandler(CommandHandler handler) { m_onCommand = std::move(handler); }
    const CommandHandler& GetCommandHandler() const { return m_onCommand; }
    void SetRaiseHandler(std::function<void()> handler) { m_onRaise = std::move(handler); }

    // Client side: sends one code and waits for the program to finish handling
    // it (up to `timeoutMs`, forever when negative). False when no program
    // listens or no answer came.
    static bool Send(int code, const std::string& socketPath = DefaultSocketPath(),
                     int timeoutMs = -1);

private:
    // Takes `fd` over: it is closed once its sender has been answered.
    bool HandleConnection(int fd);

    std::string m_socketPath;
    int m_listenFd = -1;
    CommandHandler m_onCommand;
    std::function<void()> m_onRaise;
};
