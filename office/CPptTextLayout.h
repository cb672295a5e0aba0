#pragma once

#include <string>
#include <vector>

// Where the characters of a text box fall: line breaks and character
// positions. The measure is a fixed model (narrow characters half the font
// size wide, wide characters the full size, lines 1.2 times the size), so
// the same text always lays out the same way, in tests and on screen.
class CPptTextLayout
{
public:
    struct Paragraph
    {
        std::u32string text;  // without its paragraph mark
        double fontSize = 18; // points
    };
    struct Line
    {
        size_t start = 0;  // first character, 0-based, in the whole text
        size_t length = 0; // characters, the paragraph mark included
        double top = 0;    // from the top of the text area
        double height = 0;
        std::vector<double> x; // left edge of each character of the line
        std::vector<double> w; // width of each character
    };

    // The text of one text body and its lines, kept by the shape until its
    // presentation changes, so a text is laid out once per change.
    struct Cache
    {
        unsigned long long revision = 0;
        const void* body = nullptr;
        bool hasLines = false;
        std::u32string text;
        std::vector<Line> lines;
        double left = 0, top = 0; // of the text area on the slide
    };

    // Lays out paragraphs in a text area `width` points wide; `wrap` false
    // keeps each paragraph on one line (breaks "\v" still apply).
    static std::vector<Line> Layout(const std::vector<Paragraph>& paragraphs, double width,
                                    bool wrap);
    static double CharWidth(char32_t c, double fontSize);
    static double LineHeight(double fontSize) { return fontSize * 1.2; }
};
