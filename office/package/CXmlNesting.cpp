#include "office/package/CXmlNesting.h"

#include <cstring>

namespace
{

// Scans markup byte by byte, stepping over the zero bytes of wide encodings
// so the ASCII structure characters are seen whatever the encoding.
class Cursor
{
public:
    explicit Cursor(std::string_view text) : m_text(text) {}

    bool AtEnd() const { return m_at >= m_text.size(); }
    // The next structure character (zero bytes skipped), without taking it.
    char Peek()
    {
        SkipZeros();
        return AtEnd() ? '\0' : m_text[m_at];
    }
    void Take() { ++m_at; }
    // Moves just past the next '<'; false when there is none.
    bool NextTag()
    {
        const void* found =
            AtEnd() ? nullptr : std::memchr(m_text.data() + m_at, '<', m_text.size() - m_at);
        if (!found)
        {
            m_at = m_text.size();
            return false;
        }
        m_at = size_t(static_cast<const char*>(found) - m_text.data()) + 1;
        return true;
    }
    // Whether the characters ahead spell `word` (zero bytes skipped); taken when so.
    bool Accept(const char* word)
    {
        size_t at = m_at;
        for (const char* w = word; *w; ++w)
        {
            while (at < m_text.size() && m_text[at] == '\0')
                ++at;
            if (at >= m_text.size() || m_text[at] != *w)
                return false;
            ++at;
        }
        m_at = at;
        return true;
    }
    // Moves past the next `word`.
    void SkipPast(const char* word)
    {
        while (!AtEnd() && !Accept(word))
            Take();
    }
    // Moves past the '>' that ends a tag, stepping over quoted values; tells
    // whether the tag closed itself ("/>"). Counts the tag's attributes
    // into `attributes`.
    bool SkipTag(size_t& attributes)
    {
        char last = '\0';
        while (!AtEnd())
        {
            const char c = m_text[m_at++];
            if (c == '\0')
                continue;
            if (c == '>')
                return last == '/';
            if (c == '=')
                ++attributes;
            else if (c == '"' || c == '\'')
                while (!AtEnd() && m_text[m_at++] != c)
                {
                }
            last = c;
        }
        return false;
    }
    // Whether text other than blanks comes before the next '<': such text is
    // a node of its own.
    bool TextAhead()
    {
        while (!AtEnd())
        {
            const char c = m_text[m_at];
            if (c == '<')
                return false;
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\0')
                return true;
            ++m_at;
        }
        return false;
    }
    // Moves past a declaration such as a document type, whose internal
    // subset may hold tags of its own.
    void SkipDeclaration()
    {
        int open = 1;
        while (!AtEnd() && open > 0)
        {
            const char c = m_text[m_at++];
            if (c == '<')
                ++open;
            else if (c == '>')
                --open;
            else if (c == '"' || c == '\'')
                while (!AtEnd() && m_text[m_at++] != c)
                {
                }
        }
    }

private:
    void SkipZeros()
    {
        while (m_at < m_text.size() && m_text[m_at] == '\0')
            ++m_at;
    }

    std::string_view m_text;
    size_t m_at = 0;
};

} // namespace

CXmlNesting::Shape CXmlNesting::Measure(std::string_view text, int depthLimit, size_t nodeLimit)
{
    Cursor cursor(text);
    Shape shape;
    int depth = 0;
    size_t attributes = 0;
    while (shape.depth <= depthLimit && shape.nodes + attributes <= nodeLimit && cursor.NextTag())
    {
        const char c = cursor.Peek();
        if (c == '/')
        {
            cursor.SkipTag(attributes);
            if (depth > 0)
                --depth;
        }
        else if (c == '?')
            cursor.SkipPast("?>");
        else if (c == '!')
        {
            cursor.Take();
            if (cursor.Accept("--"))
                cursor.SkipPast("-->");
            else if (cursor.Accept("[CDATA["))
            {
                cursor.SkipPast("]]>");
                ++shape.nodes;
            }
            else
                cursor.SkipDeclaration();
        }
        else
        {
            ++shape.nodes;
            if (!cursor.SkipTag(attributes) && ++depth > shape.depth)
                shape.depth = depth;
        }
        if (cursor.TextAhead())
            ++shape.nodes;
    }
    shape.nodes += attributes;
    return shape;
}

int CXmlNesting::Depth(std::string_view text, int limit)
{
    return Measure(text, limit, size_t(-1)).depth;
}

std::string CXmlNesting::Refusal(std::string_view text, const std::string& part)
{
    const Shape shape = Measure(text);
    if (shape.depth > kMaxDepth)
        return Message(part);
    if (shape.nodes > kMaxNodes)
        return NodesMessage(part);
    return {};
}

std::string CXmlNesting::Message(const std::string& part)
{
    return part + ": elements nested more than " + std::to_string(kMaxDepth) + " levels deep";
}

std::string CXmlNesting::NodesMessage(const std::string& part)
{
    return part + ": more than " + std::to_string(kMaxNodes) +
           " elements, attributes and texts in one part";
}
