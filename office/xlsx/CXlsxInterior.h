#pragma once

#include <cstdint>

#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxStyles.h"

// The fill of a range: getters read the top-left cell, setters change every cell.
class CXlsxInterior
{
public:
    static constexpr uint32_t kNoFill = CXlsxStyles::FillLook::kNone;

    explicit CXlsxInterior(const CXlsxRange& range);

    // COLORREF of a solid fill; white when the cell has no fill.
    uint32_t Color() const;
    // A solid fill of the colour.
    void SetColor(uint32_t colorref);
    void Clear();

private:
    CXlsxRange m_range;
};
