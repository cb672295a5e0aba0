/*
 * Gives each slide of an open presentation a fixed set of hidden, named text boxes, and closes
 * running slide shows. PrepareQuizSlides walks kPropertyBoxes for each slide: it finds or creates
 * the box, lets a non-empty slide tag replace its text, and then switches off the slide's
 * transition. EndRunningSlideShows is independent of that and works on an engine instance that is
 * already running.
 */
#include "activity/launcher/CSlidePreparation.h"

#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptShapes.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlideRange.h"
#include "office/pptx/CPptSlideShowTransition.h"
#include "office/pptx/CPptSlideShowView.h"
#include "office/pptx/CPptSlideShowWindow.h"
#include "office/pptx/CPptSlideShowWindows.h"
#include "office/pptx/CPptSlides.h"
#include "office/pptx/CPptSoundEffect.h"
#include "office/pptx/CPptTags.h"
#include "office/pptx/CPptTextFrame.h"
#include "office/pptx/CPptTextRange.h"

namespace
{

struct PropertyBox
{
    const char* name;
    double left, top, width, height;
    const char* text; // null: chosen by the slide's options
    const char* tag;  // older copy of the value, or null
};

// The name is the key by which a box is found again, so a renamed row leaves the old box in place
// and adds a second one. Several rows share a position, which does not show because the boxes are
// created hidden.
const PropertyBox kPropertyBoxes[] = {
    {"time", 36, 100, 100, 36, "30", "TIME_LIMIT"},
    {"answer", 138, 222, 366, 36, "nocorrect", "RIGHT_ANSWER"},
    {"mark", 36, 100, 100, 36, "10", "QUESTION_SCORE"},
    {"deducemark", 36, 100, 100, 36, "10", "DE_SCORE"},
    {"mode", 138, 222, 366, 36, nullptr, nullptr},
    {"level", 138, 222, 366, 36, "Easy", nullptr},
    {"rushtime", 138, 222, 366, 36, "30", nullptr},
};

} // namespace

void CSlidePreparation::PrepareQuizSlides(CPptPresentation& presentation)
{
    CPptSlides slides = presentation.GetSlides();
    // The count is read again before every slide.
    for (int i = 1; i <= slides.GetCount(); ++i)
    {
        auto slide = slides.Item(i);
        CPptShapes shapes = slide->GetShapes();
        CPptTags tags = slide->GetTags();
        for (const PropertyBox& box : kPropertyBoxes)
        {
            auto shape = shapes.Find(box.name);
            if (!shape)
            {
                const char* text = box.text;
                // Only a newly made "mode" box gets here: a slide with "OptionA" or "Option"
                // becomes "Single Answer", one with neither "Teaching Plan". An existing mode is
                // kept.
                if (!text)
                    text = shapes.Find("OptionA") || shapes.Find("Option") ? "Single Answer"
                                                                           : "Teaching Plan";
                shape = shapes.AddShape(1, box.left, box.top, box.width, box.height);
                shape->SetVisible(0);
                shape->SetName(box.name);
                shape->GetTextFrame().GetTextRange().SetText(text);
            }
            // This runs for found boxes too, so a RIGHT_ANSWER tag of "B" replaces a box text of
            // "nocorrect".
            if (box.tag)
                if (const std::string value = tags.Item(box.tag); !value.empty())
                    shape->GetTextFrame().GetTextRange().SetText(value);
        }
        CPptSlideShowTransition transition = slides.Range(i).GetSlideShowTransition();
        transition.SetEntryEffect(0);
        transition.SetAdvanceOnClick(0);
        transition.SetAdvanceOnTime(0);
        transition.GetSoundEffect().SetType(0);
    }
}

void CSlidePreparation::EndRunningSlideShows()
{
    auto app = CPptApplication::Running();
    if (!app)
        return;
    CPptSlideShowWindows windows = app->GetSlideShowWindows();
    // Item(1) is taken each time because the remaining windows move up as one closes. Counting n
    // down bounds the loop even if a window stays, and the second test stops it when they vanish
    // sooner.
    for (int n = windows.GetCount(); n > 0 && windows.GetCount() > 0; --n)
        windows.Item(1)->GetView()->Exit();
}
