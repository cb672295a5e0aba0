/*
 * Keeps a whole zip package in memory, as a map from part name to bytes and a list of the names in
 * the order they were first added. Both ways of opening go through FromArchive, which reads each
 * part at once. SetPart and RemovePart change the map and the list together, and the disk is
 * untouched until Save writes a temporary file and renames it over the target.
 */
#include "office/CZipPackage.h"
#include "office/TextCase.h"

#include "office/CZipArchive.h"

#include <zip.h>

#include <cstdio>
#include <memory>
#include <random>
#include <system_error>

namespace
{

const char kContentTypes[] = "[Content_Types].xml";
const zip_uint32_t kCompressionLevel = 3;

// Pictures and audio or video in these formats are compressed already:
// deflating them again takes long and saves next to nothing.
bool IsCompressedMedia(const std::string& name)
{
    static const char* const kExtensions[] = {"png", "jpg", "jpeg", "jpe", "jfif", "gif", "mp3",
                                              "mp4", "m4a", "m4v",  "wma", "wmv",  "mov", "ogg",
                                              "oga", "ogv", "webm", "mpg", "mpeg", "avi", "zip"};
    const size_t dot = name.rfind('.');
    // A dot before the last slash belongs to a folder, so a.b/c has no extension.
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
        // The suffix follows the full file name: book.xlsx becomes book.xlsx.tmp and a number
        // below one billion.
        temp = path;
        temp += ".tmp" + std::to_string(generator() % 1000000000ULL);
    } while (std::filesystem::exists(temp));
    return temp;
}

} // namespace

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
    // When a name occurs twice the first part read wins, and the name enters the list once.
    for (const std::string& name : archive.PartNames())
        if (package.m_parts.emplace(name, archive.Read(name)).second)
            package.m_order.push_back(name);
    return package;
}

bool CZipPackage::IsSafePartName(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos)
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

// The reference stays valid until the part is removed, but SetPart on the same name changes the
// bytes behind it.
const std::string& CZipPackage::ReadPart(const std::string& name) const
{
    auto it = m_parts.find(name);
    if (it == m_parts.end())
        throw CError("the package has no part " + name);
    return it->second;
}

void CZipPackage::SetPart(const std::string& name, std::string bytes)
{
    // Replacing a part leaves its place in the order alone; a new one goes last.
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
                        const std::map<std::string, std::string>& parts)
{
    const std::filesystem::path temp = TempPathBeside(path);
    int code = 0;
    // ZIP_EXCL makes opening fail if the temporary name has come into existence since it was
    // chosen.
    zip_t* archive = zip_open(temp.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!archive)
        throw CError(path.string() + ": " + CZipArchive::ErrorText(code));

    // Always throws, so the code after a call to it never runs with a discarded archive. The text
    // arrives as a string of its own, which matters because zip_discard frees the archive that
    // zip_strerror's message belongs to.
    auto fail = [&](const std::string& text)
    {
        zip_discard(archive);
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw CError(path.string() + ": " + text);
    };
    auto add = [&](const std::string& name, const std::string& bytes)
    {
        // The buffers stay alive until zip_close, so libzip need not copy them.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (!source)
            fail(name + ": " + zip_strerror(archive));
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0)
        {
            // The archive takes over the source only when the add succeeds; after a failure it
            // must be freed here.
            zip_source_free(source);
            fail(name + ": " + zip_strerror(archive));
        }
        // Markup is very repetitive: the strongest level costs many times the
        // time of a middle one for a few per cent of size.
        if (IsCompressedMedia(name))
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
        else
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE,
                                     kCompressionLevel);
    };

    if (auto it = parts.find(kContentTypes); it != parts.end())
        add(it->first, it->second);
    // The remaining parts follow in the map's sorted order, not in the order they were added.
    for (const auto& [name, bytes] : parts)
        if (name != kContentTypes)
            add(name, bytes);

    // libzip reads, compresses and writes the buffers here. If that fails the archive stays open,
    // so fail can still discard it.
    if (zip_close(archive) != 0)
        fail(zip_strerror(archive));

    std::error_code ec;
    // Runs only after a successful close, so a failure before this point leaves an existing target
    // as it was.
    std::filesystem::rename(temp, path, ec);
    if (ec)
    {
        std::filesystem::remove(temp, ec);
        throw CError(path.string() + ": cannot replace the file");
    }
}
