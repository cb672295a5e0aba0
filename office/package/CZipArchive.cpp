/*
 * Opens a zip file, or one held in memory, for reading and hands out its parts by name. Both
 * constructors open the archive with libzip and give Index a function that reads raw bytes,
 * because CheckLayout examines the directory itself before any entry is listed. Index then fills
 * m_entries for lookup and m_order with the names in directory order. Read and Stream find a part
 * there and inflate no more than its declared size. Failures are thrown as CZipPackage::CError,
 * with the archive's name in front.
 */
#include "office/package/CZipArchive.h"

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <system_error>

namespace
{

// Reads `count` bytes with the lowest first, so 34 12 gives 0x1234. It does not check the range:
// the caller makes sure that at + count lies within `bytes`.
uint64_t Little(const std::string& bytes, size_t at, int count)
{
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | uint8_t(bytes[at + size_t(i)]);
    return value;
}

} // namespace

std::string CZipArchive::ErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The message belongs to `error`, so it is copied before zip_error_fini releases it.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

CZipArchive::CZipArchive(const std::filesystem::path& path) : m_name(path.string())
{
    int code = 0;
    m_archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!m_archive)
        throw CZipPackage::CError(m_name + ": " + ErrorText(code));
    std::ifstream file(path, std::ios::binary);
    std::error_code ec;
    const uint64_t size = std::filesystem::file_size(path, ec);
    // Offsets and lengths come from the file: none is followed past its end,
    // nor made room for before that is known.
    auto read = [&file, size](uint64_t offset, size_t length, std::string& out)
    {
        // The offset is tested first so that size - offset cannot wrap, and no sum is formed that
        // could overflow. With size 100 and offset 90, a length of 20 is refused because only 10
        // bytes are left.
        if (offset > size || length > size - offset)
            return false;
        out.assign(length, '\0');
        // An earlier read that failed leaves its flags on the stream, and they would make this
        // seek fail too.
        file.clear();
        return bool(file.seekg(std::streamoff(offset)) &&
                    file.read(out.data(), std::streamsize(length)));
    };
    try
    {
        Index(read, ec ? 0 : size);
    }
    catch (...)
    {
        // The destructor does not run when a constructor throws, so the archive has to be released
        // here.
        zip_discard(m_archive);
        throw;
    }
}

CZipArchive::CZipArchive(const std::string& bytes, const std::string& name) : m_name(name)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. It reads `bytes` in place without a copy, so the
    // caller must keep the string alive and unchanged as long as this object is used.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source)
        m_archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!m_archive)
    {
        std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        // An opened archive owns its source; when opening fails the source is still ours to free.
        if (source)
            zip_source_free(source);
        throw CZipPackage::CError(name + ": " + text);
    }
    zip_error_fini(&error);
    auto read = [&bytes](uint64_t offset, size_t length, std::string& out)
    {
        if (offset > bytes.size() || length > bytes.size() - offset)
            return false;
        out.assign(bytes, size_t(offset), length);
        return true;
    };
    try
    {
        Index(read, bytes.size());
    }
    catch (...)
    {
        zip_discard(m_archive);
        throw;
    }
}

CZipArchive::~CZipArchive()
{
    zip_discard(m_archive);
}

void CZipArchive::Index(const ReadAt& read, uint64_t size)
{
    CheckLayout(read, size);
    CZipPackage::SizeTally tally(m_name);
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    for (zip_int64_t i = 0; i < count; ++i)
    {
        zip_stat_t st;
        if (zip_stat_index(m_archive, zip_uint64_t(i), 0, &st) != 0)
            throw CZipPackage::CError(m_name + ": entry " + std::to_string(i) + ": " +
                                      zip_strerror(m_archive));
        std::string partName = st.name ? st.name : "";
        // Folder entries, whose names end in '/', and names IsSafePartName turns down are passed
        // over without an error, so they cannot be found later.
        if (partName.empty() || partName.back() == '/' || !CZipPackage::IsSafePartName(partName))
            continue;
        if (!(st.valid & ZIP_STAT_SIZE))
            throw CZipPackage::CError(m_name + ": " + partName + ": part of unknown size");
        // Declared sizes bound what is inflated: every read stops there.
        tally.Add(partName, st.size);
        // The first entry of a repeated name wins and m_order lists the name once. The size of the
        // later one has still gone into the tally.
        if (m_entries.emplace(partName, Entry{zip_uint64_t(i), st.size}).second)
            m_order.push_back(partName);
    }
}

const CZipArchive::Entry& CZipArchive::Find(const std::string& name) const
{
    auto it = m_entries.find(name);
    if (it == m_entries.end())
        throw CZipPackage::CError(m_name + ": the package has no part " + name);
    return it->second;
}

std::string CZipArchive::Read(const std::string& name) const
{
    std::string bytes;
    // The declared size is reserved up front, so appending the pieces does not regrow the string.
    // Find throws here already when the part does not exist.
    bytes.reserve(size_t(Find(name).size));
    Stream(name, [&bytes](const char* data, size_t size) { bytes.append(data, size); });
    return bytes;
}

void CZipArchive::Stream(const std::string& name,
                         const std::function<void(const char* data, size_t size)>& take) const
{
    const Entry& entry = Find(name);
    zip_file_t* file = zip_fopen_index(m_archive, entry.index, 0);
    if (!file)
        throw CZipPackage::CError(m_name + ": " + name + ": " + zip_strerror(m_archive));
    // Pieces are at most 1 MB, however large the part. For an empty part the buffer is empty and
    // `take` is not called at all.
    std::string buffer(size_t(std::min<uint64_t>(entry.size, 1 << 20)), '\0');
    uint64_t left = entry.size;
    try
    {
        while (left > 0)
        {
            const zip_int64_t got =
                zip_fread(file, buffer.data(), std::min<uint64_t>(left, buffer.size()));
            // Data that ends before the declared size is an error, so a caller that returns
            // normally has had exactly entry.size bytes. What `take` throws also passes through
            // the handler below, which closes the file first.
            if (got <= 0)
                throw CZipPackage::CError(m_name + ": " + name + ": cannot read the part");
            left -= uint64_t(got);
            take(buffer.data(), size_t(got));
        }
    }
    catch (...)
    {
        zip_fclose(file);
        throw;
    }
    zip_fclose(file);
}

// Walks the central directory by hand and throws when two entries claim the same bytes of the
// file. It works in three steps: find the end record, collect each entry's offset and compressed
// size, then sort by offset and compare neighbours.
void CZipArchive::CheckLayout(const ReadAt& read, uint64_t size) const
{
    // The end record sits in the last 64 KB; a directory that cannot be
    // found or read is left to libzip, which has already accepted it.
    const uint64_t tailStart = size > 65557 ? size - 65557 : 0;
    std::string tail;
    if (!read(tailStart, size_t(size - tailStart), tail))
        return;
    // The end record is 22 bytes plus a comment of up to 65535, which makes the 65557 above. The
    // last signature is taken, and `end` counts from tailStart, not from the start of the file.
    const size_t end = tail.rfind(std::string("PK\x05\x06", 4));
    if (end == std::string::npos || end + 22 > tail.size())
        return;
    uint64_t entries = Little(tail, end + 10, 2);
    uint64_t directorySize = Little(tail, end + 12, 4);
    uint64_t directoryOffset = Little(tail, end + 16, 4);
    if (entries == 0xFFFF || directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF)
    {
        // A field of all ones means the real value is in the zip64 end record. Its locator is the
        // 20 bytes just before the end record and holds, at byte 8, the position of that record.
        std::string locator, end64;
        if (end < 20 || !read(tailStart + end - 20, 20, locator) ||
            locator.compare(0, 4, "PK\x06\x07", 4) != 0 ||
            !read(Little(locator, 8, 8), 56, end64) || end64.compare(0, 4, "PK\x06\x06", 4) != 0)
            return;
        entries = Little(end64, 32, 8);
        directorySize = Little(end64, 40, 8);
        directoryOffset = Little(end64, 48, 8);
    }
    // A directory claimed larger than the file (an end record planted in a
    // comment, say) is not read: making room for it alone could cost
    // hundreds of megabytes.
    std::string directory;
    if (directorySize > size || directoryOffset > size - directorySize ||
        !read(directoryOffset, size_t(directorySize), directory))
        return;

    struct Span
    {
        uint64_t offset, compressed;
    };
    std::vector<Span> spans;
    for (size_t at = 0; spans.size() < entries && at + 46 <= directory.size();)
    {
        if (directory.compare(at, 4, "PK\x01\x02", 4) != 0)
            return;
        // A directory record has 46 fixed bytes, followed by the name, the extra field and the
        // comment, whose lengths are needed to reach the next record.
        Span span{Little(directory, at + 42, 4), Little(directory, at + 20, 4)};
        const uint64_t plain = Little(directory, at + 24, 4);
        const size_t nameLength = Little(directory, at + 28, 2);
        const size_t extraLength = Little(directory, at + 30, 2);
        const size_t commentLength = Little(directory, at + 32, 2);
        // Sizes and offset that do not fit in 32 bits stand in the zip64
        // extra field, in this order, each only when its field is all ones.
        for (size_t x = at + 46 + nameLength;
             x + 4 <= at + 46 + nameLength + extraLength && x + 4 <= directory.size();)
        {
            const uint64_t id = Little(directory, x, 2), length = Little(directory, x + 2, 2);
            if (id == 1)
            {
                size_t field = x + 4;
                auto next = [&](uint64_t& value)
                {
                    if (value == 0xFFFFFFFF && field + 8 <= directory.size())
                    {
                        value = Little(directory, field, 8);
                        field += 8;
                    }
                };
                // The plain size is not used afterwards but must be stepped over. If it and the
                // offset are all ones and the compressed size is 500, the first 8 bytes are the
                // plain size and the next 8 the offset; the 500 stays.
                uint64_t plainSize = plain;
                next(plainSize);
                next(span.compressed);
                next(span.offset);
            }
            x += 4 + length;
        }
        spans.push_back(span);
        at += 46 + nameLength + extraLength + commentLength;
    }
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.offset < b.offset; });
    uint64_t taken = 0; // the end of the previous entry's data
    for (const Span& span : spans)
    {
        // Gaps between entries are allowed, overlaps are not. Two entries with the same offset are
        // neighbours after the sort, and the second one fails here.
        if (span.offset < taken)
            throw CZipPackage::CError(m_name + ": entries of the zip directory share their data");
        std::string local;
        if (!read(span.offset, 30, local) || local.compare(0, 4, "PK\x03\x04", 4) != 0)
            return;
        // The name and extra lengths come from the local header, as they may differ from those in
        // the directory. An entry at 0 with a 19-byte name, no extra field and 400 compressed
        // bytes ends at 449, so the next may start at 449 but not at 448.
        taken = span.offset + 30 + Little(local, 26, 2) + Little(local, 28, 2) + span.compressed;
    }
}
