#pragma once

// The program's sound player: WAV files through the toolkit's sound
// support, played without waiting. Installed at start-up.

#include "app/CSoundPlayer.h"

#include <memory>

class wxSound;

class CWxSoundPlayer : public CSoundPlayer
{
public:
    CWxSoundPlayer();
    ~CWxSoundPlayer() override;

    bool Play(const std::string& wavPath) override;
    void Stop() override;

private:
    // Kept until the next sound: the toolkit plays from it asynchronously.
    std::unique_ptr<wxSound> m_sound;
};
