/*
 * Shows one running slide show in a frame of its own and steers it. Install registers a factory
 * that opens such a frame for a show. Keys and clicks go through HandleKey to the view's Next,
 * Previous and Exit; the show then calls ShowChanged through the display watcher, which repaints
 * and sets the timer for the next slide, or destroys the frame when the show is no longer running.
 * Painting goes from OnPaint to Render, which asks the view for its slide at that moment, so the
 * frame keeps no copy of the slide position.
 */
#include "office/CSlideShowWindow.h"

#include "office/CPptApplication.h"
#include "office/CPptError.h"
#include "office/CPptPresentation.h"
#include "office/CPptShape.h"
#include "office/CPptSlide.h"
#include "office/CPptSlideShowView.h"
#include "office/CPptSlideShowWindow.h"
#include "office/CPptTextLayout.h"
#include "office/CPptXml.h"

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <algorithm>

namespace
{

// The colour a fill or line element names: a literal RGB value, or the
// plain theme's colours by name.
bool ColourOf(pugi::xml_node fill, wxColour& colour)
{
    // Only the first child is looked at. On a false result `colour` is left untouched, which lets
    // callers set a default beforehand.
    pugi::xml_node c = fill.first_child();
    if (!c)
        return false;
    // A missing alpha, or one without a value, counts as visible; just an alpha of 0 makes the
    // fill count as absent.
    if (c.child("a:alpha") && c.child("a:alpha").attribute("val").as_int(100000) == 0)
        return false;
    std::string name = c.name();
    std::string value = c.attribute("val").value();
    if (name == "a:srgbClr" && value.size() == 6)
    {
        // The six digits are read as one hexadecimal number and split into bytes: "FF8000" gives
        // 255, 128 and 0.
        unsigned long rgb = std::stoul(value, nullptr, 16);
        colour.Set((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        return true;
    }
    if (name == "a:schemeClr")
    {
        if (value == "accent1")
            colour.Set(0x2F, 0x6E, 0xBA);
        else if (value == "bg1" || value == "lt1")
            colour = *wxWHITE;
        else
            colour = *wxBLACK;
        return true;
    }
    return false;
}

} // namespace

CSlideShowWindow::CSlideShowWindow(std::shared_ptr<CPptSlideShowWindow> show)
    : wxFrame(nullptr, wxID_ANY, "Slide Show", wxDefaultPosition, wxDefaultSize,
              wxFRAME_NO_TASKBAR | wxBORDER_NONE),
      m_show(std::move(show))
{
    // wxAutoBufferedPaintDC needs this style. It also keeps the system from erasing the background
    // before each paint, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CSlideShowWindow::OnPaint, this);
    // The char hook reaches the frame before any child with the focus sees the key.
    Bind(wxEVT_CHAR_HOOK, &CSlideShowWindow::OnKey, this);
    Bind(wxEVT_LEFT_UP, &CSlideShowWindow::OnClick, this);
    // The watcher holds a bare `this`, so it must be taken away before the frame is gone; the
    // destructor does that.
    m_show->SetDisplayWatcher([this] { ShowChanged(); });
    // SetOwner gives the timer its id, so it has to come before the Bind that asks for the id.
    m_advanceTimer.SetOwner(this);
    Bind(wxEVT_TIMER, &CSlideShowWindow::OnAdvanceTimer, this, m_advanceTimer.GetId());
    if (m_show->GetOptions().inWindow)
    {
        SetSize(wxSize(800, 600));
        Centre();
        Show();
    }
    else
        ShowFullScreen(true);
    Raise();
}

CSlideShowWindow::~CSlideShowWindow()
{
    m_advanceTimer.Stop();
    // The show is shared and can outlive this frame, and a later change of slide must not call
    // into it.
    m_show->SetDisplayWatcher(nullptr);
}

void CSlideShowWindow::Install()
{
    CPptApplication::SetShowDisplayFactory(
        [](const std::shared_ptr<CPptSlideShowWindow>& show)
        {
            // Nobody keeps the pointer: the frame lives until ShowChanged calls Destroy. Without a
            // wx application no window is made.
            if (wxTheApp)
                new CSlideShowWindow(show);
        });
}

void CSlideShowWindow::ShowChanged()
{
    // The timer of the slide just left must not go on running, or it would cut short the slide
    // reached by a key or click.
    m_advanceTimer.Stop();
    if (m_show->GetView()->GetState() != CPptSlideShowView::kRunning)
    {
        if (!m_closing)
        {
            // Set before Destroy, so that a further call while the frame waits to be deleted does
            // not destroy it twice.
            m_closing = true;
            m_show->SetDisplayWatcher(nullptr);
            // wx deletes a top-level window later, when the program is idle, so a HandleKey call
            // that led here can still return through this object.
            Destroy();
        }
        return;
    }
    // No erase is asked for, as Render clears the whole area itself.
    Refresh(false);
    // A slide with a time of its own moves on by itself.
    const int advanceMs = m_show->GetView()->GetAdvanceMs();
    // A negative time means the slide waits for a key or click. Zero is raised to 1 ms, so the
    // move still comes through the event loop and not from inside this call.
    if (advanceMs >= 0)
        m_advanceTimer.StartOnce(std::max(advanceMs, 1));
}

void CSlideShowWindow::OnAdvanceTimer(wxTimerEvent&)
{
    std::shared_ptr<CPptSlideShowView> view = m_show->GetView();
    // A timer event may already be queued when the show ends, so the state is checked again here.
    if (view->GetState() == CPptSlideShowView::kRunning)
        view->Next();
}

bool CSlideShowWindow::HandleKey(int keyCode)
{
    std::shared_ptr<CPptSlideShowView> view = m_show->GetView();
    // After the end the keys no longer belong to the show, and false lets OnKey pass them on.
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
        // Key events of this kind carry the upper-case code for a letter, so this matches with or
        // without Shift.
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
    // Skip lets wx go on handling a key the show has no use for; without it the key would be
    // swallowed.
    if (!HandleKey(event.GetKeyCode()))
        event.Skip();
}

void CSlideShowWindow::OnClick(wxMouseEvent&)
{
    // A click takes the path of the right arrow key, so it gets the same state check and error
    // handling.
    if (m_show->GetView()->AdvancesOnClick())
        HandleKey(WXK_RIGHT);
}

void CSlideShowWindow::OnPaint(wxPaintEvent&)
{
    // Drawing goes through a buffer where the platform has none of its own, so the black clearing
    // in Render is not seen before the slide.
    wxAutoBufferedPaintDC dc(this);
    Render(dc, GetClientSize());
}

wxBitmap CSlideShowWindow::PictureOf(const std::shared_ptr<CPptSlide>& slide,
                                     const std::string& relId)
{
    CPptPackage& package = slide->GetParent()->Package();
    std::string part = package.RelTarget(slide->Part(), relId);
    if (part.empty() || !package.HasPart(part))
        return wxBitmap();
    // The part name is enough as a key here, since the frame belongs to one show and so to one
    // presentation.
    auto found = m_pictures.find(part);
    if (found == m_pictures.end())
    {
        std::string bytes = package.GetBytes(part);
        // The stream reads straight from `bytes` and makes no copy, so the string has to live
        // until the image is loaded.
        wxMemoryInputStream stream(bytes.data(), bytes.size());
        wxImage image;
        image.LoadFile(stream);
        // An image that failed to load is stored too, so a bad picture is not decoded again at
        // each repaint.
        found = m_pictures.emplace(part, image).first;
    }
    return found->second.IsOk() ? wxBitmap(found->second) : wxBitmap();
}

void CSlideShowWindow::Render(wxDC& dc, const wxSize& size)
{
    // Black is painted before the slide is asked for, so the screen is plain black when the view
    // throws instead of giving one.
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    std::shared_ptr<CPptSlide> slide;
    try
    {
        slide = m_show->GetView()->GetSlide();
    }
    catch (const CPptError&)
    {
        return;
    }
    std::shared_ptr<CPptPresentation> presentation = slide->GetParent();
    double width = presentation->GetSlideWidth(), height = presentation->GetSlideHeight();
    // A 720 x 540 slide on 1920 x 1080 pixels has ratios 2.67 and 2. Scale 2 makes it 1440 wide,
    // with 240 black pixels on either side.
    double scale = std::min(size.x / width, size.y / height);
    wxPoint origin(static_cast<int>((size.x - width * scale) / 2),
                   static_cast<int>((size.y - height * scale) / 2));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(origin.x, origin.y, static_cast<int>(width * scale),
                     static_cast<int>(height * scale));
    CPptShapes shapes = slide->GetShapes();
    // The count starts at 1. Shapes are painted in this order, so a later one covers an earlier
    // one.
    for (int k = 1; k <= shapes.GetCount(); ++k)
    {
        std::shared_ptr<CPptShape> shape = shapes.Item(k);
        if (shape->GetVisible())
            DrawShape(dc, shape, scale, origin);
    }
}

void CSlideShowWindow::DrawShape(wxDC& dc, const std::shared_ptr<CPptShape>& shape, double scale,
                                 const wxPoint& origin)
{
    auto X = [&](double points) { return origin.x + static_cast<int>(points * scale); };
    auto Y = [&](double points) { return origin.y + static_cast<int>(points * scale); };
    // Sizes are kept to at least one pixel, which keeps thin shapes visible and gives Scale a size
    // it accepts.
    auto S = [&](double points) { return std::max(1, static_cast<int>(points * scale)); };
    wxRect box(X(shape->GetLeft()), Y(shape->GetTop()), S(shape->GetWidth()),
               S(shape->GetHeight()));
    pugi::xml_node node = shape->Node();

    if (shape->GetType() == CPptShape::kPicture)
    {
        std::string id = node.child("p:blipFill").child("a:blip").attribute("r:embed").value();
        wxBitmap bitmap = PictureOf(shape->GetParent(), id);
        if (bitmap.IsOk())
        {
            wxImage image = bitmap.ConvertToImage().Scale(box.width, box.height);
            dc.DrawBitmap(wxBitmap(image), box.x, box.y);
        }
        // A picture ends here even when it could not be loaded: nothing is drawn in its place.
        return;
    }
    if (shape->GetHasTable())
    {
        CPptTable table = shape->GetTable();
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        for (int r = 1; r <= table.GetRowCount(); ++r)
            for (int c = 1; c <= table.GetColumnCount(); ++c)
            {
                // A cell merged into another gets neither border nor text of its own.
                if (table.IsMergedAway(r, c))
                    continue;
                wxRect cell(X(table.GetCellLeft(r, c)), Y(table.GetCellTop(r, c)),
                            S(table.GetColumnWidth(c)), S(table.GetRowHeight(r)));
                dc.DrawRectangle(cell);
                CPptTextRange text = table.CellTextRange(r, c);
                wxFont font(wxFontInfo(std::max(1.0, text.GetFontSize() * scale))
                                .Family(wxFONTFAMILY_SWISS));
                font.SetPixelSize(
                    wxSize(0, std::max(1, static_cast<int>(text.GetFontSize() * scale))));
                dc.SetFont(font);
                dc.SetTextForeground(*wxBLACK);
                // The text sits 3 pixels in and 1 down from the cell's corner at any scale.
                dc.DrawText(wxString::FromUTF8(text.GetText()), cell.x + 3, cell.y + 1);
            }
        return;
    }
    pugi::xml_node props = node.child("p:spPr");
    wxColour fill, line;
    bool hasFill = ColourOf(props.child("a:solidFill"), fill);
    bool hasLine = ColourOf(props.child("a:ln").child("a:solidFill"), line);
    // With neither fill nor line the outline is skipped, but the text below is still drawn, as for
    // a plain text box.
    if (hasFill || hasLine)
    {
        dc.SetBrush(hasFill ? wxBrush(fill) : *wxTRANSPARENT_BRUSH);
        dc.SetPen(hasLine ? wxPen(line) : *wxTRANSPARENT_PEN);
        if (std::string(props.child("a:prstGeom").attribute("prst").value()) == "ellipse")
            dc.DrawEllipse(box);
        else
            dc.DrawRectangle(box);
    }
    if (!shape->GetHasTextFrame())
        return;
    CPptTextRange text = shape->GetTextFrame().GetTextRange();
    if (text.GetLength() == 0)
        return;
    // The engine's own layout places every line, so the screen shows the
    // breaks the question-bank builder measured with.
    pugi::xml_node bodyPr = node.child("p:txBody").child("a:bodyPr");
    double tIns = CPptXml::ToPoints(CPptXml::AttrEmu(bodyPr, "tIns", 45720));
    bool centred = std::string(bodyPr.attribute("anchor").value()) == "ctr";
    wxColour ink = *wxBLACK;
    // The search covers the whole shape and takes the first coloured run, whose colour then serves
    // for all its lines.
    if (pugi::xpath_node run = node.select_node(".//a:rPr/a:solidFill"))
        ColourOf(run.node(), ink);
    for (int l = 1; l <= text.CountLines(); ++l)
    {
        CPptTextRange line = text.Lines(l);
        std::string content = line.GetText();
        // A line's text includes the mark that ends it, which must go before drawing because it is
        // not a printable character.
        while (!content.empty() && (content.back() == '\r' || content.back() == '\v'))
            content.pop_back();
        double size = line.GetFontSize();
        wxFont font(wxFontInfo(10).Family(wxFONTFAMILY_SWISS));
        font.SetPixelSize(wxSize(0, std::max(1, static_cast<int>(size * scale))));
        dc.SetFont(font);
        dc.SetTextForeground(ink);
        double top = line.GetBoundTop();
        // One line of size 30 is 36 points high, so in a shape of 60 it moves down 12. The top
        // inset is taken off, as the line's own top is expected to include it.
        if (centred)
            top += (shape->GetHeight() - text.CountLines() * CPptTextLayout::LineHeight(size)) / 2 -
                   tIns;
        double left = line.GetBoundLeft();
        if (centred)
            left = shape->GetLeft() + (shape->GetWidth() - line.GetBoundWidth()) / 2;
        dc.DrawText(wxString::FromUTF8(content), X(left), Y(top));
    }
}
