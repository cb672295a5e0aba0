#pragma once

#include "office/package/CZipPackage.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct zip;

// An open zip file read a part at a time. Opening checks the archive as a
// whole, so every reader keeps one rule: entries whose names could climb out
// of a folder are left out (CZipPackage::IsSafePartName), entries whose
// data overlap are refused, and so is an archive whose parts would inflate
// past the caps of CZipPackage (kMaxPartSize and kMaxMarkupSize a part,
// kMaxPackageSize and kMaxMarkupTotal together).
// Errors are CZipPackage::CError, naming the file and, where there is one,
// the part.
class CZipArchive
{
public:
    explicit CZipArchive(const std::filesystem::path& path);
    // An archive held in memory; `bytes` must outlive the object.
    CZipArchive(const std::string& bytes, const std::string& name);
    ~CZipArchive();
    CZipArchive(const CZipArchive&) = delete;
    CZipArchive& operator=(const CZipArchive&) = delete;

    // The library's words for an error code of zip_open.
    static std::string ErrorText(int code);

    const std::string& Name() const { return m_name; }
    // Part names in the order the archive lists them (folders left out).
    const std::vector<std::string>& PartNames() const { return m_order; }
    bool HasPart(const std::string& name) const { return m_entries.count(name) != 0; }
    // The whole part.
    std::string Read(const std::string& name) const;
    // Hands the inflated part to `take` a piece at a time, so a large part is
    // never held whole.
    void Stream(const std::string& name,
                const std::function<void(const char* data, size_t size)>& take) const;

private:
    using ReadAt = std::function<bool(uint64_t offset, size_t length, std::string& out)>;
    void Index(const ReadAt& read, uint64_t size);
    // Throws when two entries of the directory share bytes.
    void CheckLayout(const ReadAt& read, uint64_t size) const;
    struct Entry
    {
        uint64_t index;
        uint64_t size;
    };
    const Entry& Find(const std::string& name) const;

    struct zip* m_archive = nullptr;
    std::string m_name;
    std::map<std::string, Entry> m_entries;
    std::vector<std::string> m_order;
};
