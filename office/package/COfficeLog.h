#pragma once

#include <functional>
#include <string>

// Where the office formats write what they leave out of a file (a picture
// that cannot be shown, a slide drawn in part). The formats know nothing of
// the program around them: the program, or a tool, hands them its log here
// at start-up; without one the lines go nowhere.
class COfficeLog
{
public:
    using Sink = std::function<void(const std::string& line)>;

    // Replaces the sink, handing back the one it replaces (for whoever
    // listens a while); an empty one silences the log.
    static Sink SetSink(Sink sink);
    // Safe from any thread.
    static void Write(const std::string& line);
};
