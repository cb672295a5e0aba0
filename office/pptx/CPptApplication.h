#pragma once

#include "office/pptx/CPptPresentations.h"
#include "office/pptx/CPptSlideShowWindows.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CPptDocumentWindow;
class CPptEventSink;
class CPptPresentation;
class CPptSelection;
class CPptSlideRange;
class CPptSlideShowWindow;

// The one presentation application of the process: it holds the open
// presentations, their document windows, the running slide shows, the shape
// clipboard and the registered event sinks. Every driver sees the same
// object until Quit; the next Connect starts a fresh one.
class CPptApplication : public std::enable_shared_from_this<CPptApplication>
{
public:
    // Something that shows a running slide show on screen (the full-screen
    // window); the engine itself draws nothing.
    using ShowDisplayFactory = std::function<void(const std::shared_ptr<CPptSlideShowWindow>&)>;

    // A shape copied by CPptShape::Copy: its markup and the pictures it uses.
    struct Clipboard
    {
        std::vector<std::string> shapes;
        // relationship id in the copied markup -> (file extension, bytes)
        std::map<std::string, std::pair<std::string, std::string>> media;
    };

    // The running application, started when there is none.
    static std::shared_ptr<CPptApplication> Connect();
    // The running application, or null.
    static std::shared_ptr<CPptApplication> Running();

    std::string GetVersion() const { return "12.0"; }
    int GetVisible() const;
    void SetVisible(int visible);
    // 1 normal, 2 minimised, 3 maximised.
    int GetWindowState() const;
    void SetWindowState(int state);

    CPptPresentations GetPresentations();
    // The presentation of the active document window; raises CPptError when
    // no presentation is open with a window.
    std::shared_ptr<CPptPresentation> GetActivePresentation();
    std::shared_ptr<CPptDocumentWindow> GetActiveWindow();
    CPptSlideShowWindows GetSlideShowWindows();
    // Closes every presentation without saving and ends the application.
    void Quit();
    bool IsRunning() const { return !m_quit; }

    // Event sinks: the cookie is what Unadvise takes.
    int Advise(CPptEventSink* sink);
    void Unadvise(int cookie);

    static void SetShowDisplayFactory(ShowDisplayFactory factory);

    // True when an open presentation holds `path`; such a file cannot be
    // replaced by a copy or by another presentation's SaveAs.
    bool IsFileHeld(const std::filesystem::path& path) const;
    // Copies `from` over `to` through a file beside it, renamed into
    // place, unless a presentation of the running application holds `to`
    // (false). A copy that fails raises CPptError with its cause and leaves
    // `to` as it was, with nothing beside it.
    static bool CopyPresentationFile(const std::filesystem::path& from,
                                     const std::filesystem::path& to);

    // Engine-internal from here on.
    void CheckRunning() const;
    const std::vector<std::shared_ptr<CPptPresentation>>& Presentations() const
    {
        return m_presentations;
    }
    void AddPresentation(const std::shared_ptr<CPptPresentation>& presentation);
    void RemovePresentation(const std::shared_ptr<CPptPresentation>& presentation);
    void SetActiveWindow(const std::shared_ptr<CPptDocumentWindow>& window);
    int NextUntitledNumber() { return ++m_untitledCount; }
    std::vector<std::shared_ptr<CPptSlideShowWindow>>& ShowWindows() { return m_showWindows; }
    void StartShowDisplay(const std::shared_ptr<CPptSlideShowWindow>& window);
    Clipboard& GetClipboard() { return m_clipboard; }

    void FireWindowSelectionChange(const CPptSelection& selection);
    void FireSlideSelectionChanged(const CPptSlideRange& range);
    void FireSlideShowNextSlide(const std::shared_ptr<CPptSlideShowWindow>& window);
    void FireSlideShowEnd(const std::shared_ptr<CPptPresentation>& presentation);
    void FirePresentationOpen(const std::shared_ptr<CPptPresentation>& presentation);
    void FireNewPresentation(const std::shared_ptr<CPptPresentation>& presentation);
    void FirePresentationClose(const std::shared_ptr<CPptPresentation>& presentation);

private:
    CPptApplication() = default;
    template <class F> void Fire(F&& call);

    std::vector<std::shared_ptr<CPptPresentation>> m_presentations;
    std::weak_ptr<CPptDocumentWindow> m_activeWindow;
    std::vector<std::shared_ptr<CPptSlideShowWindow>> m_showWindows;
    std::vector<std::pair<int, CPptEventSink*>> m_sinks;
    Clipboard m_clipboard;
    int m_nextCookie = 1;
    int m_untitledCount = 0;
    int m_visible = 0;
    int m_windowState = 1;
    bool m_quit = false;
};
