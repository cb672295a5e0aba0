#include "app/CPortWatch.h"

#include "app/CAppConfig.h"
#include "host/CComPortMap.h"
#include "host/HostConstants.h"

#include <algorithm>
#include <filesystem>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

CPortWatch::CPortWatch()
{
    m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_inotify >= 0)
    {
        const uint32_t mask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE;
        std::string settings = std::filesystem::path(CAppConfig::ConfigPath()).parent_path();
        bool watching = false;
        for (const std::string& folder : {std::string("/dev"), std::string("/dev/pts"), settings})
            if (!folder.empty() && ::inotify_add_watch(m_inotify, folder.c_str(), mask) >= 0)
                watching = true;
        if (!watching)
        {
            ::close(m_inotify);
            m_inotify = -1;
        }
    }
    Reset();
}

CPortWatch::~CPortWatch()
{
    if (m_inotify >= 0)
        ::close(m_inotify);
}

std::map<std::string, int> CPortWatch::PresentPorts()
{
    std::map<std::string, int> present;
    std::error_code ec;
    for (int port = FIRST_COM_PORT; port <= LAST_COM_PORT; ++port)
    {
        const std::string path = CComPortMap::DevicePath(port);
        // A port named in the settings whose device has gone is no port.
        if (!path.empty() && std::filesystem::exists(path, ec))
            present.emplace(path, port);
    }
    return present;
}

std::map<CPortWatch::DeviceId, CPortWatch::Change> CPortWatch::PresentDevices()
{
    std::map<DeviceId, Change> present;
    for (const auto& [path, port] : PresentPorts())
    {
        // stat follows links: a COM name linked to another device is another port.
        struct stat info
        {
        };
        if (::stat(path.c_str(), &info) != 0)
            continue;
        const DeviceId id{static_cast<unsigned long long>(info.st_dev),
                          static_cast<unsigned long long>(info.st_ino)};
        present.emplace(id, Change{port, true, path});
    }
    return present;
}

void CPortWatch::Reset()
{
    DrainEvents();
    m_present = PresentDevices();
}

bool CPortWatch::DrainEvents()
{
    if (m_inotify < 0)
        return true;
    bool changed = false;
    alignas(inotify_event) char buffer[4096];
    for (;;)
    {
        const ssize_t n = ::read(m_inotify, buffer, sizeof buffer);
        if (n <= 0)
            break;
        changed = true;
    }
    return changed;
}

std::vector<CPortWatch::Change> CPortWatch::Poll()
{
    std::vector<Change> changes;
    if (!DrainEvents())
        return changes;
    // Devices are compared by the node each path resolves to, not by path
    // or number: a new adapter may shift the numbers of the ports after it,
    // which is no arrival of theirs, and a name re-pointed to another device
    // is the old device removed and a new one arrived.
    std::map<DeviceId, Change> now = PresentDevices();
    std::vector<Change> arrivals;
    for (const auto& [id, change] : m_present)
        if (!now.count(id))
            changes.push_back({change.port, false, change.path});
    for (const auto& [id, change] : now)
        if (!m_present.count(id))
            arrivals.push_back(change);
    auto byPort = [](const Change& a, const Change& b) { return a.port < b.port; };
    std::sort(changes.begin(), changes.end(), byPort);
    std::sort(arrivals.begin(), arrivals.end(), byPort);
    changes.insert(changes.end(), arrivals.begin(), arrivals.end());
    m_present = std::move(now);
    return changes;
}
