#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

class CPptShape;

// A run of characters of a shape's text (or of a table cell's text).
// Paragraphs are separated by "\r" and line breaks inside a paragraph are
// "\v"; positions count characters from 1. Paragraphs(n).GetText() gives the
// paragraph without its paragraph mark.
class CPptTextRange
{
public:
    // Bullet types as the callers compare them.
    static constexpr int kBulletNone = 0;
    static constexpr int kBulletUnnumbered = 1;
    static constexpr int kBulletNumbered = 2;

    CPptTextRange(std::shared_ptr<CPptShape> shape, pugi::xml_node body, size_t start,
                  size_t length, bool whole);

    std::string GetText() const;
    // Replaces the characters of the range; "\r\n", "\r" and "\n" end a
    // paragraph. Paragraph and character formatting of the replaced
    // paragraphs is kept.
    void SetText(const std::string& text) const;
    int GetStart() const { return static_cast<int>(m_start) + 1; }
    int GetLength() const { return static_cast<int>(m_length); }

    // Sub-ranges: paragraph, line (as laid out) or characters, counted from
    // 1 inside this range. Outside the text they give an empty range at its
    // end.
    CPptTextRange Paragraphs(int start, int length = 1) const;
    CPptTextRange Lines(int start, int length = 1) const;
    CPptTextRange Characters(int start, int length = 1) const;
    int CountParagraphs() const;
    int CountLines() const;

    // Bounds on the slide, in points, from the engine's text layout.
    double GetBoundLeft() const;
    double GetBoundTop() const;
    double GetBoundWidth() const;
    double GetBoundHeight() const;

    // Character formatting of the range (applied to whole runs).
    double GetFontSize() const;
    void SetFontSize(double points) const;
    std::string GetFontName() const;
    void SetFontName(const std::string& name) const;
    void SetFontBold(int bold) const;
    void SetFontColor(unsigned rgb) const;

    // Paragraph formatting of the paragraphs the range touches.
    int GetBulletType() const;
    void SetBulletType(int type) const;
    // Numbered style: 1 "A.", 3 "1.", others numbered "1." as well.
    void SetBulletStyle(int style) const;
    // An unnumbered bullet showing that character.
    void SetBulletCharacter(int character) const;
    void SetBulletFontName(const std::string& name) const;
    // 1 left, 2 centre, 3 right.
    void SetAlignment(int alignment) const;

private:
    struct Bounds
    {
        double left = 0, top = 0, width = 0, height = 0;
    };
    Bounds ComputeBounds() const;
    std::vector<pugi::xml_node> TouchedParagraphs() const;
    std::vector<pugi::xml_node> TouchedRuns() const;
    void Touch() const;

    std::shared_ptr<CPptShape> m_shape;
    mutable pugi::xml_node m_body;
    size_t m_start;
    mutable size_t m_length;
    bool m_whole;
};
