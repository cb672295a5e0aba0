/*
 * Finds, adds and pastes the shapes of one slide. The Add methods take the next free shape id,
 * write the shape as markup text and pass it to Append, which parses it, copies it into the
 * slide's shape tree and returns the wrapper for the new node. Pictures first go into the package
 * as media parts related to the slide, since the markup refers to them by relationship id. Paste
 * uses the same two steps for the clipboard's content and then renumbers what it inserted.
 */
#include "office/pptx/CPptShapes.h"

#include "office/package/COfficeXml.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptSlide.h"

#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace
{

// Declares the prefixes on the temporary wrapper element in Append. Only the wrapper's child is
// copied, so these declarations do not end up in the slide.
const char kFragmentNs[] =
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";

// Takes points and writes EMU, 12700 to the point, so 72 points become 914400. The prefix applies
// to the outer element only: a graphic frame needs p:xfrm, yet its a:off and a:ext stay in the
// drawing namespace.
std::string Xfrm(double left, double top, double width, double height, const char* prefix = "a")
{
    std::ostringstream out;
    out << "<" << prefix << ":xfrm><a:off x=\"" << COfficeXml::ToEmu(left) << "\" y=\""
        << COfficeXml::ToEmu(top) << "\"/><a:ext cx=\"" << COfficeXml::ToEmu(width) << "\" cy=\""
        << COfficeXml::ToEmu(height) << "\"/></" << prefix << ":xfrm>";
    return out.str();
}

// The name goes into the markup as it is, so it must not hold characters that XML reserves; the
// callers here pass generated names. The kind appears in both the opening and closing tag, as "Sp"
// does in p:nvSpPr.
std::string NonVisual(const char* kind, unsigned id, const std::string& name,
                      const std::string& extra)
{
    return std::string("<p:nv") + kind + "Pr><p:cNvPr id=\"" + std::to_string(id) + "\" name=\"" +
           name + "\"/>" + extra + "<p:nvPr/></p:nv" + kind + "Pr>";
}

std::string CellXml(double width)
{
    (void)width;
    std::string line = "<a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill>";
    std::string tcPr = "<a:tcPr>";
    // Each side gets its own black line of 12700 EMU, which is one point. The borders are written
    // in the cell itself, so they do not depend on a table style.
    for (const char* side : {"lnL", "lnR", "lnT", "lnB"})
        tcPr += std::string("<a:") + side + " w=\"12700\">" + line + "</a:" + side + ">";
    tcPr += "</a:tcPr>";
    return "<a:tc><a:txBody><a:bodyPr/><a:lstStyle/><a:p><a:endParaRPr lang=\"en-US\"/></a:p>"
           "</a:txBody>" +
           tcPr + "</a:tc>";
}

// Needed where the extension and the registered type differ, as with "jpg" and "image/jpeg". An
// extension not listed is appended as it stands.
std::string ImageContentType(const std::string& ext)
{
    if (ext == "png")
        return "image/png";
    if (ext == "jpg" || ext == "jpeg")
        return "image/jpeg";
    if (ext == "gif")
        return "image/gif";
    if (ext == "bmp")
        return "image/bmp";
    if (ext == "tif" || ext == "tiff")
        return "image/tiff";
    return "image/" + ext;
}

// "Photo.JPG" gives "jpg", and a name without a dot gives "bin". Lower case is what
// ImageContentType compares against.
std::string LowerExtension(const std::string& file)
{
    size_t dot = file.rfind('.');
    return ToLowerAscii(dot == std::string::npos ? "bin" : file.substr(dot + 1));
}

// Adds picture bytes to the package and relates them to the slide.
std::string AddMedia(COpcPackage& package, const std::string& slidePart, const std::string& ext,
                     std::string bytes)
{
    std::string part = package.UniqueName("ppt/media/image%d." + ext);
    package.SetBytes(part, std::move(bytes));
    package.SetDefault(ext, ImageContentType(ext));
    // The returned id is valid only among this slide's relationships and is what r:embed has to
    // carry.
    return package.AddRel(slidePart, COfficeXml::kRelImage, part);
}

} // namespace

int CPptShapes::GetCount() const
{
    m_slide->CheckAlive();
    return static_cast<int>(m_slide->ShapeNodes().size());
}

// Positions follow the order of the slide's shape nodes, so the index of a shape can shift when
// others are added or deleted.
std::shared_ptr<CPptShape> CPptShapes::Item(int index) const
{
    m_slide->CheckAlive();
    const std::vector<pugi::xml_node>& nodes = m_slide->ShapeNodes();
    if (index < 1 || index > static_cast<int>(nodes.size()))
        throw CPptError("Shapes.Item: no shape " + std::to_string(index));
    return m_slide->ShapeFor(nodes[index - 1]);
}

// Returns null when nothing matches, where Item raises. Names need not be unique; the first match
// in the slide's order is returned.
std::shared_ptr<CPptShape> CPptShapes::Find(const std::string& name) const
{
    m_slide->CheckAlive();
    for (pugi::xml_node node : m_slide->ShapeNodes())
    {
        std::shared_ptr<CPptShape> shape = m_slide->ShapeFor(node);
        if (EqualNoCase(shape->GetName(), name))
            return shape;
    }
    return nullptr;
}

std::shared_ptr<CPptShape> CPptShapes::Item(const std::string& name) const
{
    std::shared_ptr<CPptShape> shape = Find(name);
    if (!shape)
        throw CPptError("Shapes.Item: no shape named " + name);
    return shape;
}

// Expects the markup of exactly one shape, since only the first element inside the wrapper is
// copied. The id in it must already be free on the slide or be replaced afterwards, as Paste does.
std::shared_ptr<CPptShape> CPptShapes::Append(const std::string& xml) const
{
    pugi::xml_document fragment;
    if (!COfficeXml::Parse(fragment,
                           "<p:root " + std::string(kFragmentNs) + ">" + xml + "</p:root>"))
        throw CPptError("Internal error: shape markup");
    pugi::xml_node tree = m_slide->ShapeTree();
    // An extension list has to stay the last child of the shape tree, so new shapes go in front of
    // it. Otherwise they go to the end, which draws them on top of the others.
    pugi::xml_node before = tree.child("p:extLst");
    pugi::xml_node source = fragment.first_child().first_child();
    pugi::xml_node node =
        before ? tree.insert_copy_before(source, before) : tree.append_copy(source);
    // The slide is told that its shapes changed before it is asked for the wrapper of the new
    // node.
    m_slide->ShapesChanged();
    m_slide->Touch();
    return m_slide->ShapeFor(node);
}

std::shared_ptr<CPptShape> CPptShapes::AddTextbox(int /*orientation*/, double left, double top,
                                                  double width, double height) const
{
    m_slide->CheckAlive();
    unsigned id = m_slide->NextShapeId();
    return Append(
        "<p:sp>" +
        NonVisual("Sp", id, "TextBox " + std::to_string(id - 1), "<p:cNvSpPr txBox=\"1\"/>") +
        "<p:spPr>" + Xfrm(left, top, width, height) +
        "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:noFill/></p:spPr>"
        "<p:txBody><a:bodyPr wrap=\"square\" rtlCol=\"0\"><a:spAutoFit/></a:bodyPr>"
        "<a:lstStyle/><a:p><a:endParaRPr lang=\"en-US\"/></a:p></p:txBody></p:sp>");
}

std::shared_ptr<CPptShape> CPptShapes::AddShape(int type, double left, double top, double width,
                                                double height) const
{
    m_slide->CheckAlive();
    unsigned id = m_slide->NextShapeId();
    // Type 9 makes an ellipse and any other value a rectangle. Fill and outline name theme
    // colours, so they follow the presentation's theme.
    std::string geometry = type == 9 ? "ellipse" : "rect";
    std::string name = (type == 9 ? "Oval " : "Rectangle ") + std::to_string(id - 1);
    return Append("<p:sp>" + NonVisual("Sp", id, name, "<p:cNvSpPr/>") + "<p:spPr>" +
                  Xfrm(left, top, width, height) + "<a:prstGeom prst=\"" + geometry +
                  "\"><a:avLst/></a:prstGeom><a:solidFill><a:schemeClr val=\"accent1\"/>"
                  "</a:solidFill><a:ln w=\"12700\"><a:solidFill><a:schemeClr val=\"tx1\"/>"
                  "</a:solidFill></a:ln></p:spPr><p:txBody><a:bodyPr rtlCol=\"0\" "
                  "anchor=\"ctr\"/><a:lstStyle/><a:p><a:pPr algn=\"ctr\"/><a:endParaRPr "
                  "lang=\"en-US\"/></a:p></p:txBody></p:sp>");
}

std::shared_ptr<CPptShape> CPptShapes::AddPicture(const std::string& fileName, int /*linkToFile*/,
                                                  int /*saveWithDocument*/, double left, double top,
                                                  double width, double height) const
{
    m_slide->CheckAlive();
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw CPptError("Cannot read the picture " + fileName);
    // A file is read at its size, and its bytes go to the package as they
    // are: a deck of many pictures made each one's bytes several times over.
    std::string bytes;
    std::error_code notAFile;
    const std::uintmax_t size = std::filesystem::file_size(fileName, notAFile);
    // When the size cannot be told, the stream is read to its end instead.
    if (notAFile || size >= bytes.max_size())
    {
        std::ostringstream buffer;
        buffer << in.rdbuf();
        bytes = std::move(buffer).str();
    }
    else
    {
        bytes.resize(static_cast<size_t>(size));
        in.read(bytes.data(), static_cast<std::streamsize>(size));
        // Cut to what was really read, in case the file became shorter after its size was taken.
        bytes.resize(static_cast<size_t>(in.gcount()));
    }
    int px = 0, py = 0, comp = 0;
    // Only the image header is examined here. It happens before AddMedia, so a file that is no
    // picture leaves the package unchanged.
    if (!stbi_info_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                               static_cast<int>(bytes.size()), &px, &py, &comp))
        throw CPptError("Not a picture the engine can read: " + fileName);
    // A picture's own size: its pixels at 96 per inch.
    if (width < 0)
        width = px * 0.75;
    // 96 pixels become 72 points. Each side is filled in on its own: a picture of 400 by 300
    // pixels with width 200 and height -1 comes out 200 by 225.
    if (height < 0)
        height = py * 0.75;
    std::string rid = AddMedia(m_slide->Presentation()->Package(), m_slide->Part(),
                               LowerExtension(fileName), std::move(bytes));
    unsigned id = m_slide->NextShapeId();
    return Append("<p:pic>" +
                  NonVisual("Pic", id, "Picture " + std::to_string(id - 1),
                            "<p:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></p:cNvPicPr>") +
                  "<p:blipFill><a:blip r:embed=\"" + rid +
                  "\"/><a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr>" +
                  Xfrm(left, top, width, height) +
                  "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr></p:pic>");
}

std::shared_ptr<CPptShape> CPptShapes::AddTable(int rows, int columns, double left, double top,
                                                double width, double height) const
{
    m_slide->CheckAlive();
    // Also keeps the divisions by rows and columns below from dividing by zero.
    if (rows < 1 || columns < 1)
        throw CPptError("A table needs at least one row and one column.");
    unsigned id = m_slide->NextShapeId();
    std::string grid = "<a:tblGrid>";
    // The grid needs one a:gridCol for each cell of a row, and it alone carries the widths. A
    // width of 300 over 3 columns gives 100 points, 1270000 EMU, for each.
    for (int c = 0; c < columns; ++c)
        grid += "<a:gridCol w=\"" + std::to_string(COfficeXml::ToEmu(width / columns)) + "\"/>";
    grid += "</a:tblGrid>";
    std::string body;
    for (int r = 0; r < rows; ++r)
    {
        // Rows share the height evenly in the same way, but each row carries its own value.
        body += "<a:tr h=\"" + std::to_string(COfficeXml::ToEmu(height / rows)) + "\">";
        for (int c = 0; c < columns; ++c)
            body += CellXml(width / columns);
        body += "</a:tr>";
    }
    return Append(
        "<p:graphicFrame>" +
        NonVisual("GraphicFrame", id, "Table " + std::to_string(id - 1),
                  "<p:cNvGraphicFramePr><a:graphicFrameLocks noGrp=\"1\"/></p:cNvGraphicFramePr>") +
        Xfrm(left, top, width, height, "p") +
        "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/table\">"
        "<a:tbl><a:tblPr firstRow=\"1\" bandRow=\"1\"/>" +
        grid + body + "</a:tbl></a:graphicData></a:graphic></p:graphicFrame>");
}

// Shapes keep the position they were copied from, and the clipboard is left as it is, so the same
// content can be pasted again.
std::vector<std::shared_ptr<CPptShape>> CPptShapes::Paste() const
{
    m_slide->CheckAlive();
    std::shared_ptr<CPptApplication> app = m_slide->Presentation()->GetApplication();
    const CPptApplication::Clipboard& clip = app->GetClipboard();
    if (clip.shapes.empty())
        throw CPptError("The clipboard holds no shape.");
    COpcPackage& package = m_slide->Presentation()->Package();
    // Maps the ids of the slide copied from to the new ones on this slide. The media go in once,
    // ahead of the shapes, so several references to one id share a single part.
    std::map<std::string, std::string> newIds;
    for (const auto& [oldId, media] : clip.media)
        newIds[oldId] = AddMedia(package, m_slide->Part(), media.first, media.second);
    std::vector<std::shared_ptr<CPptShape>> pasted;
    for (const std::string& xml : clip.shapes)
    {
        std::shared_ptr<CPptShape> shape = Append(xml);
        pugi::xml_node node = shape->Node();
        // The copied ids may already be in use here, so the shape and the shapes nested in it get
        // consecutive new ones. A group of two with 12 as the next id becomes 12, 13 and 14.
        unsigned id = m_slide->NextShapeId();
        for (pugi::xpath_node nv : node.select_nodes(".//p:cNvPr"))
            nv.node().attribute("id").set_value(id++);
        // Each attribute is translated once from its old value. If rId2 becomes rId5 and the
        // clipboard also has an rId5, the new value is not translated a second time.
        for (pugi::xpath_node blip : node.select_nodes(".//*[@r:embed or @r:link]"))
            for (const char* attr : {"r:embed", "r:link"})
            {
                pugi::xml_attribute a = blip.node().attribute(attr);
                if (a && newIds.count(a.value()))
                    a.set_value(newIds[a.value()].c_str());
            }
        pasted.push_back(shape);
    }
    return pasted;
}
