#pragma once

// Writing host traffic in tests: bytes as numbers, text as bytes, and
// frames joined into one stream.

#include "host/CHostProtocol.h"

#include <cstdint>
#include <initializer_list>
#include <string>

inline ByteVector Bytes(std::initializer_list<int> values)
{
    ByteVector out;
    for (int v : values)
        out.push_back(static_cast<uint8_t>(v));
    return out;
}

inline ByteVector Text(const std::string& s)
{
    return ByteVector(s.begin(), s.end());
}

inline ByteVector Cat(std::initializer_list<ByteVector> parts)
{
    ByteVector out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A record of MT310/MI150 device `device` pressing `letter` ("G" the hand).
inline ByteVector KeyRecord(int device, char letter)
{
    int nibble = letter - 0x39;
    ByteVector r = {static_cast<uint8_t>(0x20 + (device >> 4)),
                    static_cast<uint8_t>((nibble << 4) | (device & 0x0F))};
    r.push_back(static_cast<uint8_t>(r[0] ^ r[1]));
    return r;
}
