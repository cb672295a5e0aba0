/*
 * Passes small command codes between programs of one user over a Unix stream socket: the sender
 * writes one 32-bit code and waits for one 32-bit reply. The receiving side calls Listen once and
 * then ProcessPending repeatedly, which accepts the waiting connections and hands each code to a
 * callback. The reply is tied to the lifetime of an Answer object, so the sender is held until the
 * last owner lets go of it.
 */
#include "app/CAddinChannel.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{

constexpr int kReadTimeoutMs = 500;
constexpr std::int32_t kReplyDone = 0;

bool FillAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The path must leave room for its terminating zero, so a path as long as sun_path is refused.
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Reads exactly `size` bytes, waiting at most `timeoutMs` for each part
// (forever when negative).
bool ReadExact(int fd, void* buffer, std::size_t size, int timeoutMs)
{
    auto* out = static_cast<char*>(buffer);
    std::size_t got = 0;
    while (got < size)
    {
        pollfd pfd{fd, POLLIN, 0};
        int ready = ::poll(&pfd, 1, timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        ssize_t n = ::recv(fd, out + got, size - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // 0 means the peer closed before the full size arrived, which counts as a failure.
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, const void* buffer, std::size_t size)
{
    const auto* in = static_cast<const char*>(buffer);
    while (size > 0)
    {
        // Without MSG_NOSIGNAL, writing to a peer that has already gone would raise SIGPIPE and by
        // default end the process.
        ssize_t n = ::send(fd, in, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        in += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Returns a connected descriptor that the caller must close, or -1.
int ConnectTo(const std::string& path)
{
    sockaddr_un address;
    if (!FillAddress(path, address))
        return -1;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The kernel supplies the peer's user id, so it does not depend on anything the peer sends.
bool PeerIsSameUser(int fd)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::getuid();
}

} // namespace

std::string CAddinChannel::RuntimeDir()
{
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir && *dir)
        return dir;
    // No runtime folder: a folder of our own under /tmp, used only when it is
    // ours and closed to others.
    std::string dir = "/tmp/bunto-" + std::to_string(::getuid());
    ::mkdir(dir.c_str(), 0700);
    struct stat info
    {
    };
    // The result of mkdir is not needed, as the folder may exist already; this test decides. lstat
    // does not follow a symbolic link, so a link fails S_ISDIR. Mode 0700 passes, while 0750
    // leaves 050 after the mask and is refused.
    if (::lstat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
        (info.st_mode & 077) == 0)
        return dir;
    return {};
}

std::string CAddinChannel::DefaultSocketPath()
{
    std::string dir = RuntimeDir();
    // An empty path is passed on and later refused by FillAddress, so both Listen and Send fail.
    return dir.empty() ? std::string() : dir + "/bunto-ppa.sock";
}

CAddinChannel::CAddinChannel(std::string socketPath) : m_socketPath(std::move(socketPath)) {}

CAddinChannel::~CAddinChannel()
{
    Stop();
}

// A socket file can outlast the program that made it, and bind fails while the file exists. A
// trial connection tells the cases apart: if it succeeds, the other listener keeps the path;
// otherwise the file is removed and bound anew.
bool CAddinChannel::Listen()
{
    if (IsListening())
        return true;
    sockaddr_un address;
    if (!FillAddress(m_socketPath, address))
        return false;

    struct stat info
    {
    };
    if (::lstat(m_socketPath.c_str(), &info) == 0)
    {
        if (!S_ISSOCK(info.st_mode))
            return false; // never remove a file that is not our socket
        int live = ConnectTo(m_socketPath);
        if (live >= 0)
        {
            ::close(live);
            return false; // another program answers there
        }
        ::unlink(m_socketPath.c_str());
    }

    // Non-blocking, because the accept loop in ProcessPending ends only when accept4 fails for
    // lack of connections.
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // Created closed to others from the start, then set exactly to 0600.
    mode_t previous = ::umask(0177);
    // The umask applies to the whole process, so it is changed for this one call only.
    int bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::umask(previous);
    // chmod comes before listen, so no connection can be made until the mode is set.
    if (bound != 0 || ::chmod(m_socketPath.c_str(), 0600) != 0 || ::listen(fd, 8) != 0)
    {
        ::close(fd);
        return false;
    }
    m_listenFd = fd;
    return true;
}

void CAddinChannel::Stop()
{
    // The socket file is removed only if this object was listening; after a failed Listen it may
    // belong to another program.
    if (m_listenFd < 0)
        return;
    ::close(m_listenFd);
    m_listenFd = -1;
    ::unlink(m_socketPath.c_str());
}

int CAddinChannel::ProcessPending(int waitMs)
{
    if (!IsListening())
        return 0;
    int delivered = 0;
    // Take the connections waiting now, then handle them: a handler may run a
    // nested event loop that calls ProcessPending again.
    std::vector<int> clients;
    pollfd pfd{m_listenFd, POLLIN, 0};
    if (::poll(&pfd, 1, waitMs) <= 0)
        return 0;
    for (;;)
    {
        int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            break;
        clients.push_back(fd);
    }
    for (int fd : clients)
        if (HandleConnection(fd))
            ++delivered;
    return delivered;
}

// Owns fd from here on: the first two failures close it directly, and after that the Answer does.
bool CAddinChannel::HandleConnection(int fd)
{
    if (!PeerIsSameUser(fd))
    {
        ::close(fd);
        return false;
    }
    std::int32_t code = -1;
    if (!ReadExact(fd, &code, sizeof code, kReadTimeoutMs))
    {
        ::close(fd);
        return false;
    }

    // The sender waits for this answer, whatever becomes of the code.
    auto answer = std::make_shared<Answer>(fd);
    // The answer is destroyed on return, so the sender gets its reply once m_onRaise has finished.
    if (code == RAISE_WINDOW_CODE)
    {
        if (!m_onRaise)
            return false;
        m_onRaise();
        return true;
    }
    // A code out of range is still answered on return, but not counted as delivered.
    if (code < 0 || code > MAX_COMMAND_CODE || !m_onCommand)
        return false;
    // The handler may keep its shared pointer beyond this call and so hold the sender until the
    // work is done.
    m_onCommand(code, std::move(answer));
    return true;
}

// Runs once, when the last shared pointer goes. The write's result is ignored because the sender
// may have stopped waiting.
CAddinChannel::Answer::~Answer()
{
    WriteAll(m_fd, &kReplyDone, sizeof kReplyDone);
    ::close(m_fd);
}

// True means that the receiver answered, not that it carried out the code: a refused code gets the
// same reply.
bool CAddinChannel::Send(int code, const std::string& socketPath, int timeoutMs)
{
    int fd = ConnectTo(socketPath);
    if (fd < 0)
        return false;
    const std::int32_t value = code;
    std::int32_t reply = -1;
    bool ok = WriteAll(fd, &value, sizeof value) && ReadExact(fd, &reply, sizeof reply, timeoutMs);
    ::close(fd);
    return ok && reply == kReplyDone;
}
