/*
 * Draws one slide scaled into a window and turns mouse and key input into changes to its shapes.
 * Points become pixels through Placement(), which hit testing, outlines and the text editor share;
 * drags divide by its scale to get back to points. The selection lives in the presentation's
 * document window, and SelectedShapes() reads it afresh. A press starts a drag, motion applies it
 * step by step and release reports it. Text is typed in a child wxTextCtrl that lives from
 * BeginTextEdit() to EndTextEdit(), which writes the words back and runs the callbacks.
 */
#include "authoring/CSlideCanvas.h"

#include "office/pptx/CPptDocumentWindow.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptSlide.h"

#include <wx/dcbuffer.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace
{

const int kHandle = 8;         // pixels of the resize handle
const int kGreyMargin = 12;    // pixels of grey around the slide
const double kSmallest = 10.0; // points a resized shape keeps at least

// Text as the engine holds it ("\r" between paragraphs, "\v" line breaks)
// and as a multi-line edit shows it.
wxString ToEditText(const std::string& text)
{
    // Both separators become "\n", so the result cannot be turned back: "a\vb" and "a\rb" look
    // alike here. EndTextEdit() therefore compares in this form and leaves unedited text alone.
    std::string out;
    for (char c : text)
        out += c == '\r' || c == '\v' ? '\n' : c;
    return wxString::FromUTF8(out);
}

} // namespace

CSlideCanvas::CSlideCanvas(wxWindow* parent, wxWindowID id, Callbacks callbacks)
    : wxWindow(parent, id, wxDefaultPosition, wxSize(640, 480), wxWANTS_CHARS | wxBORDER_NONE),
      m_callbacks(std::move(callbacks))
{
    // wxAutoBufferedPaintDC in OnPaint() requires this style, which also stops a separate
    // background erase before each paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CSlideCanvas::OnPaint, this);
    Bind(wxEVT_SIZE, &CSlideCanvas::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &CSlideCanvas::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CSlideCanvas::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CSlideCanvas::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &CSlideCanvas::OnDoubleClick, this);
    Bind(wxEVT_KEY_DOWN, &CSlideCanvas::OnKeyDown, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CSlideCanvas::OnCaptureLost, this);
}

void CSlideCanvas::ShowSlide(std::shared_ptr<CPptSlide> slide)
{
    // Showing the same slide again, as the slide window does after a change, keeps the edit open.
    // Another slide commits it first, while the old slide is still the current one.
    if (slide != m_slide && m_editor)
        CommitTextEdit();
    m_slide = std::move(slide);
    Refresh();
}

CSlideRenderer::Placement CSlideCanvas::Placement() const
{
    // Needs a non-null m_slide, which callers check. A client area of 640 by 480 leaves 616 by 456
    // for the slide, and the origin then moves by 12 each way; the lower bound of 1 keeps a tiny
    // window from giving a zero or negative size.
    wxSize size = GetClientSize();
    CSlideRenderer::Placement at =
        CSlideRenderer::Fit(m_slide->GetParent(), wxSize(std::max(1, size.x - 2 * kGreyMargin),
                                                         std::max(1, size.y - 2 * kGreyMargin)));
    at.origin += wxPoint(kGreyMargin, kGreyMargin);
    return at;
}

wxRect CSlideCanvas::SlideRect() const
{
    if (!m_slide)
        return wxRect();
    const std::shared_ptr<CPptPresentation> presentation = m_slide->GetParent();
    return Placement().ToPixels(0, 0, presentation->GetSlideWidth(),
                                presentation->GetSlideHeight());
}

wxRect CSlideCanvas::ShapeRect(const std::shared_ptr<CPptShape>& shape) const
{
    if (!m_slide)
        return wxRect();
    return Placement().ToPixels(shape->GetLeft(), shape->GetTop(), shape->GetWidth(),
                                shape->GetHeight());
}

wxRect CSlideCanvas::HandleRect(const std::shared_ptr<CPptShape>& shape) const
{
    // The square straddles the bottom right corner: with the right edge at pixel 200 it covers 196
    // to 203, so part of it lies outside the shape.
    wxRect box = ShapeRect(shape);
    return wxRect(box.GetRight() - kHandle / 2, box.GetBottom() - kHandle / 2, kHandle, kHandle);
}

std::vector<std::shared_ptr<CPptShape>> CSlideCanvas::SelectedShapes() const
{
    std::vector<std::shared_ptr<CPptShape>> out;
    if (!m_slide || m_slide->IsDeleted())
        return out;
    std::shared_ptr<CPptDocumentWindow> window = m_slide->GetParent()->GetWindow();
    if (!window)
        return out;
    // The window's selection may belong to another slide than the one shown here, so those shapes
    // are left out.
    for (const auto& shape : window->SelectedShapes())
        if (shape->GetParent() == m_slide)
            out.push_back(shape);
    return out;
}

std::shared_ptr<CPptShape> CSlideCanvas::HitTest(const wxPoint& point) const
{
    if (!m_slide || m_slide->IsDeleted())
        return nullptr;
    // Shapes are numbered from 1 in drawing order, so walking down from the last finds the topmost
    // one first.
    CPptShapes shapes = m_slide->GetShapes();
    for (int k = shapes.GetCount(); k >= 1; --k)
    {
        std::shared_ptr<CPptShape> shape = shapes.Item(k);
        if (shape->GetVisible() && ShapeRect(shape).Contains(point))
            return shape;
    }
    return nullptr;
}

void CSlideCanvas::OnPaint(wxPaintEvent&)
{
    // Created before the early returns, because a paint handler has to make a paint DC even when
    // it has no slide to draw.
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxColour(0x90, 0x90, 0x90)));
    dc.Clear();
    if (!m_slide || m_slide->IsDeleted())
        return;
    try
    {
        // Asking a slide of a closed presentation for its parent throws: a
        // paint that comes after the close draws the grey page only.
        if (m_slide->GetParent()->IsClosed())
            return;
        // The renderer fits the slide into a size from the origin: draw into
        // the area inside the margin, where Placement() puts it too.
        wxSize area = GetClientSize();
        wxPoint before = dc.GetDeviceOrigin();
        dc.SetDeviceOrigin(before.x + kGreyMargin, before.y + kGreyMargin);
        m_renderer.Draw(
            dc, m_slide,
            wxSize(std::max(1, area.x - 2 * kGreyMargin), std::max(1, area.y - 2 * kGreyMargin)));
        // Put back before the outlines: ShapeRect() already includes the margin, so with the shift
        // still on they would land 12 pixels too far right and down.
        dc.SetDeviceOrigin(before.x, before.y);
        // Text boxes are outlined faintly, so an empty one can be found.
        CPptShapes shapes = m_slide->GetShapes();
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(wxColour(0xC0, 0xC0, 0xC0), 1, wxPENSTYLE_DOT));
        for (int k = 1; k <= shapes.GetCount(); ++k)
        {
            std::shared_ptr<CPptShape> shape = shapes.Item(k);
            if (shape->GetVisible() && shape->GetHasTextFrame())
                dc.DrawRectangle(ShapeRect(shape));
        }
        for (const auto& shape : SelectedShapes())
        {
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.SetPen(wxPen(wxColour(0x20, 0x60, 0xE0), 2, wxPENSTYLE_SHORT_DASH));
            dc.DrawRectangle(ShapeRect(shape).Inflate(2));
            dc.SetBrush(*wxWHITE_BRUSH);
            dc.SetPen(wxPen(wxColour(0x20, 0x60, 0xE0)));
            dc.DrawRectangle(HandleRect(shape));
        }
    }
    catch (const CPptError&)
    {
        // The slide went away while drawing; the next paint shows the new state.
    }
}

void CSlideCanvas::OnSize(wxSizeEvent& event)
{
    // The desktop may resize the canvas while an edit opens: the edit
    // follows its shape and stays open.
    if (m_editor && m_editedShape && !m_editedShape->IsDeleted())
        m_editor->SetSize(EditorRect(m_editedShape));
    // A new size changes the scale of the whole slide, so repainting just the newly exposed strip
    // would not do.
    Refresh();
    event.Skip();
}

wxRect CSlideCanvas::EditorRect(const std::shared_ptr<CPptShape>& shape) const
{
    wxRect box = ShapeRect(shape);
    box.height = std::max(box.height, 28);
    box.width = std::max(box.width, 80);
    return box;
}

void CSlideCanvas::OnLeftDown(wxMouseEvent& event)
{
    SetFocus();
    // Done before the slide is looked at, since the commit runs callbacks that may change what is
    // shown.
    if (m_editor)
        CommitTextEdit();
    if (!m_slide || m_slide->IsDeleted())
        return;
    m_dragLast = event.GetPosition();
    m_dragMoved = false;
    // Handles come before HitTest(): a handle reaches beyond its shape and may lie over a
    // neighbour, which would otherwise take the click.
    for (const auto& shape : SelectedShapes())
        if (HandleRect(shape).Contains(event.GetPosition()))
        {
            m_drag = Drag::Resize;
            m_dragShape = shape;
            CaptureMouse();
            return;
        }
    std::shared_ptr<CPptShape> hit = HitTest(event.GetPosition());
    try
    {
        if (!hit)
        {
            m_slide->Select();
            Refresh();
            return;
        }
        // With Shift the argument is 0, which in PowerPoint's convention adds to the selection; -1
        // replaces it. If selecting throws, no drag starts and the mouse is not captured.
        hit->Select(event.ShiftDown() ? 0 : -1);
    }
    catch (const CPptError&)
    {
        return;
    }
    m_drag = Drag::Move;
    m_dragShape = hit;
    // With the capture, motion and release still arrive here when the pointer leaves the canvas.
    CaptureMouse();
    Refresh();
}

void CSlideCanvas::OnMotion(wxMouseEvent& event)
{
    if (m_drag == Drag::None || !m_dragShape || m_dragShape->IsDeleted())
        return;
    double scale = Placement().scale;
    wxPoint delta = event.GetPosition() - m_dragLast;
    // An event without movement must not set m_dragMoved, or a plain click would be reported as a
    // change.
    if (delta == wxPoint(0, 0))
        return;
    // Each event applies just the distance since the last one. At a scale of 2, a step of 12
    // pixels moves the shape by 6 points.
    m_dragLast = event.GetPosition();
    m_dragMoved = true;
    if (m_drag == Drag::Move)
        MoveShape(m_dragShape, delta.x / scale, delta.y / scale);
    else
        ResizeShape(m_dragShape, delta.x / scale, delta.y / scale);
}

void CSlideCanvas::OnLeftUp(wxMouseEvent&)
{
    // Read before EndDrag() clears it. The callback then runs once for the whole drag, with the
    // drag state already reset.
    bool moved = m_dragMoved;
    EndDrag();
    if (moved && m_callbacks.changed)
        m_callbacks.changed();
}

void CSlideCanvas::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // wxWidgets expects a window that captures the mouse to handle this event. The capture is
    // already gone, so ReleaseMouse() is not called.
    m_drag = Drag::None;
    m_dragShape.reset();
}

void CSlideCanvas::EndDrag()
{
    // A release or double click can arrive with no drag under way, and ReleaseMouse() without the
    // capture is an error in wxWidgets.
    if (HasCapture())
        ReleaseMouse();
    m_drag = Drag::None;
    m_dragShape.reset();
    m_dragMoved = false;
}

void CSlideCanvas::MoveShape(const std::shared_ptr<CPptShape>& shape, double dx, double dy)
{
    shape->SetLeft(shape->GetLeft() + dx);
    shape->SetTop(shape->GetTop() + dy);
    Refresh();
}

void CSlideCanvas::ResizeShape(const std::shared_ptr<CPptShape>& shape, double dx, double dy)
{
    // A width of 15 points dragged by -8 stops at 10 instead of 7, so the shape stays large enough
    // to grab and its size cannot turn negative.
    shape->SetWidth(std::max(kSmallest, shape->GetWidth() + dx));
    shape->SetHeight(std::max(kSmallest, shape->GetHeight() + dy));
    Refresh();
}

void CSlideCanvas::OnDoubleClick(wxMouseEvent& event)
{
    EndDrag();
    if (std::shared_ptr<CPptShape> hit = HitTest(event.GetPosition()))
        BeginTextEdit(hit);
}

void CSlideCanvas::OnKeyDown(wxKeyEvent& event)
{
    switch (event.GetKeyCode())
    {
    case WXK_DELETE:
        DeleteSelectedShapes();
        break;
    case WXK_F2:
    case WXK_RETURN:
        if (auto selected = SelectedShapes(); !selected.empty())
            BeginTextEdit(selected.front());
        break;
    default:
        // Lets keys not handled here go on to wxWidgets' default processing.
        event.Skip();
    }
}

void CSlideCanvas::DeleteSelectedShapes()
{
    std::vector<std::shared_ptr<CPptShape>> selected = SelectedShapes();
    if (selected.empty())
        return;
    // The edit is dropped before the deletion, so no editor is left open over a deleted shape.
    if (m_editor)
        CancelTextEdit();
    // The list is a copy, so the selection may change during the loop; the check covers a shape
    // that went away with an earlier one.
    for (const auto& shape : selected)
        if (!shape->IsDeleted())
            shape->Delete();
    Refresh();
    if (m_callbacks.changed)
        m_callbacks.changed();
}

bool CSlideCanvas::BeginTextEdit(const std::shared_ptr<CPptShape>& shape)
{
    if (!shape || shape->IsDeleted() || !shape->GetHasTextFrame() || shape->GetHasTable())
        return false;
    if (m_editor)
        CommitTextEdit();
    try
    {
        // Selected before the editor exists, so a ShowSlide() set off by the selection has no new
        // edit to close.
        shape->Select(-1);
    }
    catch (const CPptError&)
    {
        return false;
    }
    m_editedShape = shape;
    // Gives this edit its own number, by which EndTextEditLater() tells it from a later one.
    ++m_editCount;
    wxRect box = EditorRect(shape);
    CPptTextRange text = shape->GetTextFrame().GetTextRange();
    m_editor = new wxTextCtrl(this, wxID_ANY, ToEditText(text.GetText()), box.GetPosition(),
                              box.GetSize(), wxTE_MULTILINE | wxTE_PROCESS_ENTER);
    // Empty text has no size to ask for, so 18 points are assumed. At a scale of 1.5 that is 27
    // pixels; at 0.4 it would be 7 and is raised to 9 to stay readable.
    double size = text.GetLength() > 0 ? text.GetFontSize() : 18;
    wxFont font(wxFontInfo(10).Family(wxFONTFAMILY_SWISS));
    font.SetPixelSize(wxSize(0, std::max(9, static_cast<int>(size * Placement().scale))));
    m_editor->SetFont(font);
    m_editor->Bind(wxEVT_CHAR_HOOK, &CSlideCanvas::OnEditorKey, this);
    m_editor->Bind(wxEVT_KILL_FOCUS, &CSlideCanvas::OnEditorFocusLost, this);
    m_editor->SetFocus();
    m_editor->SetInsertionPointEnd();
    return true;
}

void CSlideCanvas::OnEditorKey(wxKeyEvent& event)
{
    // Escape drops the typing and Ctrl+Enter keeps it. A plain Enter is passed on, so the control
    // starts a new line.
    if (event.GetKeyCode() == WXK_ESCAPE)
        EndTextEditLater(false);
    else if (event.GetKeyCode() == WXK_RETURN && event.ControlDown())
        EndTextEditLater(true);
    else
        event.Skip();
}

void CSlideCanvas::OnEditorFocusLost(wxFocusEvent& event)
{
    EndTextEditLater(true);
    event.Skip();
}

void CSlideCanvas::EndTextEditLater(bool keep)
{
    // The edit cannot be destroyed inside its own handlers; and by the time
    // this runs another edit may have started, which must stay open.
    const unsigned edit = m_editCount;
    CallAfter(
        [this, edit, keep]
        {
            // If edit 3 queued this call and edit 4 is open by now, the numbers differ and edit 4
            // is left alone.
            if (m_editor && m_editCount == edit)
                EndTextEdit(keep);
        });
}

void CSlideCanvas::CommitTextEdit()
{
    EndTextEdit(true);
}

void CSlideCanvas::CancelTextEdit()
{
    EndTextEdit(false);
}

void CSlideCanvas::EndTextEdit(bool keep)
{
    if (!m_editor)
        return;
    wxTextCtrl* editor = m_editor;
    // Both members are cleared before anything else happens, so a nested call, from a callback for
    // instance, finds no open edit and returns.
    std::shared_ptr<CPptShape> shape = std::move(m_editedShape);
    m_editor = nullptr;
    std::string typed = editor->GetValue().utf8_string();
    // Destroying the focused control can send a focus loss, which would queue another end of edit.
    editor->Unbind(wxEVT_KILL_FOCUS, &CSlideCanvas::OnEditorFocusLost, this);
    editor->Destroy();
    bool changed = false;
    // The shape or its presentation may have gone while the edit was open; the typed words are
    // then dropped.
    if (keep && shape && !shape->IsDeleted() && !shape->GetParent()->GetParent()->IsClosed())
    {
        CPptTextRange range = shape->GetTextFrame().GetTextRange();
        if (ToEditText(range.GetText()).utf8_string() != typed)
        {
            range.SetText(typed);
            changed = true;
        }
    }
    Refresh();
    // The callbacks come last, when the text is stored and m_editor is null, so a handler may show
    // a slide or start a new edit.
    if (changed)
    {
        if (m_callbacks.textChanged)
            m_callbacks.textChanged(shape->GetParent());
        if (m_callbacks.changed)
            m_callbacks.changed();
    }
}
