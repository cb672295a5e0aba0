// bunto-geomsheet OUT.png [COLUMNS]: every preset shape in a grid, each in a
// 120 by 80 point cell with its name, filled, stroked and with its text
// rectangle dashed, so a developer can look at them all at once.
#include "office/CPresetGeometries.h"
#include "office/CShapeGeometry.h"

#include <cairo.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: bunto-geomsheet OUT.png [COLUMNS]\n");
        return 2;
    }
    const int columns = argc > 2 ? std::atoi(argv[2]) : 10;
    const auto names = CPresetGeometries::Names();
    const double cellW = 150, cellH = 110, shapeW = 120, shapeH = 80;
    const int rows = int((names.size() + columns - 1) / columns);
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(columns * cellW), int(rows * cellH));
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (size_t i = 0; i < names.size(); ++i)
    {
        const double x = (i % columns) * cellW + 15, y = (i / columns) * cellH + 8;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        const CShapeGeometry g = CShapeGeometry::Preset(names[i], {}, shapeW, shapeH);
        for (const CShapeGeometry::Path& p : g.paths)
        {
            cairo_new_path(cr);
            CShapeGeometry::Trace(cr, p);
            if (p.fill)
            {
                const double shade = p.shade == CShapeGeometry::Shade::Darken        ? 0.6
                                     : p.shade == CShapeGeometry::Shade::DarkenLess  ? 0.8
                                     : p.shade == CShapeGeometry::Shade::Lighten     ? 1.3
                                     : p.shade == CShapeGeometry::Shade::LightenLess ? 1.15
                                                                                     : 1.0;
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                cairo_set_source_rgb(cr, 0.27 * shade, 0.45 * shade, 0.77 * shade);
                cairo_fill_preserve(cr);
            }
            if (p.stroke)
            {
                cairo_set_source_rgb(cr, 0.1, 0.2, 0.4);
                cairo_set_line_width(cr, 1.5);
                cairo_stroke(cr);
            }
        }
        cairo_new_path(cr);
        cairo_rectangle(cr, g.textRect.left, g.textRect.top, g.textRect.Width(),
                        g.textRect.Height());
        const double dash[] = {3, 3};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_set_source_rgb(cr, 0.9, 0.1, 0.1);
        cairo_set_line_width(cr, 0.75);
        cairo_stroke(cr);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 9);
        cairo_move_to(cr, x - 10, y + shapeH + 14);
        cairo_show_text(cr, names[i].c_str());
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(surface, argv[1]) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    std::printf("%zu presets\n", names.size());
    return ok ? 0 : 1;
}
