#include "office/package/CZipPackage.h"
#include "office/package/TextCase.h"

#include "office/package/CZipArchive.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <random>
#include <system_error>
#include <thread>

namespace
{

const char kContentTypesEntry[] = "[Content_Types].xml";
const int kCompressionLevel = 3;
// Parts are deflated in pieces, each on whichever thread is free: a report's
// sheet of a million cells is some 30 MB of markup, and one thread deflating
// it took longer than building it.
const size_t kPieceSize = CZipPackage::kPieceSize;
const size_t kWindowSize = size_t(32) << 10;

// Threads that deflate pieces beside the one making or writing them.
size_t HelperCount(size_t pieces)
{
    const size_t threads =
        std::min<size_t>({pieces, std::max(1u, std::thread::hardware_concurrency()), 8});
    return std::max<size_t>(threads, 1) - 1; // none to deflate: no helper
}

// Pictures and audio or video in these formats are compressed already:
// deflating them again takes long and saves next to nothing.
bool IsCompressedMedia(const std::string& name)
{
    static const char* const kExtensions[] = {"png", "jpg", "jpeg", "jpe", "jfif", "gif", "mp3",
                                              "mp4", "m4a", "m4v",  "wma", "wmv",  "mov", "ogg",
                                              "oga", "ogv", "webm", "mpg", "mpeg", "avi", "zip"};
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.find('/', dot) != std::string::npos)
        return false;
    const std::string ext = ToLowerAscii(name.substr(dot + 1));
    for (const char* known : kExtensions)
        if (ext == known)
            return true;
    return false;
}

// A name beside the target, so the final rename stays on one file system.
std::filesystem::path TempPathBeside(const std::filesystem::path& path)
{
    static std::mt19937_64 generator{std::random_device{}()};
    std::filesystem::path temp;
    do
    {
        temp = path;
        temp += ".tmp" + std::to_string(generator() % 1000000000ULL);
    } while (std::filesystem::exists(temp));
    return temp;
}

// One piece of a part, deflated as raw data that ends on a byte boundary
// (the last piece ends the stream), so the pieces of a part joined in order
// are the part's deflated data. Each piece starts with the 32 KB before it as
// its dictionary, so it compresses as well as if the part were done at once.
struct Piece
{
    const char* data = nullptr;
    size_t size = 0;
    size_t before = 0; // bytes before `data` that serve as the dictionary
    bool last = false;
    // A streamed piece holds its text (the dictionary first) until deflated.
    std::string owned;
    bool owns = false;
    std::unique_ptr<unsigned char[]> out; // never cleared: unwritten pages cost nothing
    size_t outSize = 0;
    uint32_t crc = 0;
    bool failed = false;
    bool done = false;

    void Deflate()
    {
        if (owns)
            data = owned.data() + before;
        try
        {
            DeflateOrFail();
        }
        catch (const std::bad_alloc&)
        {
            failed = true;
        }
        done = true;
        if (owns)
        {
            std::string().swap(owned);
            data = nullptr;
        }
    }

private:
    void DeflateOrFail()
    {
        z_stream z{};
        if (deflateInit2(&z, kCompressionLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
            Z_OK)
        {
            failed = true;
            return;
        }
        // A flush marker of a piece that is not the last adds a few bytes.
        const size_t bound = deflateBound(&z, uLong(size)) + 16;
        out.reset(new unsigned char[bound]);
        if (before > 0)
            deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(data - before), uInt(before));
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        z.avail_in = uInt(size);
        z.next_out = out.get();
        z.avail_out = uInt(bound);
        const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
        failed = result != (last ? Z_STREAM_END : Z_OK) || z.avail_in != 0;
        outSize = bound - z.avail_out;
        deflateEnd(&z);
        crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(data), uInt(size)));
    }
};

// A streamed piece holding `text`, whose first `before` bytes are the
// dictionary.
Piece OwnedPiece(std::string text, size_t before)
{
    Piece piece;
    piece.size = text.size() - before;
    piece.before = before;
    piece.owned = std::move(text);
    piece.owns = true;
    return piece;
}

// A part's deflated pieces handed to libzip as data compressed already, with
// the sizes and checksum libzip would otherwise work out by compressing it.
struct DeflatedPart
{
    uint64_t size = 0;
    std::vector<Piece> pieces;
    size_t piece = 0, at = 0; // read position

    uint64_t CompressedSize() const
    {
        uint64_t total = 0;
        for (const Piece& p : pieces)
            total += p.outSize;
        return total;
    }
    uint32_t Crc() const
    {
        uLong crc = crc32(0, nullptr, 0);
        for (const Piece& p : pieces)
            crc = crc32_combine(crc, p.crc, z_off_t(p.size));
        return uint32_t(crc);
    }

    static zip_int64_t Source(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto* part = static_cast<DeflatedPart*>(self);
        switch (command)
        {
        case ZIP_SOURCE_OPEN:
            part->piece = part->at = 0;
            return 0;
        case ZIP_SOURCE_READ:
        {
            zip_uint64_t given = 0;
            auto* to = static_cast<unsigned char*>(data);
            while (given < length && part->piece < part->pieces.size())
            {
                const Piece& p = part->pieces[part->piece];
                const size_t n = size_t(std::min<uint64_t>(length - given, p.outSize - part->at));
                std::memcpy(to + given, p.out.get() + part->at, n);
                given += n;
                part->at += n;
                if (part->at == p.outSize)
                {
                    ++part->piece;
                    part->at = 0;
                }
            }
            return zip_int64_t(given);
        }
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_STAT:
        {
            zip_stat_t* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, nullptr);
            if (!st)
                return -1;
            zip_stat_init(st);
            st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
            st->size = part->size;
            st->comp_size = part->CompressedSize();
            st->comp_method = ZIP_CM_DEFLATE;
            st->crc = part->Crc();
            return sizeof(*st);
        }
        case ZIP_SOURCE_ERROR:
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                  ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            return -1;
        }
    }
};

// Cuts `bytes` into pieces.
DeflatedPart PiecesOf(const std::string& bytes)
{
    DeflatedPart part;
    part.size = bytes.size();
    size_t at = 0;
    do
    {
        Piece piece;
        piece.data = bytes.data() + at;
        piece.size = std::min(kPieceSize, bytes.size() - at);
        piece.before = std::min(kWindowSize, at);
        at += piece.size;
        piece.last = at == bytes.size();
        part.pieces.push_back(std::move(piece));
    } while (at < bytes.size());
    return part;
}

// Deflates every piece not deflated yet, on as many threads as there are
// cores (the calling one among them).
void DeflateAll(std::vector<DeflatedPart>& parts)
{
    std::vector<Piece*> work;
    for (DeflatedPart& part : parts)
        for (Piece& piece : part.pieces)
            if (!piece.done)
                work.push_back(&piece);
    std::atomic<size_t> next{0};
    auto run = [&]
    {
        for (size_t i; (i = next++) < work.size();)
            work[i]->Deflate();
    };
    std::vector<std::thread> helpers;
    for (size_t t = 0; t < HelperCount(work.size()); ++t)
    {
        try
        {
            helpers.emplace_back(run);
        }
        catch (const std::system_error&)
        {
            break; // no thread to be had: the others do its share
        }
    }
    run();
    for (std::thread& helper : helpers)
        helper.join();
}

} // namespace

// The pieces handed on so far, and the helpers deflating them.
struct CZipPackage::StreamedPart::State
{
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Piece> pieces; // never move while held
    size_t next = 0;          // the first piece no helper has taken
    bool finished = false;
    std::vector<std::thread> helpers;
    uint64_t size = 0; // text handed on, without the dictionaries

    void Help()
    {
        for (;;)
        {
            Piece* piece;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return next < pieces.size() || finished; });
                if (next == pieces.size())
                    return;
                piece = &pieces[next++];
            }
            piece->Deflate();
        }
    }
    // The helpers finish the pieces they took and stop; pieces left are
    // deflated by the writer.
    void Stop()
    {
        {
            std::lock_guard lock(mutex);
            finished = true;
        }
        wake.notify_all();
        for (std::thread& helper : helpers)
            helper.join();
        helpers.clear();
    }
};

CZipPackage::StreamedPart::StreamedPart() : m_state(std::make_unique<State>()) {}

CZipPackage::StreamedPart::~StreamedPart()
{
    m_state->Stop();
}

void CZipPackage::StreamedPart::Finish()
{
    m_state->Stop();
}

void CZipPackage::StreamedPart::Hand()
{
    State& state = *m_state;
    // The next piece starts with the end of this one as its dictionary.
    const size_t keep = std::min(kWindowSize, m_text.size() - m_before);
    std::string next;
    next.reserve(keep + kPieceSize + kPieceSize / 4);
    next.assign(m_text, m_text.size() - keep, keep);
    {
        std::lock_guard lock(state.mutex);
        state.size += state.pieces.emplace_back(OwnedPiece(std::move(m_text), m_before)).size;
    }
    m_text = std::move(next);
    m_before = keep;
    if (state.helpers.empty())
        for (size_t t = 0; t < HelperCount(size_t(-1)); ++t)
        {
            try
            {
                state.helpers.emplace_back([&state] { state.Help(); });
            }
            catch (const std::system_error&)
            {
                break; // no thread to be had: the writer deflates what is left
            }
        }
    state.wake.notify_one();
}

CZipPackage CZipPackage::Open(const std::filesystem::path& path)
{
    return FromArchive(CZipArchive(path));
}

CZipPackage CZipPackage::OpenBytes(const std::string& bytes, const std::string& name)
{
    return FromArchive(CZipArchive(bytes, name));
}

CZipPackage CZipPackage::FromArchive(const CZipArchive& archive)
{
    CZipPackage package;
    for (const std::string& name : archive.PartNames())
        if (package.m_parts.emplace(name, archive.Read(name)).second)
            package.m_order.push_back(name);
    return package;
}

bool CZipPackage::IsSafePartName(const std::string& name)
{
    // A colon makes a drive ("C:/...") or a second data stream of a file
    // for an unzip tool on some systems; no part name of a package has one.
    if (name.empty() || name[0] == '/' ||
        name.find_first_of(std::string("\\:\0", 3)) != std::string::npos)
        return false;
    size_t start = 0;
    while (true)
    {
        size_t slash = name.find('/', start);
        std::string segment =
            name.substr(start, slash == std::string::npos ? slash : slash - start);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        if (slash == std::string::npos)
            return true;
        start = slash + 1;
    }
}

bool CZipPackage::IsMarkup(const std::string& name)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.find('/', dot) != std::string::npos)
        return false;
    const std::string ext = ToLowerAscii(name.substr(dot + 1));
    return ext == "xml" || ext == "rels";
}

std::string CZipPackage::TooLarge(const std::string& what, size_t cap)
{
    return what + " would take more than " + std::to_string(cap >> 20) + " MB when unpacked";
}

void CZipPackage::SizeTally::Add(const std::string& part, uint64_t size)
{
    auto fail = [this](const std::string& what, size_t cap)
    { throw CError(m_file + ": " + TooLarge(what, cap)); };
    const bool isMarkup = IsMarkup(part);
    const size_t cap = isMarkup ? kMaxMarkupSize : kMaxPartSize;
    if (size > cap)
        fail(part, cap);
    if ((m_total += size) > kMaxPackageSize)
        fail("the parts", kMaxPackageSize);
    if (isMarkup && (m_markup += size) > kMaxMarkupTotal)
        fail("the markup parts", kMaxMarkupTotal);
}

const std::string& CZipPackage::ReadPart(const std::string& name) const
{
    auto it = m_parts.find(name);
    if (it == m_parts.end())
        throw CError("the package has no part " + name);
    return it->second;
}

void CZipPackage::SetPart(const std::string& name, std::string bytes)
{
    auto [it, added] = m_parts.insert_or_assign(name, std::move(bytes));
    if (added)
        m_order.push_back(name);
}

void CZipPackage::RemovePart(const std::string& name)
{
    if (m_parts.erase(name))
        std::erase(m_order, name);
}

void CZipPackage::Save(const std::filesystem::path& path) const
{
    Write(path, m_parts);
}

void CZipPackage::Write(const std::filesystem::path& path,
                        const std::map<std::string, std::string>& parts, StreamedParts streamed)
{
    // Each streamed part's helpers finish; the rest of its text is its last piece.
    std::vector<DeflatedPart> deflated;
    deflated.reserve(parts.size() + streamed.size());
    struct Entry
    {
        const std::string* name;
        const std::string* bytes; // null: deflated[index]
        size_t index = 0;
    };
    std::vector<Entry> order;
    for (auto& [name, part] : streamed)
    {
        StreamedPart::State& state = *part->m_state;
        state.Stop();
        DeflatedPart& d = deflated.emplace_back();
        for (Piece& piece : state.pieces)
            d.pieces.push_back(std::move(piece));
        Piece& last = d.pieces.emplace_back(OwnedPiece(std::move(part->m_text), part->m_before));
        last.last = true;
        d.size = state.size + last.size;
        order.push_back({&name, nullptr, deflated.size() - 1});
    }
    // Markup is deflated here ahead of libzip, which stores it as given;
    // pictures and media compressed already are stored as they are.
    for (const auto& [name, bytes] : parts)
    {
        if (streamed.count(name))
            continue;
        if (IsCompressedMedia(name))
            order.push_back({&name, &bytes});
        else
        {
            deflated.push_back(PiecesOf(bytes));
            order.push_back({&name, nullptr, deflated.size() - 1});
        }
    }
    // Nothing is written that a reader would refuse.
    SizeTally tally(path.string());
    for (const Entry& entry : order)
        tally.Add(*entry.name, entry.bytes ? entry.bytes->size() : deflated[entry.index].size);

    const std::filesystem::path temp = TempPathBeside(path);
    int code = 0;
    zip_t* archive = zip_open(temp.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!archive)
        throw CError(path.string() + ": " + CZipArchive::ErrorText(code));

    auto fail = [&](const std::string& text)
    {
        zip_discard(archive);
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw CError(path.string() + ": " + text);
    };
    // Names in the order they go into the archive: "[Content_Types].xml" first.
    std::sort(order.begin(), order.end(),
              [](const Entry& a, const Entry& b)
              {
                  const bool aFirst = *a.name == kContentTypesEntry,
                             bFirst = *b.name == kContentTypesEntry;
                  return aFirst != bFirst ? aFirst : *a.name < *b.name;
              });
    DeflateAll(deflated);
    for (const DeflatedPart& part : deflated)
        for (const Piece& piece : part.pieces)
            if (piece.failed)
                fail("cannot compress a part");

    auto add = [&](const std::string& name, zip_source_t* source)
    {
        if (!source)
            fail(name + ": " + zip_strerror(archive));
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0)
        {
            zip_source_free(source);
            fail(name + ": " + zip_strerror(archive));
        }
        return zip_uint64_t(index);
    };
    for (const Entry& entry : order)
    {
        const std::string& name = *entry.name;
        if (entry.bytes)
        {
            // The buffers stay alive until zip_close, so libzip need not copy them.
            const zip_uint64_t index =
                add(name, zip_source_buffer(archive, entry.bytes->data(), entry.bytes->size(), 0));
            zip_set_file_compression(archive, index, ZIP_CM_STORE, 0);
        }
        else
            add(name, zip_source_function(archive, &DeflatedPart::Source, &deflated[entry.index]));
    }

    if (zip_close(archive) != 0)
        fail(zip_strerror(archive));

    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec)
    {
        std::filesystem::remove(temp, ec);
        throw CError(path.string() + ": cannot replace the file");
    }
}
