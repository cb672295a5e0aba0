/*
 * Turns a participant total and a screen size into cell sizes and rectangles. One of the two
 * Compute methods has to run first: it picks the grid from a table by total and leaves it in the
 * fields the position methods read. Seats run down each column, device pairs run along each row
 * after a header cell, and all divisions are whole-number ones, so leftover pixels stay unused at
 * the right and bottom.
 */
#include "activity/runner/CResponseBoardLayout.h"

namespace
{
struct SeatRow
{
    int from, rows;
    float heightFactor;
};
// Each row holds from its N up to the next row's N.
const SeatRow kSeatRows[] = {{1, 5, 0.8f},    {51, 10, 0.8f},  {101, 12, 0.8f}, {201, 14, 0.8f},
                             {301, 16, 0.8f}, {401, 18, 0.8f}, {501, 20, 0.5f}, {601, 23, 0.6f},
                             {701, 25, 0.8f}, {801, 25, 0.5f}};

struct DeviceRow
{
    int from, columns;
    float heightFactor; // 0: the one before stays
    int font;           // 0: unchanged
};
const DeviceRow kDeviceRows[] = {{1, 21, 0.2f, 28},  {51, 21, 0.6f, 25}, {201, 31, 0.8f, 20},
                                 {401, 31, 0.0f, 0}, {501, 21, 0.5f, 0}, {601, 31, 0.6f, 0},
                                 {701, 31, 0.8f, 0}, {801, 31, 0.5f, 0}};
} // namespace

void CResponseBoardLayout::ComputeSeatLayout(int total, int width, int height)
{
    m_total = total;
    // An empty class gets a fixed grid, which avoids dividing by a count of zero; cell and font
    // sizes keep their previous values.
    if (total <= 0)
    {
        m_rows = 25;
        m_columns = 8;
        return;
    }
    m_fontSize = total >= 200 ? 20 : total >= 100 ? 25 : 28;
    for (const SeatRow& r : kSeatRows)
        if (total >= r.from)
        {
            m_rows = r.rows;
            m_heightFactor = r.heightFactor;
        }
    // Rounds up to whole columns: 60 students at 10 per column need 59 / 10 + 1 = 6.
    m_columns = total <= MAX_START_CELLS ? (total - 1) / m_rows + 1 : 16;
    m_widthFactor = 0.95f;
    m_cellWidth = (width - 20) / m_columns;
    m_cellHeight = (height - 90) / m_rows;
}

void CResponseBoardLayout::ComputeDeviceLayout(int total, int width, int height)
{
    m_total = total;
    if (total <= 0)
    {
        m_rows = 10;
        m_columns = 21;
        return;
    }
    // Runs through all matching rows rather than stopping at one, so a 0 inherits what an earlier
    // row set: 450 participants end with 31 columns, factor 0.8 and font 20.
    for (const DeviceRow& r : kDeviceRows)
        if (total >= r.from)
        {
            m_columns = r.columns;
            // From 401 to 500 no factor of its own: the one of 201 to 400 stays.
            if (r.heightFactor > 0.0f)
                m_heightFactor = r.heightFactor;
            if (r.font > 0)
                m_fontSize = r.font;
        }
    // The last participant's position divided by the columns, plus one. With 21 columns, 20
    // participants fit one row, while 21 give (21 + 1) / 21 + 1 = 2.
    m_rows =
        total <= MAX_START_CELLS ? (total + (total - 1) / (m_columns - 1)) / m_columns + 1 : 10;
    m_widthFactor = 1.0f;
    m_cellWidth = (width - 20) / m_columns;
    m_cellHeight = (height - 90) / m_rows;
}

CResponseBoardLayout::Rect CResponseBoardLayout::SeatCell(int i) const
{
    int rows = m_rows > 0 ? m_rows : 1;
    // With 5 rows, cell 12 lies in column 2, row 2, both counted from 0.
    int column = i / rows, row = i % rows;
    return {LEFT + column * m_cellWidth, TOP + row * m_cellHeight,
            static_cast<int>(static_cast<float>(m_cellWidth) * m_widthFactor),
            static_cast<int>(static_cast<float>(m_cellHeight) * m_heightFactor)};
}

CResponseBoardLayout::Rect CResponseBoardLayout::DevicePair(int i) const
{
    int columns = m_columns > 0 ? m_columns : 1;
    int row = i / columns, column = i % columns;
    return {LEFT + column * m_cellWidth, TOP + row * m_cellHeight, m_cellWidth,
            static_cast<int>(static_cast<float>(m_cellHeight) * m_heightFactor)};
}

CResponseBoardLayout::Rect CResponseBoardLayout::DeviceUpper(int i) const
{
    Rect pair = DevicePair(i);
    return {pair.x, pair.y, pair.width, pair.height / 2};
}

CResponseBoardLayout::Rect CResponseBoardLayout::DeviceLower(int i) const
{
    Rect pair = DevicePair(i);
    // Takes the remainder, so an odd height loses no pixel: 51 splits into 25 and 26.
    return {pair.x, pair.y + pair.height / 2, pair.width, pair.height - pair.height / 2};
}

int CResponseBoardLayout::DevicePosition(int n) const
{
    // Adds one header per full row before n: with 21 columns, participant 20 is at 20 and
    // participant 21 at 22.
    return m_columns > 1 ? n + (n - 1) / (m_columns - 1) : n;
}

int CResponseBoardLayout::DevicePositionCount(int visible) const
{
    // The final + 1 is the first row's header: 30 of 30 participants in 21 columns need 30 + 1 + 1
    // = 32 positions.
    return m_columns > 1 ? visible + (m_total - 1) / (m_columns - 1) + 1 : visible;
}
