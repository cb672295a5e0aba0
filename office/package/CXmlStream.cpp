/*
 * Turns markup that arrives in pieces into start, end and text calls on a handler. Feed appends
 * each piece to m_buffer, runs Token until a token is cut off, then drops what was handled;
 * m_searched and m_quote carry an unfinished search into the next piece. Token keeps the open
 * elements in m_open, which checks end tags and limits nesting, while Count limits the nodes.
 * Finish must follow the last piece, since it is what notices markup that stops too soon. Names
 * and text reach the handler as views into m_buffer, so it must copy what it keeps.
 */
#include "office/package/CXmlStream.h"

#include "office/package/CPackageError.h"
#include "office/package/CXmlNesting.h"

#include <algorithm>
#include <cstring>

namespace
{

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Cuts at the first colon, so "r:id" gives "id" and a name without a colon comes back whole. The
// result is a view into the argument's characters and lives no longer than they do.
std::string_view Local(std::string_view name)
{
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Picks the shortest form that holds the code: 0x20AC is below 0x10000 and gives the three bytes
// E2 82 AC. A code of 0x110000 or more appends nothing.
void AppendUtf8(std::string& out, unsigned long code)
{
    if (code < 0x80)
        out += char(code);
    else if (code < 0x800)
    {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    }
    else if (code < 0x10000)
    {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
    else if (code < 0x110000)
    {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

} // namespace

CXmlStream::CXmlStream(Handler& handler, std::string part)
    : m_handler(handler), m_part(std::move(part))
{
}

void CXmlStream::Fail(const std::string& what) const
{
    throw CPackageError(m_part + ": " + what);
}

void CXmlStream::Count(size_t nodes)
{
    // The bound of the readers that build a tree holds here too, so that
    // a flood of elements costs no reader more than its time to refuse.
    m_nodes += nodes;
    // A total equal to kMaxNodes still passes. Token counts before it calls the handler, so the
    // element or text that goes over the limit is not reported.
    if (m_nodes > CXmlNesting::kMaxNodes)
        throw CPackageError(CXmlNesting::NodesMessage(m_part));
}

void CXmlStream::Decode(std::string_view text, std::string& out)
{
    out.clear();
    size_t at = 0;
    while (at < text.size())
    {
        const size_t amp = text.find('&', at);
        out.append(text.substr(at, amp == std::string_view::npos ? amp : amp - at));
        if (amp == std::string_view::npos)
            return;
        const size_t semi = text.find(';', amp);
        // Without a semicolon within 12 characters the ampersand stands for itself, and the scan
        // goes on right after it.
        if (semi == std::string_view::npos || semi - amp > 12)
        {
            out += '&';
            at = amp + 1;
            continue;
        }
        const std::string_view name = text.substr(amp + 1, semi - amp - 1);
        if (name == "lt")
            out += '<';
        else if (name == "gt")
            out += '>';
        else if (name == "amp")
            out += '&';
        else if (name == "quot")
            out += '"';
        else if (name == "apos")
            out += '\'';
        else if (name.size() > 1 && name[0] == '#')
        {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string digits(name.substr(hex ? 2 : 1));
            char* end = nullptr;
            const unsigned long code = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
            // strtoul stops at the first character that is not a digit, so "&#12z;" leaves *end at
            // 'z'. That reference, like "&#x;" with no digits, is copied as written.
            if (digits.empty() || *end)
                out.append(text.substr(amp, semi - amp + 1));
            else
                AppendUtf8(out, code);
        }
        else
            out.append(text.substr(amp, semi - amp + 1));
        at = semi + 1;
    }
}

void CXmlStream::Feed(const char* data, size_t size)
{
    m_buffer.append(data, size);
    while (Token())
    {
    }
    // What was handled leaves the buffer; a cut-off token waits for more.
    m_buffer.erase(0, m_at);
    // m_searched counts from m_at, not from the start of the buffer, so it stays right when the
    // unhandled rest moves to the front.
    m_at = 0;
}

void CXmlStream::Finish()
{
    while (Token())
    {
    }
    // Blanks after the root stay in the buffer because no '<' comes to end the run, and they are
    // allowed. Other leftovers are a token that never ended.
    const size_t left = m_buffer.find_first_not_of(" \t\r\n", m_at);
    if (left != std::string::npos || !m_open.empty() || !m_sawRoot)
        Fail("the markup ends early");
}

bool CXmlStream::Token()
{
    const char* text = m_buffer.data();
    const size_t size = m_buffer.size();
    if (m_at >= size)
        return false;
    // Text is handled only once the '<' after it has arrived, so a run split between pieces still
    // reaches the handler in one call.
    if (text[m_at] != '<')
    {
        const void* lt = std::memchr(text + m_at + m_searched, '<', size - m_at - m_searched);
        if (!lt)
        {
            m_searched = size - m_at; // the text may go on in the next piece
            return false;
        }
        m_searched = 0;
        const size_t end = size_t(static_cast<const char*>(lt) - text);
        const std::string_view run(text + m_at, end - m_at);
        const bool blank = run.find_first_not_of(" \t\r\n") == std::string_view::npos;
        if (!blank)
            Count(1);
        // Blank runs inside the root are reported although they were not counted; outside it they
        // are dropped.
        if (!m_open.empty())
            m_handler.Text(run, false);
        else if (!blank)
            Fail("text outside the root element");
        m_at = end;
        return true;
    }
    const std::string_view rest(text + m_at, size - m_at);
    // A token cut off by the end of a piece is searched on from where the
    // search stopped, so a long one costs its length once, not once a piece.
    auto find = [&](const char* close, size_t from)
    {
        const size_t length = std::strlen(close);
        // The search backs up by one character less than `close` has, as the terminator itself may
        // be split between pieces: with 10 characters searched for "-->", it resumes at 8.
        const size_t end = rest.find(
            close, std::max(from, m_searched + 1 > length ? m_searched + 1 - length : size_t(0)));
        m_searched = end == std::string_view::npos ? rest.size() : 0;
        return end;
    };
    auto skipTo = [&](const char* close, size_t from) -> bool
    {
        const size_t end = find(close, from);
        if (end == std::string_view::npos)
            return false;
        m_at += end + std::strlen(close);
        return true;
    };
    if (rest.size() < 2)
        return false;
    if (rest[1] == '?')
        return skipTo("?>", 2);
    if (rest[1] == '!')
    {
        // "<![CDATA[" is nine characters long, so the kind of token is decided only when that many
        // are there.
        if (rest.size() < 9)
            return false;
        if (rest.compare(0, 4, "<!--") == 0)
            return skipTo("-->", 4);
        if (rest.compare(0, 9, "<![CDATA[") == 0)
        {
            const size_t end = find("]]>", 9);
            if (end == std::string_view::npos)
                return false;
            if (m_open.empty())
                Fail("text outside the root element");
            Count(1);
            m_handler.Text(rest.substr(9, end - 9), true);
            m_at += end + 3;
            return true;
        }
        // A document type: its internal subset ends with "]>".
        const size_t close = rest.find('>', m_searched);
        if (close == std::string_view::npos)
        {
            m_searched = rest.size();
            return false;
        }
        // With a '[' before the first '>', that '>' may belong to a declaration inside the subset,
        // so the end is looked for as "]>" instead.
        const size_t bracket = rest.substr(0, close).find('[');
        return bracket != std::string_view::npos ? skipTo("]>", bracket) : skipTo(">", 2);
    }
    // A start or end tag: find its end, stepping over quoted values.
    size_t end = std::max<size_t>(1, m_searched);
    char quote = m_quote;
    for (; end < rest.size(); ++end)
    {
        const char c = rest[end];
        if (quote)
            quote = c == quote ? 0 : quote;
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '>')
            break;
    }
    // A quoted value may hold '>', so the open quote is kept with the position. If a piece ends
    // after <a b="x, m_searched is 7 and m_quote is the double quote, and a '>' that comes next is
    // read as part of the value.
    if (end >= rest.size())
    {
        m_searched = end;
        m_quote = quote;
        return false;
    }
    m_searched = 0;
    m_quote = 0;
    m_at += end + 1;
    std::string_view tag = rest.substr(1, end - 1);
    if (tag.empty())
        Fail("an empty tag");
    if (tag[0] == '/')
    {
        std::string_view name = tag.substr(1);
        while (!name.empty() && IsSpace(name.back()))
            name.remove_suffix(1);
        // Names are compared with their prefixes, so </a:p> does not close <b:p>, though the
        // handler sees "p" for both.
        if (m_open.empty() || m_open.back() != name)
            Fail("the end tag </" + std::string(name) + "> does not match");
        // The element is popped before End is called, so Depth() there gives the parent's depth:
        // the root sees 1 in Start and 0 in End.
        m_open.pop_back();
        m_handler.End(Local(name));
        return true;
    }
    const bool closed = tag.back() == '/';
    if (closed)
        tag.remove_suffix(1);
    size_t at = 0;
    while (at < tag.size() && !IsSpace(tag[at]))
        ++at;
    const std::string_view name = tag.substr(0, at);
    if (name.empty())
        Fail("an element without a name");
    if (m_open.empty() && m_sawRoot)
        Fail("a second root element");
    m_attributes.clear();
    while (true)
    {
        while (at < tag.size() && IsSpace(tag[at]))
            ++at;
        if (at >= tag.size())
            break;
        const size_t nameStart = at;
        while (at < tag.size() && tag[at] != '=' && !IsSpace(tag[at]))
            ++at;
        const std::string_view attribute = tag.substr(nameStart, at - nameStart);
        while (at < tag.size() && IsSpace(tag[at]))
            ++at;
        if (at >= tag.size() || tag[at] != '=')
            Fail("attribute " + std::string(attribute) + " has no value");
        ++at;
        while (at < tag.size() && IsSpace(tag[at]))
            ++at;
        if (at >= tag.size() || (tag[at] != '"' && tag[at] != '\''))
            Fail("attribute " + std::string(attribute) + " is not quoted");
        const char quote = tag[at++];
        const size_t close = tag.find(quote, at);
        if (close == std::string_view::npos)
            Fail("attribute " + std::string(attribute) + " is not closed");
        // Namespace declarations are neither reported nor counted.
        if (attribute == "xmlns" || attribute.substr(0, 6) == "xmlns:")
        {
            at = close + 1;
            continue;
        }
        Attribute& a = m_attributes.emplace_back();
        // Dropping the prefix can leave two attributes with one name: id="256" r:id="rId2" gives
        // "id" twice, in the order written.
        a.name = Local(attribute);
        Decode(tag.substr(at, close - at), a.value);
        at = close + 1;
    }
    Count(1 + m_attributes.size());
    m_sawRoot = true;
    m_open.emplace_back(name);
    // The element is already in m_open here, so level 256 passes and level 257 throws before its
    // Start.
    if (m_open.size() > size_t(CXmlNesting::kMaxDepth))
        throw CPackageError(CXmlNesting::Message(m_part));
    m_handler.Start(Local(name), m_attributes);
    // A self-closing tag is reported as Start and then End, so a handler needs no case of its own
    // for it.
    if (closed)
    {
        m_open.pop_back();
        m_handler.End(Local(name));
    }
    return true;
}
