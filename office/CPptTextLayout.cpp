/*
 * Breaks paragraphs into lines and works out where each character falls, using only arithmetic on
 * the font size. Layout walks a paragraph word by word, measures with CharWidth and stamps each
 * finished line with a running top. Line starts count through the paragraphs joined with one mark
 * between them.
 */
#include "office/CPptTextLayout.h"

namespace
{

bool IsWide(char32_t c)
{
    // Both ends of a range belong to it: U+4E2D lies in 0x2E80 to 0xA4CF and is wide, while 'A'
    // (0x41) falls in none.
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

} // namespace

double CPptTextLayout::CharWidth(char32_t c, double fontSize)
{
    // Break marks take no width but still get an entry in a line's x and w, so index and character
    // stay in step.
    if (c == U'\r' || c == U'\v' || c == U'\n')
        return 0;
    return IsWide(c) ? fontSize : fontSize * 0.5;
}

std::vector<CPptTextLayout::Line> CPptTextLayout::Layout(const std::vector<Paragraph>& paragraphs,
                                                         double width, bool wrap)
{
    std::vector<Line> lines;
    size_t offset = 0;
    double top = 0;
    for (size_t p = 0; p < paragraphs.size(); ++p)
    {
        const std::u32string& text = paragraphs[p].text;
        double size = paragraphs[p].fontSize > 0 ? paragraphs[p].fontSize : 18;
        Line line;
        line.start = offset;
        line.height = LineHeight(size);
        double x = 0;
        bool hasInk = false;
        auto finish = [&](size_t nextStart)
        {
            line.top = top;
            top += line.height;
            lines.push_back(line);
            line = Line();
            line.start = nextStart;
            line.height = LineHeight(size);
            x = 0;
            hasInk = false;
        };
        auto put = [&](char32_t c)
        {
            double w = CharWidth(c, size);
            line.x.push_back(x);
            line.w.push_back(w);
            ++line.length;
            x += w;
        };
        size_t i = 0;
        while (i < text.size())
        {
            char32_t c = text[i];
            if (c == U'\v')
            {
                put(c);
                finish(offset + i + 1);
                ++i;
                continue;
            }
            if (c == U' ' || c == U'\t')
            {
                put(c); // blanks hang past the edge and never break a line
                ++i;
                continue;
            }
            // A word: letters up to the next blank; a wide character is a word
            // of its own, since such text breaks between any two characters.
            size_t end = i + 1;
            if (!IsWide(c))
                while (end < text.size() && text[end] != U' ' && text[end] != U'\t' &&
                       text[end] != U'\v' && !IsWide(text[end]))
                    ++end;
            double wordWidth = 0;
            for (size_t k = i; k < end; ++k)
                wordWidth += CharWidth(text[k], size);
            // With size 20, width 50 and "ab cd ef", "cd" ends at exactly 50 and stays. The blank
            // after it hangs to 60 and "ef" would reach 80, so a new line starts at offset 6.
            if (wrap && hasInk && x + wordWidth > width)
                finish(offset + i);
            for (size_t k = i; k < end; ++k)
            {
                double w = CharWidth(text[k], size);
                // A word wider than the area is split here. Because hasInk must be set first, even
                // an area narrower than one character takes one per line.
                if (wrap && x + w > width && line.length > 0 && hasInk)
                    finish(offset + k);
                put(text[k]);
                hasInk = true;
            }
            i = end;
        }
        if (p + 1 < paragraphs.size())
            put(U'\r');
        // The last line is closed here, outside the loop, so an empty paragraph still gives one
        // line.
        line.top = top;
        top += line.height;
        lines.push_back(line);
        offset += text.size() + 1;
    }
    return lines;
}
