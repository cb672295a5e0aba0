#pragma once

#include <cstdint>
#include <string>

#include "office/xlsx/CXlsxRange.h"

// The font of a range: getters read the top-left cell, setters change every cell.
class CXlsxFont
{
public:
    explicit CXlsxFont(const CXlsxRange& range);

    // COLORREF (0x00BBGGRR); black when the font names no colour.
    uint32_t Color() const;
    void SetColor(uint32_t colorref);
    bool Bold() const;
    void SetBold(bool bold);
    bool Italic() const;
    void SetItalic(bool italic);
    bool Underline() const;
    void SetUnderline(bool underline);
    double Size() const;
    void SetSize(double points);
    std::string Name() const;
    void SetName(const std::string& name);

private:
    CXlsxRange m_range;
};
