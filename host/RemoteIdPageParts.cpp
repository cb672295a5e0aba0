/*
 * Builds the controls both remote-ID pages share and gives them one way to reach the host port and
 * the confirmation sound.
 */
#include "host/RemoteIdPageParts.h"

#include "app/CResponseApp.h"
#include "app/CSoundPlayer.h"
#include "host/CClosedHostPort.h"
#include "ui/CStatusLight.h"
#include "ui/ColorRef.h"

#include <wx/stattext.h>

#include <filesystem>

namespace remote_id_page
{

void PreparePage(wxPanel& page)
{
    page.SetBackgroundColour(ColorFromRef(kDialogBackColor));
    page.SetForegroundColour(ColorFromRef(kBlackColor));
}

wxSizer* Steps(wxPanel& page, std::initializer_list<const char*> steps)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    for (const char* step : steps)
        column->Add(new wxStaticText(&page, wxID_ANY, wxString::FromUTF8(step)), 0, wxBOTTOM,
                    page.ConvertDialogToPixels(wxSize(0, 3)).y);
    return column;
}

CStatusLight* MakeLight(wxPanel& page, int id)
{
    // Both sides come from the vertical dialog unit, because horizontal units scale differently
    // and would make the light oval.
    const int d = page.ConvertDialogToPixels(wxSize(0, 14)).y;
    return new CStatusLight(&page, id, wxSize(d, d));
}

// The handler holds onClose by reference, so the function object must live as long as the page; an
// empty one makes the button do nothing.
void BindClose(wxPanel& page, int id, const std::function<void()>& onClose)
{
    page.Bind(
        wxEVT_BUTTON,
        [&onClose](wxCommandEvent&)
        {
            if (onClose)
                onClose();
        },
        id);
}

void PlayConfirmation()
{
    const std::string path = theApp.GetMusicDir() + "DING.WAV";
    // With an error code the file check reports failure as false instead of throwing, so a missing
    // sound is silent.
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error))
        CSoundPlayer::Get().Play(path);
}

CHostPort& Port()
{
    return CClosedHostPort::AppPortOrClosed();
}

void WriteCommand(const unsigned char* bytes, int count)
{
    if (Port().IsOpen())
        Port().Write(bytes, count);
}

} // namespace remote_id_page
