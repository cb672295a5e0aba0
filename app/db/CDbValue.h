#pragma once

#include <cstdint>
#include <string>

// One field value of a record set, or one bound parameter: the kinds the
// program's columns hold. A date is kept as its "%Y-%m-%d %H:%M:%S" text.
class CDbValue
{
public:
    enum class Kind
    {
        Null,
        Integer,
        Single,
        Double,
        Date,
        Text
    };

    CDbValue() = default;
    CDbValue(std::nullptr_t) {}
    CDbValue(int v) : m_kind(Kind::Integer), m_int(v) {}
    CDbValue(long v) : m_kind(Kind::Integer), m_int(v) {}
    CDbValue(long long v) : m_kind(Kind::Integer), m_int(v) {}
    CDbValue(double v) : m_kind(Kind::Double), m_real(v) {}
    CDbValue(const char* v) : m_kind(Kind::Text), m_text(v ? v : "") {}
    CDbValue(std::string v) : m_kind(Kind::Text), m_text(std::move(v)) {}

    static CDbValue Single(float v);
    static CDbValue Date(std::string normalizedText);

    Kind GetKind() const { return m_kind; }
    bool IsNull() const { return m_kind == Kind::Null; }
    bool IsNumber() const
    {
        return m_kind == Kind::Integer || m_kind == Kind::Single || m_kind == Kind::Double;
    }
    long long AsInteger() const { return m_int; }
    double AsReal() const { return m_kind == Kind::Integer ? static_cast<double>(m_int) : m_real; }
    const std::string& AsText() const { return m_text; }

    // The value as text: numbers in their shortest exact form, NULL empty.
    std::string ToText() const;
    // A number read from the value; false for NULL, dates and text that is no
    // number (surrounding blanks allowed).
    bool ToNumber(double& out) const;
    // The value as a whole number: rounded and held to the int range; 0 for
    // NULL, dates and text that is no number.
    int ToInt() const;

    // Exact equality of kind and content (NULL equals NULL).
    bool operator==(const CDbValue& other) const;

private:
    Kind m_kind = Kind::Null;
    long long m_int = 0;
    double m_real = 0;
    std::string m_text;
};
