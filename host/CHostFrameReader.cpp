/*
 * Takes one frame at a time from the port and puts its fields into the protocol object. A long
 * frame may take several calls of Poll: once its header is read, m_pendingBytes and m_headerXor
 * carry it over until the rest has arrived. Callers must pass the same protocol object until then,
 * since it already holds the header's fields.
 */
#include "host/CHostFrameReader.h"

#include "host/CHostPort.h"
#include "host/CHostProtocol.h"
#include "host/HostConstants.h"

CHostFrameReader::Result CHostFrameReader::Poll(CHostPort& port, CHostProtocol& protocol)
{
    if (m_pendingBytes > 0)
    {
        if (!port.Holds(m_pendingBytes))
            return NoFrame;
        ReadTail(port, protocol);
        return LongFrame;
    }
    if (!port.Holds(SHORT_FRAME_SIZE))
        return NoFrame;
    uint8_t kind = 0;
    if (port.Read(&kind, 1) != 1)
        return NoFrame;
    protocol.SetFrameKind(kind);
    if (kind == FRAME_LIST)
        return ListFrame;
    if (kind >= FRAME_PROBE && kind < FRAME_FIRST_LONG)
    {
        uint8_t rest[4] = {};
        port.Read(rest, 4);
        protocol.SetAddressByte(rest[0]);
        // Low byte first: 0x34 then 0x12 gives 0x1234.
        protocol.SetDeviceId(rest[1] * 256 + rest[0]);
        protocol.SetPayloadLength(1);
        protocol.SetPayloadByte(0, rest[2]);
        protocol.SetCheckByte(rest[3]);
        uint8_t x = kind ^ rest[0] ^ rest[1] ^ rest[2];
        protocol.SetCheckValid(x == rest[3]);
        return ShortFrame;
    }
    uint8_t header[3] = {};
    port.Read(header, 3);
    protocol.SetAddressByte(header[0]);
    protocol.SetDeviceId(header[1] * 256 + header[0]);
    protocol.SetPayloadLength(header[2]);
    m_headerXor = kind ^ header[0] ^ header[1] ^ header[2];
    // The payload plus its check byte: a length of 10 waits for 11 bytes.
    m_pendingBytes = header[2] + 1;
    if (!port.Holds(m_pendingBytes))
        return NoFrame;
    ReadTail(port, protocol);
    return LongFrame;
}

void CHostFrameReader::ReadTail(CHostPort& port, CHostProtocol& protocol)
{
    // L is one byte, so the tail never exceeds 256 bytes; payload beyond the
    // protocol's room is read and dropped there.
    uint8_t tail[256] = {};
    int due = m_pendingBytes;
    // Cleared before reading, so the next Poll starts a new frame even if this one comes up short.
    m_pendingBytes = 0;
    int got = 0;
    while (got < due)
    {
        int n = port.Read(tail + got, due - got);
        if (n <= 0)
            break;
        got += n;
    }
    uint8_t x = m_headerXor;
    for (int i = 0; i + 1 < due; ++i)
    {
        protocol.SetPayloadByte(i, tail[i]);
        x ^= tail[i];
    }
    uint8_t check = tail[due - 1];
    protocol.SetCheckByte(check);
    // After a short read the rest of `tail` is zero and could match by chance, so the byte count
    // must be right too.
    protocol.SetCheckValid(got == due && x == check);
}
