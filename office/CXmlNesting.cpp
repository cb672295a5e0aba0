#include "office/CXmlNesting.h"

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
    // whether the tag closed itself ("/>").
    bool SkipTag()
    {
        char last = '\0';
        while (!AtEnd())
        {
            const char c = m_text[m_at++];
            if (c == '\0')
                continue;
            if (c == '>')
                return last == '/';
            if (c == '"' || c == '\'')
                while (!AtEnd() && m_text[m_at++] != c)
                {
                }
            last = c;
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

int CXmlNesting::Depth(std::string_view text, int limit)
{
    Cursor cursor(text);
    int depth = 0, deepest = 0;
    while (cursor.NextTag())
    {
        const char c = cursor.Peek();
        if (c == '/')
        {
            cursor.SkipTag();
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
                cursor.SkipPast("]]>");
            else
                cursor.SkipDeclaration();
        }
        else if (!cursor.SkipTag())
        {
            if (++depth > deepest)
                deepest = depth;
            if (deepest > limit)
                break;
        }
    }
    return deepest;
}

std::string CXmlNesting::Message(const std::string& part)
{
    return part + ": elements nested more than " + std::to_string(kMaxDepth) + " levels deep";
}
