#pragma once

// The pages of a database file's bytes, to damage one as a failing disk or
// a careless copy would. Pages are numbered from 0 here (SQLite counts from
// 1); the first page's header follows the 100 bytes of the file's header.

#include <cstddef>
#include <string>
#include <vector>

namespace db_pages
{

inline size_t PageSize(const std::string& bytes)
{
    const size_t size =
        static_cast<unsigned char>(bytes[16]) << 8 | static_cast<unsigned char>(bytes[17]);
    return size == 1 ? 65536 : size;
}

inline size_t Header(const std::string& bytes, size_t page)
{
    return page * PageSize(bytes) + (page == 0 ? 100 : 0);
}

// The kind of b-tree page: 2 and 10 interior and leaf pages of an index.
inline unsigned char Kind(const std::string& bytes, size_t page)
{
    return static_cast<unsigned char>(bytes[Header(bytes, page)]);
}

inline std::vector<size_t> IndexPages(const std::string& bytes)
{
    std::vector<size_t> pages;
    for (size_t p = 0; (p + 1) * PageSize(bytes) <= bytes.size(); ++p)
        if (Kind(bytes, p) == 2 || Kind(bytes, p) == 10)
            pages.push_back(p);
    return pages;
}

// The pages an interior page points to, in key order.
inline std::vector<size_t> Children(const std::string& bytes, size_t page)
{
    auto u16 = [&](size_t at)
    {
        return size_t(static_cast<unsigned char>(bytes[at])) << 8 |
               static_cast<unsigned char>(bytes[at + 1]);
    };
    auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
    const size_t header = Header(bytes, page), base = page * PageSize(bytes);
    std::vector<size_t> children;
    for (size_t cell = 0; cell < u16(header + 3); ++cell)
        children.push_back(u32(base + u16(header + 12 + 2 * cell)) - 1);
    children.push_back(u32(header + 8) - 1);
    return children;
}

inline void Swap(std::string& bytes, size_t p, size_t q)
{
    const size_t size = PageSize(bytes);
    const std::string first = bytes.substr(p * size, size);
    bytes.replace(p * size, size, bytes, q * size, size);
    bytes.replace(q * size, size, first);
}

} // namespace db_pages
