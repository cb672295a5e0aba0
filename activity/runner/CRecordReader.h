#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CHostPort;

// Reads the 3-byte records of MT310 and MI150 hosts. It only hands out whole
// records; a record whose lead byte is neither a teacher (00) nor a student
// lead (20 to 39) loses its first byte and the rest is scanned again, so one
// lost byte on the line costs one record, not every record after it.
class CRecordReader
{
public:
    using Record = std::array<uint8_t, 3>;
    // Bytes held at most; the rest wait on the port.
    static constexpr int MAX_READ = 3 * 256;

    // Takes what waits on the port, up to what the reader can still hold.
    void Fill(CHostPort& port);
    // The next whole record held, one at a time, so that a record that asks
    // for a window can leave the ones after it for the next read.
    bool Next(Record& record);
    // Every whole record of `bytes` and of what was held before (the fuzz
    // entry point).
    std::vector<Record> Feed(const uint8_t* bytes, std::size_t count);

    static bool IsLeadByte(uint8_t b) { return b == 0x00 || (b >= 0x20 && b <= 0x39); }
    std::size_t GetBufferedBytes() const { return m_buffer.size() - m_at; }
    long GetDroppedBytes() const { return m_dropped; }
    void Reset()
    {
        m_buffer.clear();
        m_at = 0;
    }
    // The bytes held and not yet handed out, in their order; the reader is
    // empty afterwards.
    std::vector<uint8_t> TakeUnread();

private:
    // Lets go of the bytes already handed out or dropped.
    void Compact();

    std::vector<uint8_t> m_buffer;
    std::size_t m_at = 0; // bytes of m_buffer already handed out or dropped
    long m_dropped = 0;
};
