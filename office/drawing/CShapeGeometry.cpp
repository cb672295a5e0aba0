/*
 * Turns a shape's geometry element into the paths and text rectangle it has at a given size, and
 * replays such paths into cairo. `Of` branches on the element's local name: a preset has its
 * adjust values gathered and goes on to `Preset`, while a custom geometry is copied into a source,
 * compiled and run. Reading is bounded by the program's limits on guides and commands. A refused
 * limit, a failed compile or run, an unknown preset and a caught exception all end in the plain
 * box, so callers get no error to handle.
 */
#include "office/drawing/CShapeGeometry.h"

#include "office/drawing/CGeometryProgram.h"
#include "office/drawing/CPresetGeometries.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace
{
// The view points into the node's own name, so it must not outlive the document. "a:gd" gives
// "gd"; a name without a prefix comes back whole, a null node's as empty.
std::string_view LocalName(pugi::xml_node node)
{
    std::string_view name = node.name();
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Gives a null node when nothing matches. A null node has no children, so lookups can be chained
// without a check between them.
pugi::xml_node Child(pugi::xml_node parent, std::string_view name)
{
    for (pugi::xml_node c : parent.children())
        if (LocalName(c) == name)
            return c;
    return {};
}

CShapeGeometry Rectangle(double width, double height)
{
    using Segment = CShapeGeometry::Segment;
    CShapeGeometry g;
    CShapeGeometry::Path& p = g.paths.emplace_back();
    p.segments = {{Segment::Move, {0}, {0}},
                  {Segment::Line, {width}, {0}},
                  {Segment::Line, {width}, {height}},
                  {Segment::Line, {0}, {height}},
                  {Segment::Close}};
    g.textRect = {0, 0, width, height};
    return g;
}

// The `<=` lets a list grow to one past the limit on purpose: that extra entry is what makes the
// size check in `ReadCustom` refuse the geometry instead of taking a shortened list.
void ReadGuides(pugi::xml_node list, std::vector<std::pair<std::string, std::string>>& to)
{
    for (pugi::xml_node gd : list.children())
        // Past the limit the geometry is refused: stop copying it.
        if (LocalName(gd) == "gd" && to.size() <= CGeometryProgram::kMaxGuides)
            to.emplace_back(gd.attribute("name").value(), gd.attribute("fmla").value());
}

// False means a limit was passed, and `source` is then only partly filled and must not be
// compiled.
bool ReadCustom(pugi::xml_node geometry, CGeometryProgram::Source& source)
{
    ReadGuides(Child(geometry, "avLst"), source.adjust);
    ReadGuides(Child(geometry, "gdLst"), source.guides);
    if (source.adjust.size() + source.guides.size() > CGeometryProgram::kMaxGuides)
        return false;
    if (pugi::xml_node rect = Child(geometry, "rect"))
    {
        const char* sides[] = {"l", "t", "r", "b"};
        for (int i = 0; i < 4; ++i)
            source.rect[i] = rect.attribute(sides[i]).value();
    }
    // One count runs across all paths, and elements of an unknown kind add to it too: two paths of
    // three children each come to 8.
    size_t commands = 0;
    for (pugi::xml_node path : Child(geometry, "pathLst").children())
    {
        if (LocalName(path) != "path")
            continue;
        // A path counts as a command too: empty ones cost their keep.
        if (++commands > CGeometryProgram::kMaxCommands)
            return false;
        auto& p = source.paths.emplace_back();
        p.width = std::max(0.0, path.attribute("w").as_double());
        p.height = std::max(0.0, path.attribute("h").as_double());
        const std::string_view fill = path.attribute("fill").value();
        using Shade = CShapeGeometry::Shade;
        // A missing or unknown `fill` value leaves the path filled in the normal shade; "none"
        // alone turns the fill off.
        p.fill = fill != "none";
        p.shade = fill == "lighten"       ? Shade::Lighten
                  : fill == "lightenLess" ? Shade::LightenLess
                  : fill == "darken"      ? Shade::Darken
                  : fill == "darkenLess"  ? Shade::DarkenLess
                                          : Shade::Normal;
        p.stroke = path.attribute("stroke").as_bool(true);
        for (pugi::xml_node c : path.children())
        {
            if (++commands > CGeometryProgram::kMaxCommands)
                return false;
            const std::string_view name = LocalName(c);
            CGeometryProgram::Source::Command command;
            if (name == "moveTo" || name == "lnTo" || name == "quadBezTo" || name == "cubicBezTo")
            {
                command.kind = name == "moveTo" ? 'M'
                               : name == "lnTo" ? 'L'
                               : name[0] == 'q' ? 'Q'
                                                : 'C';
                // Operands stay text, x before y for each point in file order: a cubic with three
                // points gives six.
                for (pugi::xml_node pt : c.children())
                    if (LocalName(pt) == "pt")
                    {
                        command.operands.emplace_back(pt.attribute("x").value());
                        command.operands.emplace_back(pt.attribute("y").value());
                    }
            }
            else if (name == "arcTo")
            {
                // The operands follow this fixed order, whatever order the file's attributes stand
                // in.
                command.kind = 'A';
                for (const char* a : {"wR", "hR", "stAng", "swAng"})
                    command.operands.emplace_back(c.attribute(a).value());
            }
            else if (name == "close")
                command.kind = 'Z';
            else
                continue; // something newer than we know: leave it out
            p.commands.push_back(std::move(command));
        }
    }
    return true;
}

// A null node's empty name matches neither kind and so gets the box.
CShapeGeometry ReadGeometry(pugi::xml_node geometry, double width, double height)
{
    const std::string_view kind = LocalName(geometry);
    if (kind == "prstGeom")
    {
        std::map<std::string, double> adjust;
        for (pugi::xml_node gd : Child(geometry, "avLst").children())
        {
            if (LocalName(gd) != "gd")
                continue;
            const char* formula = gd.attribute("fmla").value();
            // The number counts only if it fills the rest of the formula: "val 16667" is read
            // here, while "val 50x" or a bare "val " goes to `Evaluate`. A guide that fails both
            // is left out of the map; of two with one name, the later wins.
            double value = 0;
            char* end = nullptr;
            // Nearly always "val N": read that without the formula machinery.
            if (std::strncmp(formula, "val ", 4) == 0 &&
                (value = std::strtod(formula + 4, &end), end && *end == '\0' && end != formula + 4))
                adjust[gd.attribute("name").value()] = value;
            else if (CGeometryProgram::Evaluate(formula, width, height, value))
                adjust[gd.attribute("name").value()] = value;
        }
        return CShapeGeometry::Preset(geometry.attribute("prst").value(), adjust, width, height);
    }
    if (kind == "custGeom")
    {
        CGeometryProgram::Source source;
        CGeometryProgram program;
        // Filled by `Run` and returned only on success; after a failure it is dropped, so no
        // half-made paths reach the caller. The adjust map passed is empty because the geometry's
        // own adjust values are already in `source`.
        CShapeGeometry g;
        if (ReadCustom(geometry, source) && program.Compile(source) &&
            program.Run(width, height, {}, g))
            return g;
    }
    return Rectangle(width, height);
}
} // namespace

CShapeGeometry CShapeGeometry::Of(pugi::xml_node geometry, double width, double height)
{
    // A hostile file may ask for more than memory holds: it gets its box.
    try
    {
        return ReadGeometry(geometry, width, height);
    }
    catch (...)
    {
        // Unwinding has already released the half-built source and paths before the box is
        // allocated.
        return Rectangle(width, height);
    }
}

CShapeGeometry CShapeGeometry::Preset(const std::string& name,
                                      const std::map<std::string, double>& adjust, double width,
                                      double height)
{
    // Has its own guard because it can be called without going through `Of`.
    try
    {
        CShapeGeometry g;
        if (const CGeometryProgram* program = CPresetGeometries::Find(name))
            if (program->Run(width, height, adjust, g))
                return g;
    }
    catch (...)
    {
    }
    return Rectangle(width, height);
}

// Only appends: it neither starts a new path nor fills or strokes, and leaves the path's fill,
// stroke and shade flags to the caller. Points pass through the matrix `cr` has at the time of the
// call.
void CShapeGeometry::Trace(cairo_t* cr, const Path& path)
{
    for (const Segment& s : path.segments)
        switch (s.kind)
        {
        case Segment::Move:
            cairo_move_to(cr, s.x[0], s.y[0]);
            break;
        case Segment::Line:
            cairo_line_to(cr, s.x[0], s.y[0]);
            break;
        case Segment::Cubic:
            cairo_curve_to(cr, s.x[0], s.y[0], s.x[1], s.y[1], s.x[2], s.y[2]);
            break;
        case Segment::Close:
            // Cairo's current point returns to the start of the subpath, so a segment that follows
            // without a move begins there.
            cairo_close_path(cr);
            break;
        }
}
