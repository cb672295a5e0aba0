/*
 * Keeps the strip's state in arrays that share one index, the button position from 1; element 0 is
 * unused, so 0 can mean "no button". Changes that show on the strip raise the revision, which
 * tells a reader holding an older value to look again.
 */
#include "activity/runner/CDeviceStripModel.h"

#include "office/package/TextCase.h"

#include <algorithm>

void CDeviceStripModel::Clear()
{
    // Raised rather than set back to 0, so a window that remembers an earlier value still notices
    // the emptying.
    ++m_revision;
    m_loginCount = 0;
    m_lastButton = 0;
    m_loginIds.fill({});
    m_rosterIndexes.fill(0);
    m_colors.fill(COLOR_NONE);
    m_answeredColors.fill(COLOR_NONE);
}

void CDeviceStripModel::SetRosterButtons(int count)
{
    Clear();
    // A negative count gives an empty strip and 600 gives 500, the highest index the arrays hold.
    m_loginCount = std::clamp(count, 0, MAX_BUTTONS);
    for (int i = 1; i <= m_loginCount; ++i)
        m_rosterIndexes[static_cast<size_t>(i)] = i;
}

int CDeviceStripModel::AddLogin(const std::string& typedId, int rosterIndex)
{
    if (m_loginCount >= MAX_BUTTONS)
        return 0;
    int slot = ++m_loginCount;
    ++m_revision;
    m_loginIds[static_cast<size_t>(slot)] = typedId;
    m_rosterIndexes[static_cast<size_t>(slot)] = rosterIndex;
    m_colors[static_cast<size_t>(slot)] = COLOR_NONE;
    m_answeredColors[static_cast<size_t>(slot)] = COLOR_NONE;
    m_lastButton = slot;
    return slot;
}

int CDeviceStripModel::FindLogin(const std::string& typedId) const
{
    // An empty ID matches no one: such a remote gets the "unknown" reply.
    if (typedId.empty())
        return 0;
    for (int i = 1; i <= m_loginCount; ++i)
        if (EqualNoCase(m_loginIds[static_cast<size_t>(i)], typedId))
            return i;
    return 0;
}

uint32_t CDeviceStripModel::GetButtonColor(int i) const
{
    return IsButton(i) ? m_colors[static_cast<size_t>(i)] : COLOR_NONE;
}

void CDeviceStripModel::SetButtonColor(int i, uint32_t color)
{
    // Setting the colour a button already has leaves the revision alone and so causes no repaint.
    if (IsButton(i) && m_colors[static_cast<size_t>(i)] != color)
    {
        m_colors[static_cast<size_t>(i)] = color;
        ++m_revision;
    }
}

uint32_t CDeviceStripModel::GetAnsweredColor(int i) const
{
    return IsButton(i) ? m_answeredColors[static_cast<size_t>(i)] : COLOR_NONE;
}

void CDeviceStripModel::SetAnsweredColor(int i, uint32_t color)
{
    // This remembered colour does not move the revision; only m_colors does.
    if (IsButton(i))
        m_answeredColors[static_cast<size_t>(i)] = color;
}

const std::string& CDeviceStripModel::GetLoginId(int i) const
{
    // Static, because the method returns a reference that must outlive the call.
    static const std::string none;
    return IsButton(i) ? m_loginIds[static_cast<size_t>(i)] : none;
}

int CDeviceStripModel::GetRosterIndex(int i) const
{
    return IsButton(i) ? m_rosterIndexes[static_cast<size_t>(i)] : 0;
}

void CDeviceStripModel::ToggleAnswered(int i)
{
    // Colours other than the two blues stay as they are, and a position outside the strip reads
    // COLOR_NONE, so it falls through as well.
    uint32_t c = GetButtonColor(i);
    if (c == COLOR_ANSWERED)
        SetButtonColor(i, COLOR_ANSWERED_AGAIN);
    else if (c == COLOR_ANSWERED_AGAIN)
        SetButtonColor(i, COLOR_ANSWERED);
}
