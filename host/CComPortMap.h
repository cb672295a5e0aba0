#pragma once

#include <mutex>
#include <string>
#include <vector>

// Where "COMn" lives on this machine. The settings file may name a device for
// any of COM1 to COM31 (value "COM5" = "/dev/pts/7"); once it names any, only
// the named ports exist, so a simulator on a pseudo-terminal is never mixed up
// with real adapters. Without entries the ports are the serial devices found
// in /dev in the order /dev/ttyUSB*, /dev/ttyACM*, /dev/ttyS*.
class CComPortMap
{
public:
    // The device path of COMn, or "" when there is none.
    static std::string DevicePath(int port);
    // Points COMn at `path` in the settings file; an empty path removes it.
    static bool Register(int port, const std::string& path);
    static bool Unregister(int port) { return Register(port, ""); }
    // The devices of the default order, numbered from COM1.
    static std::vector<std::string> DefaultDevices();

    static std::string ValueName(int port);

private:
    // Paths named in the settings file, indexed by port number ("" = none).
    static std::vector<std::string> NamedPorts();

    static std::mutex s_cacheLock;
    static std::string s_cacheStamp;
    static std::vector<std::string> s_cache;
};
