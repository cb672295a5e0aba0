#include "host/CSerialPort.h"

#include "host/CComPortMap.h"
#include "host/CHostProtocol.h"
#include "host/CHostSearch.h"
#include "host/HostConstants.h"
#include "host/SerialLineSpeed.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace
{

// The exclusive mark stays on the terminal while anyone else holds it open
// (a simulator keeps its line open), and would refuse the next open of a
// user without CAP_SYS_ADMIN: take it off before closing.
void ReleaseDevice(int fd)
{
    ioctl(fd, TIOCNXCL);
    ::close(fd);
}

} // namespace

int CSerialPort::Open(int port, int baud)
{
    if (m_open)
        return 1;
    // Bytes handed back belong to the line they came from: a search opening
    // other ports drops them, a reopen of the same port keeps them.
    if (port != m_portNumber)
        DropHandedBack();
    std::string path = CComPortMap::DevicePath(port);
    if (path.empty())
        return 0;
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 0;
    // Exclusive like a COM port: the lock keeps out other programs (root
    // included), TIOCEXCL other opens of the device.
    termios tio{};
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0)
    {
        // Another holder's exclusive mark is not ours to take off.
        ::close(fd);
        return 0;
    }
    if (tcgetattr(fd, &tio) != 0)
    {
        ReleaseDevice(fd);
        return 0;
    }
    cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &tio) != 0 || !SetLineSpeed(fd, baud))
    {
        ReleaseDevice(fd);
        return 0;
    }
    // A freshly opened COM port holds no old input.
    tcflush(fd, TCIFLUSH);
    DropInput();
    m_fd = fd;
    m_writeLength = 0;
    m_open = 1;
    return 1;
}

int CSerialPort::Reopen()
{
    if (m_open)
        return 1;
    if (m_portNumber <= 0)
        return 0;
    return Open(m_portNumber, m_baudRate);
}

int CSerialPort::Close()
{
    m_open = 0;
    DropInput();
    if (m_fd >= 0)
    {
        ReleaseDevice(m_fd);
        m_fd = -1;
    }
    return 1;
}

CSerialPort::~CSerialPort()
{
    Close();
}

void CSerialPort::TakeIn()
{
    if (m_inStart > 0)
    {
        std::memmove(m_in.data(), m_in.data() + m_inStart, static_cast<size_t>(Buffered()));
        m_inEnd -= m_inStart;
        m_inStart = 0;
    }
    const int room = static_cast<int>(m_in.size()) - m_inEnd;
    if (room <= 0)
        return;
    ssize_t n = ::read(m_fd, m_in.data() + m_inEnd, static_cast<size_t>(room));
    // An unplugged adapter reads as an error: nothing came.
    if (n > 0)
        m_inEnd += static_cast<int>(n);
}

int CSerialPort::BytesWaiting()
{
    if (!m_open || m_fd < 0)
        return 0;
    TakeIn();
    return HandedBack() + Buffered();
}

int CSerialPort::Read(uint8_t* buffer, int count)
{
    if (!m_open || m_fd < 0 || count <= 0)
        return 0;
    const int handedBack = ReadHandedBack(buffer, count);
    buffer += handedBack;
    count -= handedBack;
    if (count == 0)
        return handedBack;
    if (Buffered() < count)
        TakeIn();
    const int n = std::min(count, Buffered());
    if (n > 0)
        std::memcpy(buffer, m_in.data() + m_inStart, static_cast<size_t>(n));
    m_inStart += n;
    return handedBack + n;
}

int CSerialPort::Write(const uint8_t* buffer, int count)
{
    m_writeLength = 0;
    if (!m_open || m_fd < 0 || count <= 0)
        return 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WRITE_TIMEOUT_MS);
    int written = 0;
    while (written < count)
    {
        ssize_t n = ::write(m_fd, buffer + written, static_cast<size_t>(count - written));
        if (n > 0)
        {
            written += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            break;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd pfd{m_fd, POLLOUT, 0};
        poll(&pfd, 1, static_cast<int>(left.count()));
    }
    m_writeLength = written;
    return 0;
}

int CSerialPort::PurgeInput()
{
    if (m_open && m_fd >= 0)
        tcflush(m_fd, TCIFLUSH);
    DropInput();
    DropHandedBack();
    return 1;
}

int CSerialPort::FindPortAtBaud(int baud)
{
    Close();
    m_portNumber = 0;
    for (int port = FIRST_COM_PORT; port <= LAST_COM_PORT; ++port)
    {
        if (!Open(port, baud))
            continue;
        if (CHostSearch::ProbeFramed(*this))
        {
            PurgeInput();
            m_portNumber = port;
            m_baudRate = baud;
            return 1;
        }
        Close();
    }
    return 0;
}

int CSerialPort::SearchHost()
{
    if (m_open)
        return HOST_SEARCH_NONE;
    CHostSearch search(*this);
    CHostSearchResult result = search.Run();
    CHostSearch::StoreInApp(result);
    return result.result;
}
