#include "ui/FitTitle.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

namespace
{

// Icon, close box and the margins around the title in a title bar.
constexpr int kDecorationWidth = 110;

} // namespace

int TitleWidth(const wxTopLevelWindow& window)
{
    const wxString title = window.GetTitle();
    if (title.empty())
        return 0;
    wxClientDC dc(const_cast<wxTopLevelWindow*>(&window));
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    // Title bars often draw a larger bold face than the dialog's text.
    font.SetFractionalPointSize(font.GetFractionalPointSize() * 1.2);
    dc.SetFont(font.Bold());
    return dc.GetTextExtent(title).x + kDecorationWidth;
}

void FitTitle(wxTopLevelWindow& window)
{
    const int width = TitleWidth(window);
    const wxSize size = window.GetSize();
    if (size.x >= width)
        return;
    wxSize minimum = window.GetMinSize();
    minimum.x = width;
    window.SetMinSize(minimum);
    window.SetSize(width, size.y);
}
