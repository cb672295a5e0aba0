#pragma once

#include "office/pptx/CSlideRenderer.h"

#include <wx/window.h>

#include <functional>
#include <memory>
#include <vector>

class CPptShape;
class CPptSlide;
class wxTextCtrl;

// The current slide of the slide window, drawn large: a click selects a
// shape (through the presentation's selection, so its events fire), a drag
// moves it, the corner handle resizes it, a double click types into a text
// box in place, and Delete removes the selected shapes.
class CSlideCanvas : public wxWindow
{
public:
    // What the canvas tells its window.
    struct Callbacks
    {
        std::function<void()> changed;                                      // slide content
        std::function<void(const std::shared_ptr<CPptSlide>&)> textChanged; // typed text
    };

    CSlideCanvas(wxWindow* parent, wxWindowID id, Callbacks callbacks);

    void ShowSlide(std::shared_ptr<CPptSlide> slide);
    std::shared_ptr<CPptSlide> GetSlide() const { return m_slide; }
    void ClearPictures() { m_renderer.ClearPictures(); }

    // The topmost visible shape under a point of the canvas, or null.
    std::shared_ptr<CPptShape> HitTest(const wxPoint& point) const;
    // Where a shape is on the canvas.
    wxRect ShapeRect(const std::shared_ptr<CPptShape>& shape) const;
    // Where the slide itself is on the canvas; empty without a slide.
    wxRect SlideRect() const;
    std::vector<std::shared_ptr<CPptShape>> SelectedShapes() const;

    // In-place typing. Begin is refused for a shape that holds no text.
    bool BeginTextEdit(const std::shared_ptr<CPptShape>& shape);
    bool IsEditingText() const { return m_editor != nullptr; }
    wxTextCtrl* GetTextEditor() const { return m_editor; }
    void CommitTextEdit();
    void CancelTextEdit();

    // Moves or resizes a shape by a distance in points (what a drag does).
    void MoveShape(const std::shared_ptr<CPptShape>& shape, double dx, double dy);
    void ResizeShape(const std::shared_ptr<CPptShape>& shape, double dx, double dy);
    void DeleteSelectedShapes();

private:
    enum class Drag
    {
        None,
        Move,
        Resize,
    };

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnEditorKey(wxKeyEvent& event);
    void OnEditorFocusLost(wxFocusEvent& event);
    void EndTextEdit(bool keep);
    void EndTextEditLater(bool keep);
    CSlideRenderer::Placement Placement() const;
    wxRect HandleRect(const std::shared_ptr<CPptShape>& shape) const;
    // Where the in-place edit of a shape goes: the shape, at least a line high.
    wxRect EditorRect(const std::shared_ptr<CPptShape>& shape) const;
    void EndDrag();

    Callbacks m_callbacks;
    std::shared_ptr<CPptSlide> m_slide;
    CSlideRenderer m_renderer;
    wxTextCtrl* m_editor = nullptr;
    std::shared_ptr<CPptShape> m_editedShape;
    unsigned m_editCount = 0; // which in-place edit is open
    Drag m_drag = Drag::None;
    std::shared_ptr<CPptShape> m_dragShape;
    wxPoint m_dragLast;
    bool m_dragMoved = false;
};
