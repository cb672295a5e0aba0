#include "ui/ImageHandlers.h"

#include <wx/image.h>

void EnsureImageHandlers()
{
    static const bool done = []
    {
        wxInitAllImageHandlers();
        return true;
    }();
    (void)done;
}
