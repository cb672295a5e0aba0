/*
 * Keeps three lists of database numbers, each with its selected position, in one global object.
 * The class, subject and teacher calls all go through the same static helpers, which take the
 * block to work on.
 */
#include "roster/CRosterSelection.h"

#include <algorithm>

CRosterSelection g_rosterSelection;

CRosterSelection::~CRosterSelection()
{
    m_class.numbers.clear();
    m_subject.numbers.clear();
    m_teacher.numbers.clear();
}

int CRosterSelection::FindNumber(const std::vector<int>& numbers, int number)
{
    auto it = std::find(numbers.begin(), numbers.end(), number);
    return it == numbers.end() ? -1 : static_cast<int>(it - numbers.begin());
}

int CRosterSelection::GetNumberAt(const std::vector<int>& numbers, int index)
{
    if (index < 0 || index >= static_cast<int>(numbers.size()))
        return -1;
    return numbers[static_cast<std::size_t>(index)];
}

int CRosterSelection::Select(Block& block, int number)
{
    block.index = FindNumber(block.numbers, number);
    return block.index;
}

void CRosterSelection::Add(Block& block, int number)
{
    block.numbers.push_back(number);
    Select(block, number);
}

void CRosterSelection::Remove(Block& block, int number)
{
    const int found = FindNumber(block.numbers, number);
    // An absent number erases nothing and counts as past the end, so the last entry gets selected.
    // Removing 7 from {5, 7, 9} keeps index 1, now 9; removing 9 gives index 1, now 7.
    const int i = found < 0 ? static_cast<int>(block.numbers.size()) : found;
    if (found >= 0)
        block.numbers.erase(block.numbers.begin() + found);
    // The entry that moved into the freed place is selected; past the end,
    // its predecessor (-1 once the list is empty).
    block.index = i < static_cast<int>(block.numbers.size()) ? i : i - 1;
}
