/*
 * Lets the user cut a rectangle out of a picture of the screen. The constructor copies the screen,
 * and the window then covers the display showing that copy. A left drag draws a selection, and
 * further drags on it move it or pull a corner; a double click cuts the selection from the copy,
 * saves it and ends the dialog. The mouse handlers share the four selection edges, which may be in
 * either order while dragging, so readers go through GetSelection.
 */
#include "ui/CScreenCaptureDlg.h"

#include "app/CResponseApp.h"
#include "ui/WriteBitmapFile.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>

CScreenCaptureDlg::CScreenCaptureDlg(wxWindow* parent)
    : CIconDialog(IDD, parent, wxString(), wxBORDER_NONE | wxSTAY_ON_TOP)
{
    // Only the mouse ends the window.
    SetKeyFilter(FilterEnterAndEsc);
    wxDisplaySize(&m_cxScreen, &m_cyScreen);
    // Copied here, before the window is shown, so the window itself is not in the picture.
    m_screenBitmap = wxBitmap(m_cxScreen, m_cyScreen);
    {
        // The block ends both DCs, which releases m_screenBitmap for OnPaint and GetSubBitmap.
        wxScreenDC screen;
        wxMemoryDC copy(m_screenBitmap);
        copy.Blit(0, 0, m_cxScreen, m_cyScreen, &screen, 0, 0);
    }
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CScreenCaptureDlg::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) { OnLeftDown(e.GetPosition()); });
    Bind(wxEVT_MOTION,
         [this](wxMouseEvent& e)
         {
             // The move comes first, so the cursor is chosen for the selection as it now stands.
             OnMotion(e.GetPosition());
             switch (HitTest(e.GetPosition()))
             {
             case HIT_TOP_LEFT:
             case HIT_BOTTOM_RIGHT:
                 SetCursor(wxCursor(wxCURSOR_SIZENWSE));
                 break;
             case HIT_TOP_RIGHT:
             case HIT_BOTTOM_LEFT:
                 SetCursor(wxCursor(wxCURSOR_SIZENESW));
                 break;
             case HIT_MIDDLE:
                 SetCursor(wxCursor(wxCURSOR_SIZING));
                 break;
             default:
                 SetCursor(wxCursor(wxCURSOR_CROSS));
                 break;
             }
         });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) { OnLeftUp(); });
    Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent&) { OnRightDown(); });
    Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) { OnLeftDoubleClick(e.GetPosition()); });
    // Has to follow wxDisplaySize, whose results it uses to size the window.
    OnInitDialog();
}

bool CScreenCaptureDlg::CanCapture()
{
    // Under Wayland a program cannot read the screen's contents through a screen DC.
    return wxGetDisplayInfo().type == wxDisplayX11;
}

void CScreenCaptureDlg::OnInitDialog()
{
    SetSize(0, 0, m_cxScreen, m_cyScreen);
    SetCursor(wxCursor(wxCURSOR_CROSS));
}

wxRect CScreenCaptureDlg::GetSelection() const
{
    if (!m_bHasSelection)
        return {};
    // Puts the edges in order, and counts both corner pixels: m_left 300 and m_right 101 give x
    // 101 and width 200.
    return wxRect(wxPoint(std::min(m_left, m_right), std::min(m_top, m_bottom)),
                  wxPoint(std::max(m_left, m_right), std::max(m_top, m_bottom)));
}

CScreenCaptureDlg::Hit CScreenCaptureDlg::HitTest(const wxPoint& at) const
{
    wxRect r = GetSelection();
    if (r.IsEmpty() || !r.Contains(at))
        return HIT_NOTHING;
    // Each test covers a band HANDLE pixels wide, the same squares OnPaint fills at the corners.
    // In a selection so small that the bands overlap, the first match below wins, top left before
    // the others. Edges between the corners count as the middle.
    const bool left = at.x<r.x + HANDLE, right = at.x> r.GetRight() - HANDLE;
    const bool top = at.y<r.y + HANDLE, bottom = at.y> r.GetBottom() - HANDLE;
    if (top && left)
        return HIT_TOP_LEFT;
    if (top && right)
        return HIT_TOP_RIGHT;
    if (bottom && right)
        return HIT_BOTTOM_RIGHT;
    if (bottom && left)
        return HIT_BOTTOM_LEFT;
    return HIT_MIDDLE;
}

void CScreenCaptureDlg::OnLeftDown(const wxPoint& at)
{
    Hit hit = HitTest(at);
    // A press on the selection starts a move or a resize. A press beside it starts nothing: a new
    // selection can be drawn only after a right click has cleared the old one.
    if (m_bHasSelection && hit != HIT_NOTHING)
    {
        m_dragHit = hit;
        m_dragFrom = at;
        m_dragOrigin = GetSelection();
    }
    else if (!m_bHasSelection)
    {
        m_startX = at.x;
        m_startY = at.y;
        m_bSelecting = true;
    }
    Refresh();
}

void CScreenCaptureDlg::OnMotion(const wxPoint& at)
{
    if (m_bSelecting)
    {
        // The selection begins one pixel in from the press: from (100, 100) to (150, 140) it spans
        // 101 to 150 and 101 to 140, so 50 x 40.
        m_left = m_startX + 1;
        m_top = m_startY + 1;
        m_right = at.x;
        m_bottom = at.y;
        m_bHasSelection = true;
        // Remembered apart from m_bHasSelection, so that OnRightDown can tell a clearing click
        // from a closing one.
        m_bSelectionDrawn = true;
        Refresh();
        return;
    }
    if (m_dragHit == HIT_NOTHING)
        return;
    // Measured from the press and applied to the rectangle as it was then, so repeated motion
    // events do not add up.
    const wxPoint d = at - m_dragFrom;
    const wxRect o = m_dragOrigin;
    int l = o.x, t = o.y, r = o.GetRight(), b = o.GetBottom();
    switch (m_dragHit)
    {
    case HIT_MIDDLE:
        l += d.x, r += d.x, t += d.y, b += d.y;
        break;
    // A corner may be pulled past the opposite one: with edges 100 and 199, a pull of 150 gives
    // left 250 and right 199, which GetSelection reads as 199 to 250.
    case HIT_TOP_LEFT:
        l += d.x, t += d.y;
        break;
    case HIT_TOP_RIGHT:
        r += d.x, t += d.y;
        break;
    case HIT_BOTTOM_RIGHT:
        r += d.x, b += d.y;
        break;
    case HIT_BOTTOM_LEFT:
        l += d.x, b += d.y;
        break;
    default:
        break;
    }
    m_left = l, m_top = t, m_right = r, m_bottom = b;
    Refresh();
}

void CScreenCaptureDlg::OnLeftUp()
{
    m_bSelecting = false;
    m_dragHit = HIT_NOTHING;
}

void CScreenCaptureDlg::OnRightDown()
{
    // Ends a drag in progress, or the next motion would bring the selection back.
    OnLeftUp();
    m_left = m_top = m_right = m_bottom = -1;
    m_bHasSelection = false;
    Refresh();
    // The first right click clears a selection drawn since the last one;
    // the next closes the window.
    if (m_bSelectionDrawn)
        m_bSelectionDrawn = false;
    else
        EndDialog(wxID_CANCEL);
}

void CScreenCaptureDlg::OnLeftDoubleClick(const wxPoint& at)
{
    // The first click of the pair may have begun a drag; it must not go on.
    OnLeftUp();
    int number = m_pictureNumber;
    if (number == 0)
        number = ++theApp.m_captureCount;
    Hit hit = HitTest(at);
    if (hit != HIT_BOTTOM_RIGHT && hit != HIT_BOTTOM_LEFT && hit != HIT_MIDDLE)
        return;
    wxRect r = GetSelection();
    // The right and bottom passed are one past the last pixel, so their differences are the width
    // and height: 101 to 150 goes in as 101 and 151, giving 50.
    CaptureScreen(r.x, r.y, r.x + r.width, r.y + r.height);
    m_savedPath = theApp.GetCaptureDir() + "pic_" + std::to_string(number) + ".bmp";
    // A file that cannot be written still leaves the caller the picture.
    SaveBitmapFile(m_capturedBitmap, m_savedPath);
    EndDialog(wxID_OK);
}

wxBitmap CScreenCaptureDlg::CaptureScreen(int left, int top, int right, int bottom)
{
    // The copy taken when the window was made: the selection's frame drawn
    // over the screen now is not part of the picture.
    const int x = std::clamp(std::min(left, right), 0, m_cxScreen);
    const int y = std::clamp(std::min(top, bottom), 0, m_cyScreen);
    // Cuts what lies beyond the right edge: on a screen 1920 wide, 1900 to 2000 gives x 1900 and
    // width 20.
    const int w = std::min(std::abs(right - left), m_cxScreen - x);
    const int h = std::min(std::abs(bottom - top), m_cyScreen - y);
    // GetSubBitmap needs a rectangle inside the bitmap, so an empty one gives an invalid bitmap
    // instead, which SaveBitmapFile refuses.
    m_capturedBitmap =
        w > 0 && h > 0 ? m_screenBitmap.GetSubBitmap(wxRect(x, y, w, h)) : wxBitmap();
    return m_capturedBitmap;
}

bool CScreenCaptureDlg::SaveBitmapFile(const wxBitmap& bitmap, const std::string& path)
{
    if (!bitmap.IsOk())
        return false;
    wxImage image = bitmap.ConvertToImage();
    const unsigned char* data = image.GetData();
    // wxImage holds three bytes, red, green and blue, for each pixel, without padding between
    // rows.
    std::vector<std::uint8_t> rgb(data, data + static_cast<size_t>(image.GetWidth()) *
                                                   image.GetHeight() * 3);
    return WriteBitmapFile(path, image.GetWidth(), image.GetHeight(),
                           BitmapBitsForDepth(wxDisplayDepth()), rgb);
}

void CScreenCaptureDlg::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    // Repaints the whole copy, which also wipes the frame from its previous place.
    dc.DrawBitmap(m_screenBitmap, 0, 0);
    wxRect r = GetSelection();
    if (r.IsEmpty())
        return;
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(*wxBLACK, 1));
    dc.DrawRectangle(r);
    dc.SetBrush(*wxBLACK_BRUSH);
    // The + 1 keeps each handle inside the frame, with its last column on GetRight() and its last
    // row on GetBottom().
    for (wxPoint corner : {r.GetTopLeft(), wxPoint(r.GetRight() - HANDLE + 1, r.y),
                           wxPoint(r.GetRight() - HANDLE + 1, r.GetBottom() - HANDLE + 1),
                           wxPoint(r.x, r.GetBottom() - HANDLE + 1)})
        dc.DrawRectangle(corner.x, corner.y, HANDLE, HANDLE);
}
