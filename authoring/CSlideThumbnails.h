#pragma once

#include "office/pptx/CSlideRenderer.h"

#include <wx/vlbox.h>

#include <functional>
#include <memory>

class CPptPresentation;

// The column of small slide pictures at the left of the slide window, one
// row per slide in show order; choosing a row selects that slide.
class CSlideThumbnails : public wxVListBox
{
public:
    CSlideThumbnails(wxWindow* parent, wxWindowID id);

    // Shows the slides of `presentation` (null shows none).
    void ShowPresentation(std::shared_ptr<CPptPresentation> presentation);
    // The slide count or the pictures changed.
    void SlidesChanged();

private:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    wxCoord OnMeasureItem(size_t n) const override;

    std::shared_ptr<CPptPresentation> m_presentation;
    mutable CSlideRenderer m_renderer;
};
