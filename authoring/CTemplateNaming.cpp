/*
 * Supplies the fixed list of shape names and applies names to shapes and slides through the
 * presentation engine. One list, built on first use, serves all lookups, so a position found by
 * IndexOfShapeName can be passed to NameSelectedShape. The slide and shape to work on are read
 * from the active window's selection at each call, and nothing about them is kept between calls.
 */
#include "authoring/CTemplateNaming.h"

#include "authoring/CQuestionSlideModel.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptDocumentWindow.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptShapeRange.h"
#include "office/pptx/CPptSlide.h"

#include <stdexcept>

namespace
{

// Length of the front part of AllShapeNames that ShapeNamesFor copies: two fixed names and six
// options. It depends on the order in which that list is built.
constexpr int kSixOptionNames = 8; // "Undefined", "Qu_Title", "OptionA" .. "OptionF"

} // namespace

const std::vector<std::string>& CTemplateNaming::AllShapeNames()
{
    static const std::vector<std::string> names = []
    {
        std::vector<std::string> list = {"Undefined", "Qu_Title"};
        for (char letter = 'A'; letter <= 'J'; ++letter)
            list.push_back(std::string("Option") + letter);
        return list;
    }();
    return names;
}

std::vector<std::string> CTemplateNaming::ShapeNamesFor(int hostType)
{
    const std::vector<std::string>& all = AllShapeNames();
    if (CQuestionSlideModel::IsSixOptionHost(hostType))
        return {all.begin(), all.begin() + kSixOptionNames};
    if (hostType == 2 || hostType == 6)
        return all;
    return {};
}

int CTemplateNaming::IndexOfShapeName(const std::string& name)
{
    const std::vector<std::string>& all = AllShapeNames();
    // Starts at 1 because 0 already is the answer for "Undefined" and for a name that is not
    // found.
    for (size_t i = 1; i < all.size(); ++i)
        if (all[i] == name)
            return static_cast<int>(i);
    return 0;
}

void CTemplateNaming::NameSelectedShape(CPptApplication& app, int index)
{
    const std::vector<std::string>& all = AllShapeNames();
    if (index < 0 || index >= static_cast<int>(all.size()))
        throw std::out_of_range("no shape name " + std::to_string(index));
    // CurrentSlide comes first, so its error for a missing slide is raised before anything is
    // renamed.
    std::shared_ptr<CPptSlide> slide = CurrentSlide(app);
    CPptShapeRange range = app.GetActiveWindow()->GetSelection().GetShapeRange();
    if (index > 0)
    {
        range.SetName(all[static_cast<size_t>(index)]);
        return;
    }
    // "undefined" plus the shape's place keeps the names of a slide apart.
    const std::string selected = range.GetName();
    CPptShapes shapes = slide->GetShapes();
    // Engine positions start at 1. The selected name was copied before the loop, so renaming the
    // selected shape does not disturb the comparison: if shapes 2 and 5 are both "OptionA", they
    // become "undefined2" and "undefined5".
    for (int i = 1; i <= shapes.GetCount(); ++i)
    {
        std::shared_ptr<CPptShape> shape = shapes.Item(i);
        if (shape->GetName() == selected)
            shape->SetName("undefined" + std::to_string(i));
    }
}

std::shared_ptr<CPptSlide> CTemplateNaming::CurrentSlide(CPptApplication& app)
{
    std::shared_ptr<CPptPresentation> presentation = app.GetActivePresentation();
    const int index = app.GetActiveWindow()->GetSelection().GetSlideRange().GetSlideIndex();
    return presentation->GetSlides().Item(index);
}

CTemplateNaming::RenameResult CTemplateNaming::RenameSlide(CPptSlide& slide,
                                                           const std::string& name)
{
    if (name.empty())
        return RenameEmpty;
    // No search for duplicates is made here; a CPptError from SetName is what turns into
    // RenameUsed.
    try
    {
        slide.SetName(name);
    }
    catch (const CPptError&)
    {
        return RenameUsed;
    }
    return RenameDone;
}

std::string CTemplateNaming::NameUsedText(const std::string& name)
{
    return "the name: " + name + " has been used by another slide,please rename!";
}
