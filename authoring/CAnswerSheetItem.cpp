/*
 * Implements the indexed lists of a question item and the option count that follows from its host
 * type. The text and picture methods share three helpers, so both lists treat a bad index alike:
 * setting appends, removing does nothing, reading gives an empty string.
 */
#include "authoring/CAnswerSheetItem.h"

#include "authoring/CQuestionSlideModel.h"

namespace
{

// Replaces element `index`; an index outside the list appends.
void SetElement(std::vector<std::string>& list, int index, const std::string& text)
{
    if (index < 0 || index >= static_cast<int>(list.size()))
        list.push_back(text);
    else
        list[index] = text;
}

// Erasing moves the later elements down by one, so indexes held by a caller shift: after removing
// 1, the old 2 is found at 1.
void RemoveElement(std::vector<std::string>& list, int index)
{
    if (index >= 0 && index < static_cast<int>(list.size()))
        list.erase(list.begin() + index);
}

std::string GetElement(const std::vector<std::string>& list, int index)
{
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : std::string();
}

} // namespace

void CAnswerSheetItem::SetOptionText(int index, const std::string& text)
{
    SetElement(m_optionTexts, index, text);
}

void CAnswerSheetItem::RemoveOptionText(int index)
{
    RemoveElement(m_optionTexts, index);
}

std::string CAnswerSheetItem::GetOptionText(int index)
{
    return GetElement(m_optionTexts, index);
}

void CAnswerSheetItem::SetOptionPicture(int index, const std::string& path)
{
    SetElement(m_optionPictures, index, path);
}

void CAnswerSheetItem::RemoveOptionPicture(int index)
{
    RemoveElement(m_optionPictures, index);
}

std::string CAnswerSheetItem::GetOptionPicture(int index)
{
    return GetElement(m_optionPictures, index);
}

int CAnswerSheetItem::SetHostType(int hostType)
{
    m_hostType = hostType;
    // This overwrites a count set earlier, so a caller with its own count must set it after the
    // host type.
    m_optionCount = CQuestionSlideModel::IsSixOptionHost(hostType) ? 6 : 10;
    return m_hostType;
}

std::int32_t CAnswerSheetItem::GetOptionWeight(int index) const
{
    return index >= 0 && index < static_cast<int>(m_optionWeights.size()) ? m_optionWeights[index]
                                                                          : 0;
}
