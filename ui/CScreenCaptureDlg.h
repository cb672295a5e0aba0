#pragma once

#include "ui/CIconDialog.h"

#include <wx/bitmap.h>

#include <string>

// The window in which the teacher cuts a rectangle out of the screen: it
// copies the whole screen when it is made, covers the screen with that
// copy, and lets the teacher draw, move and resize a selection. A double
// click inside it (or on its bottom corners' handles) saves the selection as
// "pic_%d.bmp" in the application's capture folder and ends with OK; a right
// click clears the selection, and a second one closes the window.
class CScreenCaptureDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 352,
    };
    // What a point hits on the selection (the tracker's hit codes).
    enum Hit
    {
        HIT_NOTHING = -1,
        HIT_TOP_LEFT = 0,
        HIT_TOP_RIGHT = 1,
        HIT_BOTTOM_RIGHT = 2,
        HIT_BOTTOM_LEFT = 3,
        HIT_MIDDLE = 8,
    };
    static constexpr int HANDLE = 8; // handles lie inside the selection's corners

    explicit CScreenCaptureDlg(wxWindow* parent);

    // False where the desktop does not let a program read the screen
    // (a Wayland session): nothing can be cut there.
    static bool CanCapture();

    void OnInitDialog();
    // The region (left, top, right, bottom, in either order) of the screen
    // copy, cut at the screen's edges; kept as the captured bitmap.
    wxBitmap CaptureScreen(int left, int top, int right, int bottom);
    // Writes the bitmap as an uncompressed .bmp at the display's depth.
    static bool SaveBitmapFile(const wxBitmap& bitmap, const std::string& path);

    // The mouse, in window coordinates (the screen's, as the window covers it).
    void OnLeftDown(const wxPoint& at);
    void OnMotion(const wxPoint& at);
    void OnLeftUp();
    void OnRightDown();
    void OnLeftDoubleClick(const wxPoint& at);

    Hit HitTest(const wxPoint& at) const;
    // The selection, normalised; empty when there is none.
    wxRect GetSelection() const;
    bool HasSelection() const { return m_bHasSelection; }

    // 0: the next number of the application's capture counter.
    int m_pictureNumber = 0;
    wxBitmap m_capturedBitmap;
    std::string m_savedPath; // the file of the last saved picture

private:
    void OnPaint(wxPaintEvent& event);

    wxBitmap m_screenBitmap;
    int m_cxScreen = 0, m_cyScreen = 0;
    // The tracker as left, top, right, bottom (a drag may invert it).
    int m_left = -1, m_top = -1, m_right = -1, m_bottom = -1;
    int m_startX = 0, m_startY = 0;
    bool m_bSelecting = false;
    bool m_bHasSelection = false;
    bool m_bSelectionDrawn = false;
    // A move or resize of the selection under way.
    Hit m_dragHit = HIT_NOTHING;
    wxPoint m_dragFrom;
    wxRect m_dragOrigin;
};
