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
    // Bytes taken from the port per poll; the rest wait for the next poll.
    static constexpr int MAX_READ = 3 * 256;

    // Takes what waits on the port (bounded) and returns the whole records
    // found, in order.
    std::vector<Record> Poll(CHostPort& port);
    // The same from bytes already read (the fuzz entry point).
    std::vector<Record> Feed(const uint8_t* bytes, std::size_t count);

    static bool IsLeadByte(uint8_t b) { return b == 0x00 || (b >= 0x20 && b <= 0x39); }
    std::size_t GetBufferedBytes() const { return m_buffer.size(); }
    long GetDroppedBytes() const { return m_dropped; }
    void Reset() { m_buffer.clear(); }

private:
    std::vector<uint8_t> m_buffer;
    long m_dropped = 0;
};
