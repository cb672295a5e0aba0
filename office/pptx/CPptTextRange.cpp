/*
 * Treats the paragraphs of a DrawingML text body as one flat string, in which a range is a start
 * and a length, and turns those positions back into XML nodes, laid-out lines or bounds on the
 * slide. Reads go through CacheOf, which keeps the string with the shape until the presentation's
 * revision or the body differs; LayoutOf adds lines to the same entry once they are asked for.
 * Formatting calls go from the range to its paragraphs, and for fonts on to their runs, while
 * SetText rebuilds the paragraphs of the whole body. Setters check that the shape is alive first
 * and report the change through Touch last.
 */
#include "office/pptx/CPptTextRange.h"

#include "office/drawing/CDrawingContext.h"
#include "office/drawing/CDrawingText.h"
#include "office/drawing/CDrawingTheme.h"
#include "office/drawing/CPlainTextLayout.h"
#include "office/drawing/CTextBodyLayout.h"
#include "office/package/COfficeXml.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptSlide.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{

// A snapshot of the nodes, so that SetText can remove paragraphs while it walks the list and
// others can reach paragraph i by index.
std::vector<pugi::xml_node> ParagraphNodes(pugi::xml_node body)
{
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node p : body.children("a:p"))
        out.push_back(p);
    return out;
}

// Appends the text of a paragraph, decoded straight into `text`: a text of
// many megabytes is copied no more than it must be.
void ParagraphText(pugi::xml_node p, std::u32string& text)
{
    for (pugi::xml_node child : p.children())
    {
        // Children with other names, such as a:pPr and a:endParaRPr, hold formatting and add no
        // characters, so they take up no positions.
        const char* name = child.name();
        if (std::strcmp(name, "a:r") == 0 || std::strcmp(name, "a:fld") == 0)
            COfficeXml::DecodeTo(child.child("a:t").child_value(), text);
        else if (std::strcmp(name, "a:br") == 0)
            text += U'\v';
    }
}

// Puts one mark between neighbouring paragraphs and none after the last: paragraphs "ab" and "c"
// give "ab\rc", four characters. A body without paragraphs gives the same empty text as one with a
// single empty paragraph.
std::u32string FullText(pugi::xml_node body)
{
    std::u32string text;
    bool first = true;
    for (pugi::xml_node p : body.children("a:p"))
    {
        if (!first)
            text += U'\r';
        ParagraphText(p, text);
        first = false;
    }
    return text;
}

// The shape's cache for this text body, valid for the presentation's
// current revision; a shape that is gone gets a fresh, unkept one.
std::shared_ptr<CPlainTextLayout::Cache> CacheOf(const CPptShape& shape, pugi::xml_node body)
{
    unsigned long long revision = 0;
    try
    {
        revision = shape.Slide()->Presentation()->Revision();
    }
    catch (const CPptError&)
    {
        // There is no revision to compare with later, so this entry is filled for the one call and
        // not stored in the shape.
        auto fresh = std::make_shared<CPlainTextLayout::Cache>();
        fresh->text = FullText(body);
        return fresh;
    }
    // A reference to the shape's own slot: assigning to it below replaces what the shape keeps.
    // Callers hold the returned shared_ptr, so an entry they still read outlives its replacement.
    std::shared_ptr<CPlainTextLayout::Cache>& cache = shape.LayoutCache();
    // The body is compared as well because a shape has one slot, while the cells of a table each
    // have a body of their own. Reading another cell therefore builds a new entry.
    if (!cache || cache->revision != revision || cache->body != body.internal_object())
    {
        cache = std::make_shared<CPlainTextLayout::Cache>();
        cache->revision = revision;
        cache->body = body.internal_object();
        cache->text = FullText(body);
    }
    return cache;
}

// Start (0-based) of every paragraph of the text.
std::vector<size_t> ParagraphStarts(const std::u32string& text)
{
    // Holds at least one entry, as even an empty text has a first paragraph. "ab\rc" gives 0 and
    // 3; a mark at the very end opens an empty paragraph at text.size().
    std::vector<size_t> starts{0};
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == U'\r')
            starts.push_back(i + 1);
    return starts;
}

// The order in which the schema lists the children of a:pPr. InsertOrdered relies on positions in
// this table, so a new name must go in at its schema place.
const char* const kPPrOrder[] = {"a:lnSpc",  "a:spcBef",    "a:spcAft",  "a:buClrTx",  "a:buClr",
                                 "a:buSzTx", "a:buSzPct",   "a:buSzPts", "a:buFontTx", "a:buFont",
                                 "a:buNone", "a:buAutoNum", "a:buChar",  "a:buBlip",   "a:tabLst",
                                 "a:defRPr", "a:extLst"};

// A name that is not in the table ranks after all that are, so known children are inserted before
// it.
int Rank(const char* name)
{
    for (size_t i = 0; i < std::size(kPPrOrder); ++i)
        if (std::strcmp(kPPrOrder[i], name) == 0)
            return static_cast<int>(i);
    return static_cast<int>(std::size(kPPrOrder));
}

// Inserts a child into a paragraph's properties where the schema wants it.
pugi::xml_node InsertOrdered(pugi::xml_node pPr, const char* name)
{
    // The new child goes before the first child of higher rank, and after those of equal rank.
    // With a:buFont (9) and a:tabLst (14) present, a:buChar (12) lands between them.
    int rank = Rank(name);
    for (pugi::xml_node child : pPr.children())
        if (Rank(child.name()) > rank)
            return pPr.insert_child_before(name, child);
    return pPr.append_child(name);
}

// Creates the properties when the paragraph has none, as its first child, because the schema wants
// a:pPr ahead of the runs.
pugi::xml_node ParagraphProps(pugi::xml_node p)
{
    pugi::xml_node pPr = p.child("a:pPr");
    return pPr ? pPr : p.prepend_child("a:pPr");
}

// The schema allows one of these four at a time, so setters clear them before they add their own.
// Bullet font, colour and size are separate children and stay.
void RemoveBullets(pugi::xml_node pPr)
{
    for (const char* name : {"a:buNone", "a:buAutoNum", "a:buChar", "a:buBlip"})
        pPr.remove_child(name);
}

// Answers -1 when the properties say nothing about a bullet, which is not the same as a:buNone:
// the caller then looks at what is inherited. A null node also gives -1. A picture bullet is 3,
// for which the class has no named constant.
int BulletOf(pugi::xml_node props)
{
    if (props.child("a:buNone"))
        return 0;
    if (props.child("a:buAutoNum"))
        return 2;
    if (props.child("a:buChar"))
        return 1;
    if (props.child("a:buBlip"))
        return 3;
    return -1;
}

// Fills in only what is missing, so margins already set are kept. 342900 EMU are 27 points: the
// text starts 27 points in, and the equal negative indent hangs the first line back to 0, where
// the bullet stands.
void Indent(pugi::xml_node pPr)
{
    // A bullet needs room left of the text.
    if (!pPr.attribute("marL"))
        pPr.append_attribute("marL") = "342900";
    if (!pPr.attribute("indent"))
        pPr.append_attribute("indent") = "-342900";
}

// The properties node that font setters write to, created as the first child when a run has none.
// An a:endParaRPr is itself such a node and is returned as it is.
pugi::xml_node RunProps(pugi::xml_node run)
{
    if (std::string(run.name()) == "a:endParaRPr")
        return run;
    pugi::xml_node rPr = run.child("a:rPr");
    return rPr ? rPr : run.prepend_child("a:rPr");
}

} // namespace

CPptTextRange::CPptTextRange(std::shared_ptr<CPptShape> shape, pugi::xml_node body, size_t start,
                             size_t length, bool whole)
    : m_shape(std::move(shape)), m_body(body), m_start(start), m_length(length), m_whole(whole)
{
    size_t total = CacheOf(*m_shape, m_body)->text.size();
    if (m_whole)
        m_start = 0, m_length = total;
    // The start is limited first, so that total - m_start cannot wrap below zero. In a text of 4
    // characters, start 3 and length 5 become start 3 and length 1.
    m_start = std::min(m_start, total);
    m_length = std::min(m_length, total - m_start);
}

// CacheOf notices an edit by the presentation's revision, not by looking at the XML, so a setter
// must report its change here after the last write to the tree.
void CPptTextRange::Touch() const
{
    m_shape->Touch();
}

std::string CPptTextRange::GetText() const
{
    m_shape->CheckAlive();
    std::shared_ptr<CPlainTextLayout::Cache> cached = CacheOf(*m_shape, m_body);
    const std::u32string& text = cached->text;
    // The text may have become shorter since the range was made, and substr throws for a start
    // past the end, so both numbers are limited again. A whole range takes the current length
    // instead of the stored one.
    size_t start = std::min(m_start, text.size());
    size_t length = m_whole ? text.size() : std::min(m_length, text.size() - start);
    return COfficeXml::Encode(std::u32string_view(text).substr(start, length));
}

// Works in three steps: splices the new characters into the flat text, sets the old paragraphs
// aside as models for formatting, then writes the paragraphs of the body anew from the result.
// Paragraphs outside the range are rewritten too.
void CPptTextRange::SetText(const std::string& value) const
{
    m_shape->CheckAlive();
    std::shared_ptr<CPlainTextLayout::Cache> cached = CacheOf(*m_shape, m_body);
    const std::u32string& text = cached->text;
    std::u32string insert;
    std::u32string raw = COfficeXml::Decode(value);
    for (size_t i = 0; i < raw.size(); ++i)
    {
        // The "\r" is dropped here and the "\n" after it becomes the mark in the next turn, so
        // "a\r\nb" turns into "a\rb".
        if (raw[i] == U'\r' && i + 1 < raw.size() && raw[i + 1] == U'\n')
            continue; // "\r\n" is one paragraph end
        insert += raw[i] == U'\n' ? U'\r' : raw[i];
    }
    size_t start = m_whole ? 0 : std::min(m_start, text.size());
    size_t length = m_whole ? text.size() : std::min(m_length, text.size() - start);
    // Marks inside the range go with it, which joins paragraphs: in "ab\rcd", replacing 3
    // characters from offset 1 by "X" gives "aXd", a single paragraph.
    std::u32string result = text.substr(0, start) + insert + text.substr(start + length);

    std::vector<pugi::xml_node> old = ParagraphNodes(m_body);
    // The copies must live in a document of their own, since removing the originals from the body
    // ends their nodes. The templates point into it, so it has to last until the paragraphs are
    // written.
    pugi::xml_document keep;
    for (pugi::xml_node p : old)
        keep.append_copy(p);
    std::vector<pugi::xml_node> templates = ParagraphNodes(keep);
    for (pugi::xml_node p : old)
        m_body.remove_child(p);

    // Starts with one empty paragraph, so that an empty result still leaves an a:p in the body.
    std::vector<std::u32string> paragraphs{std::u32string()};
    for (char32_t c : result)
    {
        if (c == U'\r')
            paragraphs.emplace_back();
        else
            paragraphs.back() += c;
    }
    // An a:extLst has to stay the last child of the body, so new paragraphs go before it where
    // there is one.
    pugi::xml_node before = m_body.child("a:extLst");
    for (size_t i = 0; i < paragraphs.size(); ++i)
    {
        // Models are matched by index, and paragraphs beyond the old count use the last one: with
        // 2 old and 4 new paragraphs the models are 0, 1, 1, 1. Without old paragraphs the model
        // is a null node, whose lookups below find nothing.
        pugi::xml_node model =
            templates.empty() ? pugi::xml_node() : templates[std::min(i, templates.size() - 1)];
        pugi::xml_node p =
            before ? m_body.insert_child_before("a:p", before) : m_body.append_child("a:p");
        if (model.child("a:pPr"))
            p.append_copy(model.child("a:pPr"));
        // The new runs of a paragraph share one set of properties, those of the model's first run.
        // A model without such properties, as an empty paragraph may be, lends those of its
        // paragraph end.
        pugi::xml_node rPr = model.child("a:r").child("a:rPr");
        if (!rPr)
            rPr = model.child("a:endParaRPr");
        size_t segStart = 0;
        const std::u32string& para = paragraphs[i];
        // Runs one step past the last character so that the final segment is written as well.
        // "ab\vc" writes run "ab" and a break at k = 2, then run "c" at k = 4; two breaks in a row
        // get no run between them.
        for (size_t k = 0; k <= para.size(); ++k)
        {
            if (k < para.size() && para[k] != U'\v')
                continue;
            if (k > segStart)
            {
                pugi::xml_node r = p.append_child("a:r");
                pugi::xml_node props = r.append_child("a:rPr");
                if (rPr)
                    for (pugi::xml_attribute a : rPr.attributes())
                        props.append_attribute(a.name()) = a.value();
                if (!props.attribute("lang"))
                    props.append_attribute("lang") = "en-US";
                for (pugi::xml_node child : rPr.children())
                    props.append_copy(child);
                r.append_child("a:t").text().set(
                    COfficeXml::Encode(para.substr(segStart, k - segStart)).c_str());
            }
            if (k < para.size())
                p.append_child("a:br");
            segStart = k + 1;
        }
        // Comes after the runs, as the schema wants it last in the paragraph. It takes over the
        // attributes of the model but not its children.
        pugi::xml_node end = p.append_child("a:endParaRPr");
        if (rPr)
            for (pugi::xml_attribute a : rPr.attributes())
                end.append_attribute(a.name()) = a.value();
        if (!end.attribute("lang"))
            end.append_attribute("lang") = "en-US";
    }
    // The range now covers the text it holds.
    auto* self = this;
    // m_length is mutable for this: the start stays, and the range then spans what was inserted.
    // Other range objects on the same body keep their old numbers.
    self->m_length = insert.size();
    if (m_whole)
        self->m_length = result.size();
    Touch();
}

CPptTextRange CPptTextRange::Paragraphs(int start, int length) const
{
    m_shape->CheckAlive();
    std::shared_ptr<CPlainTextLayout::Cache> cached = CacheOf(*m_shape, m_body);
    const std::u32string& text = cached->text;
    std::vector<size_t> starts = ParagraphStarts(text);
    size_t end = m_start + m_length;
    std::vector<std::pair<size_t, size_t>> inRange; // start, length without the mark
    for (size_t i = 0; i < starts.size(); ++i)
    {
        size_t pEnd = i + 1 < starts.size() ? starts[i + 1] - 1 : text.size();
        // Both ends count as touching, so an empty range on the edge of a paragraph still finds
        // it. In "ab\rc" a range of the first 3 characters, mark included, ends at 3 and so finds
        // the second paragraph too.
        if (pEnd < m_start || starts[i] > end)
            continue;
        inRange.emplace_back(starts[i], pEnd - starts[i]);
    }
    if (start < 1 || start > static_cast<int>(inRange.size()) || length < 1)
        return CPptTextRange(m_shape, m_body, end, 0, false);
    // Asking for more than there is stops at the last paragraph: start 2 and length 9 with 3 in
    // range give index 2.
    size_t last = std::min(inRange.size(), static_cast<size_t>(start - 1 + length)) - 1;
    size_t from = inRange[start - 1].first;
    // Marks between the chosen paragraphs are inside the result, the one after the last is not.
    // The paragraphs are given whole and not cut to this range, unlike the lines from Lines.
    size_t to = inRange[last].first + inRange[last].second;
    return CPptTextRange(m_shape, m_body, from, to - from, false);
}

// Must use the same test as Paragraphs, so that the numbers from 1 to this count are the ones it
// accepts. An empty text counts as one paragraph.
int CPptTextRange::CountParagraphs() const
{
    m_shape->CheckAlive();
    std::shared_ptr<CPlainTextLayout::Cache> cached = CacheOf(*m_shape, m_body);
    const std::u32string& text = cached->text;
    std::vector<size_t> starts = ParagraphStarts(text);
    size_t end = m_start + m_length;
    int n = 0;
    for (size_t i = 0; i < starts.size(); ++i)
    {
        size_t pEnd = i + 1 < starts.size() ? starts[i + 1] - 1 : text.size();
        if (pEnd >= m_start && starts[i] <= end)
            ++n;
    }
    return n;
}

CPptTextRange CPptTextRange::Characters(int start, int length) const
{
    m_shape->CheckAlive();
    if (start < 1)
        start = 1;
    // Limits to this range, not to the whole text. For a range at offset 3 of length 5,
    // Characters(2, 10) starts at 4 and gets 4 characters. A negative length is raised to 0 before
    // the cast, which would otherwise make it huge.
    size_t from = std::min(m_start + start - 1, m_start + m_length);
    size_t len = std::min(static_cast<size_t>(std::max(length, 0)), m_start + m_length - from);
    return CPptTextRange(m_shape, m_body, from, len, false);
}

namespace
{

// The first explicit size wins: a run's, then the paragraph end's, then that of the list styles in
// the order given, else 18. Sizes are stored in hundredths of a point, so 2400 gives 24. Levels
// count from 0 but style names from 1: lvl 1 reads a:lvl2pPr.
double ParagraphFontSize(pugi::xml_node p, const std::vector<pugi::xml_node>& styles)
{
    for (pugi::xml_node run : p.children())
        if (std::string(run.name()) == "a:r" && run.child("a:rPr").attribute("sz"))
            return run.child("a:rPr").attribute("sz").as_double() / 100.0;
    if (p.child("a:endParaRPr").attribute("sz"))
        return p.child("a:endParaRPr").attribute("sz").as_double() / 100.0;
    std::string level =
        "a:lvl" + std::to_string(p.child("a:pPr").attribute("lvl").as_int() + 1) + "pPr";
    for (pugi::xml_node style : styles)
        if (pugi::xml_attribute sz = style.child(level.c_str()).child("a:defRPr").attribute("sz"))
            return sz.as_double() / 100.0;
    return 18;
}

// A table cell's text area: its columns' width and its margins.
struct CellArea
{
    double width = 0, left = 0, top = 0, right = 0, bottom = 0;
};

// Answers false, leaving the area untouched, for a body that is not directly in a table cell.
bool CellAreaOf(pugi::xml_node body, CellArea& area)
{
    pugi::xml_node tc = body.parent();
    if (std::strcmp(tc.name(), "a:tc") != 0)
        return false;
    pugi::xml_node tr = tc.parent();
    size_t column = 0;
    // The cell's grid column is the number of a:tc before it, as cells covered by a merge still
    // have their own a:tc in the row.
    for (pugi::xml_node c = tr.child("a:tc"); c && c != tc; c = c.next_sibling("a:tc"))
        ++column;
    int span = std::max(1, tc.attribute("gridSpan").as_int(1));
    size_t k = 0;
    for (pugi::xml_node col : tr.parent().child("a:tblGrid").children("a:gridCol"))
    {
        // A merged cell is as wide as the columns it spans: in column 1 with a span of 2 it adds
        // up the widths of columns 1 and 2.
        if (k >= column && k < column + static_cast<size_t>(span))
            area.width += COfficeXml::ToPoints(COfficeXml::AttrEmu(col, "w"));
        ++k;
    }
    pugi::xml_node tcPr = tc.child("a:tcPr");
    // Margins a cell does not state take the format's defaults: 91440 EMU (7.2 points) at the
    // sides, 45720 EMU (3.6 points) above and below.
    area.left = COfficeXml::ToPoints(COfficeXml::AttrEmu(tcPr, "marL", 91440));
    area.right = COfficeXml::ToPoints(COfficeXml::AttrEmu(tcPr, "marR", 91440));
    area.top = COfficeXml::ToPoints(COfficeXml::AttrEmu(tcPr, "marT", 45720));
    area.bottom = COfficeXml::ToPoints(COfficeXml::AttrEmu(tcPr, "marB", 45720));
    return true;
}

// The lines of a text body, laid out once per change of the presentation
// with the layout the slides are drawn with, and placed as they are drawn.
std::shared_ptr<CPlainTextLayout::Cache> LayoutOf(const CPptShape& shape, pugi::xml_node body)
{
    // The lines are stored in the entry that also holds the text, so both belong to the same
    // revision and are dropped together.
    std::shared_ptr<CPlainTextLayout::Cache> out = CacheOf(shape, body);
    if (out->hasLines)
        return out;
    CDrawingText::Inherited inherited = shape.InheritedText(body);
    std::shared_ptr<CPptSlide> slide = shape.Slide();
    COpcPackage& package = slide->Presentation()->Package();
    CDrawingTheme theme(slide->Theme());
    CDrawingContext context;
    context.package = &package;
    context.part = slide->Part();
    context.theme = &theme;

    CTextBodyLayout::Body props = CTextBodyLayout::Body::Of(body, inherited);
    double width = shape.GetWidth(), height = shape.GetHeight();
    CellArea cell;
    if (CellAreaOf(body, cell))
    {
        width = cell.width;
        props.left = cell.left, props.right = cell.right;
        props.top = cell.top, props.bottom = cell.bottom;
        // With the top anchor the shift below stays 0, so the zero height given here does not move
        // the lines.
        props.anchor = 't';
        height = 0;
    }
    double innerHeight = height - props.top - props.bottom;
    auto layout = CTextBodyLayout::Fitted(body, inherited, props, width - props.left - props.right,
                                          innerHeight, context, true);
    out->lines = layout->Lines();
    // Lines stand where they are drawn: a centred or bottom body moves them.
    double shift = 0;
    // With 100 points of inner height and 40 of text, a centred body moves down by 30 and a bottom
    // one by 60. Text taller than the box gives a negative shift and rises above it.
    if (props.anchor == 'c')
        shift = (innerHeight - layout->Height()) / 2;
    else if (props.anchor == 'b')
        shift = innerHeight - layout->Height();
    if (!props.Turned())
        for (CPlainTextLayout::Line& line : out->lines)
            line.top += shift;
    // Line positions are relative to the inside of the margins; this origin is kept apart and
    // added by ComputeBounds.
    out->left = shape.GetLeft() + props.left;
    out->top = shape.GetTop() + props.top;
    // Set last, so that a layout that throws is tried again at the next call instead of being
    // taken as finished.
    out->hasLines = true;
    return out;
}

// The laid-out lines that touch the range [start, start + length).
std::vector<const CPlainTextLayout::Line*> LinesIn(const CPlainTextLayout::Cache& layout,
                                                   size_t start, size_t length)
{
    // The pointers lead into layout.lines, so the caller must hold the cache entry while it uses
    // them. A line with text that starts exactly at the end of the range is let in; an empty line
    // there is not, unless the range is empty.
    std::vector<const CPlainTextLayout::Line*> inRange;
    size_t end = start + length;
    for (const auto& line : layout.lines)
        if (line.start + line.length > start && line.start <= end &&
            !(line.length == 0 && line.start != start && line.start == end && length != 0))
            inRange.push_back(&line);
    return inRange;
}

} // namespace

CPptTextRange CPptTextRange::Lines(int start, int length) const
{
    m_shape->CheckAlive();
    std::shared_ptr<CPlainTextLayout::Cache> layout = LayoutOf(*m_shape, m_body);
    std::vector<const CPlainTextLayout::Line*> inRange = LinesIn(*layout, m_start, m_length);
    size_t end = m_start + m_length;
    if (start < 1 || start > static_cast<int>(inRange.size()) || length < 1)
        return CPptTextRange(m_shape, m_body, end, 0, false);
    size_t last = std::min(inRange.size(), static_cast<size_t>(start - 1 + length)) - 1;
    // Lines are cut to this range at both ends: a line covering 10 to 20 and a range of 4
    // characters from 12 give 12 to 16.
    size_t from = std::max(inRange[start - 1]->start, m_start);
    size_t to = std::min(inRange[last]->start + inRange[last]->length, end);
    return CPptTextRange(m_shape, m_body, from, to - from, false);
}

int CPptTextRange::CountLines() const
{
    m_shape->CheckAlive();
    std::shared_ptr<CPlainTextLayout::Cache> layout = LayoutOf(*m_shape, m_body);
    int n = 0;
    for (const CPlainTextLayout::Line* line : LinesIn(*layout, m_start, m_length))
    {
        // The same lines Lines(n) gives, up to the first empty one.
        size_t from = std::max(line->start, m_start);
        // A line that only starts where the range ends comes through LinesIn but is cut to nothing
        // here, and so is not counted.
        size_t to = std::min(line->start + line->length, m_start + m_length);
        if (to <= from)
            break;
        ++n;
    }
    return n;
}

CPptTextRange::Bounds CPptTextRange::ComputeBounds() const
{
    m_shape->CheckAlive();
    std::shared_ptr<CPlainTextLayout::Cache> cached = LayoutOf(*m_shape, m_body);
    const CPlainTextLayout::Cache& layout = *cached;
    Bounds b;
    bool any = false;
    double right = 0, bottom = 0;
    for (const auto& line : layout.lines)
        for (size_t k = 0; k < line.length; ++k)
        {
            size_t index = line.start + k;
            // An empty range picks the character it stands before; its width is then taken as 0,
            // which gives the position of a caret with the height of the line.
            bool inside =
                m_length == 0 ? index == m_start : index >= m_start && index < m_start + m_length;
            if (!inside)
                continue;
            double x0 = line.x[k], x1 = line.x[k] + (m_length == 0 ? 0 : line.w[k]);
            // The first character sets the box. Growing it from the initial zeros would pull the
            // left and top edges to 0.
            if (!any)
            {
                b.left = x0, right = x1, b.top = line.top, bottom = line.top + line.height;
                any = true;
            }
            b.left = std::min(b.left, x0);
            right = std::max(right, x1);
            b.top = std::min(b.top, line.top);
            bottom = std::max(bottom, line.top + line.height);
        }
    if (!any && !layout.lines.empty())
    {
        // An empty range after the last character sits at the end of the
        // last line.
        const auto& line = layout.lines.back();
        double x = line.x.empty() ? 0 : line.x.back() + line.w.back();
        b.left = right = x, b.top = line.top, bottom = line.top + line.height;
    }
    b.width = right - b.left;
    b.height = bottom - b.top;
    // Added once the size is known, since it moves the box without changing its width or height. A
    // layout without lines gives an empty box at this origin.
    b.left += layout.left;
    b.top += layout.top;
    return b;
}

// The four getters each scan the lines again, but the lines come from the cache, so asking for all
// four does not repeat the layout while the revision stays the same.
double CPptTextRange::GetBoundLeft() const
{
    return ComputeBounds().left;
}
double CPptTextRange::GetBoundTop() const
{
    return ComputeBounds().top;
}
double CPptTextRange::GetBoundWidth() const
{
    return ComputeBounds().width;
}
double CPptTextRange::GetBoundHeight() const
{
    return ComputeBounds().height;
}

std::vector<pugi::xml_node> CPptTextRange::TouchedParagraphs() const
{
    std::shared_ptr<CPlainTextLayout::Cache> cached = CacheOf(*m_shape, m_body);
    const std::u32string& text = cached->text;
    std::vector<size_t> starts = ParagraphStarts(text);
    std::vector<pugi::xml_node> nodes = ParagraphNodes(m_body);
    std::vector<pugi::xml_node> out;
    size_t end = m_start + m_length;
    // Start i and node i are the same paragraph because FullText puts one mark between neighbours.
    // The second bound matters for a body without paragraphs, where there is still one start but
    // no node.
    for (size_t i = 0; i < starts.size() && i < nodes.size(); ++i)
    {
        size_t pEnd = i + 1 < starts.size() ? starts[i + 1] - 1 : text.size();
        // Stricter at the end than Paragraphs: in "ab\rc" the first 3 characters, mark included,
        // touch only the first paragraph, so formatting does not spill into the next. An empty
        // range touches the paragraph it stands in.
        bool touches = m_length == 0 ? (m_start >= starts[i] && m_start <= pEnd)
                                     : (starts[i] < end && pEnd >= m_start);
        if (touches)
            out.push_back(nodes[i]);
    }
    return out;
}

// Gives the runs, fields and breaks of the touched paragraphs whole, also those the range itself
// does not reach. The paragraph end comes after them, so an empty paragraph can carry character
// formatting too.
std::vector<pugi::xml_node> CPptTextRange::TouchedRuns() const
{
    std::vector<pugi::xml_node> runs;
    for (pugi::xml_node p : TouchedParagraphs())
    {
        for (pugi::xml_node child : p.children())
            if (std::string(child.name()) == "a:r" || std::string(child.name()) == "a:fld" ||
                std::string(child.name()) == "a:br")
                runs.push_back(child);
        runs.push_back(COfficeXml::Child(p, "a:endParaRPr"));
    }
    return runs;
}

double CPptTextRange::GetFontSize() const
{
    m_shape->CheckAlive();
    std::vector<pugi::xml_node> styles;
    // Only a body directly under the shape's node inherits list styles. For a table cell the list
    // stays empty and the size falls back to 18 unless the paragraph states one.
    if (m_body.parent() == m_shape->Node())
        styles = m_shape->InheritedListStyles();
    std::vector<pugi::xml_node> paragraphs = TouchedParagraphs();
    return paragraphs.empty() ? 18 : ParagraphFontSize(paragraphs.front(), styles);
}

void CPptTextRange::SetFontSize(double points) const
{
    m_shape->CheckAlive();
    for (pugi::xml_node run : TouchedRuns())
    {
        pugi::xml_node rPr = RunProps(run);
        if (!rPr.attribute("sz"))
            rPr.append_attribute("sz");
        // Adding a half rounds to the nearest hundredth of a point, so a product a hair under a
        // whole number is not cut to one less. 10.5 points are written as 1050.
        rPr.attribute("sz").set_value(static_cast<int>(points * 100 + 0.5));
    }
    Touch();
}

std::string CPptTextRange::GetFontName() const
{
    m_shape->CheckAlive();
    // Gives the first typeface stated in the runs themselves. Inherited and theme fonts are not
    // looked up, so text that relies on them gives an empty string.
    for (pugi::xml_node run : TouchedRuns())
        if (pugi::xml_node latin = RunProps(run).child("a:latin"))
            return latin.attribute("typeface").value();
    return {};
}

void CPptTextRange::SetFontName(const std::string& name) const
{
    m_shape->CheckAlive();
    for (pugi::xml_node run : TouchedRuns())
    {
        pugi::xml_node rPr = RunProps(run);
        rPr.remove_child("a:latin");
        // a:latin has to stand before these siblings and after fills and effects. The names are in
        // schema order, so the first one found is the place to insert at; with none of them it
        // goes last.
        pugi::xml_node before;
        for (const char* later :
             {"a:ea", "a:cs", "a:sym", "a:hlinkClick", "a:hlinkMouseOver", "a:rtl", "a:extLst"})
            if (!before)
                before = rPr.child(later);
        pugi::xml_node latin =
            before ? rPr.insert_child_before("a:latin", before) : rPr.append_child("a:latin");
        latin.append_attribute("typeface") = name.c_str();
    }
    Touch();
}

void CPptTextRange::SetFontBold(int bold) const
{
    m_shape->CheckAlive();
    for (pugi::xml_node run : TouchedRuns())
    {
        pugi::xml_node rPr = RunProps(run);
        if (!rPr.attribute("b"))
            rPr.append_attribute("b");
        // Writes "0" instead of dropping the attribute, so that bold inherited from a style is
        // switched off too. Nonzero values, -1 among them, mean bold.
        rPr.attribute("b").set_value(bold ? "1" : "0");
    }
    Touch();
}

void CPptTextRange::SetFontColor(unsigned rgb) const
{
    m_shape->CheckAlive();
    char hex[8];
    // The mask keeps six digits, which fit the buffer with its end mark. Red is in the high byte:
    // 0x0000FF gives "0000FF", blue.
    std::snprintf(hex, sizeof hex, "%06X", rgb & 0xFFFFFF);
    for (pugi::xml_node run : TouchedRuns())
    {
        pugi::xml_node rPr = RunProps(run);
        rPr.remove_child("a:solidFill");
        // The schema wants the outline first and the fill right after it, so without an a:ln the
        // fill becomes the first child.
        pugi::xml_node line = rPr.child("a:ln");
        pugi::xml_node fill =
            line ? rPr.insert_child_after("a:solidFill", line) : rPr.prepend_child("a:solidFill");
        fill.append_child("a:srgbClr").append_attribute("val") = hex;
    }
    Touch();
}

int CPptTextRange::GetBulletType() const
{
    m_shape->CheckAlive();
    std::vector<pugi::xml_node> paragraphs = TouchedParagraphs();
    if (paragraphs.empty())
        return kBulletNone;
    pugi::xml_node p = paragraphs.front();
    // The paragraph's own setting wins, an explicit a:buNone included. Only when it says nothing
    // are the inherited styles asked, in their order, at the paragraph's level. The first touched
    // paragraph answers for the range.
    int own = BulletOf(p.child("a:pPr"));
    if (own >= 0)
        return own;
    if (m_body.parent() != m_shape->Node())
        return kBulletNone; // a table cell
    std::string level =
        "a:lvl" + std::to_string(p.child("a:pPr").attribute("lvl").as_int() + 1) + "pPr";
    for (pugi::xml_node style : m_shape->InheritedListStyles())
    {
        int inherited = BulletOf(style.child(level.c_str()));
        if (inherited >= 0)
            return inherited;
    }
    return kBulletNone;
}

void CPptTextRange::SetBulletType(int type) const
{
    m_shape->CheckAlive();
    for (pugi::xml_node p : TouchedParagraphs())
    {
        pugi::xml_node pPr = ParagraphProps(p);
        // Read before RemoveBullets deletes the nodes, and copied into strings for that reason.
        // Setting the same type again thus keeps the numbering scheme or the character already
        // chosen.
        std::string scheme = pPr.child("a:buAutoNum").attribute("type").value();
        std::string character = pPr.child("a:buChar").attribute("char").value();
        RemoveBullets(pPr);
        // No bullet is written out as a:buNone, because leaving the element away would let an
        // inherited bullet show.
        if (type == kBulletNone)
            InsertOrdered(pPr, "a:buNone");
        else if (type == kBulletNumbered)
        {
            InsertOrdered(pPr, "a:buAutoNum").append_attribute("type") =
                scheme.empty() ? "arabicPeriod" : scheme.c_str();
            Indent(pPr);
        }
        else
        {
            // Types other than none and numbered end up here. Without an earlier character the
            // bullet is U+2022, given as its UTF-8 bytes.
            InsertOrdered(pPr, "a:buChar").append_attribute("char") =
                character.empty() ? "\xE2\x80\xA2" : character.c_str();
            Indent(pPr);
        }
    }
    Touch();
}

void CPptTextRange::SetBulletStyle(int style) const
{
    m_shape->CheckAlive();
    // 0 gives "a.", 1 "A.", 2 "1)", and other values "1.". Choosing a style also makes the
    // paragraphs numbered, whatever bullet they had.
    const char* scheme = style == 0   ? "alphaLcPeriod"
                         : style == 1 ? "alphaUcPeriod"
                         : style == 2 ? "arabicParenR"
                                      : "arabicPeriod";
    for (pugi::xml_node p : TouchedParagraphs())
    {
        pugi::xml_node pPr = ParagraphProps(p);
        RemoveBullets(pPr);
        InsertOrdered(pPr, "a:buAutoNum").append_attribute("type") = scheme;
        Indent(pPr);
    }
    Touch();
}

void CPptTextRange::SetBulletCharacter(int character) const
{
    m_shape->CheckAlive();
    // The number is a Unicode code point, encoded once for all the paragraphs: 0x2013 makes the
    // bullet an en dash. A bullet font set earlier stays in force.
    std::string text = COfficeXml::Encode(std::u32string(1, static_cast<char32_t>(character)));
    for (pugi::xml_node p : TouchedParagraphs())
    {
        pugi::xml_node pPr = ParagraphProps(p);
        RemoveBullets(pPr);
        InsertOrdered(pPr, "a:buChar").append_attribute("char") = text.c_str();
        Indent(pPr);
    }
    Touch();
}

void CPptTextRange::SetBulletFontName(const std::string& name) const
{
    m_shape->CheckAlive();
    for (pugi::xml_node p : TouchedParagraphs())
    {
        pugi::xml_node pPr = ParagraphProps(p);
        // a:buFontTx (use the text's font) and a:buFont exclude each other, so both go before the
        // new one is added. The kind of bullet is left as it was.
        pPr.remove_child("a:buFontTx");
        pPr.remove_child("a:buFont");
        InsertOrdered(pPr, "a:buFont").append_attribute("typeface") = name.c_str();
    }
    Touch();
}

void CPptTextRange::SetAlignment(int alignment) const
{
    m_shape->CheckAlive();
    // Values other than 2 and 3 mean left. It is written out as "l" so that it overrides an
    // inherited alignment.
    const char* value = alignment == 2 ? "ctr" : alignment == 3 ? "r" : "l";
    for (pugi::xml_node p : TouchedParagraphs())
    {
        pugi::xml_node pPr = ParagraphProps(p);
        if (!pPr.attribute("algn"))
            pPr.append_attribute("algn");
        pPr.attribute("algn").set_value(value);
    }
    Touch();
}
