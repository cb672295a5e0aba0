#pragma once

// The four facts the System Info dialog shows for support, found without a
// window: the operating system, the engine that reads and writes documents,
// the host receiver's firmware and the program's own version.

#include <cstdint>
#include <string>
#include <vector>

class CHostPort;

class CSystemInfo
{
public:
    static constexpr const char* kSoftwareVersion = "Bunto 3.1.3.0";
    static constexpr const char* kNoHost = "No Host";
    // What opens and writes presentations and workbooks: the program's own
    // engine, whatever office suite the machine has or lacks.
    static constexpr const char* kDocumentEngine = "Built-in document engine";

    // The name of a system version from its major and minor numbers, by the
    // table of the systems the program was first written for.
    static std::string OsNameFromVersion(int major, int minor);
    // The running system's own name ("PRETTY_NAME" of os-release, else the
    // kernel's name and release).
    static std::string GetOsName();
    // "Microsoft Office 2007" for "12.0" and so on.
    static std::string GetOfficeName(const std::string& version);

    // Asks the host for its firmware version and returns the text shown:
    // "MT620 Host V 1.07", "MI150 Host V 3.18", "MT310 Host V ..." or "No Host".
    static std::string GetHostVersion(CHostPort& port, int hostType);
    // The text for the bytes a host answered (what GetHostVersion reads).
    static std::string ParseHostVersion(int hostType, const std::vector<uint8_t>& reply);
    // "2.05" for major 2, minor 5.
    static std::string FormatVersion(int major, int minor);
};
