#pragma once

#include <string>

// Formula text as cells store it (no leading '=').
class CXlsxFormula
{
public:
    // The formula of a cell copied `rows` down and `columns` right: relative
    // cell, column and row references move, absolute parts ($) stay, text in
    // quotes and function names are left alone. A reference moved off the
    // sheet becomes #REF!, as a spreadsheet writes it.
    static std::string Shift(const std::string& formula, int rows, int columns);
};
