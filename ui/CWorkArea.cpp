/*
 * Fits window rectangles into a display's work area. KeepInside takes the area from Of and the
 * corrected rectangle from Inside, while Beside picks a free strip next to another rectangle and
 * falls back on Inside when there is none.
 */
#include "ui/CWorkArea.h"

#include <wx/display.h>
#include <wx/toplevel.h>

#include <algorithm>

wxRect CWorkArea::Of(const wxWindow& window)
{
    int index = wxDisplay::GetFromWindow(&window);
    // A window on no display is looked up by its top left corner before the first display is
    // taken.
    if (index == wxNOT_FOUND)
        index = wxDisplay::GetFromPoint(window.GetScreenRect().GetPosition());
    if (index == wxNOT_FOUND || index >= static_cast<int>(wxDisplay::GetCount()))
        index = 0;
    return wxDisplay(static_cast<unsigned>(index)).GetClientArea();
}

wxRect CWorkArea::Inside(const wxRect& rect, const wxRect& area)
{
    // Shrinking comes first: std::clamp below needs an upper bound not under the lower one. In an
    // area from 0 to 1919, a width of 400 at x 1800 moves to 1520.
    wxRect inside(rect.GetPosition(),
                  wxSize(std::min(rect.width, area.width), std::min(rect.height, area.height)));
    inside.x = std::clamp(inside.x, area.x, area.GetRight() + 1 - inside.width);
    inside.y = std::clamp(inside.y, area.y, area.GetBottom() + 1 - inside.height);
    return inside;
}

wxRect CWorkArea::Beside(const wxRect& avoid, const wxSize& size, const wxRect& area)
{
    // The four strips of the work area around `avoid` (empty where it
    // reaches the area's edge).
    const int below = avoid.GetBottom() + 1, right = avoid.GetRight() + 1;
    const wxRect strips[] = {
        {area.x, below, area.width, area.GetBottom() + 1 - below},
        {right, area.y, area.GetRight() + 1 - right, area.height},
        {area.x, area.y, area.width, avoid.y - area.y},
        {area.x, area.y, avoid.x - area.x, area.height},
    };
    wxRect best;
    long bestArea = -1;
    for (const wxRect& strip : strips)
    {
        if (strip.width <= 0 || strip.height <= 0)
            continue;
        const wxSize fits(std::min(size.x, strip.width), std::min(size.y, strip.height));
        const long shown = long(fits.x) * fits.y;
        // Strictly greater, so on a tie the earlier strip wins: below, right, above, then left.
        if (shown > bestArea)
        {
            bestArea = shown;
            best = wxRect(strip.GetPosition(), fits);
        }
    }
    // No room beside it at all: the window goes where it fits.
    if (bestArea <= 0)
        return Inside(wxRect(area.GetPosition(), size), area);
    return best;
}

void CWorkArea::KeepInside(wxTopLevelWindow& window)
{
    const wxRect now = window.GetRect();
    const wxRect inside = Inside(now, Of(window));
    if (inside != now)
        window.SetSize(inside);
}
