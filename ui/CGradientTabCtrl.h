#pragma once

// The main window's tab strip: tabs filled with a vertical gradient toward
// a tab colour, with their images, and a frame around the page area.

#include "ui/CDrawnTabCtrl.h"
#include "ui/TabGradient.h"

class CGradientTabCtrl : public CDrawnTabCtrl
{
public:
    // Drawing modes: plain tabs in system colours, owner-drawn tabs, or the
    // whole control including the page frame drawn in the tab colours.
    enum
    {
        DrawSystem = 0,
        DrawTabs = 1,
        DrawAll = 2,
    };

    CGradientTabCtrl(wxWindow* parent, wxWindowID id, int drawMode = DrawSystem,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    // kNoTabColor means the system's button face.
    void SetTabColor(COLORREF color);
    COLORREF GetTabColorRef() const { return m_tabColor; }
    // False (and nothing changed) for a mode outside 0 to 2.
    bool SetDrawMode(int mode);
    int GetDrawMode() const { return m_drawMode; }
    // Flags shared by every strip; a zero `enable` clears them.
    static void SetTabStyleFlags(int enable, int flags);
    static int GetTabStyleFlags() { return g_tabStyleFlags; }

protected:
    virtual void DrawItem(wxDC& dc, int index, const wxRect& rect, bool selected);
    virtual void DrawMainBorder(wxDC& dc, const wxRect& pageRect);
    virtual void DrawItemBorder(wxDC& dc, int index, const wxRect& rect, bool selected);
    virtual COLORREF GetTabColor() const;
    virtual COLORREF GetTabTextColor() const;

    void PaintControl(wxDC& dc) override;

private:
    COLORREF ResolvedTabColor() const;
    void DrawSystemTab(wxDC& dc, int index, const wxRect& rect, bool selected);
    void DrawTabText(wxDC& dc, int index, wxRect rect);

    COLORREF m_tabColor = kNoTabColor;
    int m_drawMode;
    static int g_tabStyleFlags;
};
