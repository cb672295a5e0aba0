#include "office/pptx/CSlideRenderer.h"

#include "office/drawing/CDrawingChart.h"
#include "office/drawing/CDrawingPaint.h"
#include "office/drawing/CDrawingTable.h"
#include "office/drawing/CDrawingText.h"
#include "office/drawing/CShadowMask.h"
#include "office/drawing/CShapeGeometry.h"
#include "office/drawing/CVmlInk.h"
#include "office/package/COfficeLog.h"
#include "office/package/COfficeXml.h"
#include "office/pptx/CDiagramDrawing.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptSlide.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <exception>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace
{

const char* const kRelTheme =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme";
const char* const kUriTable = "http://schemas.openxmlformats.org/drawingml/2006/table";
const char* const kUriChart = "http://schemas.openxmlformats.org/drawingml/2006/chart";
const char* const kUriDiagram = "http://schemas.openxmlformats.org/drawingml/2006/diagram";
const char* const kRelVmlDrawing =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/vmlDrawing";
// Points farther than anything a slide can show (a kilometre and more).
constexpr double kFar = 1e5;

// Keeps cairo's state across a scope, also when a drawing throws out of it.
class SavedState
{
public:
    explicit SavedState(cairo_t* cr) : m_cr(cr) { cairo_save(cr); }
    ~SavedState() { cairo_restore(m_cr); }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    cairo_t* m_cr;
};

// The clip of `cr` in device space; false when cairo cannot give it as
// rectangles.
bool DeviceClip(cairo_t* cr, std::vector<cairo_rectangle_t>& rectangles)
{
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
    cairo_restore(cr);
    const bool listed = clip->status == CAIRO_STATUS_SUCCESS;
    if (listed)
        rectangles.assign(clip->rectangles, clip->rectangles + clip->num_rectangles);
    cairo_rectangle_list_destroy(clip);
    return listed;
}

// Clips `cr` to device-space `rectangles` (its matrix is the identity).
void ClipTo(cairo_t* cr, const std::vector<cairo_rectangle_t>& rectangles)
{
    for (const cairo_rectangle_t& r : rectangles)
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_clip(cr);
}

// The clip a slide is drawn in: the caller's, in device space, and the
// slide's own rectangle in its user space. Kept to give each shape a context
// of its own, as cairo cannot hand over a clip whose edge falls between
// pixels.
struct SlideClip
{
    cairo_surface_t* target = nullptr;
    std::vector<cairo_rectangle_t> device;
    cairo_matrix_t slide{};
    double width = 0, height = 0;

    // Taken before the slide's rectangle is clipped.
    void Take(cairo_t* cr, double w, double h)
    {
        target = cairo_get_group_target(cr);
        cairo_get_matrix(cr, &slide);
        width = w;
        height = h;
        if (!DeviceClip(cr, device))
        {
            cairo_save(cr);
            cairo_identity_matrix(cr);
            double x0, y0, x1, y1;
            cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
            device.push_back({x0, y0, x1 - x0, y1 - y0});
            cairo_restore(cr);
        }
    }
    void Apply(cairo_t* cr) const
    {
        ClipTo(cr, device);
        cairo_set_matrix(cr, &slide);
        cairo_rectangle(cr, 0, 0, width, height);
        cairo_clip(cr);
    }
};

// A context of its own on the surface `slot` draws on, with the same
// transformation and clip, in `slot` for as long as it lives: a shape whose
// numbers put cairo in an error state (a turn past any number) takes only
// this context with it, and the rest of the slide is drawn. The clip is
// copied as rectangles where cairo gives them, else rebuilt from `slide`'s;
// a clip that is neither leaves `slot` as it is.
class OwnContext
{
public:
    OwnContext(cairo_t*& slot, const SlideClip& slide) : m_slot(slot), m_outer(slot)
    {
        cairo_surface_t* target = cairo_get_group_target(m_outer);
        if (std::vector<cairo_rectangle_t> clip; DeviceClip(m_outer, clip))
        {
            m_own = cairo_create(target);
            ClipTo(m_own, clip);
        }
        else if (target == slide.target)
        {
            m_own = cairo_create(target);
            slide.Apply(m_own);
        }
        if (!m_own)
            return;
        cairo_matrix_t m;
        cairo_get_matrix(m_outer, &m);
        cairo_set_matrix(m_own, &m);
        cairo_set_antialias(m_own, cairo_get_antialias(m_outer));
        cairo_set_tolerance(m_own, cairo_get_tolerance(m_outer));
        cairo_set_operator(m_own, cairo_get_operator(m_outer));
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_get_font_options(m_outer, options);
        cairo_set_font_options(m_own, options);
        cairo_font_options_destroy(options);
        m_slot = m_own;
    }
    ~OwnContext()
    {
        m_slot = m_outer;
        if (m_own)
            cairo_destroy(m_own);
    }
    OwnContext(const OwnContext&) = delete;
    OwnContext& operator=(const OwnContext&) = delete;

private:
    cairo_t*& m_slot;
    cairo_t* m_outer;
    cairo_t* m_own = nullptr;
};

// How long drawing one slide may take: the processor time of the drawing
// thread (other programs' load does not count), less the time decoding
// pictures took (a picture is decoded once and the next drawing is quick).
// Once it is spent the shapes not drawn yet are left out, so the show never
// stalls on a slide.
class DrawingBudget
{
public:
    DrawingBudget(double seconds, const CPictureCache& pictures)
        : m_seconds(seconds), m_pictures(pictures), m_start(Now() - Decoding())
    {
    }

    // One shape may take this share of the time: one made to stall the
    // show is stopped, and the shapes after it are still drawn.
    static constexpr double kShapeShare = 0.9;

    void StartShape()
    {
        m_shapeStart = Now() - Decoding();
        m_shapeStopped = false;
    }
    // True once the slide's time, or the shape's share of it, is spent.
    bool Spent()
    {
        const double now = Now() - Decoding();
        SpentBy(now);
        m_shapeStopped = m_shapeStopped || now - m_shapeStart > m_seconds * kShapeShare;
        return m_spent || m_shapeStopped;
    }
    // True, counting the shape as left out, once the slide's time is spent.
    bool LeaveOut()
    {
        if (SpentBy(Now() - Decoding()))
            ++m_leftOut;
        return m_spent;
    }
    // A shape stopped while it was drawn counts as left out.
    void EndShape()
    {
        if (m_shapeStopped && !m_spent)
            ++m_leftOut;
        m_shapeStopped = false;
    }
    int LeftOut() const { return m_leftOut; }

private:
    static double Now()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec + t.tv_nsec * 1e-9;
    }
    double Decoding() const { return m_pictures.DecodingMilliseconds() / 1000; }
    // Whether the slide's time is spent by `now`; once it is, it stays so.
    bool SpentBy(double now)
    {
        m_spent = m_spent || now - m_start > m_seconds;
        return m_spent;
    }

    double m_seconds;
    const CPictureCache& m_pictures;
    double m_start;
    double m_shapeStart = m_start;
    bool m_spent = false, m_shapeStopped = false;
    int m_leftOut = 0;
};

bool Is(pugi::xml_node node, const char* name)
{
    return std::strcmp(node.name(), name) == 0;
}

// The non-visual properties (p:nvSpPr, p:nvPicPr, ...) of a shape node.
pugi::xml_node NonVisual(pugi::xml_node shape)
{
    for (pugi::xml_node nv : shape.children())
        if (std::strncmp(nv.name(), "p:nv", 4) == 0)
            return nv;
    return {};
}

pugi::xml_node Properties(pugi::xml_node shape)
{
    return Is(shape, "p:grpSp") ? shape.child("p:grpSpPr") : shape.child("p:spPr");
}

pugi::xml_node XfrmOf(pugi::xml_node shape)
{
    return Is(shape, "p:graphicFrame") ? shape.child("p:xfrm") : Properties(shape).child("a:xfrm");
}

// A shape's fill may also be its group's (a:grpFill), which a chart's never is.
bool IsFill(pugi::xml_node node)
{
    return CDrawingPaint::IsFill(node.name()) || std::string_view(node.name()) == "a:grpFill";
}

pugi::xml_node FillOf(pugi::xml_node props)
{
    for (pugi::xml_node child : props.children())
        if (IsFill(child))
            return child;
    return {};
}

// The namespaces whose markup the renderer reads: an mc:Choice that needs
// any other is passed over for its fallback.
bool Understood(std::string_view needed)
{
    static const std::set<std::string_view> kKnown = {"p", "a", "r", "c", "pic", "mc"};
    std::istringstream words{std::string(needed)};
    std::string prefix;
    while (words >> prefix)
        if (!kKnown.count(prefix))
            return false;
    return true;
}

// The branch of a choice of markup that is read: the first choice whose
// needs are understood, else the fallback.
pugi::xml_node Taken(pugi::xml_node alternate)
{
    for (pugi::xml_node choice : alternate.children("mc:Choice"))
        if (Understood(choice.attribute("Requires").value()))
            return choice;
    return alternate.child("mc:Fallback");
}

// A slide's placeholder that holds no text yet (one paragraph of at most one
// run, without characters) is only a prompt for whoever edits the deck: the
// show leaves it out whole, its fill and outline too.
bool IsEmptyPrompt(pugi::xml_node shape)
{
    pugi::xml_node txBody = shape.child("p:txBody");
    if (!Is(shape, "p:sp") || !txBody || !CPptShape::PlaceholderOf(shape))
        return false;
    auto paragraphs = txBody.children("a:p");
    auto first = paragraphs.begin();
    if (first == paragraphs.end())
        return true;
    if (std::next(first) != paragraphs.end())
        return false;
    pugi::xml_node run;
    for (pugi::xml_node child : first->children())
        if (Is(child, "a:r") || Is(child, "a:fld") || Is(child, "a:br"))
        {
            if (run)
                return false;
            run = child;
        }
    return !run || !*run.child_value("a:t");
}

// A rectangle of the slide in points, with the turn and mirroring of the
// shape that stands on it.
struct Frame
{
    double x = 0, y = 0, w = 0, h = 0;
    double rotation = 0; // degrees clockwise
    bool flipH = false, flipV = false;
};

// How a group's child coordinates land on the slide (groups nest).
struct ChildMap
{
    double sx = 1, sy = 1, tx = 0, ty = 0;
    bool flipH = false, flipV = false; // the enclosing groups' mirroring
};

// Tells the paints how the shape being painted is mirrored on the page, for
// as long as it is painted.
class PageMirror
{
public:
    PageMirror(CDrawingContext& context, const ChildMap& map, const Frame& f) : m_context(context)
    {
        context.flipH = map.flipH != f.flipH;
        context.flipV = map.flipV != f.flipV;
    }
    ~PageMirror() { m_context.flipH = m_context.flipV = false; }
    PageMirror(const PageMirror&) = delete;
    PageMirror& operator=(const PageMirror&) = delete;

private:
    CDrawingContext& m_context;
};

Frame FrameOf(pugi::xml_node xfrm, const ChildMap& map)
{
    Frame f;
    pugi::xml_node off = xfrm.child("a:off"), ext = xfrm.child("a:ext");
    f.x = map.tx + map.sx * COfficeXml::ToPoints(COfficeXml::AttrEmu(off, "x"));
    f.y = map.ty + map.sy * COfficeXml::ToPoints(COfficeXml::AttrEmu(off, "y"));
    f.w = map.sx * COfficeXml::ToPoints(COfficeXml::AttrEmu(ext, "cx"));
    f.h = map.sy * COfficeXml::ToPoints(COfficeXml::AttrEmu(ext, "cy"));
    f.rotation = xfrm.attribute("rot").as_double() / 60000.0;
    f.flipH = xfrm.attribute("flipH").as_bool();
    f.flipV = xfrm.attribute("flipV").as_bool();
    return f;
}

// Moves cairo into the shape's own frame: origin at its top-left corner,
// turned about its centre, mirrored when `mirror` (text is never mirrored).
void EnterFrame(cairo_t* cr, const Frame& f, bool mirror)
{
    cairo_translate(cr, f.x + f.w / 2, f.y + f.h / 2);
    if (f.rotation != 0)
        cairo_rotate(cr, f.rotation * M_PI / 180);
    if (mirror && (f.flipH || f.flipV))
        cairo_scale(cr, f.flipH ? -1 : 1, f.flipV ? -1 : 1);
    cairo_translate(cr, -f.w / 2, -f.h / 2);
}

// The outer shadow a shape casts: a:outerShdw of the first a:effectLst of
// `chain` (the shape's own, then the placeholders' it inherits from), else of
// the theme's effect style its p:style's a:effectRef names; an empty list
// casts none, whatever the reference says. The shape's own style comes
// before what it inherits.
pugi::xml_node OuterShadowOf(const std::vector<pugi::xml_node>& chain, const CDrawingTheme& theme)
{
    pugi::xml_node ref = chain.front().child("p:style").child("a:effectRef");
    pugi::xml_node themed = theme.EffectStyle(ref.attribute("idx").as_uint());
    for (pugi::xml_node n : chain)
    {
        if (pugi::xml_node effects = Properties(n).child("a:effectLst"))
            return effects.child("a:outerShdw");
        if (n == chain.front() && themed)
            break;
    }
    return themed.child("a:effectLst").child("a:outerShdw");
}

} // namespace

bool CSlideRenderer::s_throughImage = false;

// One part drawn (master, layout or slide) and the context it is drawn in.
struct ResolvedPart
{
    std::string name;
    pugi::xml_node root;
    CDrawingContext context;
    pugi::xml_node Tree() const { return root.child("p:cSld").child("p:spTree"); }
};

struct CSlideRenderer::Resolved
{
    unsigned long long revision = 0;
    CDrawingTheme theme;
    std::string themePart; // whose relationships the theme's pictures name
    ResolvedPart master, layout, slide;
    pugi::xml_node background;
    const ResolvedPart* backgroundPart = nullptr;
    bool showMasterShapes = true, showLayoutShapes = true;
    pugi::xml_node txStyles, defaultTextStyle;
    double width = 0, height = 0;

    // The layout's and master's placeholders a slide placeholder inherits
    // from, found at the first drawing.
    struct Chain
    {
        pugi::xml_node layout, master;
    };
    std::map<const void*, Chain> chains;
    // The drawing part of each diagram (by its a:graphicData), and each
    // drawing part read once: no tree where it was refused (and logged).
    std::map<const void*, std::string> diagramDrawings;
    struct DiagramTree
    {
        std::unique_ptr<pugi::xml_document> doc;
        pugi::xml_node tree;
    };
    std::map<std::string, DiagramTree> diagramTrees;
    // Of each part's legacy drawings, read once: the picture each shape's
    // id names (an embedded object's preview), as the drawing part's
    // relationship id and that part.
    struct LegacyPicture
    {
        std::string id, part;
    };
    std::map<std::string, std::map<std::string, LegacyPicture>> legacyPictures;

    Chain ChainOf(pugi::xml_node shape, const ResolvedPart& part)
    {
        pugi::xml_node ph = CPptShape::PlaceholderOf(shape);
        if (!ph)
            return {};
        auto found = chains.find(shape.internal_object());
        if (found != chains.end())
            return found->second;
        Chain chain;
        if (&part == &slide)
        {
            chain.layout = CPptShape::MatchingPlaceholder(layout.Tree(), ph, false);
            pugi::xml_node layoutPh = CPptShape::PlaceholderOf(chain.layout);
            chain.master =
                CPptShape::MatchingPlaceholder(master.Tree(), layoutPh ? layoutPh : ph, true);
        }
        else if (&part == &layout)
            chain.master = CPptShape::MatchingPlaceholder(master.Tree(), ph, true);
        chains.emplace(shape.internal_object(), chain);
        return chain;
    }
};

namespace
{

using Resolved = CSlideRenderer::Resolved;

// Draws the nodes of one shape tree; `part` is where they stand.
class TreeDrawer
{
public:
    TreeDrawer(cairo_t* cr, Resolved& resolved, ResolvedPart& part, DrawingBudget& budget,
               const SlideClip& clip)
        : m_cr(cr), m_resolved(resolved), m_part(part), m_context(part.context), m_budget(budget),
          m_clip(clip)
    {
    }

    void Children(pugi::xml_node tree, const ChildMap& map, pugi::xml_node groupFill)
    {
        for (pugi::xml_node child : tree.children())
            Node(child, map, groupFill, false);
    }

    // `skipPlaceholders`: a master's or layout's placeholders only lend
    // their looks; the slide's own are drawn.
    void Node(pugi::xml_node node, const ChildMap& map, pugi::xml_node groupFill,
              bool skipPlaceholders)
    {
        if (Is(node, "mc:AlternateContent"))
        {
            for (pugi::xml_node child : Taken(node).children())
                Node(child, map, groupFill, skipPlaceholders);
            return;
        }
        pugi::xml_node nv = NonVisual(node);
        if (!nv || nv.child("p:cNvPr").attribute("hidden").as_bool())
            return;
        if (skipPlaceholders && CPptShape::PlaceholderOf(node))
            return;
        if (&m_part == &m_resolved.slide && IsEmptyPrompt(node))
            return;
        if (m_budget.LeaveOut())
            return;
        m_budget.StartShape();
        SavedState saved(m_cr);
        OwnContext own(m_cr, m_clip);
        try
        {
            if (!Is(node, "p:graphicFrame"))
                if (pugi::xml_node shadow = OuterShadowOf(Chain(node), m_resolved.theme))
                {
                    // A theme's shadow may take its colour from the reference.
                    SetPlaceholderColour(node.child("p:style").child("a:effectRef"));
                    CastShadow(node, map, groupFill, shadow);
                }
            Draw(node, map, groupFill);
        }
        catch (const std::exception&)
        {
            // A shape the file gets wrong is left out; the slide goes on.
        }
        m_budget.EndShape();
        // No picture is held between shapes: those past the budget go.
        m_context.pictures->Trim();
    }

    // The pen strokes that only the part's legacy (VML) drawings keep, over
    // its shapes.
    void Ink()
    {
        COpcPackage& package = *m_part.context.package;
        for (const auto& [id, vml] : package.RelsOfType(m_part.name, kRelVmlDrawing))
        {
            if (m_budget.LeaveOut() || !package.HasPart(vml))
                continue;
            try
            {
                CVmlInk::Draw(m_cr, package.GetBytes(vml));
            }
            catch (const std::exception&)
            {
                // A drawing that cannot be read leaves its ink out.
            }
        }
    }

private:
    void Draw(pugi::xml_node node, const ChildMap& map, pugi::xml_node groupFill)
    {
        if (Is(node, "p:sp") || Is(node, "p:cxnSp"))
            Shape(node, map, groupFill);
        else if (Is(node, "p:pic"))
            Picture(node, map);
        else if (Is(node, "p:grpSp"))
            Group(node, map, groupFill);
        else if (Is(node, "p:graphicFrame"))
            GraphicFrame(node, map);
    }

    // Paints the shadow that `node` casts beneath it: the shape drawn once
    // more, offscreen, its coverage moved by dist along dir on the page,
    // blurred by blurRad and painted in the shadow's colour. Whatever the
    // shape draws casts it (fill, line and text), as the reference suite has it.
    void CastShadow(pugi::xml_node node, const ChildMap& map, pugi::xml_node groupFill,
                    pugi::xml_node shadow)
    {
        CDrawingRgba colour;
        if (!m_context.ColourIn(shadow, colour) || colour.a <= 0)
            return;
        cairo_matrix_t ctm;
        cairo_get_matrix(m_cr, &ctm);
        // Device pixels per point: the slide's scale, whatever groups turn.
        const double scale = std::sqrt(std::fabs(ctm.xx * ctm.yy - ctm.xy * ctm.yx));
        // A shadow cast farther than any screen is off the page: the bound
        // keeps the pixel arithmetic below in range.
        const double dist =
            std::clamp(COfficeXml::ToPoints(COfficeXml::AttrEmu(shadow, "dist")), 0.0, kFar) *
            scale;
        const double dir = shadow.attribute("dir").as_double() / 60000 * M_PI / 180;
        const double dx = dist * std::cos(dir), dy = dist * std::sin(dir);
        // The reference suite's blur spreads as a Gaussian of about 0.45
        // blurRad; one wider than a screen is not worth its offscreen surface.
        const double sigma =
            std::clamp(0.45 * COfficeXml::ToPoints(COfficeXml::AttrEmu(shadow, "blurRad")) * scale,
                       0.0, 256.0);

        // What the target shows, moved back by the shadow's offset, and the
        // blur's reach round it.
        const double reach = std::ceil(3 * sigma) + 1;
        double left, top, right, bottom;
        cairo_save(m_cr);
        cairo_identity_matrix(m_cr);
        cairo_clip_extents(m_cr, &left, &top, &right, &bottom);
        cairo_restore(m_cr);
        const int x0 = static_cast<int>(std::floor(left - dx - reach));
        const int y0 = static_cast<int>(std::floor(top - dy - reach));
        const int x1 = static_cast<int>(std::ceil(right - dx + reach));
        const int y1 = static_cast<int>(std::ceil(bottom - dy + reach));
        if (x1 <= x0 || y1 <= y0)
            return;
        CShadowMask mask(x0, y0, x1, y1, sigma);
        cairo_matrix_t cast = ShadowShape(FrameFor(Chain(node), map), shadow);
        cairo_matrix_multiply(&cast, &cast, &ctm);
        cairo_t* own = std::exchange(m_cr, mask.Context(cast));
        try
        {
            Draw(node, map, groupFill);
        }
        catch (const std::exception&)
        {
            // The shape's own drawing meets the same fault and is drawn as
            // far as it goes; so is its shadow.
        }
        m_cr = own;
        cairo_save(m_cr);
        cairo_identity_matrix(m_cr);
        mask.Paint(m_cr, dx, dy, colour);
        cairo_restore(m_cr);
    }

    // How the shadow's shape stands to the shape's (user space to user
    // space): scaled by sx, sy and skewed by kx, ky about the point of the
    // shape's box that algn names (the bottom centre by default), so a
    // shadow a hair larger than its text rims it and one flattened lies on
    // the floor below.
    static cairo_matrix_t ShadowShape(const Frame& f, pugi::xml_node shadow)
    {
        const double sx = shadow.attribute("sx").as_double(100000) / 100000;
        const double sy = shadow.attribute("sy").as_double(100000) / 100000;
        const double kx = std::clamp(shadow.attribute("kx").as_double() / 60000, -89.0, 89.0);
        const double ky = std::clamp(shadow.attribute("ky").as_double() / 60000, -89.0, 89.0);
        std::string align = shadow.attribute("algn").as_string("b");
        if (align == "ctr")
            align.clear();
        double ax = f.x + f.w * (align.find('l') != std::string::npos   ? 0
                                 : align.find('r') != std::string::npos ? 1
                                                                        : 0.5);
        double ay = f.y + f.h * (align.find('t') != std::string::npos   ? 0
                                 : align.find('b') != std::string::npos ? 1
                                                                        : 0.5);
        // The point turns with the shape about its centre.
        const double turn = f.rotation * M_PI / 180, cx = f.x + f.w / 2, cy = f.y + f.h / 2;
        std::tie(ax, ay) = std::pair(cx + (ax - cx) * std::cos(turn) - (ay - cy) * std::sin(turn),
                                     cy + (ax - cx) * std::sin(turn) + (ay - cy) * std::cos(turn));
        cairo_matrix_t m;
        cairo_matrix_init_translate(&m, ax, ay);
        cairo_matrix_t skew;
        cairo_matrix_init(&skew, 1, std::tan(ky * M_PI / 180), std::tan(kx * M_PI / 180), 1, 0, 0);
        cairo_matrix_multiply(&m, &skew, &m);
        cairo_matrix_scale(&m, sx, sy);
        cairo_matrix_translate(&m, -ax, -ay);
        return m;
    }

    // The shape's own node, then the layout's and master's placeholders it
    // inherits from.
    std::vector<pugi::xml_node> Chain(pugi::xml_node node)
    {
        Resolved::Chain chain = m_resolved.ChainOf(node, m_part);
        std::vector<pugi::xml_node> nodes{node};
        for (pugi::xml_node n : {chain.layout, chain.master})
            if (n)
                nodes.push_back(n);
        return nodes;
    }

    Frame FrameFor(const std::vector<pugi::xml_node>& chain, const ChildMap& map)
    {
        for (pugi::xml_node n : chain)
        {
            pugi::xml_node xfrm = XfrmOf(n);
            if (xfrm && xfrm.child("a:off"))
            {
                Frame f = FrameOf(xfrm, n == chain.front() ? map : ChildMap{});
                if (n != chain.front())
                {
                    // A placeholder that sets only its turn or mirroring
                    // keeps them over the inherited position.
                    pugi::xml_node own = XfrmOf(chain.front());
                    if (own.attribute("rot"))
                        f.rotation = own.attribute("rot").as_double() / 60000.0;
                    if (own.attribute("flipH"))
                        f.flipH = own.attribute("flipH").as_bool();
                    if (own.attribute("flipV"))
                        f.flipV = own.attribute("flipV").as_bool();
                }
                return f;
            }
        }
        return {};
    }

    pugi::xml_node Geometry(const std::vector<pugi::xml_node>& chain)
    {
        for (pugi::xml_node n : chain)
        {
            pugi::xml_node props = Properties(n);
            if (pugi::xml_node g = props.child("a:prstGeom"))
                return g;
            if (pugi::xml_node g = props.child("a:custGeom"))
                return g;
        }
        return {};
    }

    // The lines that outline a shape, its own first: those of `chain`, then
    // the theme's line style its p:style names (whose colour it sets).
    std::vector<pugi::xml_node> LinesOf(const std::vector<pugi::xml_node>& chain)
    {
        std::vector<pugi::xml_node> lines;
        pugi::xml_node lnRef = chain.front().child("p:style").child("a:lnRef");
        SetPlaceholderColour(lnRef);
        pugi::xml_node themed;
        if (lnRef)
            themed = m_resolved.theme.LineStyle(lnRef.attribute("idx").as_uint());
        for (pugi::xml_node n : chain)
        {
            if (pugi::xml_node ln = Properties(n).child("a:ln"))
                lines.push_back(ln);
            // A placeholder's own style outweighs what it inherits.
            if (n == chain.front() && themed)
                lines.push_back(std::exchange(themed, pugi::xml_node()));
        }
        return lines;
    }

    void StrokePath(const std::vector<pugi::xml_node>& lines, const CShapeGeometry::Path& path)
    {
        if (lines.empty() || !path.stroke)
            return;
        cairo_new_path(m_cr);
        CDrawingPaint::Stroke(m_cr, lines, m_context, path);
        cairo_new_path(m_cr);
    }

    void SetPlaceholderColour(pugi::xml_node reference)
    {
        CDrawingRgba colour;
        if (reference && m_context.ColourIn(reference, colour))
            m_context.placeholderColour = colour;
        else
            m_context.placeholderColour.reset();
    }

    // What the text of shape `node` inherits: list and body styles from
    // `chain`, the master's text style of its placeholder's kind, the
    // presentation's default text style, its style's font reference.
    CDrawingText::Inherited TextInheritedOf(pugi::xml_node node,
                                            const std::vector<pugi::xml_node>& chain)
    {
        CDrawingText::Inherited inherited;
        for (pugi::xml_node n : chain)
        {
            pugi::xml_node body = n.child("p:txBody");
            if (pugi::xml_node lst = body.child("a:lstStyle"))
                inherited.listStyles.push_back(lst);
            if (pugi::xml_node bodyPr = body.child("a:bodyPr"))
                inherited.bodyProperties.push_back(bodyPr);
        }
        inherited.documentStylesAt = inherited.listStyles.size();
        if (pugi::xml_node ph = CPptShape::PlaceholderOf(node))
        {
            std::string family = CPptShape::Family(ph.attribute("type").value());
            inherited.listStyles.push_back(
                m_resolved.txStyles.child(family == "title"  ? "p:titleStyle"
                                          : family == "body" ? "p:bodyStyle"
                                                             : "p:otherStyle"));
        }
        if (m_resolved.defaultTextStyle)
        {
            if (CPptShape::PlaceholderOf(node))
                inherited.facesOnlyAt = inherited.listStyles.size();
            inherited.listStyles.push_back(m_resolved.defaultTextStyle);
        }
        inherited.fontRef = node.child("p:style").child("a:fontRef");
        return inherited;
    }

    void Shape(pugi::xml_node node, const ChildMap& map, pugi::xml_node groupFill)
    {
        std::vector<pugi::xml_node> chain = Chain(node);
        Frame f = FrameFor(chain, map);
        CShapeGeometry geometry = CShapeGeometry::Of(Geometry(chain), f.w, f.h);
        pugi::xml_node txBody = node.child("p:txBody");
        const CDrawingText::Inherited inherited = TextInheritedOf(node, chain);
        // A body that fits its shape to its text (a:spAutoFit) is fitted to
        // the text as laid out here: the file measured it in faces that may
        // not be installed here.
        if (txBody && !node.child("p:txXfrm"))
            if (const CDrawingText::Growth grown =
                    CDrawingText::Grown(txBody, inherited, geometry.textRect, m_context);
                grown.by != 0)
            {
                f.y -= grown.by * grown.above;
                f.h += grown.by;
                geometry = CShapeGeometry::Of(Geometry(chain), f.w, f.h);
            }
        const CShapeGeometry::Rect box{0, 0, f.w, f.h};

        {
            SavedState saved(m_cr);
            EnterFrame(m_cr, f, true);
            // Subpaths of one path cut holes where they overlap, whichever
            // way they run, as the office suite fills them.
            cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
            PageMirror mirror(m_context, map, f);
            // The shape's own fill, else its own style's, else what it
            // inherits (a title whose style fills it over the master's
            // a:noFill is filled).
            pugi::xml_node fill;
            pugi::xml_node fillRef = node.child("p:style").child("a:fillRef");
            SetPlaceholderColour(fillRef);
            for (pugi::xml_node n : chain)
            {
                if ((fill = FillOf(Properties(n))))
                    break;
                if (n == node && fillRef &&
                    (fill = m_resolved.theme.FillStyle(fillRef.attribute("idx").as_uint())))
                    break;
            }
            if (Is(fill, "a:grpFill"))
                fill = groupFill;
            // A gradient that lists no stops takes its style's stops and
            // keeps its own direction, as LibreOffice fills it.
            pugi::xml_document withStops;
            if (Is(fill, "a:gradFill") && !fill.child("a:gsLst") && fillRef)
                if (pugi::xml_node styled =
                        m_resolved.theme.FillStyle(fillRef.attribute("idx").as_uint());
                    Is(styled, "a:gradFill") && styled.child("a:gsLst"))
                {
                    fill = withStops.append_copy(fill);
                    fill.prepend_copy(styled.child("a:gsLst"));
                }
            // Each path is filled and outlined before the next is drawn
            // over it (a callout's bubbles lie on the cloud and each other).
            const bool filled = fill && !Is(fill, "a:noFill");
            const std::vector<pugi::xml_node> lines = LinesOf(chain);
            for (const CShapeGeometry::Path& path : geometry.paths)
            {
                if (path.segments.empty())
                    continue;
                if (filled && path.fill)
                {
                    SetPlaceholderColour(fillRef);
                    cairo_new_path(m_cr);
                    CShapeGeometry::Trace(m_cr, path);
                    CDrawingPaint::Fill(m_cr, fill, m_context, box, path.shade);
                }
                if (path.stroke)
                {
                    SetPlaceholderColour(node.child("p:style").child("a:lnRef"));
                    StrokePath(lines, path);
                }
                m_context.CheckTime();
            }
            cairo_new_path(m_cr);
        }

        if (!txBody)
            return;
        SetPlaceholderColour(inherited.fontRef);
        CShapeGeometry::Rect textRect = geometry.textRect;
        // A diagram's shape lays its text out in a box of its own, turned
        // from the shape's turn.
        if (pugi::xml_node txXfrm = node.child("p:txXfrm"); txXfrm.child("a:ext"))
        {
            const double turn = f.rotation;
            f = FrameOf(txXfrm, map);
            f.rotation += turn;
            textRect = {0, 0, f.w, f.h};
        }
        EnterFrame(m_cr, f, false);
        CDrawingText::Draw(m_cr, txBody, inherited, textRect, m_context);
    }

    void Picture(pugi::xml_node node, const ChildMap& map)
    {
        std::vector<pugi::xml_node> chain = Chain(node);
        Frame f = FrameFor(chain, map);
        pugi::xml_node shape = Geometry(chain);
        CShapeGeometry geometry = CShapeGeometry::Of(shape, f.w, f.h);
        EnterFrame(m_cr, f, true);
        {
            SavedState saved(m_cr);
            // A rectangle is the picture's own clip, laid on whole pixels.
            if (shape && std::string_view(shape.attribute("prst").value()) != "rect")
            {
                cairo_new_path(m_cr);
                for (const CShapeGeometry::Path& path : geometry.paths)
                    if (path.fill)
                        CShapeGeometry::Trace(m_cr, path);
                cairo_clip(m_cr);
            }
            CDrawingPaint::Picture(m_cr, BlipFillOf(node), m_context, {0, 0, f.w, f.h});
        }
        const std::vector<pugi::xml_node> lines = LinesOf(chain);
        for (const CShapeGeometry::Path& path : geometry.paths)
            StrokePath(lines, path);
    }

    // A picture's fill, also where a choice of markup holds it.
    static pugi::xml_node BlipFillOf(pugi::xml_node pic)
    {
        if (pugi::xml_node fill = pic.child("p:blipFill"))
            return fill;
        return Taken(pic.child("mc:AlternateContent")).child("p:blipFill");
    }

    void Group(pugi::xml_node node, const ChildMap& map, pugi::xml_node groupFill)
    {
        pugi::xml_node xfrm = XfrmOf(node);
        Frame f = FrameOf(xfrm, map);
        // The group turns and mirrors its children about its centre; their
        // own positions are mapped from the child space onto its frame.
        cairo_translate(m_cr, f.x + f.w / 2, f.y + f.h / 2);
        cairo_rotate(m_cr, f.rotation * M_PI / 180);
        cairo_scale(m_cr, f.flipH ? -1 : 1, f.flipV ? -1 : 1);
        cairo_translate(m_cr, -(f.x + f.w / 2), -(f.y + f.h / 2));
        pugi::xml_node chOff = xfrm.child("a:chOff"), chExt = xfrm.child("a:chExt");
        double cw = COfficeXml::ToPoints(COfficeXml::AttrEmu(chExt, "cx"));
        double ch = COfficeXml::ToPoints(COfficeXml::AttrEmu(chExt, "cy"));
        ChildMap inner;
        inner.sx = cw > 0 ? f.w / cw : map.sx;
        inner.sy = ch > 0 ? f.h / ch : map.sy;
        inner.tx = f.x - inner.sx * COfficeXml::ToPoints(COfficeXml::AttrEmu(chOff, "x"));
        inner.ty = f.y - inner.sy * COfficeXml::ToPoints(COfficeXml::AttrEmu(chOff, "y"));
        inner.flipH = map.flipH != f.flipH;
        inner.flipV = map.flipV != f.flipV;
        pugi::xml_node own = FillOf(node.child("p:grpSpPr"));
        Children(node, inner, own && !Is(own, "a:grpFill") ? own : groupFill);
    }

    void GraphicFrame(pugi::xml_node node, const ChildMap& map)
    {
        std::vector<pugi::xml_node> chain = Chain(node);
        Frame f = FrameFor(chain, map);
        EnterFrame(m_cr, f, false);
        const CShapeGeometry::Rect box{0, 0, f.w, f.h};
        pugi::xml_node data = node.child("a:graphic").child("a:graphicData");
        std::string_view uri = data.attribute("uri").value();
        if (uri == kUriTable)
        {
            CDrawingTable::Draw(m_cr, data.child("a:tbl"), box, m_context);
            return;
        }
        if (uri == kUriChart)
        {
            std::string id = data.child("c:chart").attribute("r:id").value();
            std::string chart = m_part.context.package->RelTarget(m_part.name, id);
            if (!chart.empty() && m_part.context.package->HasPart(chart))
                CDrawingChart::Draw(m_cr, chart, box, m_context);
            return;
        }
        if (uri == kUriDiagram)
        {
            Diagram(data, map);
            return;
        }
        // Embedded objects and diagrams: the picture the file keeps of them,
        // else the one the part's legacy drawing keeps for the object.
        if (pugi::xml_node pic = data.find_node([](pugi::xml_node n) { return Is(n, "p:pic"); }))
            CDrawingPaint::Picture(m_cr, pic.child("p:blipFill"), m_context, box);
        else if (pugi::xml_node ole = data.child("p:oleObj"))
            LegacyPreview(ole.attribute("spid").value(), box);
    }

    // The preview of an embedded object that only the part's legacy (VML)
    // drawing keeps: the v:imagedata of its shape `spid`.
    void LegacyPreview(const std::string& spid, const CShapeGeometry::Rect& box)
    {
        if (spid.empty())
            return;
        auto read = m_resolved.legacyPictures.find(m_part.name);
        if (read == m_resolved.legacyPictures.end())
            read = m_resolved.legacyPictures.emplace(m_part.name, LegacyPictures()).first;
        auto found = read->second.find(spid);
        if (found == read->second.end())
            return;
        pugi::xml_document fill;
        pugi::xml_node blipFill = fill.append_child("p:blipFill");
        blipFill.append_child("a:blip").append_attribute("r:embed") = found->second.id.c_str();
        blipFill.append_child("a:stretch").append_child("a:fillRect");
        CDrawingContext context = m_context;
        context.part = found->second.part;
        CDrawingPaint::Picture(m_cr, blipFill, context, box);
    }

    // Every shape of the part's legacy drawings that holds a picture, by its
    // id; a drawing that cannot be read holds none.
    std::map<std::string, Resolved::LegacyPicture> LegacyPictures()
    {
        std::map<std::string, Resolved::LegacyPicture> out;
        COpcPackage& package = *m_part.context.package;
        for (const auto& [id, vml] : package.RelsOfType(m_part.name, kRelVmlDrawing))
        {
            if (!package.HasPart(vml))
                continue;
            pugi::xml_document doc;
            const std::string bytes = package.GetBytes(vml);
            if (!doc.load_buffer(bytes.data(), bytes.size()))
                continue;
            // Shapes stand at the top of the drawing or in its groups.
            for (pugi::xpath_node found : doc.select_nodes("//*[local-name()='imagedata']"))
            {
                pugi::xml_node imagedata = found.node();
                pugi::xml_node shape = imagedata.parent();
                std::string relid = imagedata.attribute("o:relid").value();
                if (relid.empty())
                    relid = imagedata.attribute("r:id").value();
                if (relid.empty())
                    continue;
                for (const char* name : {"o:spid", "id"})
                    if (const char* shapeId = shape.attribute(name).value(); *shapeId)
                        out.emplace(shapeId, Resolved::LegacyPicture{relid, vml});
            }
        }
        return out;
    }

    // The shapes the diagram's drawing part keeps, in the frame's space
    // (cairo stands at its top-left corner); none without that part.
    void Diagram(pugi::xml_node data, const ChildMap& map)
    {
        COpcPackage& package = *m_part.context.package;
        ResolvedPart drawing;
        // Found once: the data part is read through to its end for it.
        auto named = m_resolved.diagramDrawings.find(data.internal_object());
        if (named == m_resolved.diagramDrawings.end())
            named = m_resolved.diagramDrawings
                        .emplace(data.internal_object(),
                                 CDiagramDrawing::PartOf(package, m_part.name, data))
                        .first;
        drawing.name = named->second;
        if (drawing.name.empty())
            return;
        auto loaded = m_resolved.diagramTrees.find(drawing.name);
        if (loaded == m_resolved.diagramTrees.end())
        {
            Resolved::DiagramTree read{std::make_unique<pugi::xml_document>(), {}};
            std::string refusal;
            read.tree = CDiagramDrawing::Load(package, drawing.name, *read.doc, refusal);
            if (!read.tree)
                COfficeLog::Write("diagram cannot be shown, left out: " + refusal);
            loaded = m_resolved.diagramTrees.emplace(drawing.name, std::move(read)).first;
        }
        const pugi::xml_node tree = loaded->second.tree;
        if (!tree)
            return;
        drawing.root = loaded->second.doc->document_element();
        // Pictures in it are named by the drawing part's relationships.
        drawing.context = m_context;
        drawing.context.part = drawing.name;
        ChildMap inner;
        inner.sx = map.sx;
        inner.sy = map.sy;
        inner.flipH = map.flipH;
        inner.flipV = map.flipV;
        TreeDrawer(m_cr, m_resolved, drawing, m_budget, m_clip).Children(tree, inner, {});
    }

    cairo_t* m_cr;
    Resolved& m_resolved;
    ResolvedPart& m_part;
    CDrawingContext& m_context;
    DrawingBudget& m_budget;
    const SlideClip& m_clip;
};

std::map<std::string, std::string> DefaultColourMap()
{
    std::map<std::string, std::string> map = {
        {"bg1", "lt1"}, {"tx1", "dk1"}, {"bg2", "lt2"}, {"tx2", "dk2"}};
    for (const char* name :
         {"accent1", "accent2", "accent3", "accent4", "accent5", "accent6", "hlink", "folHlink"})
        map[name] = name;
    return map;
}

void OverrideColourMap(std::map<std::string, std::string>& map, pugi::xml_node clrMap)
{
    for (pugi::xml_attribute a : clrMap.attributes())
        map[a.name()] = a.value();
}

} // namespace

CSlideRenderer::CSlideRenderer() = default;
CSlideRenderer::~CSlideRenderer() = default;

void CSlideRenderer::ClearPictures()
{
    m_pictures.Clear();
    m_resolved.clear();
}

wxPoint CSlideRenderer::Placement::ToPixels(double left, double top) const
{
    return wxPoint(origin.x + static_cast<int>(left * scale),
                   origin.y + static_cast<int>(top * scale));
}

wxRect CSlideRenderer::Placement::ToPixels(double left, double top, double width,
                                           double height) const
{
    return wxRect(ToPixels(left, top), wxSize(std::max(1, static_cast<int>(width * scale)),
                                              std::max(1, static_cast<int>(height * scale))));
}

CSlideRenderer::Placement CSlideRenderer::Fit(const std::shared_ptr<CPptPresentation>& presentation,
                                              const wxSize& size)
{
    double width = presentation->GetSlideWidth(), height = presentation->GetSlideHeight();
    Placement at;
    at.scale = std::min(size.x / width, size.y / height);
    at.origin = wxPoint(static_cast<int>((size.x - width * at.scale) / 2),
                        static_cast<int>((size.y - height * at.scale) / 2));
    return at;
}

void CSlideRenderer::Prefetch(const std::shared_ptr<CPptSlide>& slide, const wxSize& size)
{
    try
    {
        Resolved& r = Resolve(slide);
        const double pixelsPerPoint = Fit(slide->Presentation(), size).scale;
        // The whole picture's size on the screen, from its frame in points
        // and its crop.
        auto ahead =
            [&](const ResolvedPart& part, pugi::xml_node blipFill, double width, double height)
        {
            pugi::xml_node crop = blipFill.child("a:srcRect");
            const double shownX = 1 - (crop.attribute("l").as_double() +
                                       crop.attribute("r").as_double()) /
                                          100000,
                         shownY = 1 - (crop.attribute("t").as_double() +
                                       crop.attribute("b").as_double()) /
                                          100000;
            if (blipFill.child("a:blip") && !blipFill.child("a:tile") && shownX > 0 && shownY > 0)
                m_pictures.Prefetch(*part.context.package, part.name, blipFill.child("a:blip"),
                                    width * pixelsPerPoint / shownX,
                                    height * pixelsPerPoint / shownY);
        };
        if (r.backgroundPart)
            ahead(*r.backgroundPart, r.background.child("p:bgPr").child("a:blipFill"), r.width,
                  r.height);
        for (const ResolvedPart* part : {&r.slide, &r.layout, &r.master})
        {
            if ((part == &r.layout && !r.showLayoutShapes) ||
                (part == &r.master && !r.showMasterShapes))
                continue;
            // A group's scaling is not followed: a picture decoded too small
            // is decoded again when drawn.
            for (pugi::xpath_node found : part->Tree().select_nodes(".//p:pic"))
            {
                pugi::xml_node ext = found.node().child("p:spPr").child("a:xfrm").child("a:ext");
                ahead(*part, found.node().child("p:blipFill"),
                      ext.attribute("cx").as_double() / COfficeXml::kEmuPerPoint,
                      ext.attribute("cy").as_double() / COfficeXml::kEmuPerPoint);
            }
        }
    }
    catch (const std::exception&)
    {
        // The drawing itself meets and reports what cannot be read.
    }
}

CSlideRenderer::Resolved& CSlideRenderer::Resolve(const std::shared_ptr<CPptSlide>& slide)
{
    std::shared_ptr<CPptPresentation> presentation = slide->Presentation();
    auto& kept = m_resolved[{presentation.get(), slide->Part()}];
    if (kept && kept->revision == presentation->Revision())
        return *kept;
    kept = std::make_unique<Resolved>();
    Resolved& r = *kept;
    r.revision = presentation->Revision();
    r.width = presentation->GetSlideWidth();
    r.height = presentation->GetSlideHeight();
    COpcPackage& package = presentation->Package();
    // A part that cannot be read (not well-formed, nested past the reader's
    // depth) takes only itself: the slide draws with what the others give,
    // and a lost theme leaves the plain one's defaults.
    auto readable = [&](const std::string& name) -> pugi::xml_node
    {
        try
        {
            if (!name.empty() && package.HasPart(name))
                return package.Doc(name).document_element();
        }
        catch (const std::exception&)
        {
        }
        return {};
    };
    auto related = [&](const std::string& part, const char* type)
    {
        try
        {
            auto rels = package.RelsOfType(part, type);
            return rels.empty() ? std::string() : rels.front().second;
        }
        catch (const std::exception&)
        {
            return std::string();
        }
    };
    auto load = [&](ResolvedPart& part, const std::string& name)
    {
        part.name = name;
        part.root = readable(name);
    };
    load(r.slide, slide->Part());
    load(r.layout, related(r.slide.name, COfficeXml::kRelSlideLayout));
    load(r.master, related(r.layout.name, COfficeXml::kRelSlideMaster));
    pugi::xml_node theme;
    if (!r.master.name.empty())
    {
        r.themePart = related(r.master.name, kRelTheme);
        theme = readable(r.themePart);
    }
    r.theme = CDrawingTheme(Is(theme, "a:theme") ? theme : pugi::xml_node());

    // The slide's colour map holds for everything drawn on it.
    std::map<std::string, std::string> colourMap = DefaultColourMap();
    OverrideColourMap(colourMap, r.master.root.child("p:clrMap"));
    OverrideColourMap(colourMap, r.layout.root.child("p:clrMapOvr").child("a:overrideClrMapping"));
    OverrideColourMap(colourMap, r.slide.root.child("p:clrMapOvr").child("a:overrideClrMapping"));
    const int number = slide->GetSlideIndex();
    m_pictures.NameFile(package, slide->GetParent()->GetFullName());
    for (ResolvedPart* part : {&r.master, &r.layout, &r.slide})
    {
        part->context.package = &package;
        part->context.part = part->name;
        part->context.theme = &r.theme;
        part->context.colourMap = colourMap;
        part->context.pictures = &m_pictures;
        part->context.slideNumber = number;
    }
    for (ResolvedPart* part : {&r.slide, &r.layout, &r.master})
        if (pugi::xml_node bg = part->root.child("p:cSld").child("p:bg"))
        {
            r.background = bg;
            r.backgroundPart = part;
            break;
        }
    r.showLayoutShapes = r.slide.root.attribute("showMasterSp").as_bool(true);
    r.showMasterShapes =
        r.showLayoutShapes && r.layout.root.attribute("showMasterSp").as_bool(true);
    r.txStyles = r.master.root.child("p:txStyles");
    r.defaultTextStyle =
        package.Doc(presentation->MainPart()).child("p:presentation").child("p:defaultTextStyle");
    return r;
}

void CSlideRenderer::DrawSlide(cairo_t* cr, const std::shared_ptr<CPptSlide>& slide,
                               double pixelsPerPoint)
{
    Resolved& r = Resolve(slide);
    DrawingBudget budget(m_drawingSeconds, m_pictures);
    // Counted as they are left out, also when a fault ends the drawing.
    struct Count
    {
        const DrawingBudget& budget;
        int& leftOut;
        ~Count() { leftOut = budget.LeftOut(); }
    } count{budget, m_leftOut};
    SavedState saved(cr);
    SlideClip clip;
    clip.Take(cr, r.width, r.height);
    cairo_rectangle(cr, 0, 0, r.width, r.height);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // The shapes ask as they draw; the question ends with this drawing.
    struct Asking
    {
        Resolved& r;
        ~Asking()
        {
            for (ResolvedPart* part : {&r.master, &r.layout, &r.slide})
                part->context.outOfTime = nullptr;
        }
    } asking{r};
    for (ResolvedPart* part : {&r.master, &r.layout, &r.slide})
    {
        part->context.pixelsPerPoint = pixelsPerPoint;
        part->context.outOfTime = [&budget] { return budget.Spent(); };
    }

    if (r.background)
    {
        CDrawingContext& context = const_cast<ResolvedPart*>(r.backgroundPart)->context;
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, 0, r.width, r.height);
        pugi::xml_node fill = FillOf(r.background.child("p:bgPr"));
        context.placeholderColour.reset();
        // A theme's background style names its pictures by the theme's own
        // relationships.
        struct PartBack
        {
            CDrawingContext& context;
            std::string part;
            ~PartBack() { context.part = std::move(part); }
        } partBack{context, context.part};
        if (pugi::xml_node ref = r.background.child("p:bgRef"))
        {
            CDrawingRgba colour;
            if (context.ColourIn(ref, colour))
                context.placeholderColour = colour;
            fill = r.theme.FillStyle(ref.attribute("idx").as_uint());
            context.part = r.themePart;
        }
        try
        {
            if (fill)
                CDrawingPaint::Fill(cr, fill, context, {0, 0, r.width, r.height});
        }
        catch (const std::exception&)
        {
            // A background that cannot be painted leaves the white page.
        }
        cairo_new_path(cr);
    }
    if (r.showMasterShapes && r.master.root)
    {
        TreeDrawer drawer(cr, r, r.master, budget, clip);
        for (pugi::xml_node node : r.master.Tree().children())
            drawer.Node(node, {}, {}, true);
    }
    if (r.showLayoutShapes && r.layout.root)
    {
        TreeDrawer drawer(cr, r, r.layout, budget, clip);
        for (pugi::xml_node node : r.layout.Tree().children())
            drawer.Node(node, {}, {}, true);
    }
    TreeDrawer slideDrawer(cr, r, r.slide, budget, clip);
    slideDrawer.Children(r.slide.Tree(), {}, {});
    slideDrawer.Ink();
}

CSlideRenderer::Placement CSlideRenderer::Draw(cairo_t* cr, const std::shared_ptr<CPptSlide>& slide,
                                               const wxSize& size)
{
    Placement at;
    SavedState saved(cr);
    m_leftOut = 0;
    try
    {
        if (!slide || slide->IsDeleted())
            return at;
        at = Fit(slide->Presentation(), size);
        cairo_translate(cr, at.origin.x, at.origin.y);
        cairo_scale(cr, at.scale, at.scale);
        double dx = 1, dy = 0;
        cairo_user_to_device_distance(cr, &dx, &dy);
        DrawSlide(cr, slide, std::hypot(dx, dy));
        // Said once per slide of a file: the show draws it again and again.
        if (m_leftOut > 0 &&
            m_slowSlides.emplace(slide->GetParent()->GetFullName(), slide->Part()).second)
            COfficeLog::Write("slide drawn without its last " + std::to_string(m_leftOut) +
                              " shapes, which took too long: " + slide->Part() + " of " +
                              slide->GetParent()->GetFullName());
    }
    catch (const std::exception&)
    {
        // Parts missing from a damaged file: what was drawn stays.
    }
    m_pictures.KeepAsDrawn();
    return at;
}

CSlideRenderer::Placement CSlideRenderer::Draw(wxDC& dc, const std::shared_ptr<CPptSlide>& slide,
                                               const wxSize& size)
{
    wxGraphicsContext* gc = s_throughImage ? nullptr : dc.GetGraphicsContext();
    if (cairo_t* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr)
        return Draw(cr, slide, size);

    // No cairo context of its own: draw the slide's rectangle into an image
    // and put that on the device.
    if (!slide || slide->IsDeleted())
        return {};
    Placement at = Fit(slide->Presentation(), size);
    wxRect page = at.ToPixels(0, 0, slide->Presentation()->GetSlideWidth(),
                              slide->Presentation()->GetSlideHeight());
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, page.width, page.height);
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, -page.x, -page.y);
    Draw(cr, slide, size);
    cairo_destroy(cr);
    Blit(dc, surface, page.GetPosition());
    cairo_surface_destroy(surface);
    return at;
}

void CSlideRenderer::Blit(wxDC& dc, cairo_surface_t* surface, const wxPoint& at)
{
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    wxGraphicsContext* gc = s_throughImage ? nullptr : dc.GetGraphicsContext();
    if (cairo_t* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr)
    {
        cairo_save(cr);
        cairo_set_source_surface(cr, surface, at.x, at.y);
        cairo_rectangle(cr, at.x, at.y, width, height);
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    wxImage image(width, height, false);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* out = image.GetData();
    for (int y = 0; y < height; ++y)
    {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x, out += 3)
        {
            out[0] = (row[x] >> 16) & 0xFF;
            out[1] = (row[x] >> 8) & 0xFF;
            out[2] = row[x] & 0xFF;
        }
    }
    dc.DrawBitmap(wxBitmap(image), at.x, at.y);
}
