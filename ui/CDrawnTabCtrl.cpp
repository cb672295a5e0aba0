/*
 * Keeps a row of tabs with one selection and works out their geometry, leaving the drawing to
 * PaintControl in a derived class. No rectangle is stored: each query adds up tab widths from the
 * current font, padding, images and minimum width, so hit testing and painting agree. Setters that
 * change these inputs drop the cached best size and repaint. Inserting, selecting, attaching a
 * page and resizing also run LayoutPages, which shows the selected tab's page and hides the
 * others.
 */
#include "ui/CDrawnTabCtrl.h"

#include <wx/dcbuffer.h>
#include <wx/imaglist.h>

#include <algorithm>

wxDEFINE_EVENT(wxEVT_TAB_SELCHANGE, wxCommandEvent);

namespace
{

// Room above the tab row so that the selected tab can stand 2 pixels higher,
// and at the left for the strip's edge.
const int kRowTop = 2;
const int kRowLeft = 2;
const int kImageGap = 3;

} // namespace

CDrawnTabCtrl::CDrawnTabCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                             const wxSize& size)
{
    // wxAutoBufferedPaintDC in OnPaint needs this style, which also keeps the toolkit from erasing
    // the background before a paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, pos, size, wxBORDER_NONE | wxTAB_TRAVERSAL);
    SetInitialSize(size);
    Bind(wxEVT_PAINT, &CDrawnTabCtrl::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CDrawnTabCtrl::OnLeftDown, this);
    Bind(wxEVT_SIZE,
         [this](wxSizeEvent& event)
         {
             LayoutPages();
             Refresh();
             event.Skip();
         });
}

int CDrawnTabCtrl::InsertItem(int index, const wxString& text, int image)
{
    // With 3 tabs, index 10 becomes 3 (appended) and -5 becomes 0; the return value is the place
    // really used.
    index = std::clamp(index, 0, GetItemCount());
    m_items.insert(m_items.begin() + index, Item{text, image, nullptr});
    // The selection stays on the same tab: with tab 1 selected, inserting at 0 makes it 2. The
    // first tab of an empty control becomes selected, so the selection is -1 only while there are
    // no tabs.
    if (m_selected >= index)
        ++m_selected;
    if (m_selected < 0)
        m_selected = 0;
    InvalidateBestSize();
    LayoutPages();
    Refresh();
    return index;
}

void CDrawnTabCtrl::DeleteAllItems()
{
    m_items.clear();
    m_selected = -1;
    InvalidateBestSize();
    Refresh();
}

wxString CDrawnTabCtrl::GetItemText(int index) const
{
    return index >= 0 && index < GetItemCount() ? m_items[index].text : wxString();
}

int CDrawnTabCtrl::GetItemImage(int index) const
{
    return index >= 0 && index < GetItemCount() ? m_items[index].image : -1;
}

int CDrawnTabCtrl::SetCurSel(int index)
{
    if (index < 0 || index >= GetItemCount())
        return -1;
    const int previous = m_selected;
    m_selected = index;
    LayoutPages();
    Refresh();
    return previous;
}

void CDrawnTabCtrl::SetImageList(wxImageList* images)
{
    m_images = images;
    InvalidateBestSize();
    Refresh();
}

void CDrawnTabCtrl::SetMinTabWidth(int width)
{
    m_minTabWidth = width;
    InvalidateBestSize();
    Refresh();
}

void CDrawnTabCtrl::SetPadding(const wxSize& padding)
{
    m_padding = padding;
    InvalidateBestSize();
    LayoutPages();
    Refresh();
}

int CDrawnTabCtrl::TabWidth(const Item& item) const
{
    // A 40 pixel text with padding 6 and a 16 pixel image takes 40 + 12 + 16 + 3 = 71, unless the
    // minimum width is larger.
    int width = GetTextExtent(item.text).x + 2 * m_padding.x;
    if (m_images && item.image >= 0 && item.image < m_images->GetImageCount())
    {
        int imageWidth = 0, imageHeight = 0;
        m_images->GetSize(item.image, imageWidth, imageHeight);
        width += imageWidth + kImageGap;
    }
    return std::max(width, m_minTabWidth);
}

int CDrawnTabCtrl::GetTabRowHeight() const
{
    int height = GetCharHeight();
    if (m_images && m_images->GetImageCount() > 0)
    {
        // Image 0 stands for the whole list, as the images of a wxImageList share one size.
        int imageWidth = 0, imageHeight = 0;
        m_images->GetSize(0, imageWidth, imageHeight);
        height = std::max(height, imageHeight);
    }
    return height + 2 * m_padding.y;
}

wxRect CDrawnTabCtrl::GetItemRect(int index) const
{
    if (index < 0 || index >= GetItemCount())
        return wxRect();
    // Tabs adjoin without gaps: after widths 50 and 60, the third starts at 2 + 110 = 112.
    int x = kRowLeft;
    for (int i = 0; i < index; ++i)
        x += TabWidth(m_items[i]);
    return wxRect(x, kRowTop, TabWidth(m_items[index]), GetTabRowHeight());
}

int CDrawnTabCtrl::HitTest(const wxPoint& point) const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItemRect(i).Contains(point))
            return i;
    return -1;
}

wxRect CDrawnTabCtrl::GetPageRect() const
{
    const wxRect client = GetClientRect();
    // For a 200x150 client and a row 22 high, top is 24 and the page gets 196x122 at (2, 26).
    const int top = kRowTop + GetTabRowHeight();
    // 2 pixels of frame around the page area.
    return wxRect(client.x + 2, top + 2, std::max(0, client.width - 4),
                  std::max(0, client.height - top - 4));
}

void CDrawnTabCtrl::AttachPage(int index, wxWindow* page)
{
    if (index < 0 || index >= GetItemCount())
        return;
    m_items[index].page = page;
    InvalidateBestSize();
    LayoutPages();
}

wxSize CDrawnTabCtrl::DoGetBestSize() const
{
    // The inverse of GetPageRect: 4 is the frame on both sides. Hidden pages count too, so
    // switching tabs needs no new size.
    int width = kRowLeft + 2;
    for (const Item& item : m_items)
        width += TabWidth(item);
    wxSize page(0, 0);
    for (const Item& item : m_items)
        if (item.page)
            page.IncTo(item.page->GetBestSize());
    return wxSize(std::max(width, page.x + 4), kRowTop + GetTabRowHeight() + page.y + 4);
}

void CDrawnTabCtrl::LayoutPages()
{
    const wxRect area = GetPageRect();
    for (int i = 0; i < GetItemCount(); ++i)
    {
        wxWindow* page = m_items[i].page;
        if (!page)
            continue;
        if (i == m_selected)
        {
            page->SetSize(area);
            page->Show();
        }
        else
            page->Hide();
    }
}

void CDrawnTabCtrl::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetFont(GetFont());
    PaintControl(dc);
}

void CDrawnTabCtrl::OnLeftDown(wxMouseEvent& event)
{
    const int hit = HitTest(event.GetPosition());
    if (hit < 0 || hit == m_selected)
    {
        event.Skip();
        return;
    }
    // Selects before sending, so a handler already finds the new tab in GetCurSel and its page
    // shown.
    SetCurSel(hit);
    wxCommandEvent changed(wxEVT_TAB_SELCHANGE, GetId());
    changed.SetEventObject(this);
    changed.SetInt(hit);
    ProcessWindowEvent(changed);
}
