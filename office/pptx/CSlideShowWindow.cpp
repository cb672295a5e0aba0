/*
 * Shows a slide show in a top-level frame and steers it from keys, clicks and a timer. Input
 * handlers only tell the show's view to move; repainting, rearming the timer and closing are left
 * to ShowChanged, which the show calls through its display watcher. Painting goes from OnPaint
 * through Render to DrawnSlide, which keeps finished slides as image surfaces. Render records the
 * size it painted, and OnIdle uses that size to draw the following slide ahead of need, so a move
 * forward can often reuse a finished surface.
 */
#include "office/pptx/CSlideShowWindow.h"

#include <dlfcn.h>

#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlideShowView.h"
#include "office/pptx/CPptSlideShowWindow.h"

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/display.h>

#include <algorithm>

bool CSlideShowWindow::s_coverPlainly = false;

// Read only while a window is being constructed, so it has to be set before the show opens;
// windows already open keep their mode.
void CSlideShowWindow::SetCoverScreenPlainly(bool plainly)
{
    s_coverPlainly = plainly;
}

CSlideShowWindow::CSlideShowWindow(std::shared_ptr<CPptSlideShowWindow> show)
    // Resizable, though without a frame: a window of fixed size tells the
    // window manager it may not grow, and full screen is then refused.
    : wxFrame(nullptr, wxID_ANY, "Slide Show", wxDefaultPosition, wxDefaultSize,
              wxFRAME_NO_TASKBAR | wxBORDER_NONE | wxRESIZE_BORDER),
      m_show(std::move(show))
{
    // wxAutoBufferedPaintDC in OnPaint requires this style, which also stops the system from
    // erasing the background before each paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CSlideShowWindow::OnPaint, this);
    Bind(wxEVT_CHAR_HOOK, &CSlideShowWindow::OnKey, this);
    Bind(wxEVT_LEFT_UP, &CSlideShowWindow::OnClick, this);
    Bind(wxEVT_IDLE, &CSlideShowWindow::OnIdle, this);
    // The watcher holds a bare pointer to this window, so it must be taken off the show before the
    // window dies.
    m_show->SetDisplayWatcher([this] { ShowChanged(); });
    m_advanceTimer.SetOwner(this);
    Bind(wxEVT_TIMER, &CSlideShowWindow::OnAdvanceTimer, this, m_advanceTimer.GetId());
    if (m_show->GetOptions().inWindow)
    {
        SetSize(wxSize(800, 600));
        Centre();
        Show();
    }
    else if (s_coverPlainly)
    {
        // The size first, for a display without a manager.
        SetSize(wxDisplay(0u).GetGeometry());
        Maximize();
        Show();
    }
    else
        ShowFullScreen(true);
    Raise();
    // A frame without children has no part that takes the focus, and the
    // toolkit then hands its keys to nothing: its drawing area takes it.
    using SetFn = void (*)(void*, int);
    using GrabFn = void (*)(void*);
    // Looked up by name at run time, once per process; where the toolkit does not offer these
    // functions the pointers are null and the focus step below is skipped.
    static const auto canFocus =
        reinterpret_cast<SetFn>(dlsym(RTLD_DEFAULT, "gtk_widget_set_can_focus"));
    static const auto grabFocus =
        reinterpret_cast<GrabFn>(dlsym(RTLD_DEFAULT, "gtk_widget_grab_focus"));
    if (m_wxwindow && canFocus && grabFocus)
    {
        canFocus(m_wxwindow, 1);
        grabFocus(m_wxwindow);
    }
}

// The show is shared and may outlive the window, so the watcher is removed here too, for a window
// destroyed without passing through ShowChanged.
CSlideShowWindow::~CSlideShowWindow()
{
    m_advanceTimer.Stop();
    m_show->SetDisplayWatcher(nullptr);
    for (Drawn& drawn : m_drawn)
        if (drawn.surface)
            cairo_surface_destroy(drawn.surface);
}

void CSlideShowWindow::Install()
{
    // The window is not kept by anyone here: it lives until ShowChanged calls Destroy. Without a
    // running wx application no window is made.
    CPptApplication::SetShowDisplayFactory(
        [](const std::shared_ptr<CPptSlideShowWindow>& show)
        {
            if (wxTheApp)
                new CSlideShowWindow(show);
        });
}

void CSlideShowWindow::ShowChanged()
{
    // Stopped first, so that time left over from the previous slide cannot advance the new one.
    m_advanceTimer.Stop();
    if (m_show->GetView()->GetState() != CPptSlideShowView::kRunning)
    {
        if (!m_closing)
        {
            // Destroy on a frame deletes it later, from the event loop, so events may still
            // arrive: the flag prevents a second Destroy and keeps OnIdle from drawing.
            m_closing = true;
            m_show->SetDisplayWatcher(nullptr);
            Destroy();
        }
        return;
    }
    Refresh(false);
    // A slide with a time of its own moves on by itself.
    const int advanceMs = m_show->GetView()->GetAdvanceMs();
    // A negative time means no advance by itself. A time of 0 becomes 1 ms, so even then the move
    // comes from the event loop and not from inside this callback.
    if (advanceMs >= 0)
        m_advanceTimer.StartOnce(std::max(advanceMs, 1));
}

void CSlideShowWindow::OnAdvanceTimer(wxTimerEvent&)
{
    std::shared_ptr<CPptSlideShowView> view = m_show->GetView();
    if (view->GetState() == CPptSlideShowView::kRunning)
        view->Next();
}

// Returns true when the key was used; on false OnKey passes the event on. wx reports letter keys
// in upper case, so 'N' and 'P' match with or without Shift.
bool CSlideShowWindow::HandleKey(int keyCode)
{
    std::shared_ptr<CPptSlideShowView> view = m_show->GetView();
    if (view->GetState() != CPptSlideShowView::kRunning)
        return false;
    try
    {
        switch (keyCode)
        {
        case WXK_RIGHT:
        case WXK_DOWN:
        case WXK_SPACE:
        case WXK_PAGEDOWN:
        case WXK_RETURN:
        case 'N':
            view->Next();
            return true;
        case WXK_LEFT:
        case WXK_UP:
        case WXK_PAGEUP:
        case WXK_BACK:
        case 'P':
            view->Previous();
            return true;
        case WXK_ESCAPE:
            view->Exit();
            return true;
        default:
            return false;
        }
    }
    catch (const CPptError&)
    {
        // The presentation went away under the show: end it.
        view->Exit();
        return true;
    }
}

void CSlideShowWindow::OnKey(wxKeyEvent& event)
{
    if (!HandleKey(event.GetKeyCode()))
        event.Skip();
}

void CSlideShowWindow::OnClick(wxMouseEvent&)
{
    // Sent as a key press so that a click gets the same state check and error handling.
    if (m_show->GetView()->AdvancesOnClick())
        HandleKey(WXK_RIGHT);
}

void CSlideShowWindow::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    Render(dc, GetClientSize());
}

// Finds the slide `ahead` steps after the current one, or null when there is none. Positions count
// from 1. With five slides, first 2, last 4 and position 3, one step gives 4; two steps pass the
// last, giving 2 in a looping show and otherwise -1, which ends the search and returns null.
std::shared_ptr<CPptSlide> CSlideShowWindow::NextSlide(int ahead) const
{
    std::shared_ptr<CPptSlideShowView> view = m_show->GetView();
    if (view->GetState() != CPptSlideShowView::kRunning)
        return nullptr;
    const auto& slides = m_show->GetPresentation()->SlideList();
    const CPptSlideShowWindow::Options& options = m_show->GetOptions();
    // The configured end may exceed the number of slides now in the presentation, so the smaller
    // one counts.
    const int last = std::min(options.last, static_cast<int>(slides.size()));
    int next = view->GetCurrentShowPosition();
    for (int step = 0; step < ahead && next >= 0; ++step)
        if (++next > last)
            next = options.loop ? options.first : -1;
    if (next < 1 || next > static_cast<int>(slides.size()))
        return nullptr;
    return slides[next - 1];
}

// Returns a surface that still belongs to its slot: callers must not destroy it, and it is valid
// only until the slot is reused. A match needs the same slide, presentation revision and size, so
// an edit or a resize forces a new drawing. With `draw` false a miss returns null.
cairo_surface_t* CSlideShowWindow::DrawnSlide(const std::shared_ptr<CPptSlide>& slide,
                                              const wxSize& size, bool draw)
{
    const unsigned long long revision = slide->Presentation()->Revision();
    for (Drawn& drawn : m_drawn)
        if (drawn.surface && drawn.slide == slide.get() && drawn.revision == revision &&
            drawn.size == size)
        {
            drawn.used = ++m_uses;
            return drawn.surface;
        }
    if (!draw)
        return nullptr;
    // The slot used longest ago: the slide before the shown one, once the
    // show has moved on.
    Drawn* slot = &m_drawn[0];
    for (Drawn& drawn : m_drawn)
        if (drawn.used < slot->used)
            slot = &drawn;
    if (slot->surface)
        cairo_surface_destroy(slot->surface);
    // At least one pixel each way, as a window can briefly have an empty client area.
    slot->surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(1, size.x), std::max(1, size.y));
    cairo_t* cr = cairo_create(slot->surface);
    // The renderer leaves the area around the slide untouched, so this black becomes the bars
    // beside or above it.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    m_renderer.Draw(cr, slide, size);
    cairo_destroy(cr);
    cairo_surface_flush(slot->surface);
    slot->slide = slide.get();
    slot->revision = revision;
    slot->size = size;
    slot->used = ++m_uses;
    return slot->surface;
}

// Only looks: unlike DrawnSlide it neither draws nor marks a slot as used, so asking does not
// alter which slot is replaced next.
bool CSlideShowWindow::NextIsReady() const
{
    std::shared_ptr<CPptSlide> next = NextSlide();
    if (!next)
        return false;
    for (const Drawn& drawn : m_drawn)
        if (drawn.surface && drawn.slide == next.get() &&
            drawn.revision == next->Presentation()->Revision() && drawn.size == m_shownSize)
            return true;
    return false;
}

void CSlideShowWindow::OnIdle(wxIdleEvent& event)
{
    // Lets wx go on with its own idle work.
    event.Skip();
    if (m_closing || m_shownSize.x <= 0)
        return;
    try
    {
        // Draws at most one slide per idle event; once it is kept, later events just find it and
        // renew its use count.
        if (std::shared_ptr<CPptSlide> next = NextSlide())
            DrawnSlide(next, m_shownSize, true);
    }
    catch (const CPptError&)
    {
        // The presentation changed under the show: the next paint redraws.
    }
}

// Paints the current slide over the whole area, or plain black when the view cannot supply one.
void CSlideShowWindow::Render(wxDC& dc, const wxSize& size)
{
    std::shared_ptr<CPptSlide> slide;
    try
    {
        slide = m_show->GetView()->GetSlide();
    }
    catch (const CPptError&)
    {
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        return;
    }
    // The pictures of the slides ahead are decoded meanwhile on a helper
    // thread; the next one is then drawn while idle.
    try
    {
        // Started before the current slide is drawn, so decoding overlaps with that work. A
        // failure here is dropped because prefetching only saves time later.
        for (int ahead = 1; ahead <= 2; ++ahead)
            if (std::shared_ptr<CPptSlide> next = NextSlide(ahead))
                m_renderer.Prefetch(next, size);
    }
    catch (const CPptError&)
    {
    }
    cairo_surface_t* surface = DrawnSlide(slide, size, true);
    m_shownSize = size;
    CSlideRenderer::Blit(dc, surface, wxPoint(0, 0));
}
