#include "host/CComPortMap.h"
#include "host/CHostFrameReader.h"
#include "host/CHostProtocol.h"
#include "host/CHostSimulator.h"
#include "host/CSerialPort.h"
#include "host/HostConstants.h"
#include "host/SerialLineSpeed.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace
{

// A bare pseudo-terminal registered as a COM port: the test plays the host
// by writing to and reading from the master side.
class PtyLine
{
public:
    explicit PtyLine(int comPort) : m_com(comPort)
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        grantpt(m_master);
        unlockpt(m_master);
        char name[128];
        ptsname_r(m_master, name, sizeof name);
        m_path = name;
        // Kept open so the line survives the port being closed.
        m_slave = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
        CComPortMap::Register(m_com, m_path);
    }
    ~PtyLine()
    {
        CComPortMap::Unregister(m_com);
        close(m_slave);
        close(m_master);
    }
    // The line hands bytes over asynchronously, later still on a loaded
    // machine: both sides wait for them with a generous deadline.
    void HostSends(const ByteVector& bytes)
    {
        const int before = SlaveWaiting();
        ASSERT_EQ(write(m_master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        const int after = before + static_cast<int>(bytes.size());
        ASSERT_TRUE(WaitUntil([&] { return SlaveWaiting() >= after; }));
    }
    ByteVector HostReceives(size_t count)
    {
        ByteVector got;
        WaitUntil(
            [&]
            {
                uint8_t buffer[256];
                ssize_t n = read(m_master, buffer, sizeof buffer);
                if (n > 0)
                    got.insert(got.end(), buffer, buffer + n);
                return got.size() >= count;
            });
        return got;
    }
    int LineSpeed() const { return GetLineSpeed(m_slave); }
    bool Exclusive() const
    {
        int exclusive = 0;
        return ioctl(m_slave, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
    }
    const std::string& Path() const { return m_path; }

private:
    // Bytes waiting on the program's side of the line.
    int SlaveWaiting() const
    {
        int waiting = 0;
        return ioctl(m_slave, FIONREAD, &waiting) == 0 ? waiting : 0;
    }
    static bool WaitUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done())
        {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    int m_com;
    int m_master = -1;
    int m_slave = -1;
    std::string m_path;
};

} // namespace

TEST(SerialPort, ReadsAtMostWhatWaits)
{
    PtyLine line(6);
    CSerialPort port;
    ASSERT_EQ(port.Open(6, BAUD_FRAMED), 1);
    EXPECT_EQ(line.LineSpeed(), BAUD_FRAMED);
    line.HostSends({1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(port.BytesWaiting(), 7);
    uint8_t buffer[16] = {};
    EXPECT_EQ(port.Read(buffer, 3), 3);
    EXPECT_EQ(buffer[2], 3);
    EXPECT_EQ(port.BytesWaiting(), 4);
    EXPECT_EQ(port.Read(buffer, 5), 4);
    EXPECT_EQ(buffer[0], 4);
    // Nothing waiting: the read returns at once with nothing.
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.Read(buffer, 5), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));

    uint8_t frame[] = {0xF0, 0x00, 0x00, 0x00, 0xF0};
    EXPECT_EQ(port.Write(frame, 5), 0);
    EXPECT_EQ(port.GetLastWriteCount(), 5);
    EXPECT_EQ(line.HostReceives(5), ByteVector(frame, frame + 5));

    line.HostSends({9, 9, 9});
    EXPECT_EQ(port.PurgeInput(), 1);
    EXPECT_EQ(port.BytesWaiting(), 0);
}

TEST(SerialPort, PiecesReadComeInOrderAndPurgeOrCloseDropsWhatWasTakenIn)
{
    PtyLine line(11);
    CSerialPort port;
    ASSERT_EQ(port.Open(11, BAUD_FRAMED), 1);
    // More than the port takes in at once, sent while it reads.
    ByteVector sent, got;
    uint8_t buffer[300] = {};
    for (int round = 0; round < 4; ++round)
    {
        ByteVector bytes(1500);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(sent.size() + i * 7);
        line.HostSends(bytes);
        sent.insert(sent.end(), bytes.begin(), bytes.end());
        for (int piece : {1, 4, 259, 5, 3})
        {
            ASSERT_GE(port.BytesWaiting(), piece);
            ASSERT_EQ(port.Read(buffer, piece), piece);
            got.insert(got.end(), buffer, buffer + piece);
        }
    }
    for (int n; (n = port.Read(buffer, sizeof buffer)) > 0;)
        got.insert(got.end(), buffer, buffer + n);
    EXPECT_EQ(got, sent);
    EXPECT_EQ(port.BytesWaiting(), 0);

    // Bytes the port took in but nobody read go with the line's own.
    line.HostSends({1, 2, 3, 4, 5, 6});
    ASSERT_EQ(port.Read(buffer, 2), 2);
    EXPECT_EQ(port.PurgeInput(), 1);
    EXPECT_EQ(port.BytesWaiting(), 0);
    EXPECT_EQ(port.Read(buffer, 4), 0);
    line.HostSends({7, 8, 9});
    ASSERT_EQ(port.Read(buffer, 1), 1);
    EXPECT_EQ(buffer[0], 7);
    port.Close();
    ASSERT_EQ(port.Open(11, BAUD_FRAMED), 1);
    EXPECT_EQ(port.BytesWaiting(), 0);
    EXPECT_EQ(port.Read(buffer, 2), 0);
}

// What the port took in is known without asking the line; what waits is
// asked of the line, newer bytes included.
TEST(SerialPort, TakenInIsWhatCameWhenTheLineWasLastAsked)
{
    PtyLine line(12);
    CSerialPort port;
    ASSERT_EQ(port.Open(12, BAUD_FRAMED), 1);
    uint8_t buffer[16] = {};
    EXPECT_EQ(port.BytesTakenIn(), 0);
    line.HostSends({1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(port.BytesTakenIn(), 0) << "the line was not asked";
    ASSERT_EQ(port.BytesWaiting(), 7);
    ASSERT_EQ(port.Read(buffer, 5), 5);
    line.HostSends({8, 9, 10});
    EXPECT_EQ(port.BytesTakenIn(), 2);
    EXPECT_EQ(port.BytesWaiting(), 5);
    ASSERT_EQ(port.Read(buffer, 5), 5);
    EXPECT_EQ(ByteVector(buffer, buffer + 5), (ByteVector{6, 7, 8, 9, 10}));
}

// A poll takes frames out of what the port took in and asks the line when
// the next frame is not all there: a frame whose end came later comes whole.
TEST(SerialPort, FramesAreReadWholeWhateverPartTheLineStillHolds)
{
    PtyLine line(13);
    CSerialPort port;
    ASSERT_EQ(port.Open(13, BAUD_FRAMED), 1);
    CHostFrameReader reader;
    CHostProtocol protocol;
    const ByteVector a = CHostProtocol::BuildLongFrame(0xF7, 0x0105, {1, 2, 3, 4});
    const ByteVector b = CHostProtocol::BuildLongFrame(0xF7, 0x0106, {5, 6, 7, 8});
    for (int split : {2, 6, static_cast<int>(b.size()) - 1})
    {
        SCOPED_TRACE(split);
        ByteVector first = a;
        first.insert(first.end(), b.begin(), b.begin() + split);
        line.HostSends(first);
        ASSERT_EQ(reader.Poll(port, protocol), CHostFrameReader::LongFrame);
        EXPECT_EQ(protocol.GetDeviceId(), 0x0105);
        line.HostSends(ByteVector(b.begin() + split, b.end()));
        ASSERT_EQ(reader.Poll(port, protocol), CHostFrameReader::LongFrame);
        EXPECT_EQ(protocol.GetDeviceId(), 0x0106);
        EXPECT_TRUE(protocol.IsCheckValid());
        EXPECT_EQ(port.BytesWaiting(), 0);
    }
}

TEST(SerialPort, RawLineCarriesEveryByteValue)
{
    PtyLine line(7);
    CSerialPort port;
    ASSERT_EQ(port.Open(7, BAUD_RECORDS), 1);
    EXPECT_EQ(line.LineSpeed(), BAUD_RECORDS);
    // CR, LF, XON, XOFF, Ctrl-C, DEL and high bytes pass untranslated.
    ByteVector bytes = {0x0D, 0x0A, 0x11, 0x13, 0x03, 0x7F, 0xFF, 0x00, 0x1A, 0x04};
    line.HostSends(bytes);
    uint8_t buffer[16] = {};
    ASSERT_EQ(port.Read(buffer, 16), static_cast<int>(bytes.size()));
    EXPECT_EQ(ByteVector(buffer, buffer + bytes.size()), bytes);
    port.Write(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(line.HostReceives(bytes.size()), bytes);
}

TEST(SerialPort, OpenCloseAndReopen)
{
    PtyLine line(8);
    CSerialPort port;
    EXPECT_EQ(port.Close(), 1); // closing a closed port
    uint8_t buffer[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(port.Read(buffer, 4), 0);
    EXPECT_EQ(port.Write(buffer, 4), 0);
    EXPECT_EQ(port.GetLastWriteCount(), 0);
    EXPECT_EQ(port.BytesWaiting(), 0);
    EXPECT_EQ(buffer[0], 0xAA);

    // No stored port: nothing to reopen; Open does not store one.
    EXPECT_EQ(port.Reopen(), 0);
    ASSERT_EQ(port.Open(8, BAUD_RECORDS), 1);
    EXPECT_EQ(port.GetPortNumber(), 0);
    // Already open: 1, and the line keeps its old speed.
    EXPECT_EQ(port.Open(8, BAUD_FRAMED), 1);
    EXPECT_EQ(line.LineSpeed(), BAUD_RECORDS);
    EXPECT_EQ(port.IsOpen(), 1);

    // Exclusive: a second port object cannot open the same device.
    CSerialPort other;
    EXPECT_EQ(other.Open(8, BAUD_RECORDS), 0);
    EXPECT_EQ(other.IsOpen(), 0);
    // The failed open leaves the holder's exclusive mark alone.
    EXPECT_TRUE(line.Exclusive());

    port.Close();
    EXPECT_EQ(port.IsOpen(), 0);
    // The line outlives the port (the host keeps it open): closing must take
    // the exclusive mark off, or the next open of a normal user is refused.
    EXPECT_FALSE(line.Exclusive());
    port.SetPortNumber(8);
    port.SetBaudRate(BAUD_FRAMED);
    EXPECT_EQ(port.Reopen(), 1);
    EXPECT_EQ(line.LineSpeed(), BAUD_FRAMED);

    // Ports that do not exist fail to open and keep nothing open.
    CSerialPort missing;
    EXPECT_EQ(missing.Open(9, BAUD_FRAMED), 0);
    EXPECT_EQ(missing.Open(0, BAUD_FRAMED), 0);
    EXPECT_EQ(missing.Open(32, BAUD_FRAMED), 0);
    EXPECT_EQ(missing.IsOpen(), 0);
}

TEST(SerialPort, OldInputIsGoneAfterOpening)
{
    PtyLine line(10);
    // A whole line: until the port makes the line raw, only whole lines
    // count as waiting.
    line.HostSends({'a', 'b', 'c', '\n'});
    CSerialPort port;
    ASSERT_EQ(port.Open(10, BAUD_FRAMED), 1);
    EXPECT_EQ(port.BytesWaiting(), 0);
}

TEST(ComPortMap, NamedPortsHideTheDefaultDevices)
{
    EXPECT_EQ(CComPortMap::DevicePath(12), "");
    CComPortMap::Register(12, "/dev/pts/99");
    EXPECT_EQ(CComPortMap::DevicePath(12), "/dev/pts/99");
    // Once any port is named, the others are not taken from /dev.
    EXPECT_EQ(CComPortMap::DevicePath(1), "");
    CComPortMap::Unregister(12);
    EXPECT_EQ(CComPortMap::DevicePath(12), "");
    EXPECT_EQ(CComPortMap::DevicePath(0), "");
    EXPECT_EQ(CComPortMap::DevicePath(32), "");
    // Without names, COMn is the nth device of the default order.
    auto devices = CComPortMap::DefaultDevices();
    if (!devices.empty())
        EXPECT_EQ(CComPortMap::DevicePath(1), devices[0]);
}
