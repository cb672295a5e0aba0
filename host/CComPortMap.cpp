/*
 * Translates COM numbers into device paths, from the settings file or from a scan of /dev.
 * DevicePath asks NamedPorts first and falls back to DefaultDevices when no port is named.
 * NamedPorts keeps its table in static members guarded by s_cacheLock, and Register empties that
 * table after writing so that the next lookup reads the file again.
 */
#include "host/CComPortMap.h"

#include "app/CAppConfig.h"
#include "host/HostConstants.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>

std::mutex CComPortMap::s_cacheLock;
std::string CComPortMap::s_cacheStamp;
std::vector<std::string> CComPortMap::s_cache;

namespace
{

// ttyUSB10 after ttyUSB9: order by the number behind the prefix.
int DeviceNumber(const std::string& name, const std::string& prefix)
{
    try
    {
        // Throws when no digit follows the prefix, and the -1 from the handler makes the scan skip
        // that name.
        return std::stoi(name.substr(prefix.size()));
    }
    catch (...)
    {
        return -1;
    }
}

} // namespace

std::string CComPortMap::ValueName(int port)
{
    return "COM" + std::to_string(port);
}

std::vector<std::string> CComPortMap::DefaultDevices()
{
    std::vector<std::string> devices;
    for (const std::string prefix : {"ttyUSB", "ttyACM", "ttyS"})
    {
        std::vector<std::pair<int, std::string>> found;
        std::error_code ec;
        // With the error code, a /dev that cannot be opened gives an empty loop instead of an
        // exception.
        for (const auto& entry : std::filesystem::directory_iterator("/dev", ec))
        {
            std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) != 0)
                continue;
            int number = DeviceNumber(name, prefix);
            if (number >= 0)
                found.emplace_back(number, entry.path().string());
        }
        std::sort(found.begin(), found.end());
        for (auto& [number, path] : found)
            devices.push_back(path);
    }
    return devices;
}

std::vector<std::string> CComPortMap::NamedPorts()
{
    // Opening a port must not parse the settings file 31 times: keep the
    // table until the file changes (our own writes drop it at once; another
    // program's show in the file's time, size or inode).
    std::lock_guard<std::mutex> guard(s_cacheLock);
    std::string file = CAppConfig::ConfigPath();
    struct stat st
    {
    };
    // Taken before the values are read, so a change made during the reading shows as a different
    // stamp next time. If stat fails, the stamp is the path alone.
    std::string stamp = file;
    if (::stat(file.c_str(), &st) == 0)
        stamp += "|" + std::to_string(st.st_mtim.tv_sec) + "." +
                 std::to_string(st.st_mtim.tv_nsec) + "|" + std::to_string(st.st_size) + "|" +
                 std::to_string(st.st_ino);
    // An empty vector means nothing is cached. A loaded table is never empty, since it has
    // LAST_COM_PORT + 1 entries even when no port is named.
    if (!s_cache.empty() && stamp == s_cacheStamp)
        return s_cache;
    // One entry extra lets the port number serve as the index; entry 0 stays "".
    std::vector<std::string> paths(LAST_COM_PORT + 1);
    for (int n = FIRST_COM_PORT; n <= LAST_COM_PORT; ++n)
        paths[n] = CAppConfig::ReadString(ValueName(n));
    s_cache = paths;
    s_cacheStamp = stamp;
    return paths;
}

std::string CComPortMap::DevicePath(int port)
{
    if (port < FIRST_COM_PORT || port > LAST_COM_PORT)
        return "";
    auto named = NamedPorts();
    if (std::any_of(named.begin(), named.end(), [](const std::string& p) { return !p.empty(); }))
        return named[port];
    auto devices = DefaultDevices();
    // Ports count from 1 and the vector from 0: with two devices, port 2 gives devices[1] and port
    // 3 gives "".
    return port <= static_cast<int>(devices.size()) ? devices[port - 1] : "";
}

bool CComPortMap::Register(int port, const std::string& path)
{
    if (port < FIRST_COM_PORT || port > LAST_COM_PORT)
        return false;
    bool written = CAppConfig::WriteString(ValueName(port), path);
    std::lock_guard<std::mutex> guard(s_cacheLock);
    // Dropped even when the write failed, which costs only another reading.
    s_cache.clear();
    return written;
}
