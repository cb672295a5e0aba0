#include "app/CPortWatch.h"

#include "app/CAppConfig.h"
#include "host/CComPortMap.h"
#include "host/HostConstants.h"

#include <algorithm>
#include <filesystem>

#include <fcntl.h>
#include <sys/inotify.h>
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

void CPortWatch::Reset()
{
    DrainEvents();
    m_present = PresentPorts();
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
    // Devices are compared by path: a new adapter may shift the numbers of
    // the ports after it, which is no arrival of theirs.
    std::map<std::string, int> now = PresentPorts();
    std::vector<Change> arrivals;
    for (const auto& [path, port] : m_present)
        if (!now.count(path))
            changes.push_back({port, false, path});
    for (const auto& [path, port] : now)
        if (!m_present.count(path))
            arrivals.push_back({port, true, path});
    auto byPort = [](const Change& a, const Change& b) { return a.port < b.port; };
    std::sort(changes.begin(), changes.end(), byPort);
    std::sort(arrivals.begin(), arrivals.end(), byPort);
    changes.insert(changes.end(), arrivals.begin(), arrivals.end());
    m_present = std::move(now);
    return changes;
}
