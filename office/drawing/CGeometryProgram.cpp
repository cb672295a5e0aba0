#include "office/drawing/CGeometryProgram.h"

#include "office/package/COfficeXml.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <unordered_map>

namespace
{
// Geometry works in the file's own unit (EMU), so that the literal lengths
// a file's formulas may hold mean what they say; the paths come out in points.
// Angles are in 60000ths of a degree.
constexpr double kAngleToRadians = M_PI / (180.0 * 60000.0);
// Values past this are taken for a hostile or broken geometry.
constexpr double kHuge = 1e100;
// Coordinates past this many points are no shape that can be drawn.
constexpr double kMaxPoints = 1e7;

// The built-in guides, in slot order: the shape's size and its fractions,
// and the usual angles.
enum Builtin
{
    W,
    H,
    L,
    T,
    R,
    B,
    HC,
    VC,
    SS,
    LS,
    Fractions // then wdN, hdN, ssdN for each divisor, then the angles
};
constexpr int kDivisors[] = {2, 3, 4, 5, 6, 8, 10, 12, 16, 32};
constexpr int kDivisorCount = sizeof kDivisors / sizeof kDivisors[0];
constexpr int kAnglesAt = Fractions + 3 * kDivisorCount;
constexpr std::pair<const char*, double> kAngles[] = {
    {"cd2", 10800000}, {"cd4", 5400000},   {"cd8", 2700000},  {"3cd4", 16200000},
    {"3cd8", 8100000}, {"5cd8", 13500000}, {"7cd8", 18900000}};
constexpr int kBuiltinCount = kAnglesAt + sizeof kAngles / sizeof kAngles[0];

const std::unordered_map<std::string, int32_t>& BuiltinNames()
{
    static const std::unordered_map<std::string, int32_t> names = []
    {
        std::unordered_map<std::string, int32_t> n = {{"w", W},   {"h", H},  {"l", L},   {"t", T},
                                                      {"r", R},   {"b", B},  {"hc", HC}, {"vc", VC},
                                                      {"ss", SS}, {"ls", LS}};
        for (int i = 0; i < kDivisorCount; ++i)
        {
            const std::string d = std::to_string(kDivisors[i]);
            n["wd" + d] = Fractions + i;
            n["hd" + d] = Fractions + kDivisorCount + i;
            n["ssd" + d] = Fractions + 2 * kDivisorCount + i;
        }
        for (int i = 0; i < int(sizeof kAngles / sizeof kAngles[0]); ++i)
            n[kAngles[i].first] = kAnglesAt + i;
        return n;
    }();
    return names;
}

void FillBuiltins(double* v, double w, double h)
{
    v[W] = w;
    v[H] = h;
    v[L] = 0;
    v[T] = 0;
    v[R] = w;
    v[B] = h;
    v[HC] = w / 2;
    v[VC] = h / 2;
    v[SS] = std::min(w, h);
    v[LS] = std::max(w, h);
    for (int i = 0; i < kDivisorCount; ++i)
    {
        v[Fractions + i] = w / kDivisors[i];
        v[Fractions + kDivisorCount + i] = h / kDivisors[i];
        v[Fractions + 2 * kDivisorCount + i] = v[SS] / kDivisors[i];
    }
    for (int i = 0; i < int(sizeof kAngles / sizeof kAngles[0]); ++i)
        v[kAnglesAt + i] = kAngles[i].second;
}

enum Op : uint8_t
{
    MulDiv,
    AddSub,
    AddDiv,
    IfElse,
    Abs,
    At2,
    Cat2,
    Cos,
    Max,
    Min,
    Mod,
    Pin,
    Sat2,
    Sin,
    Sqrt,
    Tan,
    Val
};
struct OpName
{
    const char* name;
    Op op;
    int operands;
};
constexpr OpName kOps[] = {
    {"*/", MulDiv, 3}, {"+-", AddSub, 3}, {"+/", AddDiv, 3}, {"?:", IfElse, 3}, {"abs", Abs, 1},
    {"at2", At2, 2},   {"cat2", Cat2, 3}, {"cos", Cos, 2},   {"max", Max, 2},   {"min", Min, 2},
    {"mod", Mod, 3},   {"pin", Pin, 3},   {"sat2", Sat2, 3}, {"sin", Sin, 2},   {"sqrt", Sqrt, 1},
    {"tan", Tan, 2},   {"val", Val, 1}};

std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size())
    {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        size_t j = i;
        while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j])))
            ++j;
        if (j > i)
            words.push_back(text.substr(i, j - i));
        i = j;
    }
    return words;
}

// Names and numbers to slots while a geometry is read.
class SlotTable
{
public:
    explicit SlotTable(std::vector<double>& constants) : m_constants(constants) {}
    // The slot of a guide name or a literal number; -1 if neither.
    int32_t Operand(std::string_view word)
    {
        if (word.empty())
            return -1;
        const char c = word[0];
        if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.')
        {
            double v = 0;
            const char* first = word.data() + (c == '+' ? 1 : 0);
            auto [end, ec] = std::from_chars(first, word.data() + word.size(), v);
            // Names may begin with a digit too ("3cd4"): only a whole number is one.
            if (ec == std::errc() && end == word.data() + word.size())
            {
                if (!std::isfinite(v) || std::fabs(v) > kHuge)
                    return -1;
                m_constants.push_back(v);
                return kBuiltinCount + int32_t(m_constants.size()) - 1;
            }
        }
        if (auto it = m_names.find(std::string(word)); it != m_names.end())
            return it->second;
        const auto& builtins = BuiltinNames();
        if (auto it = builtins.find(std::string(word)); it != builtins.end())
            return it->second;
        return -1;
    }
    void Name(const std::string& name, int32_t slot) { m_names[name] = slot; }

private:
    std::vector<double>& m_constants;
    std::unordered_map<std::string, int32_t> m_names;
};

double Clean(double v)
{
    return std::isfinite(v) && std::fabs(v) <= kHuge ? v : NAN;
}

// One step of the formula language; NaN when it has no value.
double Apply(uint8_t op, double x, double y, double z)
{
    switch (op)
    {
    case MulDiv:
        return z == 0 ? NAN : x * y / z;
    case AddSub:
        return x + y - z;
    case AddDiv:
        return z == 0 ? NAN : (x + y) / z;
    case IfElse:
        return x > 0 ? y : z;
    case Abs:
        return std::fabs(x);
    case At2:
        return std::atan2(y, x) / kAngleToRadians;
    case Cat2:
        return x * std::cos(std::atan2(z, y));
    case Cos:
        return x * std::cos(y * kAngleToRadians);
    case Max:
        return std::max(x, y);
    case Min:
        return std::min(x, y);
    case Mod:
        return std::sqrt(x * x + y * y + z * z);
    case Pin:
        return y < x ? x : (y > z ? z : y);
    case Sat2:
        return x * std::sin(std::atan2(z, y));
    case Sin:
        return x * std::sin(y * kAngleToRadians);
    case Sqrt:
        // A root of a hair below zero is rounding, not a broken shape.
        return std::sqrt(std::max(0.0, x));
    case Tan:
        return x * std::tan(y * kAngleToRadians);
    case Val:
        return x;
    }
    return NAN;
}

bool CompileFormula(std::string_view formula, SlotTable& slots, int32_t dst, uint8_t& op,
                    int32_t* args)
{
    const auto words = Words(formula);
    if (words.empty())
        return false;
    for (const OpName& o : kOps)
        if (words[0] == o.name)
        {
            // Operands past those the operator takes are ignored, as files
            // with a stray extra one are drawn elsewhere.
            if (int(words.size()) < o.operands + 1)
                return false;
            op = o.op;
            args[0] = args[1] = args[2] = dst; // unused operands read a harmless slot
            for (int i = 0; i < o.operands; ++i)
                if ((args[i] = slots.Operand(words[i + 1])) < 0)
                    return false;
            return true;
        }
    return false;
}

// The ellipse angle that a visual angle (from the centre, as the eye sees it)
// falls on, for radii wr and hr.
double ParametricAngle(double visual, double wr, double hr)
{
    return std::atan2(wr * std::sin(visual), hr * std::cos(visual));
}

void AddArc(std::vector<CShapeGeometry::Segment>& out, double& px, double& py, double wr, double hr,
            double start, double sweep)
{
    using Segment = CShapeGeometry::Segment;
    start *= kAngleToRadians;
    sweep *= kAngleToRadians;
    if (sweep == 0)
        return;
    const double t1 = ParametricAngle(start, wr, hr);
    double delta;
    if (std::fabs(sweep) >= 2 * M_PI)
        delta = sweep > 0 ? 2 * M_PI : -2 * M_PI;
    else
    {
        delta = ParametricAngle(start + sweep, wr, hr) - t1;
        if (sweep > 0)
            while (delta <= 0)
                delta += 2 * M_PI;
        else
            while (delta >= 0)
                delta -= 2 * M_PI;
        // The turn beyond a whole circle's worth would be a rounding slip.
        if (std::fabs(delta) > 2 * M_PI)
            delta = sweep > 0 ? 2 * M_PI : -2 * M_PI;
    }
    const double cx = px - wr * std::cos(t1), cy = py - hr * std::sin(t1);
    const int parts = std::max(1, int(std::ceil(std::fabs(delta) / (M_PI / 2) - 1e-9)));
    const double step = delta / parts;
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    double a = t1;
    for (int i = 0; i < parts; ++i)
    {
        const double b = a + step;
        const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        Segment s;
        s.kind = Segment::Cubic;
        s.x[0] = cx + wr * (ca - k * sa);
        s.y[0] = cy + hr * (sa + k * ca);
        s.x[1] = cx + wr * (cb + k * sb);
        s.y[1] = cy + hr * (sb - k * cb);
        s.x[2] = cx + wr * cb;
        s.y[2] = cy + hr * sb;
        out.push_back(s);
        a = b;
    }
    px = out.back().x[2];
    py = out.back().y[2];
}
} // namespace

bool CGeometryProgram::Compile(const Source& source)
{
    *this = {};
    if (source.adjust.size() + source.guides.size() > kMaxGuides)
        return false;
    SlotTable slots(m_constants);
    // Guide slots follow the constants, whose number is known only at the
    // end: number them from a base and move them once reading is done.
    constexpr int32_t kGuideBase = 1 << 28;
    int32_t next = kGuideBase;
    auto addGuide = [&](const std::string& name, const std::string& formula)
    {
        Step s;
        s.dst = next++;
        if (!CompileFormula(formula, slots, s.dst, s.op, &s.a))
            return false;
        // A name is known from its own definition on, never before it: the
        // guides are a straight sequence and cannot loop.
        slots.Name(name, s.dst);
        m_steps.push_back(s);
        return true;
    };
    for (const auto& [name, formula] : source.adjust)
    {
        m_adjust.push_back({name, next, m_steps.size()});
        if (!addGuide(name, formula))
            return *this = {}, false;
    }
    for (const auto& [name, formula] : source.guides)
        if (!addGuide(name, formula))
            return *this = {}, false;
    size_t commands = 0;
    for (const Source::Path& sp : source.paths)
    {
        Path& p = m_paths.emplace_back();
        p.width = sp.width;
        p.height = sp.height;
        p.fill = sp.fill;
        p.stroke = sp.stroke;
        p.shade = sp.shade;
        commands += sp.commands.size();
        if (commands > kMaxCommands)
            return *this = {}, false;
        for (const Source::Command& sc : sp.commands)
        {
            Command c;
            c.kind = sc.kind;
            size_t want = 0;
            switch (sc.kind)
            {
            case 'M':
            case 'L':
                want = 2;
                break;
            case 'A':
            case 'Q':
                want = 4;
                break;
            case 'C':
                want = 6;
                break;
            case 'Z':
                break;
            default:
                return *this = {}, false;
            }
            if (sc.operands.size() != want)
                return *this = {}, false;
            for (size_t i = 0; i < want; ++i)
                if ((c.operand[i] = slots.Operand(sc.operands[i])) < 0)
                    return *this = {}, false;
            p.commands.push_back(c);
        }
    }
    for (int i = 0; i < 4; ++i)
        if (!source.rect[i].empty() && (m_rect[i] = slots.Operand(source.rect[i])) < 0)
            return *this = {}, false;
    if (m_rect[0] < 0 || m_rect[1] < 0 || m_rect[2] < 0 || m_rect[3] < 0)
        m_rect[0] = m_rect[1] = m_rect[2] = m_rect[3] = -1;

    // Now the constants are all known, the guides take the slots after them.
    const int32_t guidesAt = kBuiltinCount + int32_t(m_constants.size());
    auto place = [&](int32_t& slot)
    {
        if (slot >= kGuideBase)
            slot = slot - kGuideBase + guidesAt;
    };
    for (Step& s : m_steps)
    {
        place(s.dst);
        place(s.a);
        place(s.b);
        place(s.c);
    }
    for (Adjust& a : m_adjust)
        place(a.slot);
    for (Path& p : m_paths)
        for (Command& c : p.commands)
            for (int32_t& o : c.operand)
                place(o);
    for (int32_t& r : m_rect)
        if (r >= 0)
            place(r);
    m_slots = guidesAt + (next - kGuideBase);
    return true;
}

bool CGeometryProgram::Run(double width, double height, const std::map<std::string, double>& adjust,
                           CShapeGeometry& out) const
{
    out.paths.clear();
    if (m_slots == 0)
        return false;
    const double w = width * COfficeXml::kEmuPerPoint, h = height * COfficeXml::kEmuPerPoint;
    if (!std::isfinite(w) || !std::isfinite(h))
        return false;
    // Most shapes need a few dozen slots: keep them off the heap.
    double stackSlots[256];
    std::vector<double> heapSlots;
    double* v = stackSlots;
    if (m_slots > 256)
    {
        heapSlots.resize(m_slots);
        v = heapSlots.data();
    }
    FillBuiltins(v, w, h);
    std::copy(m_constants.begin(), m_constants.end(), v + kBuiltinCount);

    // Adjust values given for the shape replace the defaults' steps.
    size_t nextAdjust = 0;
    for (size_t i = 0; i < m_steps.size(); ++i)
    {
        const Step& s = m_steps[i];
        if (nextAdjust < m_adjust.size() && m_adjust[nextAdjust].step == i)
        {
            const auto it = adjust.find(m_adjust[nextAdjust++].name);
            if (it != adjust.end() && std::isfinite(it->second) && std::fabs(it->second) <= kHuge)
            {
                v[s.dst] = it->second;
                continue;
            }
        }
        const double r = Clean(Apply(s.op, v[s.a], v[s.b], v[s.c]));
        if (std::isnan(r))
            return false;
        v[s.dst] = r;
    }

    const double toPoints = 1 / COfficeXml::kEmuPerPoint;
    bool sane = true;
    auto point = [&](double x)
    {
        x *= toPoints;
        if (!(std::fabs(x) <= kMaxPoints))
            sane = false;
        return x;
    };
    out.paths.reserve(m_paths.size());
    for (const Path& p : m_paths)
    {
        CShapeGeometry::Path& op = out.paths.emplace_back();
        op.fill = p.fill;
        op.stroke = p.stroke;
        op.shade = p.shade;
        op.segments.reserve(p.commands.size() + 4);
        // A path with a space of its own is worked out in that space, arcs
        // included (their radii and angles are the path's), and the whole
        // of it then scaled onto the shape.
        const double sx = p.width > 0 ? w / p.width : 1, sy = p.height > 0 ? h / p.height : 1;
        auto pointX = [&](double x) { return point(x * sx); };
        auto pointY = [&](double y) { return point(y * sy); };
        // Where the pen is (path units), and where the subpath began.
        double px = 0, py = 0, sx0 = 0, sy0 = 0;
        bool pen = false;
        for (const Command& c : p.commands)
        {
            CShapeGeometry::Segment s;
            const int32_t* o = c.operand;
            switch (c.kind)
            {
            case 'M':
            case 'L':
                px = v[o[0]];
                py = v[o[1]];
                s.kind = c.kind == 'M' || !pen ? CShapeGeometry::Segment::Move
                                               : CShapeGeometry::Segment::Line;
                if (s.kind == CShapeGeometry::Segment::Move)
                    sx0 = px, sy0 = py;
                s.x[0] = pointX(px);
                s.y[0] = pointY(py);
                op.segments.push_back(s);
                pen = true;
                break;
            case 'A':
            {
                if (!pen)
                {
                    s.kind = CShapeGeometry::Segment::Move;
                    op.segments.push_back(s);
                    pen = true;
                }
                const size_t from = op.segments.size();
                AddArc(op.segments, px, py, std::fabs(v[o[0]]), std::fabs(v[o[1]]), v[o[2]],
                       v[o[3]]);
                for (size_t i = from; i < op.segments.size(); ++i)
                    for (int k = 0; k < 3; ++k)
                    {
                        op.segments[i].x[k] = pointX(op.segments[i].x[k]);
                        op.segments[i].y[k] = pointY(op.segments[i].y[k]);
                    }
                break;
            }
            case 'Q':
            case 'C':
            {
                if (!pen)
                {
                    s.kind = CShapeGeometry::Segment::Move;
                    op.segments.push_back(s);
                    pen = true;
                }
                double x[3], y[3];
                const int n = c.kind == 'Q' ? 2 : 3;
                for (int k = 0; k < n; ++k)
                {
                    x[k] = v[o[2 * k]];
                    y[k] = v[o[2 * k + 1]];
                }
                if (c.kind == 'Q')
                {
                    // The same curve as a cubic: controls two thirds of the way
                    // from each end to the quadratic's control.
                    x[2] = x[1];
                    y[2] = y[1];
                    x[1] = x[2] + 2.0 / 3.0 * (x[0] - x[2]);
                    y[1] = y[2] + 2.0 / 3.0 * (y[0] - y[2]);
                    x[0] = px + 2.0 / 3.0 * (x[0] - px);
                    y[0] = py + 2.0 / 3.0 * (y[0] - py);
                }
                s.kind = CShapeGeometry::Segment::Cubic;
                for (int k = 0; k < 3; ++k)
                {
                    s.x[k] = pointX(x[k]);
                    s.y[k] = pointY(y[k]);
                }
                op.segments.push_back(s);
                px = x[2];
                py = y[2];
                break;
            }
            case 'Z':
                if (pen)
                {
                    s.kind = CShapeGeometry::Segment::Close;
                    op.segments.push_back(s);
                    px = sx0;
                    py = sy0;
                }
                break;
            }
        }
    }
    if (m_rect[0] >= 0)
        out.textRect = {point(v[m_rect[0]]), point(v[m_rect[1]]), point(v[m_rect[2]]),
                        point(v[m_rect[3]])};
    else
        out.textRect = {0, 0, width, height};
    return sane;
}

bool CGeometryProgram::Evaluate(const std::string& formula, double width, double height,
                                double& value)
{
    std::vector<double> constants;
    SlotTable slots(constants);
    uint8_t op = 0;
    int32_t args[3];
    if (!CompileFormula(formula, slots, 0, op, args))
        return false;
    std::vector<double> v(kBuiltinCount + constants.size());
    FillBuiltins(v.data(), width * COfficeXml::kEmuPerPoint, height * COfficeXml::kEmuPerPoint);
    std::copy(constants.begin(), constants.end(), v.begin() + kBuiltinCount);
    value = Clean(Apply(op, v[args[0]], v[args[1]], v[args[2]]));
    return !std::isnan(value);
}
