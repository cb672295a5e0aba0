#pragma once

#include <memory>
#include <string>
#include <vector>

class CPptApplication;
class CPptSlide;

// Naming on a template slide: the names a shape can be given from the shape
// list ("Undefined", "Qu_Title", "OptionA" ...), the list's position of a
// shape's name, and renaming the selected shape or the current slide of the
// engine's active window. No window is involved.
class CTemplateNaming
{
public:
    // "Undefined", "Qu_Title", "OptionA" .. "OptionJ".
    static const std::vector<std::string>& AllShapeNames();
    // The list for a host model: eight names up to "OptionF" on six-option
    // hosts (types 1, 5, 7, 8), twelve up to "OptionJ" on ten-option hosts
    // (types 2, 6); empty for any other type, which keeps the list as it is.
    static std::vector<std::string> ShapeNamesFor(int hostType);
    // Position of a shape name in the full list, compared with regard to
    // case; 0 ("Undefined") for any other name.
    static int IndexOfShapeName(const std::string& name);

    // Gives the selected shape of the active window the name at `index` of
    // the full list; index 0 renames every shape of the slide that bears the
    // selected shape's name to "undefined" followed by its position. Raises
    // CPptError when no window or no shape is selected, std::out_of_range
    // for an index outside the list.
    static void NameSelectedShape(CPptApplication& app, int index);

    // The active presentation's slide at the selection's slide index;
    // raises CPptError when there is none.
    static std::shared_ptr<CPptSlide> CurrentSlide(CPptApplication& app);

    enum RenameResult
    {
        RenameDone,
        RenameEmpty, // nothing typed
        RenameUsed,  // another slide of the presentation has the name
    };
    // Renames `slide`; the engine keeps slide names unique.
    static RenameResult RenameSlide(CPptSlide& slide, const std::string& name);
    static std::string NameUsedText(const std::string& name);
};
