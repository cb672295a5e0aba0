#pragma once

#include <memory>
#include <string>
#include <vector>

class CTextBodyLayout;

// Where the characters of plain paragraphs fall: line breaks and character
// positions, measured with the same Pango layout the slides are drawn with,
// so the presentation engine's text (and the question-bank builder) breaks
// lines where they are drawn. Paragraphs of one look each are also laid out
// for drawing (the workbook previews' cells).
class CPlainTextLayout
{
public:
    struct Paragraph
    {
        std::u32string text;  // without its paragraph mark
        double fontSize = 18; // points
        // The program's own templates set their text in Arial.
        std::string typeface = "Arial";
        bool bold = false, italic = false, underline = false;
        std::string colour{}; // "RRGGBB", or empty for the theme's text colour
        char align = 'l';     // 'l', 'c' or 'r'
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

    // Lays out paragraphs of plain text in a text area `width` points wide;
    // `wrap` false keeps each paragraph on one line (breaks "\v" still apply).
    static std::vector<Line> Layout(const std::vector<Paragraph>& paragraphs, double width,
                                    bool wrap);
    // The same lay-out, to draw: unwrapped lines align within `width`,
    // overflowing it on both sides when centred.
    static std::shared_ptr<const CTextBodyLayout> Of(const std::vector<Paragraph>& paragraphs,
                                                     double width, bool wrap);
    static double CharWidth(char32_t c, double fontSize, const std::string& typeface = "Arial");
    // The height of one line of text in `typeface`.
    static double LineHeight(double fontSize, const std::string& typeface = "Arial");
};
