#pragma once

#include <vector>

// Geometry of the device strip, below the window: its size switch, its four
// arrangements (floating, top strip, left edge, right edge), the docking
// decided while it is dragged, and where each button goes. Rectangles are in
// pixels; the strip's in screen coordinates of the current display, the
// buttons' relative to the strip. The strip window applies what this computes.
class CDeviceStripLayout
{
public:
    struct Rect
    {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Rect&) const = default;
    };

    enum Arrangement
    {
        FLOATING = 0,
        TOP = 1,
        LEFT = 2,
        RIGHT = 3,
    };
    enum SizeMode
    {
        COMPACT = 1,
        NORMAL = 2,
    };
    static constexpr int PER_ROW = 25;
    static constexpr int BAR_HEIGHT = 35;     // the run window's bar at the bottom
    static constexpr int DOCK_EDGE = 20;      // docking distance while dragging
    static constexpr int COMPACT_SHRINK = 12; // a compact row is this much lower
    static constexpr double WIDTH_SHARE = 0.04;

    // The screen and the room kept free at the right of the top strip.
    void SetScreen(int width, int height, int reservedWidth);
    // Sizes the template button: 0.04 of the strip width wide, `height` high.
    void SetTemplateHeight(int height);
    int StripWidth() const { return m_screenWidth - m_reservedWidth; }

    // Number of buttons laid out.
    void SetCount(int count) { m_count = count < 0 ? 0 : count; }
    int GetCount() const { return m_count; }

    // The strip one row of `count` buttons high (the start of an activity);
    // `rows` rows of 25.
    Rect InitialRect(int count) const;

    // Size switch and layout of the current arrangement; `current` is the
    // strip's rectangle now (used when floating).
    Rect Relayout(const Rect& current);
    Rect Layout(const Rect& current);
    Rect LayoutTop();
    Rect LayoutLeft();
    Rect LayoutRight();
    Rect LayoutFloating(const Rect& current);

    // While the strip is dragged, with the cursor in screen coordinates:
    // records the arrangement it is dropped into (applied at the next layout).
    void OnMoving(int cursorX, int cursorY);
    // The strip-dock message: 1 right, 2 left, 3 top, 4 floating; false for
    // any other value.
    bool Dock(int which, const Rect& current, Rect& out);

    // Button k (0-based) after the last layout.
    const std::vector<Rect>& GetButtons() const { return m_buttons; }
    // Font points of the current size.
    int FontPoints() const { return m_sizeMode == COMPACT ? 6 : 10; }

    int m_sizeCounter = 0;
    int m_sizeMode = NORMAL;
    int m_arrangement = TOP;
    int m_vertical = 0;
    int m_verticalBefore = 0;
    int m_buttonWidth = 0;
    int m_buttonHeight = 0;             // one row in normal size
    int m_templateHeight = 0;           // the template button's height
    bool m_layoutWithoutButtons = true; // MT620: left and right need a login

private:
    int RowHeight() const;
    int PerColumn() const;
    int Columns() const;
    void PlaceColumns(int stripWidth, bool fromRight);
    void PlaceRows(int rowHeight);

    int m_screenWidth = 0;
    int m_screenHeight = 0;
    int m_reservedWidth = 0;
    int m_count = 0;
    std::vector<Rect> m_buttons;
};
