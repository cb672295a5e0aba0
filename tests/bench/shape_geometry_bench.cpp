// The shape outline the renderer asks for each shape it draws: microseconds
// per call for every preset with its defaults, for a preset read from the
// file's XML with adjust values, and for a small custom geometry.
#include "office/drawing/CPresetGeometries.h"
#include "office/drawing/CShapeGeometry.h"

#include <pugixml.hpp>

#include <chrono>
#include <cstdio>

namespace
{
using Clock = std::chrono::steady_clock;

// Times three ways of getting a shape's outline with one helper, which runs a callable a given
// number of times and divides the elapsed time by that count, so the count must be above zero. The
// helper hands the loop index to the callable, which lets the calls vary from one to the next.
// Each measured loop adds the number of paths it got to one shared counter, and that counter
// decides the exit code.
template <class F> double MicrosecondsPerCall(int calls, F&& f)
{
    const auto start = Clock::now();
    for (int i = 0; i < calls; ++i)
        f(i);
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / calls;
}
} // namespace

int main()
{
    const auto names = CPresetGeometries::Names();
    // The table is read on first use: time that once, apart.
    const auto first = Clock::now();
    CShapeGeometry::Preset("rect", {}, 10, 10);
    std::printf("preset table read once: %.2f ms\n",
                std::chrono::duration<double, std::milli>(Clock::now() - first).count());

    // The counter is used in the return value, so the compiler cannot drop the measured calls as
    // unused work.
    size_t segments = 0;
    const double all = MicrosecondsPerCall(200000,
                                           [&](int i)
                                           {
                                               // The index goes round the names and the width runs
                                               // from 300 to 306, so neighbouring calls ask for
                                               // different sizes: i = 8 gives 301.
                                               const auto g = CShapeGeometry::Preset(
                                                   names[i % names.size()], {}, 300 + i % 7, 200);
                                               segments += g.paths.size();
                                           });
    std::printf("%zu presets, each by name: %.2f us per call\n", names.size(), all);

    pugi::xml_document doc;
    // Parsed once, outside the timer: the figure covers reading the nodes, not parsing the text.
    doc.load_string(R"(<a:prstGeom prst="wedgeRoundRectCallout" xmlns:a="a"><a:avLst>
        <a:gd name="adj1" fmla="val -30000"/><a:gd name="adj2" fmla="val 70000"/>
        <a:gd name="adj3" fmla="val 16667"/></a:avLst></a:prstGeom>)");
    const double fromXml = MicrosecondsPerCall(
        200000, [&](int i)
        { segments += CShapeGeometry::Of(doc.document_element(), 300 + i % 7, 200).paths.size(); });
    std::printf("a preset with adjust values, from XML: %.2f us per call\n", fromXml);

    pugi::xml_document cust;
    // The arc starts at (1000, 500) with angle 0 and sweeps 5400000, which is 90 degrees at 60000
    // to the degree, so it ends at (500, 1000) before the path closes.
    cust.load_string(R"(<a:custGeom xmlns:a="a"><a:avLst/><a:gdLst/>
        <a:rect l="l" t="t" r="r" b="b"/><a:pathLst><a:path w="1000" h="1000">
        <a:moveTo><a:pt x="0" y="500"/></a:moveTo><a:lnTo><a:pt x="500" y="0"/></a:lnTo>
        <a:cubicBezTo><a:pt x="700" y="0"/><a:pt x="1000" y="300"/><a:pt x="1000" y="500"/></a:cubicBezTo>
        <a:arcTo wR="500" hR="500" stAng="0" swAng="5400000"/><a:close/></a:path></a:pathLst>
        </a:custGeom>)");
    // Half as many calls as above; the result is still per call, so the figures compare.
    const double custom = MicrosecondsPerCall(
        100000,
        [&](int i) {
            segments += CShapeGeometry::Of(cust.document_element(), 300 + i % 7, 200).paths.size();
        });
    std::printf("a small custom geometry, from XML: %.2f us per call\n", custom);
    return segments == 0;
}
