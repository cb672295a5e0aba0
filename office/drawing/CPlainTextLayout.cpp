/*
 * Lays out and measures plain text by first writing it as a small DrawingML text body in memory,
 * then giving that to CTextBodyLayout. Layout() takes its lines from Of(), and the two measuring
 * functions lay out a one-paragraph sample through Layout(). No state is kept here, so each call
 * builds and lays out a new document.
 */
#include "office/drawing/CPlainTextLayout.h"

#include "office/drawing/CDrawingContext.h"
#include "office/drawing/CTextBodyLayout.h"
#include "office/package/COfficeXml.h"

#include <cstdio>

namespace
{

// A text body of plain runs, one per paragraph, as the drawing reads them.
void BodyOf(const std::vector<CPlainTextLayout::Paragraph>& paragraphs, bool wrap,
            pugi::xml_document& doc)
{
    pugi::xml_node body = doc.append_child("a:txBody");
    body.append_child("a:bodyPr").append_attribute("wrap") = wrap ? "square" : "none";
    for (const CPlainTextLayout::Paragraph& paragraph : paragraphs)
    {
        pugi::xml_node p = body.append_child("a:p");
        char size[32];
        // The sz attribute counts hundredths of a point, so 10.5 is written as "1050"; a size of
        // zero or less becomes 18 points.
        std::snprintf(size, sizeof size, "%.0f",
                      paragraph.fontSize > 0 ? paragraph.fontSize * 100 : 1800);
        // Any other align value writes no a:pPr, which leaves the paragraph at the default
        // alignment.
        if (paragraph.align == 'c' || paragraph.align == 'r')
            p.append_child("a:pPr").append_attribute("algn") = paragraph.align == 'c' ? "ctr" : "r";
        auto props = [&](pugi::xml_node rPr)
        {
            rPr.append_attribute("sz") = size;
            if (paragraph.bold)
                rPr.append_attribute("b") = "1";
            if (paragraph.italic)
                rPr.append_attribute("i") = "1";
            if (paragraph.underline)
                rPr.append_attribute("u") = "sng";
            if (!paragraph.colour.empty())
                rPr.append_child("a:solidFill").append_child("a:srgbClr").append_attribute("val") =
                    paragraph.colour.c_str();
            rPr.append_child("a:latin").append_attribute("typeface") = paragraph.typeface.c_str();
        };
        size_t from = 0;
        const std::u32string& text = paragraph.text;
        // Runs one step past the end so that the last stretch is written too: "ab\vc" gives the
        // run "ab", a break, then the run "c". Two \v in a row give two breaks with no empty run
        // between them.
        for (size_t i = 0; i <= text.size(); ++i)
        {
            if (i < text.size() && text[i] != U'\v')
                continue;
            if (i > from)
            {
                pugi::xml_node r = p.append_child("a:r");
                props(r.append_child("a:rPr"));
                r.append_child("a:t").text() =
                    COfficeXml::Encode(std::u32string_view(text).substr(from, i - from)).c_str();
            }
            if (i < text.size())
                props(p.append_child("a:br").append_child("a:rPr"));
            from = i + 1;
        }
        // An empty paragraph has no runs, so its size and typeface are stated only here;
        // LineHeight() measures just such a paragraph.
        props(p.append_child("a:endParaRPr"));
    }
}

} // namespace

std::shared_ptr<const CTextBodyLayout>
CPlainTextLayout::Of(const std::vector<Paragraph>& paragraphs, double width, bool wrap)
{
    pugi::xml_document doc;
    BodyOf(paragraphs, wrap, doc);
    CTextBodyLayout::Settings settings;
    settings.width = width;
    settings.wrap = wrap;
    settings.cachedFields = true;
    return CTextBodyLayout::Of(doc.first_child(), {}, settings, CDrawingContext());
}

std::vector<CPlainTextLayout::Line>
CPlainTextLayout::Layout(const std::vector<Paragraph>& paragraphs, double width, bool wrap)
{
    return Of(paragraphs, width, wrap)->Lines();
}

double CPlainTextLayout::CharWidth(char32_t c, double fontSize, const std::string& typeface)
{
    // Answered before any layout, since \v would become a break and not a run with a width.
    if (c == U'\r' || c == U'\v' || c == U'\n')
        return 0;
    std::vector<Line> lines = Layout({{std::u32string(1, c), fontSize, typeface}}, 0, false);
    return lines.empty() || lines[0].w.empty() ? 0 : lines[0].w[0];
}

double CPlainTextLayout::LineHeight(double fontSize, const std::string& typeface)
{
    std::vector<Line> lines = Layout({{U"", fontSize, typeface}}, 0, false);
    // Without a line to measure, 1.2 times the size stands in: 10 points give 12.
    return lines.empty() ? fontSize * 1.2 : lines[0].height;
}
