#include "office/package/COfficeLog.h"

#include <mutex>

namespace
{

// Made on first use: the program sets its sink while statics are still being
// made.
struct Shared
{
    std::mutex lock;
    COfficeLog::Sink sink;
};

Shared& State()
{
    static Shared state;
    return state;
}

} // namespace

COfficeLog::Sink COfficeLog::SetSink(Sink sink)
{
    std::lock_guard hold(State().lock);
    std::swap(State().sink, sink);
    return sink;
}

void COfficeLog::Write(const std::string& line)
{
    Sink sink;
    {
        std::lock_guard hold(State().lock);
        sink = State().sink;
    }
    // Called outside the lock, so that a sink that logs again cannot hang.
    if (sink)
        sink(line);
}
