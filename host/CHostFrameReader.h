#pragma once

class CHostPort;
class CHostProtocol;

// Reads MT620 input one frame per poll into a CHostProtocol. A long frame
// whose payload has not all arrived keeps its header and is completed at a
// later poll, before any new kind byte is read.
class CHostFrameReader
{
public:
    enum Result
    {
        NoFrame,    // nothing complete yet (or a long frame's tail is due)
        ShortFrame, // kinds F0 to F4: device, value (payload byte 0), X
        LongFrame,  // kinds F5 to FE: device, L, payload, X
        ListFrame,  // kind FF: only the kind byte was read
    };

    Result Poll(CHostPort& port, CHostProtocol& protocol);

    // Bytes (payload and X) still due for the frame whose header was read.
    int GetPendingBytes() const { return m_pendingBytes; }
    void Reset() { m_pendingBytes = 0; }

private:
    void ReadTail(CHostPort& port, CHostProtocol& protocol);

    int m_pendingBytes = 0;
    unsigned char m_headerXor = 0;
};
