#pragma once

#include <string>
#include <string_view>
#include <vector>

// Reads markup fed a piece at a time and reports its elements and text as
// they come, without building a tree: a reader that needs only some values
// of a large part holds a few pieces of it instead of the whole document.
// Elements nested deeper than CXmlNesting::kMaxDepth, more nodes than
// CXmlNesting::kMaxNodes, and markup that is not well formed, end in
// CPackageError naming the part.
class CXmlStream
{
public:
    struct Attribute
    {
        std::string_view name; // without its prefix
        std::string value;     // entities resolved
    };

    class Handler
    {
    public:
        virtual ~Handler() = default;
        // `name` is the local name (without a prefix).
        virtual void Start(std::string_view name, const std::vector<Attribute>& attributes) = 0;
        virtual void End(std::string_view name) = 0;
        // Character data as written; Decode resolves its entities unless it
        // came from a CDATA section.
        virtual void Text(std::string_view text, bool cdata) = 0;
    };

    CXmlStream(Handler& handler, std::string part);
    void Feed(const char* data, size_t size);
    // Checks that the markup ended where it should.
    void Finish();
    // How deep the current element nests (the root is 1).
    size_t Depth() const { return m_open.size(); }

    // Text with its entity and character references resolved.
    static void Decode(std::string_view text, std::string& out);

private:
    // Handles every complete token from m_at on; false once one is cut off.
    bool Token();
    [[noreturn]] void Fail(const std::string& what) const;
    // Counts elements, attributes and texts against CXmlNesting::kMaxNodes.
    void Count(size_t nodes);

    Handler& m_handler;
    std::string m_part;
    std::string m_buffer;
    size_t m_at = 0;
    // How far past m_at the search for the end of a cut-off token went, and
    // the quote it was in (a tag's).
    size_t m_searched = 0;
    size_t m_nodes = 0;
    char m_quote = 0;
    std::vector<std::string> m_open;
    std::vector<Attribute> m_attributes;
    bool m_sawRoot = false;
};
