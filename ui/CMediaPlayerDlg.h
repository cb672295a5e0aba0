#pragma once

#include "ui/CIconDialog.h"

#include <string>

class wxMediaCtrl;
class wxMediaEvent;

// Plays a slide's video or sound file in a small window of its own. Where
// the media framework cannot play (no back end, an unknown format), the
// file is skipped with a log line and nothing is shown.
class CMediaPlayerDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 227,
    };

    explicit CMediaPlayerDlg(wxWindow* parent);

    // Loads and plays `path`; false when it cannot be played.
    bool PlayFile(const std::string& path);
    // Stops playing and hides the window (the runner's Cancel).
    void Stop();
    bool IsPlaying() const { return m_playing; }

private:
    void OnLoaded(wxMediaEvent& event);

    wxMediaCtrl* m_media = nullptr;
    bool m_playing = false;
};
