#pragma once

// Mutations of office packages for the readers' fuzz tests: each round takes
// a seed file and damages it one way (byte flips, truncation, deep nesting
// under the root or inside any element, huge texts, numbers out of range,
// bad relationships, list entries repeated, part names that climb out of the
// package or name a drive, floods of empty elements, attributes or texts in
// any part, one relationship listed thousands of times, a list written twice,
// floods of elements among a drawing's anchors, a style record with a child
// repeated hundreds of thousands of times, thousands of cells that all refer
// to one shared text of up to a megabyte, or the zip itself: flipped bytes,
// entries sharing one stream, sizes that add up past the package cap, an end
// record planted in the zip comment).
// A fixed seed keeps every round repeatable: fewer rounds (FuzzRounds) run
// the first of the same ones.

#include "office/package/CZipPackage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

class PackageFuzzer
{
public:
    static constexpr unsigned kSeed = 20121214;

    static std::string ReadFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    explicit PackageFuzzer(unsigned seed = kSeed) : m_random(seed) {}

    // Damages the seeds in turn for `rounds` rounds and holds each result to
    // `sound(bytes, failure)`, naming the round, seed and damage that fail.
    template <class Sound>
    void Rounds(const std::vector<std::filesystem::path>& seeds, int rounds, Sound sound)
    {
        for (int round = 0; round < rounds; ++round)
        {
            const std::filesystem::path& seed = seeds[size_t(round) % seeds.size()];
            std::string what, failure;
            const std::string bytes = Mutate(ReadFile(seed), what);
            EXPECT_TRUE(sound(bytes, failure))
                << "round " << round << ", " << seed.filename() << ", " << what << ": " << failure;
        }
    }

    // The damaged bytes of a package file, and what was done to it.
    std::string Mutate(const std::string& zipBytes, std::string& what)
    {
        const int kind = int(m_random() % 18);
        if (kind == 11)
        {
            const int zip = int(m_random() % 3);
            return zip == 0   ? SharedStreams(zipBytes, what)
                   : zip == 1 ? Oversized(zipBytes, what)
                              : FalseEndRecord(zipBytes, what);
        }
        if (kind == 7)
        {
            // The zip itself: flipped bytes anywhere, mostly in the directory.
            std::string bytes = zipBytes;
            for (int i = 0; i < 1 + int(m_random() % 8); ++i)
            {
                const size_t at =
                    m_random() % 2
                        ? bytes.size() - 1 - m_random() % std::min<size_t>(bytes.size(), 200)
                        : m_random() % bytes.size();
                bytes[at] = char(bytes[at] ^ (1 << (m_random() % 8)));
            }
            what = "zip bytes flipped";
            return bytes;
        }
        CZipPackage package = CZipPackage::OpenBytes(zipBytes);
        const std::vector<std::string>& names = package.PartNames();
        // Drawings and style sheets for their own kinds, where the seed has one.
        std::vector<std::string> own;
        for (const std::string& name : names)
            if ((kind == 15 && name.find("drawings/drawing") != std::string::npos &&
                 name.find("_rels") == std::string::npos) ||
                (kind == 16 && name.find("styles.xml") != std::string::npos) ||
                (kind == 17 && name.find("worksheets/sheet") != std::string::npos &&
                 name.find("_rels") == std::string::npos))
                own.push_back(name);
        const std::string part =
            own.empty() ? names[m_random() % names.size()] : own[m_random() % own.size()];
        std::string text = package.ReadPart(part);
        what = part + ": ";
        switch (kind)
        {
        case 0:
            for (int i = 0; i < 1 + int(m_random() % 8) && !text.empty(); ++i)
            {
                const size_t at = m_random() % text.size();
                text[at] = char(text[at] ^ (1 << (m_random() % 8)));
            }
            what += "bytes flipped";
            break;
        case 1:
            text = text.substr(0, text.empty() ? 0 : m_random() % text.size());
            what += "truncated";
            break;
        case 2:
        {
            // Nested elements under the root, deeper than any stack allows
            // for a walk that recurses.
            const size_t at = RootContent(text);
            const int depth = 20000 + int(m_random() % 80000);
            text.insert(at, Nested(depth));
            what += "nested " + std::to_string(depth) + " deep";
            break;
        }
        case 3:
        {
            const std::string huge(size_t(1 + m_random() % 4) << 20, 'W');
            const std::regex value("(<(?:v|t|a:t)>)[^<]*(</)");
            if (std::regex_search(text, value))
                text = std::regex_replace(text, value, "$1" + huge + "$2",
                                          std::regex_constants::format_first_only);
            else
                text.insert(RootContent(text), "<t>" + huge + "</t>");
            what += "huge text";
            break;
        }
        case 4:
        {
            static const char* const numbers[] = {
                "-1",    "0",           "2147483648", "99999999999999999999",
                "1e308", "-2147483649", "4294967295"};
            const std::string n = numbers[m_random() % 7];
            const std::regex attribute("((?:r|s|t|id|idx|val|x|y|cx|cy|count|sheetId|numFmtId|"
                                       "fontId|fillId|borderId|xfId)="
                                       "\")[^\"]*\"");
            text = std::regex_replace(text, attribute, "$1" + n + "\"");
            text = std::regex_replace(text, std::regex("<v>[^<]*</v>"), "<v>" + n + "</v>");
            text = std::regex_replace(text, std::regex("ref=\"[^\"]*\""), "ref=\"XFD1048577:A0\"");
            what += "numbers out of range (" + n + ")";
            break;
        }
        case 5:
        {
            // A relationship part pointing anywhere.
            std::string rels;
            for (const std::string& name : names)
                if (name.find(".rels") != std::string::npos && m_random() % 2 == 0)
                    rels = name;
            if (rels.empty())
                rels = "_rels/.rels";
            text = package.HasPart(rels) ? package.ReadPart(rels) : "";
            static const char* const targets[] = {
                "../../../../etc/passwd", "", "missing.xml", "/", "#", ".", "../"};
            const std::string target = targets[m_random() % 7];
            text = std::regex_replace(text, std::regex("Target=\"[^\"]*\""),
                                      "Target=\"" + target + "\"",
                                      m_random() % 2 ? std::regex_constants::format_first_only
                                                     : std::regex_constants::format_default);
            if (m_random() % 3 == 0)
                text = std::regex_replace(text, std::regex("Id=\"[^\"]*\""), "Id=\"rId1\"");
            package.SetPart(rels, text);
            what = rels + ": relationships to \"" + target + "\"";
            return Zip(package);
        }
        case 8:
        {
            // Nested inside an element the reader may drop or rewrite (a row,
            // a font list, a shape tree), not only under the root.
            const size_t at = ElementContent(text);
            const int depth = 5000 + int(m_random() % 50000);
            text.insert(at, Nested(depth));
            what += "nested " + std::to_string(depth) + " deep inside an element";
            break;
        }
        case 9:
        {
            // One element repeated many times: a slide, sheet, row, cell,
            // string or font listed again and again.
            const size_t start = ElementContent(text);
            const size_t open = text.rfind('<', start == 0 ? 0 : start - 1);
            const size_t end = ElementEnd(text, open);
            if (open == std::string::npos || end == std::string::npos)
            {
                what += "nothing to repeat";
                break;
            }
            const std::string element = text.substr(open, end - open);
            const int times = 500 + int(m_random() % 1500);
            std::string repeated;
            for (int i = 0; i < times; ++i)
                repeated += element;
            text.insert(end, repeated);
            what += element.substr(0, 40) + " repeated " + std::to_string(times) + " times";
            break;
        }
        case 10:
        {
            static const char* const names[] = {"../../../../escape/x.xml",
                                                "/escape/x.xml",
                                                "..\\..\\x.xml",
                                                "a/../../x.xml",
                                                "xl/./x.xml",
                                                "ppt//x.xml",
                                                "C:/escape/x.xml",
                                                "c:x.xml"};
            const std::string name = names[m_random() % std::size(names)];
            package.SetPart(name, text);
            what = "part copied as " + name;
            return Zip(package);
        }
        case 12:
        {
            // Empty elements, attributes or short texts by the hundred
            // thousand under the root; now and then past what a reader
            // builds a tree of.
            const bool past = m_random() % 16 == 0;
            const size_t count = past ? size_t(7) << 20 : 20000 + m_random() % 80000;
            static const char* const units[] = {"<a/>", "<a/>x", "<a b='' c='' d=''/>"};
            const std::string unit = past ? units[0] : units[m_random() % std::size(units)];
            std::string flood;
            flood.reserve(count * unit.size());
            for (size_t i = 0; i < count; ++i)
                flood += unit;
            text.insert(RootContent(text), flood);
            what += std::to_string(count) + " x " + unit;
            break;
        }
        case 13:
        {
            // One relationship listed thousands of times, with its own id or
            // with fresh ones.
            std::vector<std::string> rels;
            for (const std::string& name : names)
                if (name.size() > 5 && name.compare(name.size() - 5, 5, ".rels") == 0)
                    rels.push_back(name);
            if (rels.empty())
            {
                what += "no relationships to repeat";
                break;
            }
            const std::string name = rels[m_random() % rels.size()];
            std::string relsText = package.ReadPart(name);
            const size_t open = relsText.find("<Relationship ");
            const size_t end = ElementEnd(relsText, open);
            if (end == std::string::npos)
            {
                what = name + ": no relationship to repeat";
                return Zip(package);
            }
            const std::string rel = relsText.substr(open, end - open);
            const size_t id = rel.find("Id=\"");
            const size_t idEnd = id == std::string::npos ? id : rel.find('"', id + 4);
            const bool freshIds = idEnd != std::string::npos && m_random() % 2;
            const int times = 5000 + int(m_random() % 45000);
            std::string repeated;
            for (int i = 0; i < times; ++i)
                repeated +=
                    freshIds ? rel.substr(0, id + 4) + "rX" + std::to_string(i) + rel.substr(idEnd)
                             : rel;
            relsText.insert(end, repeated);
            package.SetPart(name, relsText);
            what = name + ": a relationship listed " + std::to_string(times) + " more times" +
                   (freshIds ? " with fresh ids" : "");
            return Zip(package);
        }
        case 14:
        {
            // A list (an element with elements inside) written twice: two
            // sheet lists, two cell tables, two font lists, two slide lists.
            std::vector<std::pair<size_t, size_t>> lists;
            for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1))
            {
                if (at + 1 >= text.size() || text[at + 1] == '?' || text[at + 1] == '!' ||
                    text[at + 1] == '/')
                    continue;
                const size_t close = text.find('>', at);
                if (close == std::string::npos || text[close - 1] == '/' ||
                    close + 1 >= text.size() || text[close + 1] != '<' || text[close + 2] == '/')
                    continue;
                if (const size_t end = ElementEnd(text, at); end != std::string::npos)
                    lists.emplace_back(at, end);
            }
            if (lists.empty())
            {
                what += "no list to write twice";
                break;
            }
            // Outermost lists are rare among all; pick by depth as often as not.
            const auto [open, end] =
                lists[m_random() % 2 ? m_random() % lists.size()
                                     : m_random() % std::min<size_t>(lists.size(), 4)];
            text.insert(end, text.substr(open, end - open));
            what += text.substr(open, std::min<size_t>(30, end - open)) + " written twice";
            break;
        }
        case 15:
        {
            // Elements by the hundred thousand among a drawing's anchors,
            // now and then under a root that declares a namespace of its
            // own: a save must write them back no larger than they came, as
            // the engine reads them again. A seed without a drawing gets one
            // on its first sheet.
            std::string drawing = part;
            if (own.empty())
            {
                if (!package.HasPart("xl/worksheets/sheet1.xml") ||
                    !AddRelationship(package, "xl/worksheets/_rels/sheet1.xml.rels",
                                     "<Relationship Id=\"rIdFlood\" Type=\"http://schemas."
                                     "openxmlformats.org/officeDocument/2006/relationships/"
                                     "drawing\" Target=\"../drawings/flood.xml\"/>"))
                {
                    what += "no sheet to take a drawing";
                    break;
                }
                drawing = "xl/drawings/flood.xml";
                text = "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/"
                       "spreadsheetDrawing\"></xdr:wsDr>";
            }
            const size_t count = 50000 + m_random() % 250000;
            static const char* const units[] = {"<a/>", "<xdr:oneCellAnchor/>", "<zz:x/>"};
            const std::string unit = units[m_random() % std::size(units)];
            std::string flood;
            flood.reserve(count * unit.size());
            for (size_t i = 0; i < count; ++i)
                flood += unit;
            const size_t at = RootContent(text);
            text.insert(at, flood);
            if (at > 0 && m_random() % 2)
                text.insert(at - 1, " xmlns:zz=\"urn:" + std::string(200, 'z') + "\"");
            package.SetPart(drawing, text);
            what = drawing + ": " + std::to_string(count) + " x " + unit;
            return Zip(package);
        }
        case 16:
        {
            // A child of a style record (a font's size, a fill's pattern, a
            // border's side) repeated hundreds of thousands of times.
            static const char* const records[] = {"<font>", "<fill>", "<border>",
                                                  "<xf ",   "<dxf>",  "<cellStyle "};
            const std::string record = records[m_random() % std::size(records)];
            size_t open = text.find(record);
            for (int skip = int(m_random() % 4); skip > 0 && open != std::string::npos; --skip)
                if (const size_t next = text.find(record, open + 1); next != std::string::npos)
                    open = next;
            const size_t close = open == std::string::npos ? open : text.find('>', open);
            if (close == std::string::npos || text[close - 1] == '/' || text[close + 1] != '<' ||
                text[close + 2] == '/')
            {
                what += "no " + record + " record with children";
                break;
            }
            const size_t end = ElementEnd(text, close + 1);
            if (end == std::string::npos)
            {
                what += "no child to repeat";
                break;
            }
            const std::string child = text.substr(close + 1, end - close - 1);
            // Up to some 8 MB of markup: a font's 400,000 sizes, fewer fills.
            const int times = int(
                std::min<size_t>(20000 + m_random() % 380000, (size_t(8) << 20) / child.size()));
            std::string repeated;
            repeated.reserve(child.size() * size_t(times));
            for (int i = 0; i < times; ++i)
                repeated += child;
            text.insert(close + 1, repeated);
            what +=
                child.substr(0, 40) + " repeated " + std::to_string(times) + " times in " + record;
            break;
        }
        case 17:
        {
            // Thousands of cells after the sheet's first row, every one
            // referring to one shared text of up to a megabyte: what reads
            // them must not copy the text for each. A workbook without a
            // shared-string table gets one.
            const size_t open = text.find("<sheetData");
            const size_t close = text.find("</sheetData>");
            if (own.empty() || open == std::string::npos || close == std::string::npos)
            {
                what += "no worksheet with cells";
                break;
            }
            const std::string strings = "xl/sharedStrings.xml";
            std::string table = PartOr(
                package, strings,
                "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"></sst>");
            const size_t end = table.rfind("</sst>");
            if (end == std::string::npos)
            {
                what += "no shared-string table";
                break;
            }
            size_t index = 0;
            for (size_t at = table.find("<si"); at != std::string::npos && at < end;
                 at = table.find("<si", at + 3))
                index += table[at + 3] == '>' || table[at + 3] == ' ';
            // Texts of many-byte characters now and then, so that a cut
            // lands inside one.
            const std::string unit = m_random() % 2 ? "word " : "\xC3\xA9\xE2\x82\xAC ";
            const size_t bytes = (64 << 10) + m_random() % (960 << 10);
            std::string longText;
            longText.reserve(bytes + unit.size());
            while (longText.size() < bytes)
                longText += unit;
            table.insert(end, "<si><t>" + longText + "</t></si>");
            if (!package.HasPart(strings) &&
                !AddRelationship(package, "xl/_rels/workbook.xml.rels",
                                 "<Relationship Id=\"rIdLong\" Type=\"http://schemas."
                                 "openxmlformats.org/officeDocument/2006/relationships/"
                                 "sharedStrings\" Target=\"sharedStrings.xml\"/>"))
            {
                what += "no workbook relationships";
                break;
            }
            package.SetPart(strings, table);
            // The first row stays (an answer sheet's column names); the rows
            // after it are the flood.
            const size_t firstRowEnd = text.find("</row>", open);
            const size_t keep = firstRowEnd != std::string::npos && firstRowEnd < close
                                    ? firstRowEnd + 6
                                    : text.find('>', open) + 1;
            const size_t cells = 600 + m_random() % 19400;
            const int columns = 1 + int(m_random() % 100);
            const std::string value = "\" t=\"s\"><v>" + std::to_string(index) + "</v></c>";
            std::string rows;
            rows.reserve(cells * 32);
            for (size_t c = 0; c < cells; ++c)
            {
                const int row = 2 + int(c) / columns, column = int(c) % columns;
                if (column == 0)
                    rows += (c ? "</row>" : "") + std::string("<row r=\"") + std::to_string(row) +
                            "\">";
                rows += "<c r=\"" + ColumnName(column) + std::to_string(row) + value;
            }
            rows += "</row>";
            text.replace(keep, close - keep, rows);
            what += std::to_string(cells) + " cells in " + std::to_string(columns) +
                    " columns refer to one text of " + std::to_string(longText.size()) + " bytes";
            break;
        }
        default:
            package.RemovePart(part);
            what += "removed";
            return Zip(package);
        }
        package.SetPart(part, text);
        return Zip(package);
    }

    // A package whose directory claims a part inflates to 4 GB: the reader
    // must refuse it before inflating.
    static std::string ZipBomb(const std::string& zipBytes)
    {
        std::string bytes = zipBytes;
        const std::string central("PK\x01\x02", 4), local("PK\x03\x04", 4);
        for (size_t at = bytes.find(central); at != std::string::npos;
             at = bytes.find(central, at + 4))
            for (int i = 0; i < 4; ++i)
                bytes[at + 24 + i] = '\xF0';
        for (size_t at = bytes.find(local); at != std::string::npos; at = bytes.find(local, at + 4))
            for (int i = 0; i < 4; ++i)
                bytes[at + 22 + i] = '\xF0';
        return bytes;
    }

    // Every directory entry after the first points at the first entry's
    // data, as a zip that inflates one stream many times.
    std::string SharedStreams(const std::string& zipBytes, std::string& what)
    {
        std::string bytes = zipBytes;
        const std::vector<size_t> entries = CentralEntries(bytes);
        if (entries.size() < 2)
        {
            what = "zip too small to share streams";
            return bytes;
        }
        const size_t from = entries[m_random() % entries.size()];
        for (size_t at : entries)
            if (m_random() % 2)
                bytes.replace(at + 42, 4, bytes, from + 42, 4);
        what = "zip entries sharing one stream";
        return bytes;
    }

    // Every entry declares a size below the per-part cap whose sum passes
    // the package cap.
    std::string Oversized(const std::string& zipBytes, std::string& what)
    {
        std::string bytes = zipBytes;
        const std::vector<size_t> entries = CentralEntries(bytes);
        const uint32_t size =
            uint32_t(CZipPackage::kMaxPackageSize / std::max<size_t>(1, entries.size() - 1)) + 1;
        const uint32_t each = std::min<uint32_t>(size, uint32_t(CZipPackage::kMaxPartSize));
        for (size_t at : entries)
            for (int i = 0; i < 4; ++i)
                bytes[at + 24 + size_t(i)] = char((each >> (8 * i)) & 0xFF);
        what = "zip entries declaring " + std::to_string(each) + " bytes each";
        return bytes;
    }

    // An end record planted in the zip comment that claims a directory far
    // larger than the file, before the real one.
    std::string FalseEndRecord(const std::string& zipBytes, std::string& what)
    {
        std::string bytes = zipBytes;
        const size_t end = bytes.rfind(std::string("PK\x05\x06", 4));
        if (end == std::string::npos || end + 22 > bytes.size())
        {
            what = "zip without an end record";
            return bytes;
        }
        std::string planted = bytes.substr(end, 22);
        const uint32_t size = uint32_t(0x1F000000 + m_random() % 0x1000000);
        for (int i = 0; i < 4; ++i)
        {
            planted[12 + size_t(i)] = char((size >> (8 * i)) & 0xFF);
            planted[16 + size_t(i)] = '\0';
        }
        planted[20] = planted[21] = '\0';
        const uint16_t comment = uint16_t(planted.size());
        bytes[end + 20] = char(comment & 0xFF);
        bytes[end + 21] = char(comment >> 8);
        bytes.resize(end + 22);
        bytes += planted;
        what = "an end record in the zip comment claiming " + std::to_string(size >> 20) +
               " MB of directory";
        return bytes;
    }

private:
    static constexpr const char* kEmptyRelationships =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "</Relationships>";

    // The part `name` of `package`, or `fallback` when it has none.
    static std::string PartOr(const CZipPackage& package, const std::string& name,
                              const std::string& fallback)
    {
        return package.HasPart(name) ? package.ReadPart(name) : fallback;
    }

    // Adds `relationship` to the relationship part `rels` (made when there
    // is none); false when that part has no end to add it before.
    static bool AddRelationship(CZipPackage& package, const std::string& rels,
                                const std::string& relationship)
    {
        std::string list = PartOr(package, rels, kEmptyRelationships);
        const size_t end = list.rfind("</Relationships>");
        if (end == std::string::npos)
            return false;
        list.insert(end, relationship);
        package.SetPart(rels, list);
        return true;
    }

    // The letters of column `index` (from 0): A, B, ..., CV.
    static std::string ColumnName(int index)
    {
        std::string name;
        for (int n = index + 1; n > 0; n = (n - 1) / 26)
            name.insert(name.begin(), char('A' + (n - 1) % 26));
        return name;
    }

    // `depth` empty elements, each inside the one before.
    static std::string Nested(int depth)
    {
        std::string nest;
        nest.reserve(size_t(depth) * 7);
        for (int i = 0; i < depth; ++i)
            nest += "<n>";
        for (int i = 0; i < depth; ++i)
            nest += "</n>";
        return nest;
    }

    // Offsets of the zip's central directory entries.
    static std::vector<size_t> CentralEntries(const std::string& bytes)
    {
        std::vector<size_t> entries;
        const std::string central("PK\x01\x02", 4);
        for (size_t at = bytes.find(central); at != std::string::npos && at + 46 <= bytes.size();
             at = bytes.find(central, at + 4))
            entries.push_back(at);
        return entries;
    }

    // Just after the start tag of a random element (not a declaration or a
    // comment); 0 when there is none.
    size_t ElementContent(const std::string& text)
    {
        std::vector<size_t> starts;
        for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1))
            if (at + 1 < text.size() && text[at + 1] != '?' && text[at + 1] != '!' &&
                text[at + 1] != '/')
                starts.push_back(at);
        if (starts.empty())
            return 0;
        const size_t at = starts[m_random() % starts.size()];
        const size_t end = text.find('>', at);
        return end == std::string::npos ? text.size() : end + 1;
    }

    // Just past the element that starts at `open`; npos when it is not
    // closed (nested elements of the same name are not counted).
    static size_t ElementEnd(const std::string& text, size_t open)
    {
        if (open == std::string::npos)
            return std::string::npos;
        const size_t close = text.find('>', open);
        if (close == std::string::npos)
            return close;
        if (text[close - 1] == '/')
            return close + 1;
        size_t nameEnd = open + 1;
        while (nameEnd < close && text[nameEnd] != ' ' && text[nameEnd] != '/')
            ++nameEnd;
        const std::string end = "</" + text.substr(open + 1, nameEnd - open - 1) + ">";
        const size_t found = text.find(end, close);
        return found == std::string::npos ? found : found + end.size();
    }

    // Just after the root element's start tag; 0 when there is none.
    static size_t RootContent(const std::string& text)
    {
        size_t at = 0;
        while ((at = text.find('<', at)) != std::string::npos)
        {
            if (at + 1 < text.size() && text[at + 1] != '?' && text[at + 1] != '!')
            {
                const size_t end = text.find('>', at);
                return end == std::string::npos ? text.size() : end + 1;
            }
            ++at;
        }
        return 0;
    }

    std::string Zip(const CZipPackage& package)
    {
        const auto path = std::filesystem::temp_directory_path() /
                          ("bunto-fuzz-" + std::to_string(::getpid()) + ".zip");
        package.Save(path);
        std::string bytes = ReadFile(path);
        std::filesystem::remove(path);
        return bytes;
    }

    std::mt19937 m_random;
};
