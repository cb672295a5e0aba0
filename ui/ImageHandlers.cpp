#include "ui/ImageHandlers.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

void EnsureImageHandlers()
{
    // Asked of the toolkit each time, not remembered: its handlers can be
    // cleaned up and the program's own flag would then lie.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
}

bool DecodePicture(const void* data, std::size_t size, wxImage& image)
{
    image = wxImage();
    if (size == 0)
        return false;
    EnsureImageHandlers();
    wxMemoryInputStream stream(data, size);
    wxLogNull quiet;
    return image.LoadFile(stream, wxBITMAP_TYPE_ANY) && image.IsOk();
}
