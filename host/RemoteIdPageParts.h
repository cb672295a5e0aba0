#pragma once

// Pieces both remote-ID pages build alike: the numbered steps, the light and
// the confirmation sound.

#include <wx/panel.h>
#include <wx/sizer.h>

#include <functional>
#include <initializer_list>

class CStatusLight;
class CHostPort;

namespace remote_id_page
{

// The page's colours; the steps as a column of labels.
void PreparePage(wxPanel& page);
wxSizer* Steps(wxPanel& page, std::initializer_list<const char*> steps);
CStatusLight* MakeLight(wxPanel& page, int id);
// Button `id` runs `onClose` (set later by the dialog that holds the page).
void BindClose(wxPanel& page, int id, const std::function<void()>& onClose);
// Plays "DING.WAV" of the music folder when it exists.
void PlayConfirmation();
// The host port (a closed one when the program has none).
CHostPort& Port();
// Writes a 3-byte command when the port is open.
void WriteCommand(const unsigned char* bytes, int count);

} // namespace remote_id_page
