/*
 * Plays the host line in memory: fed bytes join a queue that reads drain from the front, and each
 * accepted write is kept as a block of its own until it is taken. Bytes the base class holds as
 * handed back come before the queue in reads and count as waiting.
 */
#include "host/CFakeHostPort.h"

#include <algorithm>

int CFakeHostPort::Read(uint8_t* buffer, int count)
{
    if (!m_open || count <= 0)
        return 0;
    const int handedBack = ReadHandedBack(buffer, count);
    // With 3 bytes handed back, 5 queued and a count of 6, n is min(3, 5) = 3 and the call returns
    // 6.
    int n = std::min<int>(count - handedBack, static_cast<int>(m_input.size()));
    std::copy_n(m_input.begin(), n, buffer + handedBack);
    m_input.erase(m_input.begin(), m_input.begin() + n);
    return handedBack + n;
}

int CFakeHostPort::Write(const uint8_t* buffer, int count)
{
    if (m_open && count > 0)
        m_writes.emplace_back(buffer, buffer + count);
    return 0;
}

int CFakeHostPort::BytesWaiting()
{
    return m_open ? HandedBack() + static_cast<int>(m_input.size()) : 0;
}

int CFakeHostPort::PurgeInput()
{
    m_input.clear();
    DropHandedBack();
    return 1;
}

int CFakeHostPort::Close()
{
    // Queued input survives a close and can be read after the next open.
    m_open = 0;
    return 1;
}

int CFakeHostPort::Open(int /*port*/, int baud)
{
    if (m_open)
        return 1;
    if (m_failOpen)
        return 0;
    m_open = 1;
    m_openBaud = baud;
    ++m_openCount;
    return 1;
}

int CFakeHostPort::Reopen()
{
    if (m_open)
        return 1;
    if (m_portNumber <= 0)
        return 0;
    return Open(m_portNumber, m_baudRate);
}

void CFakeHostPort::Feed(const std::vector<uint8_t>& bytes)
{
    m_input.insert(m_input.end(), bytes.begin(), bytes.end());
}

std::vector<uint8_t> CFakeHostPort::TakeWritten()
{
    std::vector<uint8_t> all;
    for (const auto& w : m_writes)
        all.insert(all.end(), w.begin(), w.end());
    m_writes.clear();
    return all;
}
