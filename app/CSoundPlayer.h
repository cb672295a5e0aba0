#pragma once

// The one way the program plays a sound (event sounds, key-test sounds).
// Logic below the window asks for a sound through this interface; the
// window side installs a real player at start-up, tests keep the silent one.

#include <memory>
#include <string>

class CSoundPlayer
{
public:
    virtual ~CSoundPlayer() = default;

    // Starts playing a WAV file without waiting for it; false when the file
    // cannot be played (missing, unreadable, no audio device).
    virtual bool Play(const std::string& wavPath) = 0;
    // Stops whatever this player is playing.
    virtual void Stop() = 0;

    // The player in use (a silent one until another is installed).
    static CSoundPlayer& Get();
    // Installs a player; returns the previous one. Null restores the silent one.
    static std::unique_ptr<CSoundPlayer> Set(std::unique_ptr<CSoundPlayer> player);
};

// Plays nothing and remembers what it was asked, for tests.
class CNullSoundPlayer : public CSoundPlayer
{
public:
    bool Play(const std::string& wavPath) override;
    void Stop() override { ++m_stops; }

    std::string m_lastPlayed;
    int m_plays = 0;
    int m_stops = 0;
};
