#pragma once

#include "office/drawing/CDrawingRgba.h"

#include <pugixml.hpp>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

class CDrawingTheme;
class CPictureCache;
class COpcPackage;

// What one slide's drawing resolves against: the theme and colour map in
// force, the part whose relationships name its pictures, the picture cache,
// and the slide's number for fields. The renderer fills one per part it
// draws (master, layout, slide) and hands it to every drawing class.
class CDrawingContext
{
public:
    COpcPackage* package = nullptr;
    // The part being drawn (slide, layout or master): r:embed ids are its.
    std::string part;
    const CDrawingTheme* theme = nullptr;
    // bg1 -> lt1, tx1 -> dk1, bg2 -> lt2, tx2 -> dk2, ... after p:clrMapOvr.
    std::map<std::string, std::string> colourMap;
    CPictureCache* pictures = nullptr;
    int slideNumber = 1;
    // The colour a style reference (a:fillRef, a:lnRef, a:fontRef, a:bgRef)
    // gives "phClr" while its theme style is drawn.
    std::optional<CDrawingRgba> placeholderColour;
    // Device pixels per point, for hairlines and picture sampling.
    double pixelsPerPoint = 1;
    // How the shape whose fill is painted is mirrored on the page: a
    // gradient that does not turn with its shape is still mirrored with it.
    bool flipH = false, flipV = false;

    // True once the drawing has spent the time it may take. Long work asks
    // through CheckTime as it goes, so a shape made to stall the show is
    // stopped while it runs.
    std::function<bool()> outOfTime;
    struct OutOfTime : std::runtime_error
    {
        OutOfTime() : std::runtime_error("out of time") {}
    };
    // Throws OutOfTime once the time is spent; asks the clock only every
    // so many calls, so a loop may call it each step.
    void CheckTime() const;

    // The colour of a colour element (a:srgbClr, a:schemeClr, a:sysClr,
    // a:prstClr, a:hslClr, a:scrgbClr) with its transforms (lumMod, lumOff,
    // tint, shade, satMod, alpha, ...) applied. False for anything else.
    bool Colour(pugi::xml_node colour, CDrawingRgba& out) const;
    // The colour of the first colour element under `parent` (a:solidFill,
    // a:fillRef, a:fontRef, a:highlight, ...).
    bool ColourIn(pugi::xml_node parent, CDrawingRgba& out) const;
    // A typeface as the file names it, with the theme's "+mj-lt", "+mn-lt",
    // "+mj-ea", ... put in; empty stays empty.
    std::string Typeface(const std::string& name) const;
    // A file's typeface names one family; the font machinery would read a
    // comma as a list of them, matching each: the first is taken.
    static std::string OneFamily(const std::string& face);

private:
    mutable unsigned m_timeAsked = 0;
};
