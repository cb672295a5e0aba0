#pragma once

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/window.h>

#include <cstdlib>
#include <string>

// With BUNTO_SHOT_DIR set, a picture of the shown window goes there.
inline void Shot(wxWindow& window, const std::string& name)
{
    const char* dir = std::getenv("BUNTO_SHOT_DIR");
    if (!dir)
        return;
    window.Show();
    window.Raise();
    // Without a window manager the first paint comes a little later.
    for (int i = 0; i < 50; ++i)
    {
        wxTheApp->Yield();
        window.Update();
        wxMilliSleep(20);
    }
    wxRect r = window.GetScreenRect();
    wxBitmap bitmap(r.width, r.height);
    wxMemoryDC mem(bitmap);
    wxScreenDC screen;
    mem.Blit(0, 0, r.width, r.height, &screen, r.x, r.y);
    mem.SelectObject(wxNullBitmap);
    bitmap.SaveFile(wxString::FromUTF8(std::string(dir) + "/" + name + ".png"), wxBITMAP_TYPE_PNG);
    window.Hide();
}
