#pragma once

#include <functional>
#include <memory>

class CPptApplication;
class CPptPresentation;
class CPptSlideShowView;

// A running slide show: its presentation and its view. A display (the
// full-screen window) may watch it to redraw on every change.
class CPptSlideShowWindow : public std::enable_shared_from_this<CPptSlideShowWindow>
{
public:
    std::shared_ptr<CPptSlideShowView> GetView() const { return m_view; }
    std::shared_ptr<CPptPresentation> GetPresentation() const { return m_presentation; }

    // Engine-internal from here on.
    static std::shared_ptr<CPptSlideShowWindow>
    Create(std::shared_ptr<CPptApplication> app, std::shared_ptr<CPptPresentation> pres, bool loop);
    std::shared_ptr<CPptApplication> Application() const { return m_app.lock(); }
    // Called after every change of slide and once when the show ends.
    void SetDisplayWatcher(std::function<void()> watcher) { m_watcher = std::move(watcher); }
    void NotifyDisplay() const;

private:
    CPptSlideShowWindow() = default;

    std::weak_ptr<CPptApplication> m_app;
    std::shared_ptr<CPptPresentation> m_presentation;
    std::shared_ptr<CPptSlideShowView> m_view;
    std::function<void()> m_watcher;
};
