/*
 * Builds every part of an empty presentation as text, in a map from part name to content, ready to
 * be put in a package. Small helpers produce the repeated markup: Rel and Rels for relationships,
 * Placeholder and TreeStart for shape trees, Level for text styles and Layout for a whole slide
 * layout. Parts then joins them, with the presentation pointing to the master, the master to its
 * four layouts and the theme, and each layout back to the master. Part names, relationship ids and
 * content types are repeated across these strings and must agree, because nothing here checks
 * them.
 */
#include "office/pptx/CPptBlankParts.h"

#include "office/drawing/CDrawingTheme.h"

namespace
{

// Must be the very first characters of a part, since XML allows nothing before the declaration.
const char kDecl[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
// Goes on the root element of the presentation, master and layout parts; the fragments from the
// helpers use the a:, r: and p: prefixes without declaring them.
const char kNs[] =
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";
const char kRelNs[] = "http://schemas.openxmlformats.org/package/2006/relationships";
const char kRelBase[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// Only the last piece of the type is passed, as kRelBase is put before it; a type outside that
// base has to be written out in full. Values go in unescaped, so they must already be valid
// attribute text.
std::string Rel(const std::string& id, const std::string& type, const std::string& target)
{
    return "<Relationship Id=\"" + id + "\" Type=\"" + kRelBase + type + "\" Target=\"" + target +
           "\"/>";
}

std::string Rels(const std::string& body)
{
    return std::string(kDecl) + "<Relationships xmlns=\"" + kRelNs + "\">" + body +
           "</Relationships>";
}

// Position and size are in EMU, 12700 to a point, so 457200 is 36 points. They are used only with
// withGeometry; without it the shape properties stay empty and the placeholder inherits its place
// from the master.
std::string Placeholder(int id, const std::string& name, const std::string& type, int idx, long x,
                        long y, long cx, long cy, bool withGeometry)
{
    std::string ph = "<p:ph";
    // An empty type and a zero idx are left out, which a reader takes as the schema's defaults,
    // "obj" and 0.
    if (!type.empty())
        ph += " type=\"" + type + "\"";
    if (idx)
        ph += " idx=\"" + std::to_string(idx) + "\"";
    ph += "/>";
    std::string sp = "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::to_string(id) + "\" name=\"" + name +
                     "\"/><p:cNvSpPr><a:spLocks noGrp=\"1\"/></p:cNvSpPr><p:nvPr>" + ph +
                     "</p:nvPr></p:nvSpPr><p:spPr>";
    if (withGeometry)
        sp += "<a:xfrm><a:off x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
              "\"/><a:ext cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) +
              "\"/></a:xfrm>";
    sp += "</p:spPr><p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:endParaRPr lang=\"en-US\"/></a:p>"
          "</p:txBody></p:sp>";
    return sp;
}

// Leaves p:spTree open: the caller appends its shapes and the closing tag. The group itself takes
// id 1, so shapes on the same slide part number from 2.
std::string TreeStart()
{
    return "<p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/>"
           "</p:nvGrpSpPr><p:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/>"
           "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"0\" cy=\"0\"/></a:xfrm></p:grpSpPr>";
}

// The left margin grows by one indent a level and the first line hangs back by one. With 342900,
// level 2 gets marL 685800 and indent -342900, which puts the bullet at 342900 and the text at
// 685800. Sizes are in hundredths of a point, so 2800 is 28 points.
std::string Level(int level, const std::string& bullet, long indent, int size)
{
    std::string n = std::to_string(level);
    return "<a:lvl" + n + "pPr marL=\"" + std::to_string(indent * level) + "\" indent=\"-" +
           std::to_string(indent) + "\" algn=\"l\">" + bullet + "<a:defRPr sz=\"" +
           std::to_string(size) +
           "\"><a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill><a:latin typeface=\"+mn-lt\"/>"
           "</a:defRPr></a:lvl" +
           n + "pPr>";
}

// Closes the tree that TreeStart opened. The colour map override only refers back to the master's
// mapping, so a layout follows the master's colours.
std::string Layout(const std::string& name, const std::string& type, const std::string& shapes)
{
    return std::string(kDecl) + "<p:sldLayout " + kNs + " type=\"" + type +
           "\" preserve=\"1\"><p:cSld name=\"" + name + "\">" + TreeStart() + shapes +
           "</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>";
}

} // namespace

std::map<std::string, std::string> CPptBlankParts::Parts()
{
    std::map<std::string, std::string> parts;
    // The shared start of the presentation content types; the theme and document property types
    // belong to other families and are spelled out.
    const std::string ct = "application/vnd.openxmlformats-officedocument.presentationml.";
    // Override names start with a slash while the map's keys do not. A part without an override
    // counts as plain application/xml, so a new layout needs its own line here, besides its
    // relationship and its id in the master.
    parts["[Content_Types].xml"] =
        std::string(kDecl) +
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/ppt/presentation.xml\" ContentType=\"" +
        ct + "presentation.main+xml\"/>" +
        "<Override PartName=\"/ppt/slideMasters/slideMaster1.xml\" ContentType=\"" + ct +
        "slideMaster+xml\"/>" +
        "<Override PartName=\"/ppt/slideLayouts/slideLayout1.xml\" ContentType=\"" + ct +
        "slideLayout+xml\"/>" +
        "<Override PartName=\"/ppt/slideLayouts/slideLayout2.xml\" ContentType=\"" + ct +
        "slideLayout+xml\"/>" +
        "<Override PartName=\"/ppt/slideLayouts/slideLayout3.xml\" ContentType=\"" + ct +
        "slideLayout+xml\"/>" +
        "<Override PartName=\"/ppt/slideLayouts/slideLayout4.xml\" ContentType=\"" + ct +
        "slideLayout+xml\"/>" +
        "<Override PartName=\"/ppt/theme/theme1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/>"
        "<Override PartName=\"/ppt/presProps.xml\" ContentType=\"" +
        ct + "presProps+xml\"/>" + "<Override PartName=\"/ppt/viewProps.xml\" ContentType=\"" + ct +
        "viewProps+xml\"/>" + "<Override PartName=\"/ppt/tableStyles.xml\" ContentType=\"" + ct +
        "tableStyles+xml\"/>" +
        "<Override PartName=\"/docProps/core.xml\" "
        "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
        "<Override PartName=\"/docProps/app.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
        "</Types>";
    // The entry point of the package: a reader finds the main part through the officeDocument
    // relationship, not by its path. The core properties type lies outside kRelBase, so that
    // element is written by hand.
    parts["_rels/.rels"] =
        Rels(Rel("rId1", "officeDocument", "ppt/presentation.xml") +
             "<Relationship Id=\"rId2\" "
             "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
             "core-properties\" Target=\"docProps/core.xml\"/>" +
             Rel("rId3", "extended-properties", "docProps/app.xml"));
    parts["docProps/core.xml"] =
        std::string(kDecl) +
        "<cp:coreProperties "
        "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title></dc:title>"
        "</cp:coreProperties>";
    parts["docProps/app.xml"] =
        std::string(kDecl) +
        "<Properties "
        "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
        "<Application>Velm Bunto</Application></Properties>";
    // There is no slide list, so the presentation starts with no slides. The slide size is 9144000
    // by 6858000 EMU, which divided by 12700 gives 720 by 540 points, and the notes page is the
    // same size turned upright. The r:id must match the master's id in the relationships below.
    parts["ppt/presentation.xml"] =
        std::string(kDecl) + "<p:presentation " + kNs +
        " saveSubsetFonts=\"1\"><p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" "
        "r:id=\"rId1\"/></p:sldMasterIdLst><p:sldSz cx=\"9144000\" cy=\"6858000\" "
        "type=\"screen4x3\"/><p:notesSz cx=\"6858000\" cy=\"9144000\"/><p:defaultTextStyle>"
        "<a:lvl1pPr><a:defRPr sz=\"1800\"><a:latin typeface=\"+mn-lt\"/></a:defRPr></a:lvl1pPr>"
        "</p:defaultTextStyle></p:presentation>";
    parts["ppt/_rels/presentation.xml.rels"] = Rels(
        Rel("rId1", "slideMaster", "slideMasters/slideMaster1.xml") +
        Rel("rId2", "theme", "theme/theme1.xml") + Rel("rId3", "presProps", "presProps.xml") +
        Rel("rId4", "viewProps", "viewProps.xml") + Rel("rId5", "tableStyles", "tableStyles.xml"));
    parts["ppt/presProps.xml"] = std::string(kDecl) + "<p:presentationPr " + kNs + "/>";
    parts["ppt/viewProps.xml"] =
        std::string(kDecl) + "<p:viewPr " + kNs +
        "><p:normalViewPr><p:restoredLeft sz=\"15620\"/><p:restoredTop sz=\"94660\"/>"
        "</p:normalViewPr><p:gridSpacing cx=\"76200\" cy=\"76200\"/></p:viewPr>";
    parts["ppt/tableStyles.xml"] =
        std::string(kDecl) +
        "<a:tblStyleLst xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "def=\"{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}\"/>";
    // Stored as CDrawingTheme returns it, without kDecl in front.
    parts["ppt/theme/theme1.xml"] = CDrawingTheme::PlainXml();

    std::string bullet = "<a:buFont typeface=\"Arial\"/><a:buChar char=\"&#8226;\"/>";
    std::string body;
    // Five levels of body text: the first at 28 points, the others at 24, each indented a further
    // 342900 EMU, or 27 points.
    for (int level = 1; level <= 5; ++level)
        body += Level(level, bullet, 342900, level == 1 ? 2800 : 2400);
    std::string other;
    // Text outside the title and body gets no bullet, no margin and 18 points at every level.
    for (int level = 1; level <= 5; ++level)
        other += Level(level, "", 0, 1800);
    // The two placeholders give the layouts their default geometry: 457200 from the left and
    // 8229600 wide leaves 457200 on the right of a 9144000 slide. Layout ids run on from the
    // master's 2147483648, because masters and layouts share one id range and must not collide.
    // Their r:id values follow the order of the relationships below.
    parts["ppt/slideMasters/slideMaster1.xml"] =
        std::string(kDecl) + "<p:sldMaster " + kNs +
        "><p:cSld><p:bg><p:bgRef idx=\"1001\"><a:schemeClr val=\"bg1\"/></p:bgRef></p:bg>" +
        TreeStart() +
        Placeholder(2, "Title Placeholder 1", "title", 0, 457200, 274638, 8229600, 1143000, true) +
        Placeholder(3, "Text Placeholder 2", "body", 1, 457200, 1600200, 8229600, 4525963, true) +
        "</p:spTree></p:cSld><p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" "
        "accent1=\"accent1\" accent2=\"accent2\" accent3=\"accent3\" accent4=\"accent4\" "
        "accent5=\"accent5\" accent6=\"accent6\" hlink=\"hlink\" folHlink=\"folHlink\"/>"
        "<p:sldLayoutIdLst><p:sldLayoutId id=\"2147483649\" r:id=\"rId1\"/>"
        "<p:sldLayoutId id=\"2147483650\" r:id=\"rId2\"/><p:sldLayoutId id=\"2147483651\" "
        "r:id=\"rId3\"/><p:sldLayoutId id=\"2147483652\" r:id=\"rId4\"/></p:sldLayoutIdLst>"
        "<p:txStyles><p:titleStyle><a:lvl1pPr algn=\"ctr\"><a:defRPr sz=\"4400\">"
        "<a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill><a:latin typeface=\"+mj-lt\"/>"
        "</a:defRPr></a:lvl1pPr></p:titleStyle><p:bodyStyle>" +
        body + "</p:bodyStyle><p:otherStyle>" + other +
        "</p:otherStyle></p:txStyles></p:sldMaster>";
    parts["ppt/slideMasters/_rels/slideMaster1.xml.rels"] =
        Rels(Rel("rId1", "slideLayout", "../slideLayouts/slideLayout1.xml") +
             Rel("rId2", "slideLayout", "../slideLayouts/slideLayout2.xml") +
             Rel("rId3", "slideLayout", "../slideLayouts/slideLayout3.xml") +
             Rel("rId4", "slideLayout", "../slideLayouts/slideLayout4.xml") +
             Rel("rId5", "theme", "../theme/theme1.xml"));
    // Carries its own geometry, as its boxes differ from the master's. Both are centred: 685800 +
    // 7772400 + 685800 and 1371600 + 6400800 + 1371600 each make 9144000.
    parts["ppt/slideLayouts/slideLayout1.xml"] = Layout(
        "Title Slide", "title",
        Placeholder(2, "Title 1", "ctrTitle", 0, 685800, 2130425, 7772400, 1470025, true) +
            Placeholder(3, "Subtitle 2", "subTitle", 1, 1371600, 3886200, 6400800, 1752600, true));
    // The zeros are unused, since no geometry is written. The content box has no type and so
    // accepts any kind of content; it keeps idx 1, the idx of the master's body placeholder.
    parts["ppt/slideLayouts/slideLayout2.xml"] =
        Layout("Title and Content", "obj",
               Placeholder(2, "Title 1", "title", 0, 0, 0, 0, 0, false) +
                   Placeholder(3, "Content Placeholder 2", "", 1, 0, 0, 0, 0, false));
    parts["ppt/slideLayouts/slideLayout3.xml"] =
        Layout("Title Only", "titleOnly", Placeholder(2, "Title 1", "title", 0, 0, 0, 0, 0, false));
    // Even with no shapes the layout keeps a valid tree, from the group properties in TreeStart.
    parts["ppt/slideLayouts/slideLayout4.xml"] = Layout("Blank", "blank", "");
    // The upper bound is the number of layouts above; a layout left out here would have no link to
    // its master.
    for (int n = 1; n <= 4; ++n)
        parts["ppt/slideLayouts/_rels/slideLayout" + std::to_string(n) + ".xml.rels"] =
            Rels(Rel("rId1", "slideMaster", "../slideMasters/slideMaster1.xml"));
    return parts;
}
