/*
 * Keeps the process's single application object in a static slot and runs the state that hangs off
 * it: open presentations, the active window and the event sinks. Connect fills the slot and Quit
 * empties it after closing the presentations; from then on the getters here raise through
 * CheckRunning, while a driver still holding the old object can see that it has quit. The Fire
 * methods all pass through one template that walks the sinks. The file copy and the show display
 * factory are static, so they work with no application running.
 */
#include "office/pptx/CPptApplication.h"

#include "office/package/COfficeXml.h"
#include "office/pptx/CPptDocumentWindow.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptEventSink.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptSlideShowView.h"
#include "office/pptx/CPptSlideShowWindow.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace
{

std::shared_ptr<CPptApplication>& Instance()
{
    static std::shared_ptr<CPptApplication> instance;
    return instance;
}

// One factory for the process rather than one per application, so it can be set before the first
// Connect and outlives Quit.
CPptApplication::ShowDisplayFactory& DisplayFactory()
{
    static CPptApplication::ShowDisplayFactory factory;
    return factory;
}

// Purely lexical, so the file need not exist: "/a/b/../c.pptx" becomes "/a/c.pptx", and links are
// not resolved. If the absolute path cannot be formed, the path is normalised as given.
std::filesystem::path Canonical(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::path abs = std::filesystem::absolute(path, error);
    return (error ? path : abs).lexically_normal();
}

} // namespace

// A quit object is never revived; the slot gets a new one, with its cookies and untitled numbers
// starting over.
std::shared_ptr<CPptApplication> CPptApplication::Connect()
{
    std::shared_ptr<CPptApplication>& instance = Instance();
    if (!instance || instance->m_quit)
        instance.reset(new CPptApplication());
    return instance;
}

std::shared_ptr<CPptApplication> CPptApplication::Running()
{
    std::shared_ptr<CPptApplication>& instance = Instance();
    return instance && !instance->m_quit ? instance : nullptr;
}

void CPptApplication::CheckRunning() const
{
    if (m_quit)
        throw CPptError("The application has quit.");
}

int CPptApplication::GetVisible() const
{
    CheckRunning();
    return m_visible;
}

void CPptApplication::SetVisible(int visible)
{
    CheckRunning();
    // Any non-zero value is stored as -1, so SetVisible(1) reads back as -1.
    m_visible = visible ? -1 : 0;
}

int CPptApplication::GetWindowState() const
{
    CheckRunning();
    return m_windowState;
}

void CPptApplication::SetWindowState(int state)
{
    CheckRunning();
    if (state < 1 || state > 3)
        throw CPptError("Invalid window state.");
    m_windowState = state;
}

CPptPresentations CPptApplication::GetPresentations()
{
    CheckRunning();
    // The returned collection is given a shared pointer to this object, which works because
    // Connect always creates the application under a shared_ptr.
    return CPptPresentations(shared_from_this());
}

std::shared_ptr<CPptDocumentWindow> CPptApplication::GetActiveWindow()
{
    CheckRunning();
    std::shared_ptr<CPptDocumentWindow> window = m_activeWindow.lock();
    if (window)
    {
        std::shared_ptr<CPptPresentation> presentation = window->GetPresentation();
        if (presentation && !presentation->IsClosed())
            return window;
    }
    // The most recent presentation with a window takes over.
    for (auto it = m_presentations.rbegin(); it != m_presentations.rend(); ++it)
        if ((*it)->HasWindow())
        {
            m_activeWindow = (*it)->GetWindow();
            return (*it)->GetWindow();
        }
    throw CPptError("No presentation is open with a window.");
}

std::shared_ptr<CPptPresentation> CPptApplication::GetActivePresentation()
{
    return GetActiveWindow()->GetPresentation();
}

CPptSlideShowWindows CPptApplication::GetSlideShowWindows()
{
    CheckRunning();
    return CPptSlideShowWindows(shared_from_this());
}

void CPptApplication::Quit()
{
    if (m_quit)
        return;
    // Close over a snapshot: close handlers may close others too.
    std::vector<std::shared_ptr<CPptPresentation>> open = m_presentations;
    for (const auto& presentation : open)
        if (!presentation->IsClosed())
            presentation->Close();
    // Set only after the closing loop, so that close handlers can still call methods that go
    // through CheckRunning.
    m_quit = true;
    m_sinks.clear();
    // The slot may hold the last reference, and dropping it then destroys this object, so no
    // member may be touched after this.
    if (Instance().get() == this)
        Instance().reset();
}

// The sink is not owned: it must stay alive until Unadvise or Quit drops it. Cookies count up from
// 1 and are not reused within one application, which Fire relies on to recognise a sink.
int CPptApplication::Advise(CPptEventSink* sink)
{
    CheckRunning();
    int cookie = m_nextCookie++;
    m_sinks.emplace_back(cookie, sink);
    return cookie;
}

// Does not check for a running application: after Quit the list is empty and the call does
// nothing, as it does for an unknown cookie.
void CPptApplication::Unadvise(int cookie)
{
    m_sinks.erase(std::remove_if(m_sinks.begin(), m_sinks.end(),
                                 [cookie](const auto& entry) { return entry.first == cookie; }),
                  m_sinks.end());
}

void CPptApplication::SetShowDisplayFactory(ShowDisplayFactory factory)
{
    DisplayFactory() = std::move(factory);
}

// With no factory set the call does nothing, and the show runs without a display.
void CPptApplication::StartShowDisplay(const std::shared_ptr<CPptSlideShowWindow>& window)
{
    if (DisplayFactory())
        DisplayFactory()(window);
}

bool CPptApplication::IsFileHeld(const std::filesystem::path& path) const
{
    std::filesystem::path wanted = Canonical(path);
    for (const auto& presentation : m_presentations)
    {
        // A presentation with an empty path has no file of its own yet, so it cannot hold one.
        if (presentation->IsClosed() || presentation->GetPath().empty())
            continue;
        if (EqualNoCase(Canonical(presentation->GetFullName()).string(), wanted.string()))
            return true;
    }
    return false;
}

bool CPptApplication::CopyPresentationFile(const std::filesystem::path& from,
                                           const std::filesystem::path& to)
{
    std::shared_ptr<CPptApplication> app = Running();
    if (app && app->IsFileHeld(to))
        return false;
    // The temporary file lies in the same directory, "deck.pptx.copying" for "deck.pptx", so the
    // final rename stays within one file system and replaces the target in one step.
    std::filesystem::path temp = to;
    temp += ".copying";
    // Takes the error by value because unlink may overwrite errno before the message is built. It
    // always throws, so no code after a call to it runs.
    auto fail = [&](int error)
    {
        ::unlink(temp.c_str());
        throw CPptError(to.string() + ": " + std::strerror(error));
    };
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        fail(errno);
    const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0)
    {
        // Saved before close, which may change errno.
        const int error = errno;
        ::close(in);
        fail(error);
    }
    // Written whole and flushed before it takes the file's place: a disk
    // that fills up part way leaves the file as it was, and nothing beside it.
    std::vector<char> buffer(1 << 16);
    int error = 0;
    for (;;)
    {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        // Zero bytes read is the end of the file and leaves error at 0; a negative count keeps its
        // errno.
        if (got <= 0)
        {
            error = got < 0 ? errno : 0;
            break;
        }
        // A write may take fewer bytes than asked: if 40000 of 65536 go out, the next round writes
        // the remaining 25536 from that offset. An interrupted write leaves done unchanged and is
        // simply tried again.
        for (ssize_t done = 0; done < got && !error;)
        {
            const ssize_t put = ::write(out, buffer.data() + done, size_t(got - done));
            if (put < 0 && errno != EINTR)
                error = errno;
            else if (put > 0)
                done += put;
        }
        if (error)
            break;
    }
    ::close(in);
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (!error && ::fsync(out) != 0)
        error = errno;
    // Closing can report a late write error, so it counts as a failure too, but it does not hide
    // an earlier cause.
    if (::close(out) != 0 && !error)
        error = errno;
    if (!error && ::rename(temp.c_str(), to.c_str()) != 0)
        error = errno;
    if (error)
        fail(error);
    return true;
}

// Order matters: new entries go to the back, and GetActiveWindow searches from the back to find
// the most recent one.
void CPptApplication::AddPresentation(const std::shared_ptr<CPptPresentation>& presentation)
{
    m_presentations.push_back(presentation);
}

void CPptApplication::RemovePresentation(const std::shared_ptr<CPptPresentation>& presentation)
{
    m_presentations.erase(std::remove(m_presentations.begin(), m_presentations.end(), presentation),
                          m_presentations.end());
}

void CPptApplication::SetActiveWindow(const std::shared_ptr<CPptDocumentWindow>& window)
{
    // Held weakly, so being active does not keep a window alive.
    m_activeWindow = window;
}

template <class F> void CPptApplication::Fire(F&& call)
{
    // A snapshot, since handlers may advise or unadvise while we walk.
    std::vector<std::pair<int, CPptEventSink*>> sinks = m_sinks;
    for (const auto& [cookie, sink] : sinks)
    {
        // Checks the live list by cookie before each call, since a handler may have unadvised a
        // later sink whose pointer is then no longer valid. A sink advised during the walk is not
        // in the snapshot and first hears the next event.
        bool stillThere = std::any_of(m_sinks.begin(), m_sinks.end(),
                                      [&](const auto& entry) { return entry.first == cookie; });
        if (stillThere)
            call(*sink);
    }
}

void CPptApplication::FireWindowSelectionChange(const CPptSelection& selection)
{
    Fire([&](CPptEventSink& sink) { sink.WindowSelectionChange(selection); });
}

void CPptApplication::FireSlideSelectionChanged(const CPptSlideRange& range)
{
    Fire([&](CPptEventSink& sink) { sink.SlideSelectionChanged(range); });
}

void CPptApplication::FireSlideShowNextSlide(const std::shared_ptr<CPptSlideShowWindow>& window)
{
    Fire([&](CPptEventSink& sink) { sink.SlideShowNextSlide(window); });
}

void CPptApplication::FireSlideShowEnd(const std::shared_ptr<CPptPresentation>& presentation)
{
    Fire([&](CPptEventSink& sink) { sink.SlideShowEnd(presentation); });
}

void CPptApplication::FirePresentationOpen(const std::shared_ptr<CPptPresentation>& presentation)
{
    Fire([&](CPptEventSink& sink) { sink.PresentationOpen(presentation); });
}

void CPptApplication::FireNewPresentation(const std::shared_ptr<CPptPresentation>& presentation)
{
    Fire([&](CPptEventSink& sink) { sink.NewPresentation(presentation); });
}

void CPptApplication::FirePresentationClose(const std::shared_ptr<CPptPresentation>& presentation)
{
    Fire([&](CPptEventSink& sink) { sink.PresentationClose(presentation); });
}
