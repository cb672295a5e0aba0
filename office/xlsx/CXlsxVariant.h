#pragma once

#include <string>

// One cell value as the object model hands it out: empty, a number, a text,
// a truth value, an error text, or a date (a day serial that the cell's number
// format marks as a date). Dates use the 1900 day count spreadsheets use,
// 1900-02-29 included.
class CXlsxVariant
{
public:
    enum class Kind
    {
        Empty,
        Number,
        Text,
        Bool,
        Error,
        Date,
    };

    CXlsxVariant() = default;
    CXlsxVariant(double number) : m_kind(Kind::Number), m_number(number) {}
    CXlsxVariant(int number) : m_kind(Kind::Number), m_number(number) {}
    CXlsxVariant(const char* text) : m_kind(Kind::Text), m_text(text) {}
    CXlsxVariant(std::string text) : m_kind(Kind::Text), m_text(std::move(text)) {}

    static CXlsxVariant Bool(bool value);
    static CXlsxVariant Error(const std::string& code);
    static CXlsxVariant Date(double serial);
    // The date serial of a calendar day; false when the day does not exist.
    static bool SerialFromDate(int year, int month, int day, double& serial);
    // The calendar day of a serial; false for serials before 1900-01-01 or
    // beyond 9999-12-31.
    static bool DateFromSerial(double serial, int& year, int& month, int& day);

    Kind GetKind() const { return m_kind; }
    bool IsEmpty() const { return m_kind == Kind::Empty; }
    bool IsNumber() const { return m_kind == Kind::Number; }
    bool IsText() const { return m_kind == Kind::Text; }
    bool IsDate() const { return m_kind == Kind::Date; }
    // The number (also of a date or a truth value); 0 otherwise.
    double Number() const { return m_number; }
    // The text of a text or an error value; empty otherwise.
    const std::string& Text() const { return m_text; }
    // The value as a cell in "General" format shows it (numbers with up to
    // 15 significant digits, truth values TRUE/FALSE, dates as day serials).
    std::string ToString() const;
    // A number in the shortest form that reads back to the same double.
    static std::string NumberText(double value);

    bool operator==(const CXlsxVariant& other) const = default;

private:
    Kind m_kind = Kind::Empty;
    double m_number = 0;
    std::string m_text;
};
