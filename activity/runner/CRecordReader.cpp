#include "activity/runner/CRecordReader.h"

#include "host/CHostPort.h"

#include <algorithm>

std::vector<CRecordReader::Record> CRecordReader::Poll(CHostPort& port)
{
    int waiting = std::min(port.BytesWaiting(), MAX_READ);
    if (waiting <= 0)
        return {};
    uint8_t bytes[MAX_READ];
    int got = port.Read(bytes, waiting);
    return Feed(bytes, got > 0 ? static_cast<size_t>(got) : 0);
}

std::vector<CRecordReader::Record> CRecordReader::Feed(const uint8_t* bytes, size_t count)
{
    m_buffer.insert(m_buffer.end(), bytes, bytes + count);
    std::vector<Record> records;
    size_t at = 0;
    while (m_buffer.size() - at >= 3)
    {
        if (!IsLeadByte(m_buffer[at]))
        {
            ++at;
            ++m_dropped;
            continue;
        }
        records.push_back({m_buffer[at], m_buffer[at + 1], m_buffer[at + 2]});
        at += 3;
    }
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<long>(at));
    return records;
}
