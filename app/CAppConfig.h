#pragma once

#include <string>

// The program's settings file, standing where the registry key
// "Software\Velm\Bunto" stood: the same value names, kept in an INI file under
// the user's config folder. BUNTO_CONFIG names another file (tests use it so
// they never touch the user's own settings).
class CAppConfig
{
public:
    // The settings file in use.
    static std::string ConfigPath();

    // The value, or `def` when the value is missing.
    static std::string ReadString(const std::string& name, const std::string& def = "");
    static long ReadInt(const std::string& name, long def = 0);
    static bool HasValue(const std::string& name);

    // Writes at once (the file is flushed), so nothing is lost on a crash.
    static bool WriteString(const std::string& name, const std::string& value);
    static bool WriteInt(const std::string& name, long value);
};
