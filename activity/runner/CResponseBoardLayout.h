#pragma once

// Where the response board puts its cells: the seat layout (one numbered
// cell per student in the order of logging in, MT620) and the device layout
// (per remote a device-number cell over an answer cell, each row opened by a
// header column, MT310/MI150). Pixels of a screen `width` wide and `height`
// high (the screen less the run window's bar).
class CResponseBoardLayout
{
public:
    static constexpr int LEFT = 10;
    static constexpr int TOP = 80;
    // More participants than this get no cells at start-up.
    static constexpr int MAX_START_CELLS = 800;

    struct Rect
    {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Rect&) const = default;
    };

    void ComputeSeatLayout(int total, int width, int height);
    void ComputeDeviceLayout(int total, int width, int height);

    // Seat cell i (0-based, in login order): column after column.
    Rect SeatCell(int i) const;
    // Device layout: the whole pair at position i (0-based, header cells
    // included) and its upper (device number) and lower (answer) halves.
    Rect DevicePair(int i) const;
    Rect DeviceUpper(int i) const;
    Rect DeviceLower(int i) const;
    // Position of participant n (1-based), skipping the header cell of each row.
    int DevicePosition(int n) const;
    // Positions the device layout creates for `visible` participants.
    int DevicePositionCount(int visible) const;
    bool IsHeaderPosition(int i) const { return m_columns > 0 && i % m_columns == 0; }

    int m_total = 0;
    int m_fontSize = 25;
    int m_rows = 25;   // seat: cells per column; device: rows
    int m_columns = 8; // device: cells per row, the header column included
    float m_widthFactor = 0.95f;
    float m_heightFactor = 0.8f;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
};
