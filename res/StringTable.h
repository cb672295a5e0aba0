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
// Messages that several places give.
inline constexpr unsigned IDS_NO_HOST = 1;
inline constexpr unsigned IDS_DEVICE_NO_ABOVE_100 = 7;
inline constexpr unsigned IDS_ENTER_MODEL_NAME = 9;
inline constexpr unsigned IDS_PPT_CANNOT_START = 45;
inline constexpr unsigned IDS_CANNOT_OPEN_RECORDSET = 105;
inline constexpr unsigned IDS_XML_INVALID = 113;
inline constexpr unsigned IDS_CHANNEL_OK = 129;
inline constexpr unsigned IDS_IMPORT_FINISHED = 157;
inline constexpr unsigned IDS_TOO_MANY_QUESTIONS = 57411;

inline std::string LoadResString(unsigned id)
{
    return CStringTable::Load(id);
}
