#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The parts of a zip package (an .xlsx or .pptx file) held in memory. With
// CZipArchive, the only class that calls libzip: readers load a whole package
// (through CZipArchive's checks), edit the parts as strings and write a new
// package in one go.
class CZipPackage
{
public:
    // A package that cannot be read or written; the text names the file and,
    // where there is one, the part.
    class CError : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    // What a package may inflate to, set from what a teacher's files hold:
    // the largest markup part the program writes or reads back (a report's
    // sheet of a million cells) is some 30 MB, and a deck's pictures and
    // videos are its largest parts. A package past any of these is refused
    // before anything is inflated (see CZipArchive): markup becomes a
    // document tree several times its size, so it has bounds of its own.
    static constexpr size_t kMaxMarkupSize = size_t(64) << 20;   // one XML part
    static constexpr size_t kMaxMarkupTotal = size_t(128) << 20; // all of them
    static constexpr size_t kMaxPartSize = size_t(256) << 20;    // any one part
    static constexpr size_t kMaxPackageSize = size_t(512) << 20; // all parts
    // Whether a part is markup the readers parse (by its name: ".xml", ".rels").
    static bool IsMarkup(const std::string& name);
    // "<what> would take more than <cap> MB when unpacked".
    static std::string TooLarge(const std::string& what, size_t cap);
    // Adds up the sizes of a package's parts against the caps above, for
    // the reader before it inflates and for the writer before it writes:
    // a package the engines save, they open again. Add throws CError
    // naming `file` and the part (or the parts) past a cap.
    class SizeTally
    {
    public:
        explicit SizeTally(std::string file) : m_file(std::move(file)) {}
        void Add(const std::string& part, uint64_t size);

    private:
        std::string m_file;
        uint64_t m_total = 0, m_markup = 0;
    };

    CZipPackage() = default;

    // Reads every part of an existing zip file; throws CError.
    static CZipPackage Open(const std::filesystem::path& path);
    // The same from a zip held in memory (fuzzing, embedded packages).
    static CZipPackage OpenBytes(const std::string& bytes, const std::string& name = "<memory>");

    // Part names in the order the archive lists them (folders left out, and
    // names that are not IsSafePartName: nothing in a package can refer to
    // them, and a saved copy would carry them to an unzip tool).
    const std::vector<std::string>& PartNames() const { return m_order; }
    bool HasPart(const std::string& name) const { return m_parts.count(name) != 0; }
    // The bytes of a part; throws CError when the package has no such part.
    const std::string& ReadPart(const std::string& name) const;
    // Adds or replaces a part (kept in memory until Save).
    void SetPart(const std::string& name, std::string bytes);
    void RemovePart(const std::string& name);
    const std::map<std::string, std::string>& Parts() const { return m_parts; }
    // The parts, handed over without a copy.
    std::map<std::string, std::string> TakeParts() &&
    {
        m_order.clear();
        return std::move(m_parts);
    }
    // False for a name an unzip tool could write outside its folder: empty,
    // absolute, with a backslash or a colon (a drive), or with an empty, "."
    // or ".." segment.
    static bool IsSafePartName(const std::string& name);

    // Writes the parts held to `path` (see Write).
    void Save(const std::filesystem::path& path) const;

    // A part compressed while it is being made: the maker appends to Text()
    // and calls Flush() now and then; each full piece is handed to helper
    // threads that deflate it while the next is made, and its text is let
    // go. A report's sheet is tens of megabytes of markup that otherwise is
    // first written whole into fresh memory and compressed after.
    class StreamedPart
    {
    public:
        StreamedPart();
        ~StreamedPart();
        StreamedPart(const StreamedPart&) = delete;
        StreamedPart& operator=(const StreamedPart&) = delete;

        std::string& Text() { return m_text; }
        void Flush()
        {
            if (m_text.size() >= m_before + kPieceSize)
                Hand();
        }
        // The text is whole: the helpers deflate what was handed on and end,
        // so that a workbook of many sheets keeps no idle threads.
        void Finish();

    private:
        friend class CZipPackage;
        struct State;
        void Hand();

        std::unique_ptr<State> m_state;
        std::string m_text;
        size_t m_before = 0; // text of the piece before, kept as the dictionary
    };
    using StreamedParts = std::map<std::string, std::unique_ptr<StreamedPart>>;

    // Writes a new zip holding `parts` and `streamed` to `path`. The file is
    // written beside the target under a temporary name and renamed into
    // place, so a failure leaves any earlier file as it was.
    // "[Content_Types].xml" goes first, where package readers look for it.
    // Throws CError, also for parts past the caps (see SizeTally).
    static void Write(const std::filesystem::path& path,
                      const std::map<std::string, std::string>& parts, StreamedParts streamed = {});
    // Parts are compressed in pieces of this size.
    static constexpr size_t kPieceSize = size_t(512) << 10;

private:
    static CZipPackage FromArchive(const class CZipArchive& archive);

    std::map<std::string, std::string> m_parts;
    std::vector<std::string> m_order;
};
