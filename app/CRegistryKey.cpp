/*
 * Passes reads and writes on to CAppConfig while the key is open; once closed, reads return the
 * default and writes fail.
 */
#include "app/CRegistryKey.h"

#include "app/CAppConfig.h"

std::string CRegistryKey::GetString(const std::string& name, const std::string& def) const
{
    if (!m_open)
        return def;
    return CAppConfig::ReadString(name, def);
}

bool CRegistryKey::SetString(const std::string& name, const std::string& value)
{
    return m_open && CAppConfig::WriteString(name, value);
}
