/*
 * Holds one process-wide player, created silent on first use, so Get has an object to return even
 * before Set is called.
 */
#include "app/CSoundPlayer.h"

namespace
{
std::unique_ptr<CSoundPlayer>& Current()
{
    static std::unique_ptr<CSoundPlayer> player = std::make_unique<CNullSoundPlayer>();
    return player;
}
} // namespace

CSoundPlayer& CSoundPlayer::Get()
{
    return *Current();
}

std::unique_ptr<CSoundPlayer> CSoundPlayer::Set(std::unique_ptr<CSoundPlayer> player)
{
    if (!player)
        player = std::make_unique<CNullSoundPlayer>();
    // The swap leaves the old player in the parameter, and returning it hands ownership to the
    // caller.
    std::swap(player, Current());
    return player;
}

bool CNullSoundPlayer::Play(const std::string& wavPath)
{
    m_lastPlayed = wavPath;
    ++m_plays;
    return true;
}
