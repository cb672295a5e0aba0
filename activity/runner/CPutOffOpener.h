#pragma once

#include <functional>

class wxEvtHandler;

// Puts off whatever a handler of host traffic or of a timer asks to run
// modally (a pop-up, a question, a message) until that handler has returned,
// so that the window's own loop keeps reading the host while it is open and
// the remote's keys reach it. Outside such a handler the step runs at once,
// as a menu command or a mouse press runs it. Steps run in the order they
// were asked for.
class CPutOffOpener
{
public:
    // `owner` queues the put-off steps; they die with it.
    explicit CPutOffOpener(wxEvtHandler& owner) : m_owner(owner) {}

    // Marks a handler of host traffic or of a timer for its lifetime.
    class HandlerScope
    {
    public:
        explicit HandlerScope(CPutOffOpener& opener) : m_opener(opener), m_was(opener.m_inHandler)
        {
            opener.m_inHandler = true;
        }
        ~HandlerScope() { m_opener.m_inHandler = m_was; }
        HandlerScope(const HandlerScope&) = delete;
        HandlerScope& operator=(const HandlerScope&) = delete;

    private:
        CPutOffOpener& m_opener;
        bool m_was;
    };

    // Runs `step` now outside a handler, else once the handler has returned.
    void Run(std::function<void()> step);
    bool InHandler() const { return m_inHandler; }
    // A step waits for its turn: the host is not read meanwhile, so that a
    // key read after the one that asked for a pop-up goes to that pop-up,
    // not to the window under it.
    bool Waiting() const { return m_waiting > 0; }

private:
    wxEvtHandler& m_owner;
    bool m_inHandler = false;
    int m_waiting = 0;
};
