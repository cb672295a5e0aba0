/*
 * Turns drawing markup into chart frames plus a store of kept anchors, and builds a drawing back
 * from both. Read sorts the anchors: a two-cell anchor holding a chart becomes a Frame, and the
 * rest are appended as text to Kept. Write puts the kept text back under a new root, then
 * generates a fresh frame for each chart. The two share the namespace table: Read decides which
 * declarations the future root can carry, and Write relies on that choice for the kept prefixes to
 * resolve.
 */
#include "office/xlsx/CXlsxDrawing.h"

#include "office/package/CZipPackage.h"
#include "office/xlsx/CXlsxError.h"
#include "office/xlsx/CXlsxXml.h"

#include <algorithm>
#include <cstring>

namespace
{

// The declarations on the root of every drawing the engine writes.
const std::pair<const char*, const char*> kRootNamespaces[] = {
    {"xmlns:xdr", "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing"},
    {"xmlns:a", "http://schemas.openxmlformats.org/drawingml/2006/main"},
};

// Whether the written root may take the declaration `name` = `uri`: true
// when it has it or can add it (and then adds it to `kept`), false when the
// root binds the prefix to another namespace.
bool TakeOnRoot(const std::string& name, const std::string& uri, CXlsxDrawing::Kept& kept)
{
    // The fixed declarations are compared but not added to `kept`, since Write puts them on the
    // root anyway and a second copy would repeat the attribute.
    for (const auto& [rootName, rootUri] : kRootNamespaces)
        if (name == rootName)
            return uri == rootUri;
    for (const auto& [keptName, keptUri] : kept.namespaces)
        if (name == keptName)
            return uri == keptUri;
    // The first drawing read into a Kept decides what a new prefix means. If a later one binds the
    // same prefix to another URI, it gets false here and its anchors must carry the declaration
    // themselves.
    kept.namespaces.emplace_back(name, uri);
    return true;
}

const char* LocalName(const char* name)
{
    // "xdr:from" gives "from", and a name without a colon comes back whole. The result points into
    // the argument, so it lives only as long as that does.
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

// The first child whose name without prefix is `local`: producers differ in
// the prefixes they give the drawing namespaces.
pugi::xml_node Local(const pugi::xml_node& parent, const char* local)
{
    // Looks at direct children only, unlike FindLocal, which searches the whole subtree.
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (std::strcmp(LocalName(n.name()), local) == 0)
            return n;
    return {};
}

// Walked without recursion: a drawing may nest group shapes to any depth.
pugi::xml_node FindLocal(const pugi::xml_node& root, const char* local)
{
    pugi::xml_node found;
    CXlsxXml::ForEachElement(root,
                             [&](pugi::xml_node n)
                             {
                                 // Returning true goes on with the walk; false ends it at the
                                 // first match.
                                 if (std::strcmp(LocalName(n.name()), local) != 0)
                                     return true;
                                 found = n;
                                 return false;
                             });
    return found;
}

// The largest object id (cNvPr) at or below a node, group shapes included.
int MaxObjectId(const pugi::xml_node& node)
{
    // The node itself is tested apart from the walk. A missing or non-numeric id counts as 0 and
    // so never raises the maximum.
    int id = std::strcmp(LocalName(node.name()), "cNvPr") == 0 ? node.attribute("id").as_int(0) : 0;
    CXlsxXml::ForEachElement(node,
                             [&](pugi::xml_node n)
                             {
                                 if (std::strcmp(LocalName(n.name()), "cNvPr") == 0)
                                     id = std::max(id, n.attribute("id").as_int(0));
                                 return true;
                             });
    return id;
}

void ReadCorner(const pugi::xml_node& corner, int& col, long long& colOff, int& row,
                long long& rowOff)
{
    // A missing element reads as 0, so an anchor without a "to" corner ends at column 0, row 0 and
    // not at the defaults of Anchor (7 and 14).
    col = Local(corner, "col").text().as_int(0);
    colOff = Local(corner, "colOff").text().as_llong(0);
    row = Local(corner, "row").text().as_int(0);
    rowOff = Local(corner, "rowOff").text().as_llong(0);
}

void WriteCorner(pugi::xml_node anchor, const char* name, int col, long long colOff, int row,
                 long long rowOff)
{
    // The file format fixes this order of children: col, colOff, row, rowOff.
    pugi::xml_node corner = anchor.append_child(name);
    corner.append_child("xdr:col").text().set(col);
    corner.append_child("xdr:colOff").text().set(colOff);
    corner.append_child("xdr:row").text().set(row);
    corner.append_child("xdr:rowOff").text().set(rowOff);
}

} // namespace

std::vector<CXlsxDrawing::Frame> CXlsxDrawing::Read(const std::string& xml, const std::string& part,
                                                    Kept* kept)
{
    pugi::xml_document doc;
    CXlsxXml::Parse(doc, xml, part);
    std::vector<Frame> frames;
    const pugi::xml_node root = doc.first_child();
    // Declarations the written root cannot take go on each kept anchor.
    std::vector<pugi::xml_attribute> own;
    // Runs before the anchors are visited, because each kept anchor needs the finished list. The
    // attributes are handles into `doc` and stay valid only while it lives.
    if (kept)
        for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute())
            if (std::strncmp(a.name(), "xmlns", 5) == 0 && !TakeOnRoot(a.name(), a.value(), *kept))
                own.push_back(a);
    for (pugi::xml_node anchor = root.first_child(); anchor; anchor = anchor.next_sibling())
    {
        if (anchor.type() != pugi::node_element)
            continue;
        // Charts in other anchor kinds, such as oneCellAnchor, are not turned into frames, as
        // Frame needs two corners; they are kept as markup.
        pugi::xml_node chart = std::strcmp(LocalName(anchor.name()), "twoCellAnchor") == 0
                                   ? FindLocal(anchor, "chart")
                                   : pugi::xml_node();
        if (!chart)
        {
            // Without a place to keep them, other anchors are skipped.
            if (!kept)
                continue;
            if (own.empty())
                kept->anchors += CXlsxXml::NodeText(anchor);
            else
            {
                // The anchor is copied to a scratch document so that the declarations can be added
                // without changing the one being walked. A declaration the anchor already has
                // stays, since the nearer one overrides the root's.
                pugi::xml_document copy;
                pugi::xml_node alone = copy.append_copy(anchor);
                for (const pugi::xml_attribute& a : own)
                    if (!alone.attribute(a.name()))
                        alone.append_attribute(a.name()) = a.value();
                kept->anchors += CXlsxXml::NodeText(alone);
            }
            ++kept->count;
            // Copied declarations could make a drawing of a few megabytes
            // one the engine refuses to open again.
            if (kept->anchors.size() > CZipPackage::kMaxMarkupSize)
                throw CXlsxError(CZipPackage::TooLarge(part, CZipPackage::kMaxMarkupSize));
            continue;
        }
        Frame frame;
        ReadCorner(Local(anchor, "from"), frame.anchor.fromCol, frame.anchor.fromColOff,
                   frame.anchor.fromRow, frame.anchor.fromRowOff);
        ReadCorner(Local(anchor, "to"), frame.anchor.toCol, frame.anchor.toColOff,
                   frame.anchor.toRow, frame.anchor.toRowOff);
        // Takes the first cNvPr found; without one the name stays empty.
        if (pugi::xml_node cNvPr = FindLocal(anchor, "cNvPr"))
            frame.name = cNvPr.attribute("name").value();
        frame.relId = chart.attribute("r:id").value();
        frames.push_back(frame);
    }
    return frames;
}

std::string CXlsxDrawing::Write(const std::vector<const CXlsxChart*>& charts,
                                const std::vector<std::string>& chartRelIds, const Kept& kept)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("xdr:wsDr");
    for (const auto& [name, uri] : kRootNamespaces)
        root.append_attribute(name) = uri;
    // TakeOnRoot has kept the fixed names and repeated prefixes out of this list, so no attribute
    // is written twice.
    for (const auto& [name, uri] : kept.namespaces)
        root.append_attribute(name.c_str()) = uri.c_str();
    // Kept anchors first, read in one go; chart frames take object ids above
    // theirs.
    if (!kept.anchors.empty())
        if (const pugi::xml_parse_result read = root.append_buffer(
                kept.anchors.data(), kept.anchors.size(),
                pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
            !read)
            throw CXlsxError(std::string("the kept anchors of a drawing: ") + read.description());
    // If the highest kept id is 7, the charts get 8, 9 and so on; with nothing kept the maximum is
    // 0 and they start at 2.
    int id = std::max(2, MaxObjectId(root) + 1);
    for (size_t i = 0; i < charts.size(); ++i)
    {
        const CXlsxChart* chart = charts[i];
        const CXlsxChart::Anchor& a = chart->GetAnchor();
        pugi::xml_node anchor = root.append_child("xdr:twoCellAnchor");
        WriteCorner(anchor, "xdr:from", a.fromCol, a.fromColOff, a.fromRow, a.fromRowOff);
        WriteCorner(anchor, "xdr:to", a.toCol, a.toColOff, a.toRow, a.toRowOff);
        pugi::xml_node frame = anchor.append_child("xdr:graphicFrame");
        frame.append_attribute("macro") = "";
        pugi::xml_node nv = frame.append_child("xdr:nvGraphicFramePr");
        pugi::xml_node cNvPr = nv.append_child("xdr:cNvPr");
        cNvPr.append_attribute("id") = id;
        cNvPr.append_attribute("name") = chart->Name().c_str();
        nv.append_child("xdr:cNvGraphicFramePr");
        // The format requires this transform, but the zeros place nothing: the two corners of the
        // anchor set position and size.
        pugi::xml_node xfrm = frame.append_child("xdr:xfrm");
        pugi::xml_node off = xfrm.append_child("a:off");
        off.append_attribute("x") = 0;
        off.append_attribute("y") = 0;
        pugi::xml_node ext = xfrm.append_child("a:ext");
        ext.append_attribute("cx") = 0;
        ext.append_attribute("cy") = 0;
        pugi::xml_node data = frame.append_child("a:graphic").append_child("a:graphicData");
        data.append_attribute("uri") = "http://schemas.openxmlformats.org/drawingml/2006/chart";
        pugi::xml_node link = data.append_child("c:chart");
        // Declared here because the root need not have these prefixes, and a kept drawing may have
        // bound them otherwise there; the nearer declaration wins.
        link.append_attribute("xmlns:c") = "http://schemas.openxmlformats.org/drawingml/2006/chart";
        link.append_attribute("xmlns:r") =
            "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
        // With fewer relationship ids than charts, at() throws std::out_of_range, so no chart is
        // written without its link.
        link.append_attribute("r:id") = chartRelIds.at(i).c_str();
        // The format requires this element, even empty, after the anchor's object.
        anchor.append_child("xdr:clientData");
        ++id;
    }
    return CXlsxXml::Write(doc);
}
