/*
 * Plays one WAV file at a time, holding the sound object while it plays.
 */
#include "ui/CWxSoundPlayer.h"

#include <wx/log.h>
#include <wx/sound.h>

#include <filesystem>

CWxSoundPlayer::CWxSoundPlayer() = default;

CWxSoundPlayer::~CWxSoundPlayer()
{
    Stop();
}

bool CWxSoundPlayer::Play(const std::string& wavPath)
{
    std::error_code error;
    // Tested before Stop, so a bad path leaves the current sound playing.
    if (wavPath.empty() || !std::filesystem::is_regular_file(wavPath, error))
        return false;
    Stop();
    // A machine without an audio device must not show the toolkit's error box.
    wxLogNull quiet;
    auto sound = std::make_unique<wxSound>();
    if (!sound->Create(wxString::FromUTF8(wavPath)) || !sound->IsOk())
        return false;
    if (!sound->Play(wxSOUND_ASYNC))
        return false;
    m_sound = std::move(sound);
    return true;
}

void CWxSoundPlayer::Stop()
{
    if (m_sound)
    {
        // Playback is halted before the object it reads from is freed.
        wxSound::Stop();
        m_sound.reset();
    }
}
