#pragma once

// Locks a set of top-level windows against input while another window runs
// a loop of its own beside them: each is disabled and loses the toolkit's
// modal input grab it holds (a grab would send every click and key of the
// program's other windows to it). All is undone, in reverse, on destruction.

#include <wx/window.h>
// after the window, so the weak reference sees it is trackable
#include <wx/weakref.h>

#include <vector>

class CWindowLock
{
public:
    explicit CWindowLock(const std::vector<wxWindow*>& windows);
    ~CWindowLock();
    CWindowLock(const CWindowLock&) = delete;
    CWindowLock& operator=(const CWindowLock&) = delete;

private:
    struct Locked
    {
        wxWeakRef<wxWindow> window;
        bool wasModal;
    };
    std::vector<Locked> m_locked;
};
