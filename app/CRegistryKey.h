#pragma once

#include <string>

// The program's settings key: the values the installer and the template
// tools keep ("ProgramDir", "TemplateFilePath"), stored in the settings file.
class CRegistryKey
{
public:
    CRegistryKey() = default;
    virtual ~CRegistryKey() { Close(); }

    // The value, or `def` when it is missing.
    std::string GetString(const std::string& name, const std::string& def) const;
    bool SetString(const std::string& name, const std::string& value);
    void Close() { m_open = false; }
    bool IsOpen() const { return m_open; }

private:
    bool m_open = true;
};
