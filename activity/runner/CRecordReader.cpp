/*
 * Collects host bytes and cuts them into 3-byte records, holding an incomplete one until more
 * bytes arrive. Next only moves m_at forward; Fill and Feed first erase what lies before it and
 * then append.
 */
#include "activity/runner/CRecordReader.h"

#include "host/CHostPort.h"

#include <algorithm>

void CRecordReader::Compact()
{
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<long>(m_at));
    m_at = 0;
}

void CRecordReader::Fill(CHostPort& port)
{
    Compact();
    // With 760 bytes unread there is room for 8 more; no room at all leaves the port untouched.
    int room = MAX_READ - static_cast<int>(m_buffer.size());
    int waiting = std::min(port.BytesWaiting(), room);
    if (waiting <= 0)
        return;
    uint8_t bytes[MAX_READ];
    int got = port.Read(bytes, waiting);
    if (got > 0)
        m_buffer.insert(m_buffer.end(), bytes, bytes + got);
}

std::vector<uint8_t> CRecordReader::TakeUnread()
{
    std::vector<uint8_t> rest(m_buffer.begin() + static_cast<long>(m_at), m_buffer.end());
    Reset();
    return rest;
}

bool CRecordReader::Next(Record& record)
{
    while (m_buffer.size() - m_at >= 3)
    {
        if (!IsLeadByte(m_buffer[m_at]))
        {
            // From 45 20 01 02 the 45 is dropped and 20 01 02 is the record.
            ++m_at;
            ++m_dropped;
            continue;
        }
        record = {m_buffer[m_at], m_buffer[m_at + 1], m_buffer[m_at + 2]};
        m_at += 3;
        return true;
    }
    return false;
}

std::vector<CRecordReader::Record> CRecordReader::Feed(const uint8_t* bytes, size_t count)
{
    Compact();
    m_buffer.insert(m_buffer.end(), bytes, bytes + count);
    std::vector<Record> records;
    for (Record r; Next(r);)
        records.push_back(r);
    return records;
}
