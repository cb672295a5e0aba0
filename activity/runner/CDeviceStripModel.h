#pragma once

#include <array>
#include <cstdint>
#include <string>

// The device strip's state: one button per participant (roster position on
// MT310/MI150 hosts, login position on MT620 hosts), its colour being that
// participant's state in the current question, and the MT620 login list. The
// strip window paints itself from this model. Positions run 1..MAX_BUTTONS;
// every accessor ignores a position outside 1..m_loginCount.
class CDeviceStripModel
{
public:
    static constexpr int MAX_BUTTONS = 500;

    // The palette (COLORREF 0x00BBGGRR).
    static constexpr uint32_t COLOR_NONE = 0x000000;
    static constexpr uint32_t COLOR_ANSWERED = 0xFF0000;
    static constexpr uint32_t COLOR_ANSWERED_AGAIN = 0xFF9393;
    static constexpr uint32_t COLOR_GREY = 0x808080;
    static constexpr uint32_t COLOR_WRONG = 0x0000FF;
    static constexpr uint32_t COLOR_RUSH_HAND = 0xFFFF80;
    static constexpr uint32_t COLOR_ELIMINATED = 0xFF00FF;
    static constexpr uint32_t COLOR_OUT = 0x8AAACA;

    // Empties the strip (a new activity).
    void Clear();
    // MT310/MI150: one button per roster position 1..count.
    void SetRosterButtons(int count);
    // MT620: the next login position for `typedId` and roster entry
    // `rosterIndex`; 0 when the strip is full.
    int AddLogin(const std::string& typedId, int rosterIndex);
    // MT620: login position whose ID equals `typedId` without regard to case,
    // 0 when none.
    int FindLogin(const std::string& typedId) const;

    bool IsButton(int i) const { return i >= 1 && i <= m_loginCount; }
    uint32_t GetButtonColor(int i) const;
    void SetButtonColor(int i, uint32_t color);
    uint32_t GetAnsweredColor(int i) const;
    void SetAnsweredColor(int i, uint32_t color);
    const std::string& GetLoginId(int i) const;
    int GetRosterIndex(int i) const;
    // Blue to light blue and back: a further answer of the same device.
    void ToggleAnswered(int i);
    // Grows with every change of the buttons or their colours: the strip
    // window repaints when it moved on, whoever made the change.
    unsigned Revision() const { return m_revision; }

    int m_loginCount = 0;
    int m_lastButton = 0;

private:
    unsigned m_revision = 0;
    std::array<std::string, MAX_BUTTONS + 1> m_loginIds;
    std::array<int, MAX_BUTTONS + 1> m_rosterIndexes{};
    std::array<uint32_t, MAX_BUTTONS + 1> m_colors{};
    std::array<uint32_t, MAX_BUTTONS + 1> m_answeredColors{};
};
