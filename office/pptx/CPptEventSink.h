#pragma once

#include <memory>

class CPptPresentation;
class CPptSelection;
class CPptSlideRange;
class CPptSlideShowWindow;

// Receiver of the application's events. Handlers run synchronously on the
// calling thread, also from inside the engine's own calls, so a handler may
// call the engine again. Every handler does nothing unless overridden.
class CPptEventSink
{
public:
    virtual ~CPptEventSink() = default;
    virtual void WindowSelectionChange(const CPptSelection& /*selection*/) {}
    virtual void SlideSelectionChanged(const CPptSlideRange& /*range*/) {}
    virtual void SlideShowNextSlide(const std::shared_ptr<CPptSlideShowWindow>& /*window*/) {}
    virtual void SlideShowEnd(const std::shared_ptr<CPptPresentation>& /*presentation*/) {}
    virtual void PresentationOpen(const std::shared_ptr<CPptPresentation>& /*presentation*/) {}
    virtual void NewPresentation(const std::shared_ptr<CPptPresentation>& /*presentation*/) {}
    // The closing presentation is still in the collection when this runs.
    virtual void PresentationClose(const std::shared_ptr<CPptPresentation>& /*presentation*/) {}
};
