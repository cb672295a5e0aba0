/*
 * Draws small pictures in code and keeps each under its number. Load looks in the cache and, on a
 * miss, has Draw choose the routine for the number. The routines share one frame: Canvas makes a
 * filled bitmap and leaves it selected in the caller's dc, the routine draws through that dc, and
 * Finish takes the bitmap out again. In masked pictures the fill colour doubles as the transparent
 * one, so painting with it cuts a hole.
 */
#include "ui/CResBitmaps.h"

#include "ui/ColorRef.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/icon.h>

#include <cmath>
#include <map>

namespace
{

// Tab images sit on the program background, which the tab strip masks out.
const wxColour kMask(ColorFromRef(kDialogBackColor));

// The returned bitmap shares its data with the one selected into dc, so what the caller then draws
// on dc appears in it. The dc must outlive the drawing and go to Finish.
wxBitmap Canvas(int width, int height, const wxColour& fill, wxMemoryDC& dc)
{
    wxBitmap bitmap(width, height, 24);
    dc.SelectObject(bitmap);
    dc.SetBackground(wxBrush(fill));
    dc.Clear();
    return bitmap;
}

wxBitmap Finish(wxBitmap bitmap, wxMemoryDC& dc, bool masked)
{
    // A bitmap still selected in a dc must not be used elsewhere, so this comes before the mask is
    // made.
    dc.SelectObject(wxNullBitmap);
    // Each pixel of exactly this colour turns transparent. The bitmap takes ownership of the mask.
    if (masked)
        bitmap.SetMask(new wxMask(bitmap, kMask));
    return bitmap;
}

// A gear with a screwdriver across it.
wxBitmap DrawPagePicture()
{
    wxMemoryDC dc;
    wxBitmap bitmap = Canvas(32, 32, kMask, dc);
    dc.SetPen(wxPen(wxColour(40, 40, 90)));
    dc.SetBrush(wxBrush(wxColour(120, 130, 160)));
    for (int i = 0; i < 8; ++i)
    {
        // Tooth centres lie 10 pixels from the middle; the diagonal ones use 7, about 10 * cos
        // 45°. The -2 centres the 5-pixel square: tooth 0 covers x 14 to 18 and y 4 to 8.
        static const int dx[] = {0, 7, 10, 7, 0, -7, -10, -7};
        static const int dy[] = {-10, -7, 0, 7, 10, 7, 0, -7};
        dc.DrawRectangle(16 + dx[i] - 2, 16 + dy[i] - 2, 5, 5);
    }
    // Drawn after the teeth to cover their inner ends.
    dc.DrawCircle(16, 16, 9);
    // The hub is filled with the mask colour, so it ends up transparent.
    dc.SetBrush(wxBrush(ColorFromRef(kDialogBackColor)));
    dc.DrawCircle(16, 16, 3);
    dc.SetPen(wxPen(wxColour(200, 40, 20), 3));
    dc.DrawLine(4, 28, 26, 6);
    return Finish(bitmap, dc, true);
}

wxBitmap DrawAppIcon()
{
    wxMemoryDC dc;
    wxBitmap bitmap = Canvas(32, 32, kMask, dc);
    dc.SetPen(wxPen(wxColour(0, 40, 140), 2));
    dc.SetBrush(wxBrush(wxColour(30, 90, 210)));
    dc.DrawRoundedRectangle(2, 2, 28, 28, 6);
    // A hand-held remote: a key pad of white dots.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            dc.DrawCircle(10 + col * 6, 12 + row * 6, 2);
    dc.SetBrush(wxBrush(wxColour(0, 255, 0)));
    dc.DrawCircle(16, 7, 2);
    return Finish(bitmap, dc, true);
}

wxBitmap DrawTabImage(unsigned id)
{
    wxMemoryDC dc;
    wxBitmap bitmap = Canvas(16, 16, kMask, dc);
    dc.SetPen(wxPen(wxColour(0, 0, 128)));
    switch (id)
    {
    case IDB_TAB_QUIZ: // a remote
        dc.SetBrush(wxBrush(wxColour(60, 60, 60)));
        dc.DrawRoundedRectangle(4, 1, 8, 14, 2);
        dc.SetPen(*wxWHITE_PEN);
        for (int y = 6; y < 14; y += 3)
        {
            dc.DrawPoint(6, y);
            dc.DrawPoint(9, y);
        }
        dc.SetPen(wxPen(wxColour(255, 0, 0)));
        dc.DrawPoint(7, 3);
        dc.DrawPoint(8, 3);
        break;
    case IDB_TAB_EXAM_EDITOR: // a sheet with lines
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(3, 1, 10, 14);
        for (int y = 4; y < 14; y += 3)
            dc.DrawLine(5, y, 11, y);
        break;
    case IDB_TAB_TEMPLATE: // a grid of slides
        dc.SetBrush(wxBrush(wxColour(255, 220, 120)));
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 2; ++col)
                dc.DrawRectangle(1 + col * 8, 2 + row * 7, 6, 5);
        break;
    case IDB_TAB_REPORTS: // a bar chart
        dc.SetBrush(wxBrush(wxColour(0, 160, 0)));
        // The bars share a base line, as top plus height is 15 in each: 8 + 7, 3 + 12, 6 + 9.
        dc.DrawRectangle(2, 8, 3, 7);
        dc.SetBrush(wxBrush(wxColour(220, 0, 0)));
        dc.DrawRectangle(6, 3, 3, 12);
        dc.SetBrush(wxBrush(wxColour(0, 0, 220)));
        dc.DrawRectangle(10, 6, 3, 9);
        break;
    // Draw passes in only the five tab numbers, so the settings tab is the one left for this
    // branch.
    default: // IDB_TAB_SETTINGS: a gear
        dc.SetBrush(wxBrush(wxColour(128, 128, 128)));
        for (int spoke = 0; spoke < 8; ++spoke)
        {
            // Spokes are 45 degrees apart. Spoke 1 is offset by 5 * 0.707 = 3.5, rounded to 4,
            // which puts its circle at (12, 12).
            double angle = spoke * M_PI / 4;
            dc.DrawCircle(8 + int(std::lround(5 * std::cos(angle))),
                          8 + int(std::lround(5 * std::sin(angle))), 2);
        }
        dc.DrawCircle(8, 8, 5);
        dc.SetBrush(wxBrush(kMask));
        dc.DrawCircle(8, 8, 2);
        break;
    }
    return Finish(bitmap, dc, true);
}

wxBitmap DrawPadlock()
{
    wxMemoryDC dc;
    wxBitmap bitmap = Canvas(24, 24, kMask, dc);
    dc.SetPen(wxPen(wxColour(90, 90, 90), 3));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // The upper half of an ellipse centred at (12, 9); the two lines carry the shackle down from
    // that height.
    dc.DrawEllipticArc(6, 2, 12, 14, 0, 180);
    dc.DrawLine(7, 9, 7, 12);
    dc.DrawLine(17, 9, 17, 12);
    dc.SetPen(wxPen(wxColour(120, 80, 0)));
    dc.SetBrush(wxBrush(wxColour(230, 180, 30)));
    // The body starts at 11, above the ends of the shackle's legs at 12, and so has to be drawn
    // after them.
    dc.DrawRectangle(4, 11, 16, 11);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawCircle(12, 15, 2);
    dc.DrawRectangle(11, 16, 2, 4);
    return Finish(bitmap, dc, true);
}

wxBitmap DrawSplash()
{
    const int width = 480, height = 360;
    wxMemoryDC dc;
    wxBitmap bitmap = Canvas(width, height, *wxWHITE, dc);
    dc.GradientFillLinear(wxRect(0, 0, width, height), wxColour(20, 60, 170),
                          ColorFromRef(kDialogBackColor), wxSOUTH);
    dc.SetTextForeground(*wxWHITE);
    dc.SetFont(wxFontInfo(40).Family(wxFONTFAMILY_SWISS).Bold());
    wxString title = "Velm Bunto";
    wxSize extent = dc.GetTextExtent(title);
    dc.DrawText(title, (width - extent.x) / 2, height / 3 - extent.y / 2);
    dc.SetFont(wxFontInfo(14).Family(wxFONTFAMILY_SWISS));
    dc.SetTextForeground(wxColour(0, 0, 90));
    wxString line = "Classroom response system";
    extent = dc.GetTextExtent(line);
    dc.DrawText(line, (width - extent.x) / 2, height * 2 / 3);
    // Left unmasked: the gradient runs towards the mask colour, and a mask would make pixels of
    // that colour transparent.
    return Finish(bitmap, dc, false);
}

wxBitmap DrawTabBackground()
{
    wxMemoryDC dc;
    wxBitmap bitmap = Canvas(32, 32, ColorFromRef(kDialogBackColor), dc);
    dc.SetPen(wxPen(wxColour(176, 176, 240)));
    // On the three lines x + y is 31, 15 and 47, that is 16 apart, so the stripes run on unbroken
    // when the 32-pixel tile is repeated. DrawLine leaves out its end point, hence ends just
    // outside the tile.
    dc.DrawLine(0, 31, 32, -1);
    dc.DrawLine(0, 15, 16, -1);
    dc.DrawLine(16, 31, 32, 15);
    return Finish(bitmap, dc, false);
}

wxBitmap DrawButtonMark(bool ok)
{
    wxMemoryDC dc;
    wxBitmap bitmap = Canvas(16, 16, kMask, dc);
    if (ok)
    {
        dc.SetPen(wxPen(wxColour(0, 150, 0), 3));
        dc.DrawLine(2, 8, 6, 12);
        dc.DrawLine(6, 12, 14, 3);
    }
    else
    {
        dc.SetPen(wxPen(wxColour(210, 0, 0), 3));
        dc.DrawLine(3, 3, 13, 13);
        dc.DrawLine(13, 3, 3, 13);
    }
    return Finish(bitmap, dc, true);
}

wxBitmap Draw(unsigned id)
{
    switch (id)
    {
    case IDI_APPLICATION_ICON:
        return DrawAppIcon();
    case IDB_TAB_BACKGROUND:
        return DrawTabBackground();
    case IDB_TAB_EXAM_EDITOR:
    case IDB_TAB_QUIZ:
    case IDB_TAB_REPORTS:
    case IDB_TAB_SETTINGS:
    case IDB_TAB_TEMPLATE:
        return DrawTabImage(id);
    case IDB_SETUP_PAGE:
        return DrawPagePicture();
    case IDB_PADLOCK:
        return DrawPadlock();
    case IDB_SPLASH:
        return DrawSplash();
    case IDB_BUTTON_OK:
    case IDB_BUTTON_CANCEL:
        return DrawButtonMark(id == IDB_BUTTON_OK);
    default:
        return wxNullBitmap;
    }
}

} // namespace

wxBitmap CResBitmaps::Load(unsigned id)
{
    // Drawn once; wxBitmap copies share their data. Never freed: the cache
    // would otherwise be destroyed after the toolkit has shut down.
    static auto* cache = new std::map<unsigned, wxBitmap>;
    // An unknown number is cached too, as an invalid bitmap, so Draw runs at most once for each
    // number.
    auto it = cache->find(id);
    if (it == cache->end())
        it = cache->emplace(id, Draw(id)).first;
    return it->second;
}

wxIcon CResBitmaps::AppIcon()
{
    wxIcon icon;
    icon.CopyFromBitmap(Load(IDI_APPLICATION_ICON));
    return icon;
}

wxBitmap CResBitmaps::Canvas(int width, int height, wxMemoryDC& dc)
{
    // The leading :: is needed: inside the class the plain name finds this member, which takes no
    // fill colour.
    return ::Canvas(width, height, kMask, dc);
}

wxBitmap CResBitmaps::Finish(wxBitmap bitmap, wxMemoryDC& dc)
{
    // Always masked, to match the kMask fill that the member Canvas gives.
    return ::Finish(bitmap, dc, true);
}
