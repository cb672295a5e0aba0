#pragma once

#include <string>

// The program's numbered texts (messages, captions). Every user-facing
// message is loaded by number; the texts live in StringTable.cpp only.
class CStringTable
{
public:
    // The text of string `id`, or an empty string for an unknown number.
    static std::string Load(unsigned id);
    static bool Has(unsigned id);
};

// Caption of every message box.
inline constexpr unsigned IDS_APP_TITLE_CAPTION = 58;
// The question asked before unsaved changes are left.
inline constexpr unsigned IDS_SAVE_CHANGES = 57358;

inline std::string LoadResString(unsigned id)
{
    return CStringTable::Load(id);
}
