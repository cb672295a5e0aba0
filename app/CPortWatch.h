#pragma once

// Notices serial ports (COM1 to COM31 as the port map names them) appearing
// and disappearing. The kernel tells us through inotify on /dev and /dev/pts
// and on the settings folder (where ports can be named), so a poll is cheap
// when nothing changed; without inotify every poll rescans.

#include <map>
#include <string>
#include <utility>
#include <vector>

class CPortWatch
{
public:
    struct Change
    {
        int port = 0; // COM number (for a removal: the number it had)
        bool arrived = false;
        std::string path; // the device
    };

    CPortWatch();
    ~CPortWatch();
    CPortWatch(const CPortWatch&) = delete;
    CPortWatch& operator=(const CPortWatch&) = delete;

    // Takes the ports present now as known, so only later changes count.
    void Reset();
    // The changes since the last call: removals first, then arrivals, each
    // in port order.
    std::vector<Change> Poll();

    // Device path to COM number of the ports that exist now.
    static std::map<std::string, int> PresentPorts();

    // What a port's path resolves to: device number and inode of the node.
    using DeviceId = std::pair<unsigned long long, unsigned long long>;
    // The ports that exist now, by the device each path names.
    static std::map<DeviceId, Change> PresentDevices();

private:
    // True when something watched changed since the last call (always true
    // without inotify).
    bool DrainEvents();

    int m_inotify = -1;
    std::map<DeviceId, Change> m_present;
};
