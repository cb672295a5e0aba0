/*
 * Builds a workbook from an XML description and saves it under an install folder. BuildFile reads
 * the text, takes the target name from it through OutputName, and has Build make the workbook.
 * Build first collects the named styles, then goes through each sheet's elements in document order
 * and carries them out on the worksheet. Mistakes the checks find in the description throw a
 * CXlsxError that begins with its name, and with the sheet where one is being built.
 */
#include "office/xlsx/CXlsxTemplateBuilder.h"

#include "office/xlsx/CXlsxError.h"
#include "office/xlsx/CXlsxFont.h"
#include "office/xlsx/CXlsxInterior.h"
#include "office/xlsx/CXlsxPageSetup.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxSeries.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "office/xlsx/CXlsxXml.h"

#include <fstream>
#include <map>
#include <sstream>

namespace
{

uint32_t ColorrefOf(const std::string& text, const std::string& where)
{
    // The check of length and digits comes first, so std::stoul below gets exactly six hex digits
    // and cannot throw.
    if (text.size() != 7 || text[0] != '#' ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        throw CXlsxError(where + ": colour \"" + text + "\" is not #RRGGBB");
    const uint32_t rgb = uint32_t(std::stoul(text.substr(1), nullptr, 16));
    // Swaps red and blue, as a COLORREF has red lowest: "#FF8000" becomes 0x0080FF.
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

int AlignOf(const std::string& text, const std::string& where)
{
    // One table serves both align and valign, since "center" belongs to both.
    static const std::map<std::string, int> names = {
        {"left", CXlsxRange::kAlignLeft},     {"center", CXlsxRange::kAlignCenter},
        {"right", CXlsxRange::kAlignRight},   {"top", CXlsxRange::kAlignTop},
        {"bottom", CXlsxRange::kAlignBottom}, {"general", CXlsxRange::kAlignGeneral}};
    auto it = names.find(text);
    if (it == names.end())
        throw CXlsxError(where + ": unknown alignment \"" + text + "\"");
    return it->second;
}

// Applies the attributes of a <style> element to a block.
void ApplyStyle(CXlsxRange range, const pugi::xml_node& style, const std::string& where)
{
    // Only attributes that are present are applied, so a block styled twice keeps what the second
    // style does not mention. A flag written as false, such as bold="0", is still applied and
    // turns the property off.
    CXlsxFont font = range.Font();
    if (pugi::xml_attribute a = style.attribute("bold"))
        font.SetBold(a.as_bool());
    if (pugi::xml_attribute a = style.attribute("italic"))
        font.SetItalic(a.as_bool());
    if (pugi::xml_attribute a = style.attribute("underline"))
        font.SetUnderline(a.as_bool());
    if (pugi::xml_attribute a = style.attribute("size"))
        font.SetSize(a.as_double(11));
    if (pugi::xml_attribute a = style.attribute("font"))
        font.SetName(a.value());
    if (pugi::xml_attribute a = style.attribute("color"))
        font.SetColor(ColorrefOf(a.value(), where));
    if (pugi::xml_attribute a = style.attribute("fill"))
        range.Interior().SetColor(ColorrefOf(a.value(), where));
    if (pugi::xml_attribute a = style.attribute("border"))
        range.SetAllBorders(a.value(), 0);
    // Comes after the border attribute, so a style with both can have thin lines inside and
    // another line around the block.
    if (pugi::xml_attribute a = style.attribute("outline"))
        for (int edge : {CXlsxRange::kEdgeLeft, CXlsxRange::kEdgeTop, CXlsxRange::kEdgeRight,
                         CXlsxRange::kEdgeBottom})
            range.SetBorder(edge, a.value(), 0);
    if (pugi::xml_attribute a = style.attribute("align"))
        range.SetHorizontalAlignment(AlignOf(a.value(), where));
    if (pugi::xml_attribute a = style.attribute("valign"))
        range.SetVerticalAlignment(AlignOf(a.value(), where));
    if (pugi::xml_attribute a = style.attribute("wrap"))
        range.SetWrapText(a.as_bool());
    if (pugi::xml_attribute a = style.attribute("numFmt"))
        range.SetNumberFormat(a.value());
}

CXlsxRect RectOf(const pugi::xml_node& node, const char* attribute, const std::string& where)
{
    CXlsxRect rect;
    // A missing attribute reaches ParseRect as empty text, so one message covers a missing and a
    // malformed address.
    if (!CXlsxAddress::ParseRect(node.attribute(attribute).value(), rect))
        throw CXlsxError(where + ": <" + node.name() + "> needs a cell address in \"" + attribute +
                         "\"");
    return rect;
}

} // namespace

// Returns a finished workbook in memory, owned by the caller. An exception on the way discards the
// partly built one.
std::unique_ptr<CXlsxWorkbook> CXlsxTemplateBuilder::Build(const std::string& description,
                                                           const std::string& name)
{
    pugi::xml_document doc;
    CXlsxXml::Parse(doc, description, name);
    pugi::xml_node root = doc.child("workbook");
    if (!root)
        throw CXlsxError(name + ": no <workbook> element");

    // Collected before any sheet is built, so a style may stand after the sheets that use it. With
    // a repeated name the last one wins. The nodes are handles into `doc`, which must live as long
    // as they are used.
    std::map<std::string, pugi::xml_node> styles;
    for (pugi::xml_node s = root.child("style"); s; s = s.next_sibling("style"))
        styles[s.attribute("name").value()] = s;
    // Gives a null node when no style is asked for, which callers test; a name that is not defined
    // is an error.
    auto styleOf = [&](const pugi::xml_node& node, const std::string& where) -> pugi::xml_node
    {
        pugi::xml_attribute attr = node.attribute("style");
        if (!attr)
            return {};
        auto it = styles.find(attr.value());
        if (it == styles.end())
            throw CXlsxError(where + ": unknown style \"" + std::string(attr.value()) + "\"");
        return it->second;
    };

    auto book = std::make_unique<CXlsxWorkbook>(nullptr, 0);
    for (pugi::xml_node s = root.child("sheet"); s; s = s.next_sibling("sheet"))
    {
        CXlsxWorksheet& sheet = book->AddWorksheet(s.attribute("name").value());
        const std::string where = name + ": sheet \"" + sheet.Name() + "\"";
        // Order matters: a later element acts on what earlier ones left, so a format after a row
        // can restyle part of it.
        for (pugi::xml_node item = s.first_child(); item; item = item.next_sibling())
        {
            const std::string kind = item.name();
            if (kind == "column")
            {
                const int from = CXlsxAddress::ColumnNumber(item.attribute("from").value());
                // Without "to" the element sets a single column.
                const int to = item.attribute("to")
                                   ? CXlsxAddress::ColumnNumber(item.attribute("to").value())
                                   : from;
                // A column number of 0 counts as invalid. An invalid "to" is caught as well,
                // because 0 is less than any valid "from".
                if (!from || to < from)
                    throw CXlsxError(where + ": <column> needs columns in \"from\" and \"to\"");
                for (int c = from; c <= to; ++c)
                    sheet.SetColumnWidth(c, item.attribute("width").as_double(8.43));
            }
            else if (kind == "row")
            {
                const CXlsxRect at = RectOf(item, "at", where);
                // Only the top left cell of "at" is used; the values run to the right from there.
                int column = at.col1;
                for (pugi::xml_node v = item.first_child(); v; v = v.next_sibling())
                {
                    const std::string type = v.name();
                    // The element name decides the type: <v> is handed over as a string, <n> as a
                    // number.
                    if (type == "v")
                        sheet.SetValue(at.row1, column, std::string(v.text().get()));
                    else if (type == "n")
                        sheet.SetValue(at.row1, column, v.text().as_double());
                    else if (type != "skip")
                        throw CXlsxError(where + ": unknown value <" + type + ">");
                    // Moves on for <skip> too, which leaves its cell unset. With at="B3", the
                    // children v, skip, n fill B3 and D3, and `column` ends at 5.
                    ++column;
                }
                // The style covers the columns passed, skipped ones included: B3 to D3 in that
                // example. A row without children has no block to style but can still get a
                // height.
                if (pugi::xml_node style = styleOf(item, where); style && column > at.col1)
                    ApplyStyle(CXlsxRange(sheet, {at.row1, at.col1, at.row1, column - 1}), style,
                               where);
                if (pugi::xml_attribute h = item.attribute("height"))
                    sheet.SetRowHeight(at.row1, h.as_double());
            }
            else if (kind == "format")
            {
                // Unlike a row, this covers the whole rectangle, for style and height alike.
                const CXlsxRect rect = RectOf(item, "ref", where);
                if (pugi::xml_node style = styleOf(item, where))
                    ApplyStyle(CXlsxRange(sheet, rect), style, where);
                if (pugi::xml_attribute h = item.attribute("height"))
                    CXlsxRange(sheet, rect).SetRowHeight(h.as_double());
            }
            else if (kind == "page")
            {
                CXlsxPageSetup page = sheet.PageSetup();
                if (pugi::xml_attribute a = item.attribute("orientation"))
                {
                    // Checked here so that a misspelt orientation is reported and not taken for
                    // portrait.
                    const std::string o = a.value();
                    if (o != "portrait" && o != "landscape")
                        throw CXlsxError(where + ": <page> orientation is portrait or landscape");
                    page.SetOrientation(o == "landscape" ? CXlsxPageSetup::kLandscape
                                                         : CXlsxPageSetup::kPortrait);
                }
                // One of the two is enough; the other is then passed as 0.
                if (item.attribute("wide") || item.attribute("tall"))
                    page.SetFitToPages(item.attribute("wide").as_int(0),
                                       item.attribute("tall").as_int(0));
                if (pugi::xml_attribute a = item.attribute("area"))
                    page.SetPrintArea(a.value());
                if (pugi::xml_attribute a = item.attribute("titles"))
                    page.SetPrintTitleRows(a.value());
            }
            else if (kind == "merge")
                CXlsxRange(sheet, RectOf(item, "ref", where)).Merge();
            else if (kind == "chart")
            {
                const CXlsxRect from = RectOf(item, "from", where);
                const CXlsxRect to = RectOf(item, "to", where);
                auto chart = std::make_unique<CXlsxChart>(
                    item.attribute("type").as_int(CXlsxChart::kColumnClustered));
                CXlsxChart::Anchor& anchor = chart->GetAnchor();
                // Cell addresses count from 1 and the anchor from 0, so from="B3" gives fromRow 2
                // and fromCol 1.
                anchor.fromRow = from.row1 - 1;
                anchor.fromCol = from.col1 - 1;
                anchor.toRow = to.row1 - 1;
                anchor.toCol = to.col1 - 1;
                // The sheet takes over the chart and `chart` is empty afterwards, so the remaining
                // settings go through `added`.
                CXlsxChart& added = sheet.AddChart(std::move(chart));
                added.SetSourceData(sheet.Name(), RectOf(item, "values", where), 2);
                // Categories are given to the first series only, and after the source data is set.
                if (item.attribute("categories"))
                    added.SeriesCollection(1).SetXValues(
                        CXlsxRange(sheet, RectOf(item, "categories", where)));
                if (pugi::xml_attribute t = item.attribute("title"))
                    added.SetTitle(t.value());
                // The defaults differ: a legend is shown unless turned off, colours vary by
                // category only on request.
                added.SetHasLegend(item.attribute("legend").as_bool(true));
                added.SetVaryByCategories(item.attribute("vary").as_bool(false));
            }
            else
                throw CXlsxError(where + ": unknown element <" + kind + ">");
        }
    }
    // A workbook must have at least one sheet to be a valid file.
    if (!book->Count())
        throw CXlsxError(name + ": the workbook has no <sheet>");
    return book;
}

// Parses the description by itself, so the target is known before a workbook is built.
std::string CXlsxTemplateBuilder::OutputName(const std::string& description,
                                             const std::string& name)
{
    pugi::xml_document doc;
    CXlsxXml::Parse(doc, description, name);
    const std::string file = doc.child("workbook").attribute("file").value();
    // The name is joined to the install folder, and joining an absolute path would discard that
    // folder. Two dots are refused anywhere, so "a..b.xlsx" fails as well.
    if (file.empty() || file.find("..") != std::string::npos || file[0] == '/')
        throw CXlsxError(name + ": <workbook> needs a relative \"file\"");
    return file;
}

void CXlsxTemplateBuilder::BuildFile(const std::filesystem::path& description,
                                     const std::filesystem::path& installDir)
{
    // Binary mode hands the parser the bytes as they are in the file, without line-end
    // translation.
    std::ifstream in(description, std::ios::binary);
    if (!in)
        throw CXlsxError(description.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    const std::string name = description.filename().string();
    const std::filesystem::path out = installDir / OutputName(text.str(), name);
    // The name may contain folders, such as "reports/a.xlsx", which must exist before the file can
    // be saved.
    std::filesystem::create_directories(out.parent_path());
    Build(text.str(), name)->SaveAs(out);
}
