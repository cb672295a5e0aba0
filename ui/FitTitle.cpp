#include "ui/FitTitle.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

#include <algorithm>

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
    // The toolkit fits a window to its sizer again when it is shown and when
    // the window manager tells its frame size, and a dialog may Fit() itself
    // later: the sizer's own minimum makes each of those keep the title.
    if (wxSizer* sizer = window.GetSizer())
    {
        // Only the width: the sizer's height still follows what it shows.
        const int border = size.x - window.GetClientSize().x;
        sizer->SetMinSize(std::max(width - border, 0), -1);
    }
    if (size.x >= width)
        return;
    wxSize minimum = window.GetMinSize();
    minimum.x = width;
    window.SetMinSize(minimum);
    window.SetSize(width, size.y);
}
