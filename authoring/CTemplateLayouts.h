#pragma once

#include <memory>
#include <string>
#include <vector>

class CPptPresentation;

// The layouts the Add Template dialog offers, in radio order, and where each
// one comes from: a blank slide, or one slide of a shipped model file in the
// template folder. No window is involved.
class CTemplateLayouts
{
public:
    struct Layout
    {
        int index;
        int radioId;
        const char* caption; // on the radio button
        const char* toolTip;
        const char* modelFile; // null: a blank slide
        int modelSlide;        // 1-based slide of the model file
        bool hidden;           // offered by index, not shown
    };

    static constexpr int kCount = 17;
    static constexpr int kBlankLayout = 12;

    static const std::vector<Layout>& Layouts();
    // The layout of `index`, or null outside 0 .. kCount - 1.
    static const Layout* Find(int index);
    // The model files Add needs, as the template folder holds them.
    static std::vector<std::string> ModelFiles();

    // Appends layout `index` after the last slide of `presentation`; model
    // files are read from `templateDir` (ending in a separator). Returns the
    // new slide's number. Raises CPptError when the engine refuses, and
    // std::out_of_range for an index outside the table.
    static int Append(CPptPresentation& presentation, int index, const std::string& templateDir);
};
