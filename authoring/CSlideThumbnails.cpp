/*
 * Draws a scrolling column with a numbered picture of each slide, using the same renderer as the
 * large canvas. ShowPresentation() sets the source and SlidesChanged() takes over its slide count;
 * wxVListBox then asks OnDrawItem() for the rows in view. The count is not followed automatically,
 * so SlidesChanged() must be called after slides are added or removed.
 */
#include "authoring/CSlideThumbnails.h"

#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptSlide.h"

#include <wx/dc.h>

namespace
{

const int kThumbHeight = 96;
const int kThumbMargin = 6;

} // namespace

CSlideThumbnails::CSlideThumbnails(wxWindow* parent, wxWindowID id)
    : wxVListBox(parent, id, wxDefaultPosition, wxSize(170, -1))
{
    SetBackgroundColour(wxColour(0xE8, 0xE8, 0xE8));
}

void CSlideThumbnails::ShowPresentation(std::shared_ptr<CPptPresentation> presentation)
{
    m_presentation = std::move(presentation);
    // Pictures the renderer holds from the previous presentation must not carry over.
    m_renderer.ClearPictures();
    SlidesChanged();
}

void CSlideThumbnails::SlidesChanged()
{
    // A null or closed presentation leaves the count at 0, which empties the list.
    size_t count = 0;
    if (m_presentation && !m_presentation->IsClosed())
        count = m_presentation->GetSlides().GetCount();
    SetItemCount(count);
    Refresh();
}

wxCoord CSlideThumbnails::OnMeasureItem(size_t) const
{
    // Each row is 96 + 2 * 6 = 108 pixels high.
    return kThumbHeight + 2 * kThumbMargin;
}

void CSlideThumbnails::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const
{
    if (!m_presentation || m_presentation->IsClosed())
        return;
    try
    {
        // Rows count from 0, slides from 1.
        std::shared_ptr<CPptSlide> slide =
            m_presentation->GetSlides().Item(static_cast<int>(n) + 1);
        dc.SetFont(GetFont());
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(wxString::Format("%d", static_cast<int>(n) + 1), rect.x + 4,
                    rect.y + kThumbMargin);
        wxRect page(rect.x + 24, rect.y + kThumbMargin, rect.width - 24 - kThumbMargin,
                    kThumbHeight);
        // The renderer draws at the origin: move the device origin to the row.
        wxPoint before = dc.GetDeviceOrigin();
        dc.SetDeviceOrigin(before.x + page.x, before.y + page.y);
        m_renderer.Draw(dc, slide, page.GetSize());
        dc.SetDeviceOrigin(before.x, before.y);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(IsSelected(n) ? wxColour(0xE0, 0x80, 0x20) : *wxLIGHT_GREY,
                        IsSelected(n) ? 3 : 1));
        // Fitted to the same size as the drawing above, so the frame matches the picture; the
        // offset then moves it from the origin to this row.
        CSlideRenderer::Placement at = CSlideRenderer::Fit(m_presentation, page.GetSize());
        wxRect frame =
            at.ToPixels(0, 0, m_presentation->GetSlideWidth(), m_presentation->GetSlideHeight());
        frame.Offset(page.GetPosition());
        dc.DrawRectangle(frame.Inflate(1));
    }
    catch (const CPptError&)
    {
        // A slide deleted between the count and the paint: drawn next time.
    }
}
