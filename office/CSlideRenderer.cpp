/*
 * Paints a slide onto a wxDC by turning slide points into pixels. Draw takes the scale and origin
 * from Fit, paints the white page and hands the visible shapes one by one to DrawShape, which
 * treats a shape as a picture, a table, or an outline with text. Draw returns its placement, so a
 * caller can map mouse positions back to points with the same numbers. Decoded pictures stay in
 * m_pictures under the address of their presentation, so ClearPictures must run once a
 * presentation is gone, before another can take that address.
 */
#include "office/CSlideRenderer.h"

#include "app/CResponseApp.h"
#include "office/CPptPresentation.h"
#include "office/CPptShape.h"
#include "office/CPptSlide.h"
#include "office/CPptTextLayout.h"
#include "office/CPptXml.h"
#include "ui/ImageHandlers.h"

#include <wx/dc.h>

#include <algorithm>
#include <string_view>

namespace
{

// The colour a fill or line element names: a literal RGB value, or the
// plain theme's colours by name.
bool ColourOf(pugi::xml_node fill, wxColour& colour)
{
    // The colour is the first child of the fill element. When there is none, as for a missing
    // node, the result is false and `colour` keeps the caller's value.
    pugi::xml_node c = fill.first_child();
    if (!c)
        return false;
    // An alpha of 0 counts as no fill at all. A higher alpha is not applied, and the colour is
    // drawn solid.
    if (c.child("a:alpha") && c.child("a:alpha").attribute("val").as_int(100000) == 0)
        return false;
    std::string name = c.name();
    std::string value = c.attribute("val").value();
    if (name == "a:srgbClr" && value.size() == 6)
    {
        // "2F6EBA" becomes 0x2F6EBA, and the shifts take out 0x2F for red, 0x6E for green and 0xBA
        // for blue.
        unsigned long rgb = std::stoul(value, nullptr, 16);
        colour.Set((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        return true;
    }
    if (name == "a:schemeClr")
    {
        if (value == "accent1")
            colour.Set(0x2F, 0x6E, 0xBA);
        else if (value == "bg1" || value == "lt1")
            colour = *wxWHITE;
        else
            colour = *wxBLACK;
        return true;
    }
    return false;
}

} // namespace

wxBitmap CSlideRenderer::PictureOf(const std::shared_ptr<CPptSlide>& slide,
                                   const std::string& relId)
{
    CPptPackage& package = slide->GetParent()->Package();
    std::string part = package.RelTarget(slide->Part(), relId);
    // A relation that leads nowhere gives an empty bitmap and is not remembered, so it is looked
    // up again on the next draw.
    if (part.empty() || !package.HasPart(part))
        return wxBitmap();
    // Two presentations can use the same part name for different pictures, so the name alone would
    // mix them up.
    const std::pair<const CPptPresentation*, std::string> key(slide->GetParent().get(), part);
    auto found = m_pictures.find(key);
    if (found == m_pictures.end())
    {
        // A picture no format takes is left out of the slide, with a line in
        // the log: during a run the class is looking, and no message may
        // cover the show. Remembered as empty, it is tried once.
        const std::string bytes = package.GetBytes(part);
        wxImage image;
        if (!DecodePicture(bytes.data(), bytes.size(), image))
            theApp.WriteLog(3, "picture cannot be shown, left out: " + part + " of " +
                                   slide->GetParent()->GetFullName());
        found = m_pictures.emplace(key, image).first;
    }
    // The image is what is kept; a new bitmap is made from it on each call, and only from one that
    // decoded.
    return found->second.IsOk() ? wxBitmap(found->second) : wxBitmap();
}

wxPoint CSlideRenderer::Placement::ToPixels(double left, double top) const
{
    // The cast drops the fraction before the origin is added: at scale 1.5, 10.5 points give 15.75
    // and land 15 pixels from the slide's corner.
    return wxPoint(origin.x + static_cast<int>(left * scale),
                   origin.y + static_cast<int>(top * scale));
}

wxRect CSlideRenderer::Placement::ToPixels(double left, double top, double width,
                                           double height) const
{
    // At least one pixel each way, so a very thin shape does not vanish when scaled down.
    return wxRect(ToPixels(left, top), wxSize(std::max(1, static_cast<int>(width * scale)),
                                              std::max(1, static_cast<int>(height * scale))));
}

CSlideRenderer::Placement CSlideRenderer::Fit(const std::shared_ptr<CPptPresentation>& presentation,
                                              const wxSize& size)
{
    double width = presentation->GetSlideWidth(), height = presentation->GetSlideHeight();
    Placement at;
    // The smaller ratio lets the whole slide fit. A 960 x 540 slide in 1920 x 1200 pixels has
    // ratios 2 and 2.22; at scale 2 it is 1080 high and starts 60 pixels down. The slide's width
    // and height must not be zero.
    at.scale = std::min(size.x / width, size.y / height);
    at.origin = wxPoint(static_cast<int>((size.x - width * at.scale) / 2),
                        static_cast<int>((size.y - height * at.scale) / 2));
    return at;
}

CSlideRenderer::Placement CSlideRenderer::Draw(wxDC& dc, const std::shared_ptr<CPptSlide>& slide,
                                               const wxSize& size)
{
    std::shared_ptr<CPptPresentation> presentation = slide->GetParent();
    Placement at = Fit(presentation, size);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(
        at.ToPixels(0, 0, presentation->GetSlideWidth(), presentation->GetSlideHeight()));
    CPptShapes shapes = slide->GetShapes();
    // Items count from 1, and a later shape paints over an earlier one.
    for (int k = 1; k <= shapes.GetCount(); ++k)
    {
        std::shared_ptr<CPptShape> shape = shapes.Item(k);
        if (shape->GetVisible())
            DrawShape(dc, shape, at);
    }
    return at;
}

void CSlideRenderer::DrawShape(wxDC& dc, const std::shared_ptr<CPptShape>& shape,
                               const Placement& at)
{
    const double scale = at.scale;
    // These round in the same way as Placement::ToPixels, so shapes line up with the page that
    // Draw painted.
    auto X = [&](double points) { return at.origin.x + static_cast<int>(points * scale); };
    auto Y = [&](double points) { return at.origin.y + static_cast<int>(points * scale); };
    auto S = [&](double points) { return std::max(1, static_cast<int>(points * scale)); };
    wxRect box(X(shape->GetLeft()), Y(shape->GetTop()), S(shape->GetWidth()),
               S(shape->GetHeight()));
    pugi::xml_node node = shape->Node();

    // A picture put into a placeholder is a picture too, though its type
    // says placeholder.
    if (std::string_view(node.name()) == "p:pic")
    {
        std::string id = node.child("p:blipFill").child("a:blip").attribute("r:embed").value();
        wxBitmap bitmap = PictureOf(shape->GetParent(), id);
        if (bitmap.IsOk())
        {
            // The picture is stretched to the box whatever its own proportions. Scale needs sizes
            // above zero, which S ensures.
            wxImage image = bitmap.ConvertToImage().Scale(box.width, box.height);
            dc.DrawBitmap(wxBitmap(image), box.x, box.y);
        }
        return;
    }
    if (shape->GetHasTable())
    {
        CPptTable table = shape->GetTable();
        dc.SetPen(*wxBLACK_PEN);
        // With no brush, only the cell borders are drawn and what lies below the table stays
        // visible.
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        for (int r = 1; r <= table.GetRowCount(); ++r)
            for (int c = 1; c <= table.GetColumnCount(); ++c)
            {
                if (table.IsMergedAway(r, c))
                    continue;
                wxRect cell(X(table.GetCellLeft(r, c)), Y(table.GetCellTop(r, c)),
                            S(table.GetColumnWidth(c)), S(table.GetRowHeight(r)));
                dc.DrawRectangle(cell);
                CPptTextRange text = table.CellTextRange(r, c);
                wxFont font(wxFontInfo(std::max(1.0, text.GetFontSize() * scale))
                                .Family(wxFONTFAMILY_SWISS));
                // The pixel height replaces the point size given above, so text follows the
                // slide's scale and not the screen's resolution. A width of 0 leaves the letter
                // width to the font.
                font.SetPixelSize(
                    wxSize(0, std::max(1, static_cast<int>(text.GetFontSize() * scale))));
                dc.SetFont(font);
                dc.SetTextForeground(*wxBLACK);
                dc.DrawText(wxString::FromUTF8(text.GetText()), cell.x + 3, cell.y + 1);
            }
        return;
    }
    pugi::xml_node props = node.child("p:spPr");
    wxColour fill, line;
    // pugixml answers a missing child with an empty node, so the chained lookups need no checks
    // and ColourOf just returns false.
    bool hasFill = ColourOf(props.child("a:solidFill"), fill);
    bool hasLine = ColourOf(props.child("a:ln").child("a:solidFill"), line);
    if (hasFill || hasLine)
    {
        // Brush and pen are both set each time, because the dc still holds those of the shape
        // drawn before.
        dc.SetBrush(hasFill ? wxBrush(fill) : *wxTRANSPARENT_BRUSH);
        dc.SetPen(hasLine ? wxPen(line) : *wxTRANSPARENT_PEN);
        if (std::string(props.child("a:prstGeom").attribute("prst").value()) == "ellipse")
            dc.DrawEllipse(box);
        else
            dc.DrawRectangle(box);
    }
    if (!shape->GetHasTextFrame())
        return;
    CPptTextRange text = shape->GetTextFrame().GetTextRange();
    if (text.GetLength() == 0)
        return;
    // The engine's own layout places every line, so the screen shows the
    // breaks the question-bank builder measured with.
    pugi::xml_node bodyPr = node.child("p:txBody").child("a:bodyPr");
    double tIns = CPptXml::ToPoints(CPptXml::AttrEmu(bodyPr, "tIns", 45720));
    bool centred = std::string(bodyPr.attribute("anchor").value()) == "ctr";
    wxColour ink = *wxBLACK;
    // The first run with a colour of its own sets the ink for all lines of the shape; without one
    // the text is black.
    if (pugi::xpath_node run = node.select_node(".//a:rPr/a:solidFill"))
        ColourOf(run.node(), ink);
    for (int l = 1; l <= text.CountLines(); ++l)
    {
        CPptTextRange line = text.Lines(l);
        std::string content = line.GetText();
        // The marks that end a line count among its characters but have nothing to draw.
        while (!content.empty() && (content.back() == '\r' || content.back() == '\v'))
            content.pop_back();
        double size = line.GetFontSize();
        wxFont font(wxFontInfo(10).Family(wxFONTFAMILY_SWISS));
        font.SetPixelSize(wxSize(0, std::max(1, static_cast<int>(size * scale))));
        dc.SetFont(font);
        dc.SetTextForeground(ink);
        double top = line.GetBoundTop();
        // The block of lines is centred in the shape's height. Two lines of size 20 are 48 points
        // high, so in a shape of 100 they move down 26, less the top inset.
        if (centred)
            top += (shape->GetHeight() - text.CountLines() * CPptTextLayout::LineHeight(size)) / 2 -
                   tIns;
        double left = line.GetBoundLeft();
        if (centred)
            left = shape->GetLeft() + (shape->GetWidth() - line.GetBoundWidth()) / 2;
        dc.DrawText(wxString::FromUTF8(content), X(left), Y(top));
    }
}
