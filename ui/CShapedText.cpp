#include "ui/CShapedText.h"

#include "ui/ShapedTextRuns.h"

#include <wx/colour.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <vector>

namespace
{

cairo_t* CairoOf(wxGraphicsContext& gc)
{
    static wxGraphicsRenderer* const cairo = wxGraphicsRenderer::GetCairoRenderer();
    if (!cairo || gc.GetRenderer() != cairo)
        return nullptr;
    return static_cast<cairo_t*>(gc.GetNativeContext());
}

// One layout context for all the text, brought up to the target's font
// options at each use: a context made per text (as a layout made from the
// cairo context is) costs several times the shaping itself.
PangoContext* LayoutContext(cairo_t* cr)
{
    static PangoContext* const context = pango_cairo_create_context(cr);
    pango_cairo_update_context(cr, context);
    return context;
}

double FromPango(int units)
{
    return static_cast<double>(units) / PANGO_SCALE;
}

} // namespace

bool CShapedText::Holds(const wxFont& font, const wxString& text) const
{
    return m_shaped && text == m_text && font == m_font;
}

void CShapedText::Shape(wxGraphicsContext& gc, const wxFont& font, const wxString& text)
{
    m_text = text;
    m_font = font;
    m_shaped = true;
    m_runs.reset();
    cairo_t* cr = CairoOf(gc);
    const wxNativeFontInfo* info = font.IsOk() ? font.GetNativeFontInfo() : nullptr;
    if (text.empty())
    {
        m_extent = wxSize(); // measured so by the context too
        m_runs = std::make_shared<Runs>();
        return;
    }
    // Lines, underlines and struck-through text stay with the context.
    if (!cr || !info || text.Contains('\n') || font.GetUnderlined() || font.GetStrikethrough())
    {
        gc.SetFont(font, *wxBLACK);
        wxDouble width = 0, height = 0;
        gc.GetTextExtent(text, &width, &height);
        m_extent = wxSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
        return;
    }
    // Laid out as the graphics context lays out its own text (the target's
    // font options, the font's description), so the glyphs and the box are
    // the ones it would draw.
    PangoLayout* layout = pango_layout_new(LayoutContext(cr));
    pango_layout_set_font_description(layout, info->description);
    const wxScopedCharBuffer utf8 = text.utf8_str();
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.length()));
    pango_layout_get_pixel_size(layout, &m_extent.x, &m_extent.y);
    auto shaped = std::make_shared<Runs>();
    bool drawable = true;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do
    {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
        if (!run)
            continue; // the line's end
        PangoRectangle logical;
        pango_layout_iter_get_run_extents(iter, nullptr, &logical);
        const double baseline = FromPango(pango_layout_iter_get_baseline(iter));
        cairo_scaled_font_t* scaled =
            pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font));
        if (!scaled || cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS)
        {
            drawable = false;
            break;
        }
        Runs::Run out;
        out.font.reset(cairo_scaled_font_reference(scaled), cairo_scaled_font_destroy);
        double x = FromPango(logical.x);
        for (int i = 0; i < run->glyphs->num_glyphs; ++i)
        {
            const PangoGlyphInfo& g = run->glyphs->glyphs[i];
            // A character the font lacks is drawn by the layout as a box.
            if (g.glyph & PANGO_GLYPH_UNKNOWN_FLAG)
            {
                drawable = false;
                break;
            }
            if (g.glyph != PANGO_GLYPH_EMPTY)
                out.glyphs.push_back({g.glyph, x + FromPango(g.geometry.x_offset),
                                      baseline + FromPango(g.geometry.y_offset)});
            x += FromPango(g.geometry.width);
        }
        if (!drawable)
            break;
        shaped->runs.push_back(std::move(out));
        shaped->advance = x;
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    g_object_unref(layout);
    if (drawable)
        m_runs = std::move(shaped);
}

void CShapedText::Draw(wxGraphicsContext& gc, double x, double y, const wxColour& colour) const
{
    Draw(gc, {{this, x, y}}, colour);
}

void CShapedText::Draw(wxGraphicsContext& gc, const std::vector<Placed>& lines,
                       const wxColour& colour)
{
    cairo_t* cr = CairoOf(gc);
    if (cr)
    {
        cairo_save(cr);
        cairo_set_source_rgba(cr, colour.Red() / 255.0, colour.Green() / 255.0,
                              colour.Blue() / 255.0, colour.Alpha() / 255.0);
        // Consecutive glyphs of one font go to the display together.
        cairo_scaled_font_t* font = nullptr;
        std::vector<cairo_glyph_t> glyphs;
        auto flush = [&]
        {
            if (!glyphs.empty())
                cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
            glyphs.clear();
        };
        for (const Placed& line : lines)
        {
            if (!line.text->m_runs)
                continue;
            for (const Runs::Run& run : line.text->m_runs->runs)
            {
                if (run.font.get() != font)
                {
                    flush();
                    font = run.font.get();
                    cairo_set_scaled_font(cr, font);
                }
                for (cairo_glyph_t g : run.glyphs)
                {
                    g.x += line.x;
                    g.y += line.y;
                    glyphs.push_back(g);
                }
            }
        }
        flush();
        cairo_restore(cr);
    }
    // The rest are drawn as text.
    for (const Placed& line : lines)
        if (!cr || !line.text->m_runs)
        {
            gc.SetFont(line.text->m_font, colour);
            gc.DrawText(line.text->m_text, line.x, line.y);
        }
}
