#include "ui/CCaptionLayout.h"

#include <wx/arrstr.h>
#include <wx/dc.h>
#include <wx/graphics.h>

bool CCaptionLayout::Holds(const wxFont& font, const wxString& source, int width) const
{
    return width == m_width && source == m_source && font == m_font;
}

void CCaptionLayout::Measure(const wxDC& dc, const wxString& source, int width,
                             const wxString& text)
{
    m_source = source;
    m_width = width;
    m_font = dc.GetFont();
    m_text = text;
    m_lines.clear();
    // The calls DrawLabel makes, so that the lines land where it puts them.
    wxCoord textWidth = 0, textHeight = 0;
    dc.GetMultiLineTextExtent(text, &textWidth, &textHeight, &m_lineHeight);
    m_extent = wxSize(textWidth, textHeight);
    const bool oneLine = text.find('\n') == wxString::npos;
    for (const wxString& line : wxSplit(text, '\n', '\0'))
    {
        wxCoord lineWidth = 0;
        if (oneLine)
            lineWidth = textWidth;
        else if (!line.empty())
            dc.GetTextExtent(line, &lineWidth, nullptr);
        m_lines.push_back({line, lineWidth});
    }
}

void CCaptionLayout::Draw(wxDC& dc, const wxRect& rect) const
{
    const int x = (rect.GetLeft() + rect.GetRight() + 1 - m_extent.x) / 2;
    int y = (rect.GetTop() + rect.GetBottom() + 1 - m_extent.y) / 2;
    // The DC's DrawText measures each line again for its bounding box; the
    // graphics context under it draws the same glyphs without. Only on a DC
    // as a paint has it: text on no background, copied, left to right (the
    // DC's DrawText turns the text back on a mirrored one).
    wxGraphicsContext* gc = dc.GetBackgroundMode() == wxBRUSHSTYLE_TRANSPARENT &&
                                    dc.GetLogicalFunction() == wxCOPY &&
                                    dc.GetLayoutDirection() != wxLayout_RightToLeft
                                ? dc.GetGraphicsContext()
                                : nullptr;
    for (const Line& line : m_lines)
    {
        if (!line.text.empty())
        {
            const int left = x + (m_extent.x - line.width) / 2;
            if (gc)
                gc->DrawText(line.text, left, y);
            else
                dc.DrawText(line.text, left, y);
        }
        y += m_lineHeight;
    }
}
