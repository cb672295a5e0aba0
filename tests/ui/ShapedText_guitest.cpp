#include "ui/CShapedText.h"

#include <gtest/gtest.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <functional>
#include <memory>

namespace
{

// A grey picture with `draw` done on it through a graphics context.
wxImage Painted(wxSize size, const std::function<void(wxGraphicsContext&)>& draw)
{
    wxBitmap bitmap(size, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxGREY_BRUSH);
        dc.Clear();
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        draw(*gc);
    }
    return bitmap.ConvertToImage();
}

int PixelsApart(const wxImage& a, const wxImage& b)
{
    int apart = 0;
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    for (int i = 0; i < a.GetWidth() * a.GetHeight() * 3; ++i)
        apart += p[i] != q[i];
    return apart;
}

int Inked(const wxImage& image)
{
    int inked = 0;
    for (int i = 0; i < image.GetWidth() * image.GetHeight() * 3; ++i)
        inked += image.GetData()[i] != wxGREY_BRUSH->GetColour().Red();
    return inked;
}

// Laid out once and drawn from its glyphs, a line looks exactly as the
// context draws the same text, with the same box, wherever it is placed.
TEST(ShapedTextTest, DrawsWhatTheContextDrawsForTheText)
{
    const wxFont strip(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false,
                       "Arial");
    wxFont count(wxFontInfo().Family(wxFONTFAMILY_SWISS).FaceName("Arial").Bold());
    count.SetPixelSize(wxSize(0, 22));
    const wxFont serif(14, wxFONTFAMILY_ROMAN, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_NORMAL);
    struct Case
    {
        const char* why;
        wxFont font;
        wxString text;
        wxColour colour;
    } cases[] = {
        {"a button's number", strip, "117", *wxWHITE},
        {"a count with its separator", count, "399/400", wxColour(0, 125, 255)},
        {"letters that pair (kerning)", serif, "AVAWAY To Ty", *wxBLACK},
        {"accents and another script", serif, wxString::FromUTF8("Élève Ωμέγα ñ"), *wxRED},
        {"characters from a fallback font", count, wxString::FromUTF8("名前 12"), *wxBLUE},
        {"nothing", strip, "", *wxBLACK},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        const wxSize size(260, 48);
        wxDouble width = 0, height = 0;
        const wxImage expected = Painted(size,
                                         [&](wxGraphicsContext& gc)
                                         {
                                             gc.SetFont(c.font, c.colour);
                                             gc.GetTextExtent(c.text, &width, &height);
                                             gc.DrawText(c.text, 7, 5);
                                         });
        CShapedText shaped;
        const wxImage drawn = Painted(size,
                                      [&](wxGraphicsContext& gc)
                                      {
                                          shaped.Shape(gc, c.font, c.text);
                                          shaped.Draw(gc, 7, 5, c.colour);
                                      });
        EXPECT_EQ(PixelsApart(drawn, expected), 0);
        EXPECT_EQ(shaped.GetExtent(),
                  wxSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))));
        EXPECT_EQ(Inked(drawn) > 0, !c.text.empty());
        EXPECT_TRUE(shaped.Holds(c.font, c.text));
        EXPECT_FALSE(shaped.Holds(c.font, c.text + "1"));
        // Shaped once, drawn again elsewhere in another colour.
        const wxImage moved = Painted(size,
                                      [&](wxGraphicsContext& gc)
                                      {
                                          gc.SetFont(c.font, *wxGREEN);
                                          gc.DrawText(c.text, 30.5, 12);
                                      });
        EXPECT_EQ(PixelsApart(Painted(size, [&](wxGraphicsContext& gc)
                                      { shaped.Draw(gc, 30.5, 12, *wxGREEN); }),
                              moved),
                  0);
    }
}

} // namespace
