#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <string>

class COpcPackage;

// The shapes the office suite saves beside a diagram (a part of its own that
// the diagram's data names), read so that the slide's drawing draws them as
// it draws a slide's shapes: their elements take the slide's names (p:sp,
// p:spPr, p:txBody, p:style, p:grpSp, ...; the box text is laid out in
// becomes p:txXfrm). They stand in the diagram frame's space, in EMU from
// its top-left corner.
class CDiagramDrawing
{
public:
    // Real diagrams stay far below both: some hundred nodes a shape, groups
    // a few levels deep. A hostile part past them is left out whole.
    static constexpr size_t kMaxNodes = 200000;
    static constexpr int kMaxDepth = 64;

    // The drawing part of the diagram whose a:graphicData stands in `part`;
    // empty when it has none (the diagram is then not drawn).
    static std::string PartOf(COpcPackage& package, const std::string& part,
                              pugi::xml_node graphicData);
    // Reads `drawingPart` into `doc`; its shape tree, or an empty node with
    // why in `refusal` when the part cannot be drawn.
    static pugi::xml_node Load(COpcPackage& package, const std::string& drawingPart,
                               pugi::xml_document& doc, std::string& refusal);
};
