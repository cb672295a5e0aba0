/*
 * Steers and reads a slide show through the presentation engine. No state is kept here: each call
 * looks up the presentation or the show again, so one that was closed in between is noticed at the
 * next call. Reading the current slide, the slide count or the shapes answers an engine error with
 * 0 or an empty list, so callers need not tell an error from a missing show. Start works on the
 * presentation, while moving and ending work on a show that is already running.
 */
#include "activity/runner/CPptRunSlideShow.h"

#include "app/CResponseApp.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptShapes.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlideShowSettings.h"
#include "office/pptx/CPptSlideShowView.h"
#include "office/pptx/CPptSlideShowWindow.h"
#include "office/pptx/CPptSlideShowWindows.h"
#include "office/pptx/CPptSlides.h"
#include "office/pptx/CPptTextFrame.h"
#include "office/pptx/CPptTextRange.h"

std::shared_ptr<CPptPresentation> CPptRunSlideShow::Presentation() const
{
    // A closed presentation counts as none, so callers have a single null test to make.
    auto presentation = theApp.GetSecondPresentation();
    return presentation && !presentation->IsClosed() ? presentation : nullptr;
}

std::shared_ptr<CPptSlideShowWindow> CPptRunSlideShow::Show()
{
    // The application of the quiz presentation is the shared one; without
    // a presentation only a connected driver is asked.
    auto presentation = Presentation();
    std::shared_ptr<CPptApplication> app =
        presentation ? presentation->GetApplication() : CPptApplication::Running();
    if (!app || !app->IsRunning())
        return nullptr;
    try
    {
        CPptSlideShowWindows shows = app->GetSlideShowWindows();
        // The count is checked before the first window is asked for, as the windows are numbered
        // from 1.
        if (shows.GetCount() < 1)
            return nullptr;
        auto show = shows.Item(1);
        // A window whose view is in some other state than running counts as no show: the current
        // slide is then 0 and GotoSlide does nothing.
        return show->GetView()->GetState() == CPptSlideShowView::kRunning ? show : nullptr;
    }
    catch (const CPptError&)
    {
        return nullptr;
    }
}

bool CPptRunSlideShow::IsRunning()
{
    return Show() != nullptr;
}

int CPptRunSlideShow::GetCurrentSlide()
{
    auto show = Show();
    if (!show)
        return 0;
    // Show() catches only the errors of its own calls, and the show can still end before these, so
    // they need a handler of their own.
    try
    {
        return show->GetView()->GetSlide()->GetSlideIndex();
    }
    catch (const CPptError&)
    {
        return 0;
    }
}

int CPptRunSlideShow::GetSlideCount()
{
    auto presentation = Presentation();
    try
    {
        return presentation ? presentation->GetSlides().GetCount() : 0;
    }
    catch (const CPptError&)
    {
        return 0;
    }
}

void CPptRunSlideShow::GotoSlide(int slide)
{
    auto show = Show();
    if (!show)
        return;
    try
    {
        show->GetView()->GotoSlide(slide);
    }
    catch (const CPptError&)
    {
        // A slide that went away: the show stays where it was.
    }
}

std::vector<CSlideShape> CPptRunSlideShow::GetShapes(int slide)
{
    std::vector<CSlideShape> shapes;
    auto presentation = Presentation();
    if (!presentation)
        return shapes;
    try
    {
        CPptSlides slides = presentation->GetSlides();
        // Slides are numbered from 1, so 0 and anything above the count give an empty list without
        // asking for the slide.
        if (slide < 1 || slide > slides.GetCount())
            return shapes;
        CPptShapes all = slides.Item(slide)->GetShapes();
        for (int i = 1; i <= all.GetCount(); ++i)
        {
            auto shape = all.Item(i);
            CSlideShape s;
            s.name = shape->GetName();
            s.isPicture = shape->GetType() == 13 || shape->GetType() == 11;
            // The text is read only from shapes that have a text frame; the others are still
            // listed, with their name and picture mark.
            if (shape->GetHasTextFrame())
                s.text = shape->GetTextFrame().GetTextRange().GetText();
            shapes.push_back(std::move(s));
        }
    }
    catch (const CPptError&)
    {
        // An error halfway drops the shapes already read, so the caller gets the whole list or
        // none of it.
        shapes.clear();
    }
    return shapes;
}

void CPptRunSlideShow::EndShow()
{
    auto show = Show();
    if (show)
        show->GetView()->Exit();
}

bool CPptRunSlideShow::Start()
{
    auto presentation = Presentation();
    if (!presentation)
        return false;
    try
    {
        // The settings have to be complete before Run() below, which starts the show from them.
        auto settings = presentation->GetSlideShowSettings();
        settings->ShowType = 1;
        settings->LoopUntilStopped = 0;
        settings->ShowWithNarration = 1;
        settings->ShowWithAnimation = 1;
        settings->RangeType = 1;
        settings->AdvanceMode = 2;
        // Without an application object only the window states are skipped; the show is still
        // started.
        if (auto app = presentation->GetApplication())
        {
            app->SetWindowState(2);
            app->SetWindowState(3);
        }
        auto show = settings->Run();
        // The view to move belongs to the window that Run() returns, so slide 1 can be asked for
        // only now.
        show->GetView()->GotoSlide(1, 1);
        return true;
    }
    catch (const CPptError&)
    {
        // The run goes on without a slide show.
        return false;
    }
}
