/*
 * Finds the texts that describe the system and the host receiver, keeping no state between calls.
 * The operating system's name is read from the os-release file, with the kernel's own name as
 * fallback. For the host, GetHostVersion sends a request that suits the host type, waits a bounded
 * time and passes the bytes to ParseHostVersion, which picks out the version. Each failure on that
 * path ends in kNoHost, so callers get a text to show in any case.
 */
#include "ui/CSystemInfo.h"

#include "app/CResponseApp.h"
#include "host/CHostPort.h"
#include "host/CHostProtocol.h"
#include "host/HostConstants.h"
#include "host/HostReplyWait.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sys/utsname.h>

namespace
{

// Ceilings for the firmware's answer; it comes back as soon as it is there.
constexpr int kFramedWaitMs = 100;
constexpr int kRecordWaitMs = 100;

bool IsFramed(int hostType)
{
    return hostType == HOST_MT620 || hostType == HOST_MT620_NONE;
}

bool IsInfrared(int hostType)
{
    return hostType == HOST_MI150 || hostType == HOST_MI150_NONE;
}

void Write(CHostPort& port, const ByteVector& bytes)
{
    port.Write(bytes.data(), static_cast<int>(bytes.size()));
}

} // namespace

std::string CSystemInfo::OsNameFromVersion(int major, int minor)
{
    // The numbers are joined without a separator or padding: 4 and 10 give "410", 5 and 1 give
    // "51".
    const std::string key = std::to_string(major) + std::to_string(minor);
    static const struct
    {
        const char* key;
        const char* name;
    } names[] = {
        {"40", "Windows 95"},
        {"410", "Windows 98"},
        {"490", "Windows Me"},
        {"351", "Windows NT 3.51"},
        {"50", "Windows 2000"},
        {"51", "Windows XP"},
        {"52", "Windows Server 2003 family"},
        {"60", "Windows Vista"},
    };
    for (const auto& n : names)
        if (key == n.key)
            return n.name;
    // Reached only for versions outside the table: 3.10 gives "Windows 3.1", while 6.1 gives
    // "Unknown OS".
    return major < 4 ? "Windows 3.1" : "Unknown OS";
}

std::string CSystemInfo::GetOsName()
{
    std::ifstream release("/etc/os-release");
    for (std::string line; std::getline(release, line);)
    {
        if (line.rfind("PRETTY_NAME=", 0) != 0)
            continue;
        // Skips the 12 characters of "PRETTY_NAME=". A value that opens with a quote then loses
        // its first and last character.
        std::string value = line.substr(12);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\''))
            value = value.substr(1, value.size() - 2);
        if (!value.empty())
            return value;
    }
    utsname name{};
    if (uname(&name) == 0)
        return std::string(name.sysname) + " " + name.release;
    return "Unknown OS";
}

std::string CSystemInfo::GetOfficeName(const std::string& version)
{
    return CResponseApp::OfficeVersionName(version);
}

std::string CSystemInfo::FormatVersion(int major, int minor)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d.%02d", major, minor);
    return text;
}

std::string CSystemInfo::ParseHostVersion(int hostType, const std::vector<uint8_t>& reply)
{
    const bool framed = IsFramed(hostType);
    const uint8_t marker = framed ? FRAME_VERSION : CMD_VERSION;
    // [F1, b1, major, minor, x] or [57, major, minor].
    const size_t after = framed ? 4 : 2;
    const size_t majorAt = framed ? 2 : 1;
    // The marker may stand anywhere, so bytes before it are skipped. The bound keeps the whole
    // answer inside the reply: a framed marker at index 3 needs at least 8 bytes.
    for (size_t i = 0; i + after < reply.size(); ++i)
    {
        if (reply[i] != marker)
            continue;
        const int major = reply[i + majorAt];
        const int minor = reply[i + majorAt + 1];
        // The minor number is shown with two digits, so a larger one rejects the reply; the scan
        // does not go on to a later marker. Major 1 and minor 7 from a framed host give "MT620
        // Host V 1.07".
        if (minor >= 100)
            return kNoHost;
        const char* model = framed ? "MT620" : IsInfrared(hostType) ? "MI150" : "MT310";
        return std::string(model) + " Host V " + FormatVersion(major, minor);
    }
    return kNoHost;
}

std::string CSystemInfo::GetHostVersion(CHostPort& port, int hostType)
{
    if (!port.IsOpen())
        return kNoHost;
    int needed;
    int waitMs;
    if (IsFramed(hostType))
    {
        Write(port, CHostProtocol::BuildVersionRequest());
        // The framed request goes out a second time, joined with the plain version command in one
        // write. A single wait then covers the answers to both writes.
        ByteVector again = CHostProtocol::BuildVersionRequest();
        const ByteVector record = CHostProtocol::BuildVersionCommand();
        again.insert(again.end(), record.begin(), record.end());
        Write(port, again);
        needed = SHORT_FRAME_SIZE;
        waitMs = kFramedWaitMs;
    }
    else
    {
        Write(port, CHostProtocol::BuildVersionCommand());
        needed = REMOTE_RECORD_SIZE;
        waitMs = kRecordWaitMs;
    }
    if (!WaitForHostBytes(port, needed, waitMs))
        return kNoHost;
    // Takes all that is waiting, which may be more than the bytes needed.
    std::vector<uint8_t> reply(static_cast<size_t>(port.BytesWaiting()));
    // Shrinks the buffer to what was really read. A negative result counts as 0, as the cast would
    // otherwise turn it into a huge size; an empty reply parses to kNoHost.
    reply.resize(
        static_cast<size_t>(std::max(0, port.Read(reply.data(), static_cast<int>(reply.size())))));
    return ParseHostVersion(hostType, reply);
}
