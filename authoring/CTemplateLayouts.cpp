/*
 * Holds the fixed table of slide layouts and adds one of them to the end of a presentation. An
 * index goes through Find, which checks its bounds and returns the table row, and Append reads
 * that row to choose between a blank slide and a slide copied from a model file. The table is
 * built on first use and stays constant, so pointers into it remain valid until the program ends.
 */
#include "authoring/CTemplateLayouts.h"

#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptSlides.h"

#include <stdexcept>

namespace
{

constexpr char kSpecial[] = "special_model.potx";
constexpr char kStandard[] = "standard_model.potx";
constexpr char kMorva[] = "Morva_model.potx";

} // namespace

const std::vector<CTemplateLayouts::Layout>& CTemplateLayouts::Layouts()
{
    // The captions carry three blanks after a one-digit number, the tool
    // tips two, so both line up in the dialog's font.
    static const std::vector<Layout> layouts = {
        {0, 1415, "Empty", "Empty", nullptr, 0, false},
        {1, 1416, "Likert Scale", "Likert Scale", kSpecial, 5, true},
        {2, 1417, "Voting", "Voting", kSpecial, 2, false},
        {3, 1418, "Yes or No", "Yes or No", kSpecial, 1, false},
        {4, 1419, "2   Selections 2 Columns", "2  Selections 2 Columns", kStandard, 2, false},
        {5, 1420, "2   Selections 2 Pictures", "2  Selections 2 Pictures", kStandard, 3, false},
        {6, 1421, "2   Selections 1 Column", "2  Selections 1 Column", kStandard, 1, false},
        {7, 1422, "3   Selections 1 Column", "3  Selections 1 Column", kStandard, 4, false},
        {8, 1423, "4   Selections 1 Column", "4  Selections 1 Column", kStandard, 5, false},
        {9, 1424, "4   Selections 2 Columns", "4  Selections 2 Columns", kStandard, 6, false},
        {10, 1425, "5   Selections 1 Column", "5  Selections 1 Column", kStandard, 7, false},
        {11, 1426, "6   Selections 2 Columns", "6  Selections 2 Columns", kStandard, 9, false},
        {12, 1427, "6   Selections 1 Column", "6  Selections 1 Column", kStandard, 8, false},
        {13, 1428, "7   Selections 1 Column", "7  Selections 1 Column", kMorva, 6, false},
        {14, 1429, "8   Selections 2 Columns", "8  Selections 2 Columns", kMorva, 7, false},
        {15, 1430, "9   Selections 2 Columns", "9  Selections 2 Columns", kMorva, 8, false},
        {16, 1431, "10 Selections 2 Columns", "10 Selections 2 Columns", kMorva, 9, false},
    };
    return layouts;
}

const CTemplateLayouts::Layout* CTemplateLayouts::Find(int index)
{
    if (index < 0 || index >= kCount)
        return nullptr;
    // The index doubles as the vector position, so a row must stand at the place its index field
    // names: 4 gives the fifth row, slide 2 of kStandard.
    return &Layouts()[static_cast<size_t>(index)];
}

std::vector<std::string> CTemplateLayouts::ModelFiles()
{
    return {kSpecial, kStandard};
}

int CTemplateLayouts::Append(CPptPresentation& presentation, int index,
                             const std::string& templateDir)
{
    // Looked up before the presentation is touched, so a bad index leaves it unchanged.
    const Layout* layout = Find(index);
    if (!layout)
        throw std::out_of_range("no template layout " + std::to_string(index));
    CPptSlides slides = presentation.GetSlides();
    // Add takes the new slide's own position, InsertFromFile the slide to insert after. With 3
    // slides they get 4 and 3, and either way the result is slide 4.
    const int count = slides.GetCount();
    if (!layout->modelFile)
        slides.Add(count + 1, kBlankLayout);
    else
        slides.InsertFromFile(templateDir + layout->modelFile, count, layout->modelSlide,
                              layout->modelSlide);
    return count + 1;
}
