/*
 * Plays one media file at a time in a reusable window. PlayFile starts the load, and playback
 * begins in OnLoaded once the control reports the file ready. The m_playing flag joins the two,
 * and Stop clears it.
 */
#include "ui/CMediaPlayerDlg.h"

#include "app/CResponseApp.h"

#include <wx/mediactrl.h>
#include <wx/sizer.h>

CMediaPlayerDlg::CMediaPlayerDlg(wxWindow* parent)
    : CIconDialog(IDD, parent, "Media Player",
                  wxCAPTION | wxRESIZE_BORDER | wxCLOSE_BOX | wxSTAY_ON_TOP)
{
    // The event is not skipped, so closing only hides the dialog and a later PlayFile can show it
    // again.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Stop(); });
}

bool CMediaPlayerDlg::PlayFile(const std::string& path)
{
    Stop();
    if (path.empty() || !CResponseApp::FileExists(path))
    {
        theApp.WriteLog(3, "media file not found, skipped: " + path);
        return false;
    }
    if (!m_media)
    {
        m_media = new wxMediaCtrl();
        if (!m_media->Create(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(480, 360)))
        {
            m_media->Destroy();
            // Null again, so the next call retries the creation.
            m_media = nullptr;
            theApp.WriteLog(3, "no media back end, skipped: " + path);
            return false;
        }
        m_media->ShowPlayerControls(wxMEDIACTRLPLAYERCONTROLS_DEFAULT);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_media, 1, wxEXPAND);
        FinishLayout(sizer);
        m_media->Bind(wxEVT_MEDIA_LOADED, &CMediaPlayerDlg::OnLoaded, this);
    }
    if (!m_media->Load(wxString::FromUTF8(path)))
    {
        theApp.WriteLog(3, "media file cannot be played, skipped: " + path);
        return false;
    }
    m_playing = true;
    Show();
    return true;
}

void CMediaPlayerDlg::OnLoaded(wxMediaEvent&)
{
    // A load that finishes after Stop must not start playing in the hidden window.
    if (m_playing && m_media)
        m_media->Play();
}

void CMediaPlayerDlg::Stop()
{
    if (m_media && m_playing)
        m_media->Stop();
    m_playing = false;
    Hide();
}
