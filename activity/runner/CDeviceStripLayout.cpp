/*
 * Computes where the device strip and its buttons go, from the screen size, button count, size
 * mode and arrangement. SetScreen has to come before SetTemplateHeight, because the button width
 * is a share of the strip width known by then. The layout methods fill m_buttons, record the
 * arrangement and return the strip's rectangle, which the caller applies. Dragging through
 * OnMoving only changes the arrangement; the rectangles stay as they were until the next Layout or
 * Relayout.
 */
#include "activity/runner/CDeviceStripLayout.h"

#include <algorithm>

void CDeviceStripLayout::SetScreen(int width, int height, int reservedWidth)
{
    m_screenWidth = std::max(0, width);
    m_screenHeight = std::max(0, height);
    m_reservedWidth = std::clamp(reservedWidth, 0, m_screenWidth);
}

void CDeviceStripLayout::SetTemplateHeight(int height)
{
    // The cast drops the fraction: a strip 1010 wide gives 40.4, so 40, and 25 buttons cover 1000
    // with 10 pixels left over. A later SetScreen does not change this width until the method is
    // called again.
    m_buttonWidth = static_cast<int>(StripWidth() * WIDTH_SHARE);
    m_templateHeight = std::max(1, height);
    m_buttonHeight = m_templateHeight;
}

CDeviceStripLayout::Rect CDeviceStripLayout::InitialRect(int count) const
{
    // Rounds up to whole rows: 25 buttons give 49 / 25 = 1 and 26 give 50 / 25 = 2. An empty strip
    // keeps one row.
    int rows = count <= 0 ? 1 : (count + PER_ROW - 1) / PER_ROW;
    return {0, 0, StripWidth(), m_templateHeight * rows};
}

int CDeviceStripLayout::RowHeight() const
{
    // Compact rows are lower; a row never shrinks to nothing.
    int b = m_sizeMode == COMPACT ? m_templateHeight - COMPACT_SHRINK : m_templateHeight;
    return std::max(1, b);
}

int CDeviceStripLayout::PerColumn() const
{
    // On a screen 768 high with rows of 40 this is 733 / 40 = 18. The minimum of 1 matters because
    // Columns and PlaceColumns divide by the result.
    return std::max(1, (m_screenHeight - BAR_HEIGHT) / RowHeight());
}

int CDeviceStripLayout::Columns() const
{
    // With 18 buttons to a column, 18 buttons need 17 / 18 + 1 = 1 column and 19 need 2.
    return m_count <= 0 ? 1 : (m_count - 1) / PerColumn() + 1;
}

void CDeviceStripLayout::PlaceRows(int rowHeight)
{
    m_buttons.resize(static_cast<size_t>(m_count));
    for (int k = 0; k < m_count; ++k)
        m_buttons[static_cast<size_t>(k)] = {m_buttonWidth * (k % PER_ROW),
                                             rowHeight * (k / PER_ROW), m_buttonWidth, rowHeight};
}

void CDeviceStripLayout::PlaceColumns(int stripWidth, bool fromRight)
{
    int d = PerColumn();
    int b = RowHeight();
    m_buttons.resize(static_cast<size_t>(m_count));
    for (int k = 0; k < m_count; ++k)
    {
        int column = k / d;
        // From the right, the first column touches the right edge and later ones grow leftwards:
        // three columns of 40 in a strip of 120 start at 80, 40 and 0.
        int x = fromRight ? stripWidth - m_buttonWidth * (column + 1) : m_buttonWidth * column;
        m_buttons[static_cast<size_t>(k)] = {x, b * (k % d), m_buttonWidth, b};
    }
}

CDeviceStripLayout::Rect CDeviceStripLayout::LayoutTop()
{
    int rows = m_count <= 0 ? 1 : (m_count - 1) / PER_ROW + 1;
    int b = RowHeight();
    // The strip is as high as its rows in either size, so the rows of
    // students who logged in after the strip was first sized stay visible.
    PlaceRows(b);
    m_arrangement = TOP;
    m_vertical = m_verticalBefore = 0;
    return {0, 0, StripWidth(), rows * b};
}

CDeviceStripLayout::Rect CDeviceStripLayout::LayoutLeft()
{
    int width = m_buttonWidth * Columns();
    PlaceColumns(width, false);
    m_arrangement = LEFT;
    m_vertical = m_verticalBefore = 1;
    return {0, 0, width, m_screenHeight - BAR_HEIGHT};
}

CDeviceStripLayout::Rect CDeviceStripLayout::LayoutRight()
{
    int width = m_buttonWidth * Columns();
    PlaceColumns(width, true);
    m_arrangement = RIGHT;
    m_vertical = m_verticalBefore = 1;
    return {m_screenWidth - width, 0, width, m_screenHeight - BAR_HEIGHT};
}

CDeviceStripLayout::Rect CDeviceStripLayout::LayoutFloating(const Rect& current)
{
    Rect r = current;
    // The remembered orientation decides, not m_arrangement, which OnMoving has already turned to
    // FLOATING: a strip pulled off a side keeps its columns, one pulled off the top keeps its
    // rows.
    if (m_verticalBefore == 1)
    {
        r.width = m_buttonWidth * Columns();
        r.height = std::max(r.height, std::min(m_count, PerColumn()) * RowHeight());
        PlaceColumns(r.width, true);
    }
    else
    {
        int rows = m_count <= 0 ? 1 : (m_count - 1) / PER_ROW + 1;
        r.width = std::max(r.width, m_buttonWidth * std::min(std::max(m_count, 1), PER_ROW));
        r.height = rows * RowHeight();
        PlaceRows(RowHeight());
    }
    m_arrangement = FLOATING;
    m_vertical = m_verticalBefore;
    return r;
}

CDeviceStripLayout::Rect CDeviceStripLayout::Layout(const Rect& current)
{
    // With m_layoutWithoutButtons off, an empty strip at a side keeps its rectangle and its
    // previous button list.
    bool noButtons = m_count == 0 && !m_layoutWithoutButtons;
    switch (m_arrangement)
    {
    case LEFT:
        return noButtons ? current : LayoutLeft();
    case RIGHT:
        return noButtons ? current : LayoutRight();
    case FLOATING:
        return LayoutFloating(current);
    default:
        return LayoutTop();
    }
}

CDeviceStripLayout::Rect CDeviceStripLayout::Relayout(const Rect& current)
{
    ++m_sizeCounter;
    // The counter was raised first, so the first call gives 1 and compact rows, the second 2 and
    // normal ones.
    m_sizeMode = m_sizeCounter % 2 ? COMPACT : NORMAL;
    return Layout(current);
}

void CDeviceStripLayout::OnMoving(int cursorX, int cursorY)
{
    bool nearLeft = cursorX < DOCK_EDGE;
    bool nearRight = cursorX > m_screenWidth - DOCK_EDGE;
    bool nearTop = cursorY < DOCK_EDGE;
    if (m_arrangement != FLOATING)
    {
        // A docked strip comes loose only when the cursor is clear of all three edges; moving from
        // one edge straight along to another leaves the arrangement alone.
        if (!nearLeft && !nearRight && !nearTop)
        {
            // Must read m_arrangement before the next line overwrites it.
            m_vertical = m_arrangement == TOP ? 0 : 1;
            m_arrangement = FLOATING;
            m_verticalBefore = m_vertical;
        }
        return;
    }
    // In a corner the side wins over the top.
    if (nearRight)
        m_arrangement = RIGHT;
    else if (nearLeft)
        m_arrangement = LEFT;
    else
        m_arrangement = nearTop ? TOP : FLOATING;
}

bool CDeviceStripLayout::Dock(int which, const Rect& current, Rect& out)
{
    bool noButtons = m_count == 0 && !m_layoutWithoutButtons;
    switch (which)
    {
    case 1:
        out = noButtons ? current : LayoutRight();
        return true;
    case 2:
        out = noButtons ? current : LayoutLeft();
        return true;
    case 3:
        // Top and floating are laid out even with no buttons, unlike the two sides.
        out = LayoutTop();
        return true;
    case 4:
        out = LayoutFloating(current);
        return true;
    default:
        return false;
    }
}
