/*
 * Decodes Base64 in one pass: whole groups of four go through a fast loop, and blanks, partial
 * groups and the end of the data go through a slower one that handles a character at a time.
 */
#include "import/CBase64.h"

#include <array>
#include <cstdint>

namespace
{

// Both markers are above 63, the highest value of a Base64 character, so one comparison tells them
// from data.
constexpr std::uint8_t kInvalid = 0xFF;
constexpr std::uint8_t kSkipped = 0xFE;

constexpr std::array<std::uint8_t, 256> MakeTable()
{
    std::array<std::uint8_t, 256> table{};
    for (auto& entry : table)
        entry = kInvalid;
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
    for (unsigned char blank : {' ', '\t', '\r', '\n', '\0'})
        table[blank] = kSkipped;
    return table;
}

constexpr std::array<std::uint8_t, 256> kTable = MakeTable();

std::uint8_t Lookup(char c)
{
    return kTable[static_cast<unsigned char>(c)];
}

} // namespace

bool CBase64::Decode(std::string_view text, std::string& out)
{
    // Room for the largest possible result, cut to the real length at the end. Seven characters
    // reserve 7 / 4 * 3 + 3 = 6 bytes and decode to at most 5.
    out.resize(text.size() / 4 * 3 + 3);
    char* const begin = out.data();
    char* to = begin;
    const size_t size = text.size();
    size_t at = 0;
    std::uint32_t bits = 0; // the last undecoded bits, `count` of them
    unsigned count = 0;
    while (at < size)
    {
        // Whole groups of four in a row, the usual case, go at once.
        if (count == 0)
            while (at + 4 <= size)
            {
                const std::uint32_t a = Lookup(text[at]), b = Lookup(text[at + 1]),
                                    c = Lookup(text[at + 2]), d = Lookup(text[at + 3]);
                // Real values use the low six bits, so the OR reaches 64 exactly when one of the
                // four is a marker.
                if ((a | b | c | d) >= 64)
                    break;
                const std::uint32_t group = a << 18 | b << 12 | c << 6 | d;
                to[0] = static_cast<char>(group >> 16);
                to[1] = static_cast<char>(group >> 8);
                to[2] = static_cast<char>(group);
                to += 3;
                at += 4;
            }
        if (at == size)
            break;
        const std::uint8_t value = Lookup(text[at]);
        if (value == kSkipped)
        {
            ++at;
            continue;
        }
        // The table holds "=" as invalid, so padding ends the loop here and is checked below.
        if (value == kInvalid)
            break;
        bits = bits << 6 | value;
        count += 6;
        if (count >= 8)
        {
            count -= 8;
            *to++ = static_cast<char>(bits >> count);
            bits &= (1u << count) - 1;
        }
        ++at;
    }
    // Two or four bits may be left over, all zero, with one "=" for every
    // two of them.
    if (count > 4 || bits != 0)
        return false;
    // "TQ==" gives 19 and 16, that is 12 bits: the top 8 make 77, "M", and 4 zero bits remain, so
    // two "=" must follow.
    for (unsigned padding = count / 2; padding > 0; ++at)
    {
        if (at == size)
            return false;
        if (text[at] == '=')
            --padding;
        else if (Lookup(text[at]) != kSkipped)
            return false;
    }
    while (at < size && Lookup(text[at]) == kSkipped)
        ++at;
    out.resize(static_cast<size_t>(to - begin));
    return at == size;
}
