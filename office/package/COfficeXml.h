#pragma once

#include "office/package/TextCase.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>

// Small helpers for the presentation and drawing markup: units, part and
// relationship type names, case-blind comparison and the text of a node.
// Kept in one place so every part reads and writes the same way.
class COfficeXml
{
public:
    static constexpr double kEmuPerPoint = 12700.0;

    static const char* const kRelOfficeDocument;
    static const char* const kRelSlide;
    static const char* const kRelSlideLayout;
    static const char* const kRelSlideMaster;
    static const char* const kRelImage;
    static const char* const kRelTags;
    static const char* const kRelNotesSlide;
    static const char* const kRelThemeOverride;
    static const char* const kRelChartUserShapes;
    static const char* const kTypeSlide;
    static const char* const kTypeTags;
    static const char* const kTypePresentation;
    static const char* const kTypeTemplate;

    static int64_t ToEmu(double points);
    static double ToPoints(int64_t emu);
    static int64_t AttrEmu(const pugi::xml_node& node, const char* name, int64_t fallback = 0);

    // First child element, created when missing (placed first when `front`).
    static pugi::xml_node Child(pugi::xml_node parent, const char* name, bool front = false);

    // Number of characters (code points) of UTF-8 text, and the byte offset
    // of character `index` (0-based).
    static size_t CharCount(const std::string& text);
    static size_t ByteOffset(const std::string& text, size_t index);
    // Splits UTF-8 text into code points.
    static std::u32string Decode(std::string_view text);
    // Appends the code points of `text` to `out`, the first `most` of them.
    static void DecodeTo(std::string_view text, std::u32string& out, size_t most = SIZE_MAX);
    static std::string Encode(std::u32string_view text);

    // The XML of a document or node, with the declaration Office expects.
    static std::string Serialize(const pugi::xml_document& doc);
    static std::string NodeXml(const pugi::xml_node& node);
    // Parses and keeps whitespace-only text (a blank run of text matters).
    static pugi::xml_parse_result Parse(pugi::xml_document& doc, const std::string& xml);
};
