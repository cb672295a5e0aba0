#include "office/drawing/CDrawingText.h"

#include "office/drawing/CDrawingContext.h"
#include "office/drawing/CTextBodyLayout.h"

#include <algorithm>
#include <cmath>
#include <exception>

void CDrawingText::Draw(cairo_t* cr, pugi::xml_node txBody, const Inherited& inherited,
                        const CShapeGeometry::Rect& box, const CDrawingContext& context)
{
    if (!cr || !txBody || !txBody.child("a:p"))
        return;
    cairo_save(cr);
    try
    {
        CTextBodyLayout::Body body = CTextBodyLayout::Body::Of(txBody, inherited);
        double left = box.left + body.left, top = box.top + body.top;
        double right = box.right - body.right, bottom = box.bottom - body.bottom;
        double width = right - left, height = bottom - top;
        // Vertical text turns the text area; its lines run down or up.
        if (body.vertical == "vert270")
        {
            cairo_translate(cr, left, bottom);
            cairo_rotate(cr, -M_PI / 2);
            std::swap(width, height);
        }
        else if (body.Turned())
        {
            cairo_translate(cr, right, top);
            cairo_rotate(cr, M_PI / 2);
            std::swap(width, height);
            // A table cell's anchor keeps to the cell's sides as for text
            // turned the other way: its top is the cell's left.
            if (inherited.tableCell && body.anchor != 'c')
                body.anchor = body.anchor == 't' ? 'b' : 't';
        }
        else
            cairo_translate(cr, left, top);
        // Lines are laid out down to a view's height past the text area or
        // the clip, whichever reaches further: the rest cannot be seen, even
        // when a centred or bottom anchor lifts overflowing text.
        double x0, y0, x1, y1;
        cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
        const double visible = std::max(1.0, std::max(y1, height) + (y1 - y0));
        std::shared_ptr<const CTextBodyLayout> layout = CTextBodyLayout::Fitted(
            txBody, inherited, body, width, height, context, false, visible);
        // Text that overflows is drawn all the same, beyond the box.
        double y = 0;
        if (body.anchor == 'c')
            y = (height - layout->Height()) / 2;
        else if (body.anchor == 'b')
            y = height - layout->Height();
        layout->Draw(cr, 0, y, context, body.anchorCentre ? layout->Room() / 2 : 0);
    }
    catch (const std::exception&)
    {
        // A body that cannot be laid out is left out; the slide goes on.
    }
    cairo_restore(cr);
}

double CDrawingText::Height(pugi::xml_node txBody, const Inherited& inherited, double width,
                            const CDrawingContext& context)
{
    if (!txBody)
        return 0;
    try
    {
        CTextBodyLayout::Body body = CTextBodyLayout::Body::Of(txBody, inherited);
        body.shrink = false;
        if (body.Turned())
        {
            // Turned lines run down the box: it is as high as the longest
            // of them laid out unbroken.
            body.wrap = false;
            auto layout = CTextBodyLayout::Fitted(txBody, inherited, body, 0, 0, context);
            return layout->Width() + body.top + body.bottom;
        }
        double inner = width - body.left - body.right;
        auto layout = CTextBodyLayout::Fitted(txBody, inherited, body, inner, 0, context);
        return layout->Height() + body.top + body.bottom;
    }
    catch (const std::exception&)
    {
        return 0;
    }
}

CDrawingText::Growth CDrawingText::Grown(pugi::xml_node txBody, const Inherited& inherited,
                                         const CShapeGeometry::Rect& box,
                                         const CDrawingContext& context)
{
    // Text that is taller or shorter by less is the same text measured a
    // hair apart.
    constexpr double kSlack = 1;
    Growth growth;
    if (!txBody)
        return growth;
    try
    {
        const CTextBodyLayout::Body body = CTextBodyLayout::Body::Of(txBody, inherited);
        if (!body.grow || body.Turned())
            return growth;
        // Text below the tallest slide the format allows (56 inches) is not
        // laid out: a box grows no further than that.
        constexpr double kTallestSlide = 56 * 72;
        auto layout =
            CTextBodyLayout::Fitted(txBody, inherited, body, box.Width() - body.left - body.right,
                                    0, context, false, kTallestSlide);
        const double need = layout->Height() + body.top + body.bottom;
        if (std::abs(need - box.Height()) > kSlack)
        {
            growth.by = need - box.Height();
            growth.above = body.anchor == 'c' ? 0.5 : body.anchor == 'b' ? 1 : 0;
        }
    }
    catch (const std::exception&)
    {
    }
    return growth;
}
