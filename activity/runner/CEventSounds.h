#pragma once

#include <string>

class CAdoDatabase;

// The six event sounds of an activity, read once per activity from the
// SYSTEM table; a path is empty when its event is off or its file missing.
class CEventSounds
{
public:
    // Reads the paths through the shared connection and leaves it open.
    void LoadEventSounds(CAdoDatabase* db);
    // Plays `path` through the program's sound player when it is set.
    static void Play(const std::string& path);

    std::string m_soundEnterActivity;
    std::string m_soundStartAnswer;
    std::string m_soundStopAnswer;
    std::string m_soundAcceptCommand;
    std::string m_soundWarning;
    std::string m_soundCountDown;
};
