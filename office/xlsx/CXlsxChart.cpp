/*
 * Keeps a chart as its XML tree and edits that tree in place, so what these methods do not touch
 * in a loaded chart stays as it was. Type, series, title and legend are stored nowhere else:
 * getters read them afresh through PlotArea, TypeNode and SeriesNodes, and setters place new
 * elements by the order lists below, because the schema fixes the order of children. Setting a
 * formula stores no values; Save asks a resolver for the cells, writes them as caches beside the
 * formulas and then returns the markup.
 */
#include "office/xlsx/CXlsxChart.h"

#include "office/xlsx/CXlsxError.h"
#include "office/xlsx/CXlsxSeries.h"
#include "office/xlsx/CXlsxXml.h"

#include <cstring>

namespace
{

// Children of c:chart in schema order, used to find the place of a new element among those already
// there.
const std::initializer_list<const char*> kChartOrder = {
    "c:title",        "c:autoTitleDeleted", "c:pivotFmts", "c:view3D", "c:floor",
    "c:sideWall",     "c:backWall",         "c:plotArea",  "c:legend", "c:plotVisOnly",
    "c:dispBlanksAs", "c:showDLblsOverMax", "c:extLst"};
// One list serves the series of bar, line and pie charts, so no single kind may hold all of it.
// FitSeries removes what the target kind does not allow.
const std::initializer_list<const char*> kSerOrder = {"c:idx",
                                                      "c:order",
                                                      "c:tx",
                                                      "c:spPr",
                                                      "c:invertIfNegative",
                                                      "c:pictureOptions",
                                                      "c:explosion",
                                                      "c:marker",
                                                      "c:dPt",
                                                      "c:dLbls",
                                                      "c:trendline",
                                                      "c:errBars",
                                                      "c:cat",
                                                      "c:val",
                                                      "c:shape",
                                                      "c:smooth",
                                                      "c:extLst"};
// Also joined from several kinds: c:barDir belongs to bars, for example, and c:firstSliceAng to
// pies.
const std::initializer_list<const char*> kTypeOrder = {
    "c:barDir",   "c:grouping",      "c:varyColors", "c:ser",      "c:dLbls",
    "c:gapWidth", "c:gapDepth",      "c:overlap",    "c:serLines", "c:shape",
    "c:marker",   "c:firstSliceAng", "c:axId",       "c:extLst"};

// The skeleton of a new chart. Its plot area has neither a chart type nor axes until SetChartType
// adds them, and the namespaces declared on its root also cover the fragments and nodes added
// later.
const char kChartSpace[] =
    "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<c:roundedCorners val=\"0\"/><c:chart><c:autoTitleDeleted val=\"1\"/>"
    "<c:plotArea><c:layout/></c:plotArea>"
    "<c:legend><c:legendPos val=\"r\"/><c:overlay val=\"0\"/></c:legend>"
    "<c:plotVisOnly val=\"1\"/><c:dispBlanksAs val=\"gap\"/></c:chart></c:chartSpace>";

// This axis and the one below point at each other: the c:crossAx of one is the c:axId of the
// other, so the numbers in both strings must change together.
const char kCatAx[] =
    "<c:catAx><c:axId val=\"500000001\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling>"
    "<c:delete val=\"0\"/><c:axPos val=\"b\"/><c:numFmt formatCode=\"General\" sourceLinked=\"1\"/>"
    "<c:majorTickMark val=\"out\"/><c:minorTickMark val=\"none\"/><c:tickLblPos val=\"nextTo\"/>"
    "<c:crossAx val=\"500000002\"/><c:crosses val=\"autoZero\"/><c:auto val=\"1\"/>"
    "<c:lblAlgn val=\"ctr\"/><c:lblOffset val=\"100\"/><c:noMultiLvlLbl val=\"0\"/></c:catAx>";
const char kValAx[] =
    "<c:valAx><c:axId val=\"500000002\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling>"
    "<c:delete val=\"0\"/><c:axPos val=\"l\"/><c:majorGridlines/>"
    "<c:numFmt formatCode=\"General\" sourceLinked=\"1\"/><c:majorTickMark val=\"out\"/>"
    "<c:minorTickMark val=\"none\"/><c:tickLblPos val=\"nextTo\"/><c:crossAx val=\"500000001\"/>"
    "<c:crosses val=\"autoZero\"/><c:crossBetween val=\"between\"/></c:valAx>";

bool EndsWith(const char* text, const char* tail)
{
    const size_t a = std::strlen(text), b = std::strlen(tail);
    return a >= b && std::strcmp(text + a - b, tail) == 0;
}

void SetVal(pugi::xml_node parent, const char* name, const char* value,
            std::initializer_list<const char*> order)
{
    pugi::xml_node node = CXlsxXml::Child(parent, name, order);
    // append_attribute does not look for an attribute of the same name, so without this an
    // existing element would end up with two val attributes, which is not well-formed XML.
    node.remove_attributes();
    node.append_attribute("val") = value;
}

void AppendFragment(pugi::xml_node parent, const char* xml)
{
    pugi::xml_document fragment;
    fragment.load_string(xml);
    // The copy is deep, so it outlives the local document.
    parent.append_copy(fragment.first_child());
}

// Children a series of the target kind may not have.
void FitSeries(pugi::xml_node ser, const std::string& kind)
{
    std::vector<const char*> drop;
    if (kind == "c:pieChart" || kind == "c:pie3DChart")
        drop = {"c:invertIfNegative", "c:shape",  "c:trendline",     "c:errBars",
                "c:marker",           "c:smooth", "c:pictureOptions"};
    else if (kind == "c:lineChart")
        drop = {"c:invertIfNegative", "c:shape", "c:explosion", "c:pictureOptions"};
    else
        drop = {"c:explosion", "c:marker", "c:smooth"};
    // The last branch above serves flat and 3-D bars alike; only the 3-D ones keep c:shape.
    if (kind != "c:bar3DChart")
        drop.push_back("c:shape");
    for (const char* name : drop)
        CXlsxXml::RemoveChildren(ser, name);
}

} // namespace

CXlsxChart::CXlsxChart(int type)
{
    // The skeleton has to be loaded first, because SetChartType inserts into its plot area.
    m_doc.load_string(kChartSpace);
    SetChartType(type);
}

CXlsxChart::CXlsxChart(const CXlsxChart& other)
    : m_anchor(other.m_anchor), m_name(other.m_name), m_ownParts(other.m_ownParts)
{
    // A pugixml document has no copy constructor. reset copies the whole tree, so the two charts
    // share no nodes and can be edited apart.
    m_doc.reset(other.m_doc);
}

void CXlsxChart::Load(const std::string& xml, const std::string& part)
{
    CXlsxXml::Parse(m_doc, xml, part);
    // The other methods look up their elements from c:chart, so a part without it is refused at
    // once.
    if (!m_doc.child("c:chartSpace").child("c:chart"))
        throw CXlsxError(part + ": not a chart part");
}

pugi::xml_node CXlsxChart::PlotArea() const
{
    // In pugixml a child of a null node is again a null node, so the chain needs no checks in
    // between.
    return m_doc.child("c:chartSpace").child("c:chart").child("c:plotArea");
}

pugi::xml_node CXlsxChart::TypeNode() const
{
    // The type is the plot area's child whose name ends in "Chart", such as c:barChart, found
    // among the layout and the axes. The first match counts: in a plot that combines several
    // kinds, the series methods see the series of that one.
    for (pugi::xml_node n = PlotArea().first_child(); n; n = n.next_sibling())
        if (EndsWith(n.name(), "Chart"))
            return n;
    return {};
}

std::vector<pugi::xml_node> CXlsxChart::SeriesNodes() const
{
    std::vector<pugi::xml_node> nodes;
    for (pugi::xml_node n = TypeNode().child("c:ser"); n; n = n.next_sibling("c:ser"))
        nodes.push_back(n);
    return nodes;
}

pugi::xml_node CXlsxChart::SeriesAt(int index) const
{
    std::vector<pugi::xml_node> series = SeriesNodes();
    // An index out of range gives a null node. The getters turn that into an empty text or false,
    // while the setters test for it and throw.
    return index >= 0 && size_t(index) < series.size() ? series[size_t(index)] : pugi::xml_node();
}

int CXlsxChart::ChartType() const
{
    pugi::xml_node type = TypeNode();
    const std::string name = type.name();
    const std::string dir = CXlsxXml::ChildVal(type, "c:barDir", "col");
    const std::string grouping = CXlsxXml::ChildVal(type, "c:grouping", "clustered");
    // The direction is tested before the grouping, so horizontal bars give kBarClustered whatever
    // their grouping is.
    if (name == "c:barChart")
        return dir == "bar"            ? kBarClustered
               : grouping == "stacked" ? kColumnStacked
                                       : kColumnClustered;
    if (name == "c:bar3DChart")
        return kColumn3DClustered;
    if (name == "c:pieChart")
        return kPie;
    if (name == "c:lineChart")
        return kLine;
    // Reached for a kind not listed above and for a chart without a plot.
    return 0;
}

void CXlsxChart::EnsureAxes(pugi::xml_node typeNode)
{
    pugi::xml_node plot = PlotArea();
    // Axes that are already there are kept with their formatting; only a missing one is added.
    if (!plot.child("c:catAx"))
        AppendFragment(plot, kCatAx);
    if (!plot.child("c:valAx"))
        AppendFragment(plot, kValAx);
    // The ids are rewritten from the axes actually present, not from the strings above, since the
    // axes of a loaded chart bring their own numbers.
    CXlsxXml::RemoveChildren(typeNode, "c:axId");
    for (const char* axis : {"c:catAx", "c:valAx"})
    {
        pugi::xml_node id = CXlsxXml::InsertInOrder(typeNode, "c:axId", kTypeOrder);
        id.append_attribute("val") = plot.child(axis).child("c:axId").attribute("val").value();
    }
}

void CXlsxChart::SetChartType(int type)
{
    const char* kind = nullptr;
    switch (type)
    {
    case kColumnClustered:
    case kColumnStacked:
    case kBarClustered:
        kind = "c:barChart";
        break;
    case kColumn3DClustered:
        kind = "c:bar3DChart";
        break;
    case kPie:
        kind = "c:pieChart";
        break;
    case kLine:
        kind = "c:lineChart";
        break;
    default:
        // Thrown before the tree is touched, so the chart keeps its old type.
        throw CXlsxError("unsupported chart type " + std::to_string(type));
    }
    pugi::xml_node plot = PlotArea();
    // Looked up before the new node goes in, because TypeNode would then find the new one, which
    // stands in front. Inserting it there also keeps the type ahead of the axes, as the schema
    // wants.
    pugi::xml_node old = TypeNode();
    pugi::xml_node node = old ? plot.insert_child_before(kind, old) : plot.append_child(kind);
    const bool isBar = type != kPie && type != kLine;
    if (isBar)
    {
        SetVal(node, "c:barDir", type == kBarClustered ? "bar" : "col", kTypeOrder);
        SetVal(node, "c:grouping", type == kColumnStacked ? "stacked" : "clustered", kTypeOrder);
    }
    else if (type == kLine)
        SetVal(node, "c:grouping", "standard", kTypeOrder);
    // A chart that changes its type keeps its setting. A new pie starts with a colour for each
    // slice, the other types with one colour for each series.
    SetVal(node, "c:varyColors",
           old ? CXlsxXml::ChildVal(old, "c:varyColors", "0").c_str() : (type == kPie ? "1" : "0"),
           kTypeOrder);
    if (old)
    {
        // The new node holds only its leading settings yet, so appending keeps
        // the series where the schema wants them.
        for (pugi::xml_node ser = old.child("c:ser"); ser; ser = ser.next_sibling("c:ser"))
            FitSeries(node.append_copy(ser), kind);
        if (pugi::xml_node labels = old.child("c:dLbls"))
            node.append_copy(labels);
        plot.remove_child(old);
    }
    // Set after the series were copied, yet the order list still puts it in its place. The gap of
    // the old type is not carried over.
    if (isBar)
        SetVal(node, "c:gapWidth", "150", kTypeOrder);
    // Full overlap puts the parts of a stack exactly above one another; without it they would be
    // shifted sideways.
    if (type == kColumnStacked)
        SetVal(node, "c:overlap", "100", kTypeOrder);
    if (type == kColumn3DClustered)
    {
        SetVal(node, "c:shape", "box", kTypeOrder);
        pugi::xml_node chart = m_doc.child("c:chartSpace").child("c:chart");
        // A view that is already there, as in a template, keeps its angles.
        if (!chart.child("c:view3D"))
        {
            pugi::xml_node view = CXlsxXml::InsertInOrder(chart, "c:view3D", kChartOrder);
            view.append_child("c:rotX").append_attribute("val") = 15;
            view.append_child("c:rotY").append_attribute("val") = 20;
            view.append_child("c:rAngAx").append_attribute("val") = 1;
        }
    }
    if (type == kPie)
    {
        // A pie has no axes, so they are removed. If the chart later becomes another type,
        // EnsureAxes builds plain ones from the strings above and the old formatting is gone.
        SetVal(node, "c:firstSliceAng", "0", kTypeOrder);
        CXlsxXml::RemoveChildren(plot, "c:catAx");
        CXlsxXml::RemoveChildren(plot, "c:valAx");
        CXlsxXml::RemoveChildren(plot, "c:serAx");
    }
    else
    {
        // EnsureAxes links the type to two axes only, so nothing would refer to a series axis left
        // here.
        CXlsxXml::RemoveChildren(plot, "c:serAx");
        EnsureAxes(node);
    }
}

bool CXlsxChart::HasTitle() const
{
    return bool(m_doc.child("c:chartSpace").child("c:chart").child("c:title"));
}

void CXlsxChart::SetHasTitle(bool has)
{
    pugi::xml_node chart = m_doc.child("c:chartSpace").child("c:chart");
    // Asking for a title that exists changes nothing in it; a new one has no text until SetTitle
    // is called.
    if (!has)
        CXlsxXml::RemoveChildren(chart, "c:title");
    else if (!chart.child("c:title"))
        SetVal(CXlsxXml::InsertInOrder(chart, "c:title", kChartOrder), "c:overlay", "0",
               {"c:tx", "c:layout", "c:overlay"});
    // Without a title this must be 1, or a reader may show one of its own, such as the name of a
    // single series.
    SetVal(chart, "c:autoTitleDeleted", has ? "0" : "1", kChartOrder);
}

void CXlsxChart::SetTitle(const std::string& text)
{
    // Makes sure that the c:title looked up next exists.
    SetHasTitle(true);
    pugi::xml_node title = m_doc.child("c:chartSpace").child("c:chart").child("c:title");
    CXlsxXml::RemoveChildren(title, "c:tx");
    // c:tx comes first in c:title, so it is put in front of the layout and overlay, which stay.
    // The old text was removed together with its formatting.
    pugi::xml_node rich = title.prepend_child("c:tx").append_child("c:rich");
    rich.append_child("a:bodyPr");
    pugi::xml_node p = rich.append_child("a:p");
    p.append_child("a:r").append_child("a:t").text().set(text.c_str());
}

bool CXlsxChart::HasLegend() const
{
    return bool(m_doc.child("c:chartSpace").child("c:chart").child("c:legend"));
}

void CXlsxChart::SetHasLegend(bool has)
{
    pugi::xml_node chart = m_doc.child("c:chartSpace").child("c:chart");
    // A legend that exists keeps its position and look. A new one is placed on the right, and
    // being empty it needs no order list for its only child.
    if (!has)
        CXlsxXml::RemoveChildren(chart, "c:legend");
    else if (!chart.child("c:legend"))
        SetVal(CXlsxXml::InsertInOrder(chart, "c:legend", kChartOrder), "c:legendPos", "r", {});
}

void CXlsxChart::SetSourceData(const std::string& sheet, const CXlsxRect& rect, int plotBy)
{
    pugi::xml_node type = TypeNode();
    if (!type)
        throw CXlsxError("the chart has no plot");
    // With plotBy 1 each row is a series, otherwise each column: B2:D5 by columns gives three
    // series, over $B$2:$B$5, $C$2:$C$5 and $D$2:$D$5. The whole block counts as values; no row or
    // column is taken for headings.
    const int count = plotBy == 1 ? rect.Rows() : rect.Columns();
    std::vector<pugi::xml_node> series = SeriesNodes();
    // Extra series go; missing ones are copies of the last, so they keep its look.
    while (int(series.size()) > count)
    {
        type.remove_child(series.back());
        series.pop_back();
    }
    while (int(series.size()) < count)
    {
        // With no series to copy, the first one starts empty, at the place the order list gives
        // it.
        pugi::xml_node ser = series.empty() ? CXlsxXml::InsertInOrder(type, "c:ser", kTypeOrder)
                                            : type.insert_copy_after(series.back(), series.back());
        series.push_back(ser);
    }
    for (int i = 0; i < count; ++i)
    {
        pugi::xml_node ser = series[size_t(i)];
        // Numbered afresh, because a copy repeats the c:idx and c:order of the series it was made
        // from.
        SetVal(ser, "c:idx", std::to_string(i).c_str(), kSerOrder);
        SetVal(ser, "c:order", std::to_string(i).c_str(), kSerOrder);
        // Names and categories are dropped, or the copies would point at the cells of the series
        // they came from. A caller that wants them sets them after this call.
        CXlsxXml::RemoveChildren(ser, "c:tx");
        CXlsxXml::RemoveChildren(ser, "c:cat");
        CXlsxRect part = rect;
        if (plotBy == 1)
            part.row1 = part.row2 = rect.row1 + i;
        else
            part.col1 = part.col2 = rect.col1 + i;
        // The index is looked up again in the tree. It finds the same node as series[i], since new
        // series were added behind the last one there too.
        SetSeriesFormula(i, "c:val", CXlsxAddress::Qualified(sheet, part));
    }
}

int CXlsxChart::SeriesCount() const
{
    return int(SeriesNodes().size());
}

CXlsxSeries CXlsxChart::SeriesCollection(int index)
{
    // Callers count series from 1, while SeriesAt and the formula and label methods count from 0.
    if (index < 1 || index > SeriesCount())
        throw CXlsxError("the chart has no series " + std::to_string(index));
    return CXlsxSeries(*this, index - 1);
}

void CXlsxChart::SetVaryByCategories(bool vary)
{
    SetVal(TypeNode(), "c:varyColors", vary ? "1" : "0", kTypeOrder);
}

CXlsxChartArea CXlsxChart::ChartArea()
{
    return CXlsxChartArea(*this);
}

CXlsxChartGroup CXlsxChart::ChartGroups(int index)
{
    // TypeNode gives a single chart type, so there is just one group.
    if (index != 1)
        throw CXlsxError("the chart has no chart group " + std::to_string(index));
    return CXlsxChartGroup(*this);
}

bool CXlsxChart::VaryByCategories() const
{
    return CXlsxXml::ChildVal(TypeNode(), "c:varyColors", "0") == "1";
}

std::string CXlsxChart::SeriesFormula(int index, const char* what) const
{
    pugi::xml_node data = SeriesAt(index).child(what);
    // The reference may be a c:numRef, a c:strRef or another kind, so the first child that holds a
    // c:f is used. Data written out as literals has no formula and gives an empty text, as a
    // missing series does.
    for (pugi::xml_node ref = data.first_child(); ref; ref = ref.next_sibling())
        if (pugi::xml_node f = ref.child("c:f"))
            return f.text().get();
    return "";
}

void CXlsxChart::SetSeriesFormula(int index, const char* what, const std::string& formula)
{
    pugi::xml_node ser = SeriesAt(index);
    if (!ser)
        throw CXlsxError("the chart has no series " + std::to_string(index + 1));
    // Removing the whole element also removes the values cached for the old formula; Save fills in
    // those of the new one.
    CXlsxXml::RemoveChildren(ser, what);
    pugi::xml_node data = CXlsxXml::InsertInOrder(ser, what, kSerOrder);
    // Values are numbers; categories are read as texts, which every reader shows.
    const bool numeric = std::strcmp(what, "c:val") == 0;
    pugi::xml_node ref = data.append_child(numeric ? "c:numRef" : "c:strRef");
    ref.append_child("c:f").text().set(formula.c_str());
}

bool CXlsxChart::SeriesHasDataLabels(int index) const
{
    pugi::xml_node ser = SeriesAt(index);
    if (!ser)
        return false;
    // Labels set on the series win over those of the chart type, which are asked only when the
    // series has none.
    pugi::xml_node labels = ser.child("c:dLbls");
    if (!labels)
        labels = TypeNode().child("c:dLbls");
    return labels && CXlsxXml::ChildVal(labels, "c:showVal", "0") == "1";
}

void CXlsxChart::SetSeriesHasDataLabels(int index, bool has)
{
    pugi::xml_node ser = SeriesAt(index);
    if (!ser)
        throw CXlsxError("the chart has no series " + std::to_string(index + 1));
    CXlsxXml::RemoveChildren(ser, "c:dLbls");
    pugi::xml_node labels = CXlsxXml::InsertInOrder(ser, "c:dLbls", kSerOrder);
    // The flags are written even when labels are switched off. With the element merely removed,
    // SeriesHasDataLabels would fall back to the labels of the chart type, which may be on.
    for (const char* name : {"c:showLegendKey", "c:showVal", "c:showCatName", "c:showSerName",
                             "c:showPercent", "c:showBubbleSize"})
        labels.append_child(name).append_attribute("val") =
            (has && std::strcmp(name, "c:showVal") == 0) ? "1" : "0";
}

void CXlsxChart::MoveTo(int row, int column)
{
    // The span in rows and columns is kept: a chart anchored from row 4 to 19 and moved to row 10
    // goes from 9 to 24, as cells count from 1 and anchors from 0.
    const int rows = m_anchor.toRow - m_anchor.fromRow;
    const int cols = m_anchor.toCol - m_anchor.fromCol;
    m_anchor.fromRow = row - 1;
    m_anchor.fromCol = column - 1;
    m_anchor.toRow = m_anchor.fromRow + rows;
    m_anchor.toCol = m_anchor.fromCol + cols;
}

std::string CXlsxChart::Save(const Resolver& resolve)
{
    // Readers label a linked axis from the cached format, not the cells.
    std::string valueFormat;
    for (pugi::xml_node ser : SeriesNodes())
    {
        for (const char* what : {"c:cat", "c:val", "c:tx"})
        {
            pugi::xml_node ref = ser.child(what).child("c:numRef");
            const bool numeric = bool(ref);
            if (!ref)
                ref = ser.child(what).child("c:strRef");
            std::vector<CXlsxVariant> values;
            std::string format;
            // Without a reference, a resolver or an answer from it, the cache already in the tree
            // stays, so the chart keeps the values it was loaded with.
            if (!ref || !resolve || !resolve(ref.child("c:f").text().get(), values, format))
                continue;
            if (format.empty())
                format = "General";
            // The first numeric value reference that resolves sets the format for the value axes;
            // later series do not change it.
            if (numeric && valueFormat.empty() && std::strcmp(what, "c:val") == 0)
                valueFormat = format;
            // The caches are replaced in the chart's own tree, so saving again renews them and
            // does not pile up second ones.
            CXlsxXml::RemoveChildren(ref, "c:numCache");
            CXlsxXml::RemoveChildren(ref, "c:strCache");
            pugi::xml_node cache = ref.append_child(numeric ? "c:numCache" : "c:strCache");
            if (numeric)
                cache.append_child("c:formatCode").text().set(format.c_str());
            // The count covers skipped cells as well, and idx below keeps each point's position:
            // 5, an empty cell and 7 give a count of 3 with points 0 and 2, so the gap stays where
            // it was.
            cache.append_child("c:ptCount").append_attribute("val") = values.size();
            for (size_t i = 0; i < values.size(); ++i)
            {
                const CXlsxVariant& v = values[i];
                // A number cache cannot hold text, so a text cell among the values becomes a gap.
                if (v.IsEmpty() || (numeric && v.IsText()))
                    continue;
                pugi::xml_node pt = cache.append_child("c:pt");
                pt.append_attribute("idx") = i;
                // Numbers in a text cache, such as years used as categories, are written in the
                // same form as in a number cache.
                pt.append_child("c:v").text().set(numeric || v.IsNumber()
                                                      ? CXlsxVariant::NumberText(v.Number()).c_str()
                                                      : v.ToString().c_str());
            }
        }
    }
    // Only axes linked to their source take the format; one with a format of its own keeps it.
    if (!valueFormat.empty())
        for (pugi::xml_node axis = PlotArea().child("c:valAx"); axis;
             axis = axis.next_sibling("c:valAx"))
            if (pugi::xml_node numFmt = axis.child("c:numFmt");
                numFmt && numFmt.attribute("sourceLinked").as_bool())
                numFmt.attribute("formatCode").set_value(valueFormat.c_str());
    return CXlsxXml::Write(m_doc);
}
