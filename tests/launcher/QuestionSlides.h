#pragma once

// Quiz presentations made with the engine for the launcher's tests: each
// slide is a list of (shape name, text) boxes.
#include "office/CPptApplication.h"
#include "office/CPptPresentation.h"
#include "office/CPptShape.h"
#include "office/CPptShapes.h"
#include "office/CPptSlide.h"
#include "office/CPptSlides.h"
#include "office/CPptTextFrame.h"
#include "office/CPptTextRange.h"

#include <string>
#include <utility>
#include <vector>

using SlideBoxes = std::vector<std::pair<std::string, std::string>>;

inline std::shared_ptr<CPptPresentation> MakeDeck(const std::vector<SlideBoxes>& slides)
{
    auto pres = CPptApplication::Connect()->GetPresentations().Add(0);
    int index = 1;
    for (const SlideBoxes& boxes : slides)
    {
        auto slide = pres->GetSlides().Add(index++, 12);
        for (const auto& [name, text] : boxes)
        {
            auto box = slide->GetShapes().AddTextbox(1, 10, 10, 100, 36);
            box->SetName(name);
            box->GetTextFrame().GetTextRange().SetText(text);
        }
    }
    return pres;
}

inline SlideBoxes Question(const std::string& title, const std::string& mode = "Single Answer",
                           const std::string& answer = "A")
{
    return {{"Qu_Title", title}, {"OptionA", "Yes"}, {"OptionB", "No"}, {"mode", mode},
            {"answer", answer},  {"mark", "5"},      {"time", "20"}};
}

inline std::string BoxText(const std::shared_ptr<CPptSlide>& slide, const std::string& name)
{
    auto shape = slide->GetShapes().Find(name);
    return shape ? shape->GetTextFrame().GetTextRange().GetText() : "<missing>";
}
