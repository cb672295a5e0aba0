#pragma once

// Small question banks written in the tests: questions, choices, pictures
// in the bank's encoding (header and Base64 pixel data) and tables.

#include <sodium.h>

#include <cstdint>
#include <string>
#include <vector>

namespace bank_test
{

inline std::string Base64(const std::string& bytes)
{
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.size() - 1); // the terminating zero
    return out;
}

// Pixel bytes of a bottom-up bitmap of that size, every byte `fill`.
inline std::string Pixels(int width, int height, int bits, char fill = '\x11')
{
    size_t row = (static_cast<size_t>(bits) * width + 31) / 32 * 4;
    return std::string(row * height, fill);
}

// The header and data of a picture; `palette` entries like "#0A0B0C".
inline std::string PictureData(int width, int height, int bits = 24,
                               const std::vector<std::string>& palette = {},
                               const std::string& pixels = "")
{
    std::string xml = "<pict-header><width>" + std::to_string(width) + "</width><height>" +
                      std::to_string(height) + "</height><bits-per-pixel>" + std::to_string(bits) +
                      "</bits-per-pixel>";
    if (!palette.empty())
    {
        xml += "<palette>";
        for (const std::string& colour : palette)
            xml += "<color>" + colour + "</color>";
        xml += "</palette>";
    }
    return xml + "</pict-header><pict-data>" +
           Base64(pixels.empty() ? Pixels(width, height, bits) : pixels) + "</pict-data>";
}

// A picture element of the question text: its width and its picture.
inline std::string Picture(int width, int height, int reserve = -1)
{
    return "<picture><width>" + std::to_string(reserve < 0 ? width : reserve) + "</width>" +
           PictureData(width, height) + "</picture>";
}

struct Question
{
    std::string type = "mc";
    std::string text = "What is it?"; // the inside of <text>, as XML
    std::vector<std::string> choices; // the inside of each choice, as XML
    std::string answer = "A";
    std::string points = "5";
    std::string objective = "Objective";
};

inline std::string QuestionXml(const Question& q)
{
    std::string xml = "<question type=\"" + q.type + "\"><info><points>" + q.points +
                      "</points><text-objective>" + q.objective +
                      "</text-objective><difficulty>Easy</difficulty></info><text>" + q.text +
                      "</text><answer>" + q.answer + "</answer>";
    if (!q.choices.empty())
    {
        xml += "<choices>";
        for (size_t i = 0; i < q.choices.size(); ++i)
        {
            std::string tag = std::string("choice-") + static_cast<char>('a' + i);
            xml += "<" + tag + ">" + q.choices[i] + "</" + tag + ">";
        }
        xml += "</choices>";
    }
    return xml + "</question>";
}

inline std::string Bank(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<examview>\n" + body + "\n</examview>\n";
}

} // namespace bank_test
