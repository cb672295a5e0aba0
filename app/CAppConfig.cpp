#include "app/CAppConfig.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

namespace
{

// Built from a stream, not a path: wxFileConfig's path form asks the
// application object for the standard folders, which tools and tests lack.
std::unique_ptr<wxFileConfig> OpenConfig()
{
    std::unique_ptr<wxFileConfig> config;
    wxString path = wxString::FromUTF8(CAppConfig::ConfigPath());
    if (wxFileExists(path))
    {
        wxFileInputStream in(path);
        if (in.IsOk())
            config = std::make_unique<wxFileConfig>(in);
    }
    if (!config)
    {
        wxMemoryInputStream empty("", 0);
        config = std::make_unique<wxFileConfig>(empty);
    }
    // Values are kept as written: a "$" in a folder or file name is no
    // variable to expand.
    config->SetExpandEnvVars(false);
    return config;
}

// Written to a temporary file and renamed into place, so a crash never leaves
// a half-written settings file.
bool SaveConfig(wxFileConfig& config)
{
    std::filesystem::path path = CAppConfig::ConfigPath();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        wxFileOutputStream out(wxString::FromUTF8(temp.string()));
        if (!out.IsOk() || !config.Save(out) || !out.Close())
            return false;
    }
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

wxString Key(const std::string& name)
{
    return "/" + wxString::FromUTF8(name);
}

} // namespace

std::string CAppConfig::ConfigPath()
{
    if (const char* env = std::getenv("BUNTO_CONFIG"); env && *env)
        return env;
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".config";
    else
        base = std::filesystem::temp_directory_path();
    return (base / "velm" / "bunto.ini").string();
}

std::string CAppConfig::ReadString(const std::string& name, const std::string& def)
{
    auto config = OpenConfig();
    wxString value;
    if (!config->Read(Key(name), &value))
        return def;
    return std::string(value.utf8_str());
}

long CAppConfig::ReadInt(const std::string& name, long def)
{
    auto config = OpenConfig();
    long value = def;
    config->Read(Key(name), &value, def);
    return value;
}

bool CAppConfig::HasValue(const std::string& name)
{
    return OpenConfig()->HasEntry(Key(name));
}

bool CAppConfig::WriteString(const std::string& name, const std::string& value)
{
    auto config = OpenConfig();
    return config->Write(Key(name), wxString::FromUTF8(value)) && SaveConfig(*config);
}

bool CAppConfig::WriteInt(const std::string& name, long value)
{
    auto config = OpenConfig();
    return config->Write(Key(name), value) && SaveConfig(*config);
}
