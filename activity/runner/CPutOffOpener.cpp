/*
 * Runs a step at once, or queues it on the owner and counts it until it starts.
 */
#include "activity/runner/CPutOffOpener.h"

#include <wx/event.h>

void CPutOffOpener::Run(std::function<void()> step)
{
    if (!m_inHandler)
    {
        step();
        return;
    }
    ++m_waiting;
    m_owner.CallAfter(
        [this, step = std::move(step)]
        {
            // Counted down before the step runs, so a modal step does not count as waiting while
            // it is open.
            --m_waiting;
            step();
        });
}
