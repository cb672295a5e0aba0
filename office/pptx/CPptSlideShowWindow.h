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
    // How the show runs, from the presentation's show settings.
    struct Options
    {
        int first = 1; // slide range shown
        int last = 1;
        bool loop = false;
        bool useTimings = true; // slides that advance on time move on
        bool kiosk = false;     // clicks do not move the show on
        bool inWindow = false;  // a window instead of the full screen
    };

    std::shared_ptr<CPptSlideShowView> GetView() const { return m_view; }
    std::shared_ptr<CPptPresentation> GetPresentation() const { return m_presentation; }

    // Engine-internal from here on.
    static std::shared_ptr<CPptSlideShowWindow> Create(std::shared_ptr<CPptApplication> app,
                                                       std::shared_ptr<CPptPresentation> pres,
                                                       const Options& options);
    const Options& GetOptions() const { return m_options; }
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
    Options m_options;
};
