#pragma once

#include <wx/choice.h>

#include <string>
#include <vector>

// Puts `items` into a drop-down list and selects `selection`, or nothing when
// it is out of range.
inline void FillChoice(wxChoice* choice, const std::vector<std::string>& items, int selection)
{
    choice->Clear();
    for (const std::string& item : items)
        choice->Append(wxString::FromUTF8(item));
    choice->SetSelection(selection >= 0 && selection < int(items.size()) ? selection : wxNOT_FOUND);
}
