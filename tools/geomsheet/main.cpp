// bunto-geomsheet OUT.png [COLUMNS]: every preset shape in a grid, each in a
// 120 by 80 point cell with its name, filled, stroked and with its text
// rectangle dashed, so a developer can look at them all at once.
// bunto-geomsheet --names: the presets' names, one a line.
// bunto-geomsheet --slides FOLDER [LIST]: the presets (or those LIST names,
// one a line as "name adj1=v adj2=v") laid out 8 by 6 on a 720 by 540 point
// page, 70 by 50 points each, as FOLDER/k.png at 960 pixels wide, to compare
// with the office suite's drawing of a deck of the same shapes so laid out.
#include "office/drawing/CPresetGeometries.h"
#include "office/drawing/CShapeGeometry.h"

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
void DrawShape(cairo_t* cr, const CShapeGeometry& g, bool textRect)
{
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
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
    }
    cairo_new_path(cr);
    if (!textRect)
        return;
    cairo_rectangle(cr, g.textRect.left, g.textRect.top, g.textRect.Width(), g.textRect.Height());
    const double dash[] = {3, 3};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_source_rgb(cr, 0.9, 0.1, 0.1);
    cairo_set_line_width(cr, 0.75);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

struct Item
{
    std::string name;
    std::map<std::string, double> adjust;
};

// The deck's layout: 48 shapes of 70 by 50 points to a slide.
int Slides(const std::string& folder, const std::vector<Item>& names)
{
    const int perSlide = 48;
    for (size_t first = 0; first < names.size(); first += perSlide)
    {
        const double scale = 960.0 / 720;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 960, 720);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_scale(cr, scale, scale);
        for (size_t i = first; i < names.size() && i < first + perSlide; ++i)
        {
            const int k = int(i - first);
            cairo_save(cr);
            cairo_translate(cr, (k % 8) * 90 + 10, (k / 8) * 90 + 20);
            DrawShape(cr, CShapeGeometry::Preset(names[i].name, names[i].adjust, 70, 50), false);
            cairo_restore(cr);
        }
        cairo_destroy(cr);
        const std::string out = folder + "/" + std::to_string(first / perSlide + 1) + ".png";
        cairo_surface_write_to_png(surface, out.c_str());
        cairo_surface_destroy(surface);
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    const auto allNames = CPresetGeometries::Names();
    if (argc == 2 && std::string(argv[1]) == "--names")
    {
        for (const auto& n : allNames)
            std::printf("%s\n", n.c_str());
        return 0;
    }
    if ((argc == 3 || argc == 4) && std::string(argv[1]) == "--slides")
    {
        std::vector<Item> items;
        if (argc == 3)
            for (const auto& n : allNames)
                items.push_back({n, {}});
        else
        {
            std::ifstream list(argv[3]);
            std::string line;
            while (std::getline(list, line))
            {
                std::istringstream words(line);
                Item item;
                if (!(words >> item.name))
                    continue;
                for (std::string w; words >> w;)
                    if (const size_t eq = w.find('='); eq != std::string::npos)
                        item.adjust[w.substr(0, eq)] = std::atof(w.c_str() + eq + 1);
                items.push_back(item);
            }
        }
        return Slides(argv[2], items);
    }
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
        DrawShape(cr, CShapeGeometry::Preset(names[i], {}, shapeW, shapeH), true);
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
