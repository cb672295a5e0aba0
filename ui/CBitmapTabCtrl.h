#pragma once

// A tab control drawn over a background picture (tiled, stretched or
// centred), with blue tab texts and a red frame; used on tool dialogs.

#include "ui/CDrawnTabCtrl.h"

#include <wx/bitmap.h>

class CBitmapTabCtrl : public CDrawnTabCtrl
{
public:
    enum
    {
        BkNone = 0,
        BkTile = 1,
        BkStretch = 2,
        BkCentre = 3, // any other non-zero mode tiles
    };

    CBitmapTabCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize);

    void SetBkBitmap(const wxBitmap& bitmap, int mode);
    int GetBkMode() const { return m_bkMode; }

protected:
    void PaintControl(wxDC& dc) override;

private:
    void PaintBackground(wxDC& dc);

    int m_bkMode = BkNone;
    wxBitmap m_bkBitmap;
};
