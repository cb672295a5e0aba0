#include "ui/CShapedCharacters.h"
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

// The fonts of a strip's numbers, of the bar's count, and of a text in
// another family and style.
wxFont StripFont()
{
    return wxFont(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Arial");
}

wxFont CountFont()
{
    wxFont count(wxFontInfo().Family(wxFONTFAMILY_SWISS).FaceName("Arial").Bold());
    count.SetPixelSize(wxSize(0, 22));
    return count;
}

wxFont SerifFont()
{
    return wxFont(14, wxFONTFAMILY_ROMAN, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_NORMAL);
}

// How many pixels `text` put together from `characters` differs from the
// same text laid out whole; the two boxes must be the same.
int ComposedApart(const CShapedCharacters& characters, const wxFont& font, const wxString& text)
{
    const wxSize size(260, 48);
    CShapedText whole;
    const wxImage expected = Painted(size,
                                     [&](wxGraphicsContext& gc)
                                     {
                                         whole.Shape(gc, font, text);
                                         whole.Draw(gc, 7.5, 5, *wxBLUE);
                                     });
    const CShapedText composed = characters.Compose(text);
    EXPECT_TRUE(composed.Holds(font, text));
    EXPECT_EQ(composed.GetExtent(), whole.GetExtent());
    return PixelsApart(
        Painted(size, [&](wxGraphicsContext& gc) { composed.Draw(gc, 7.5, 5, *wxBLUE); }),
        expected);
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
    const wxFont strip = StripFont();
    const wxFont count = CountFont();
    const wxFont serif = SerifFont();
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

// Numbers put together from their digits' glyphs look exactly as the same
// numbers laid out whole, with the same box; where the font sets a pair
// closer than alone, nothing is put together.
TEST(ShapedTextTest, NumbersPutTogetherFromTheirDigitsLookAsLaidOutWhole)
{
    const wxFont strip = StripFont();
    const wxFont count = CountFont();
    const wxFont serif = SerifFont();
    const wxSize size(260, 48);
    for (const wxFont& font : {strip, count, serif})
    {
        CShapedCharacters numerals;
        Painted(size, [&](wxGraphicsContext& gc)
                { numerals.Shape(gc, font, CShapedCharacters::kNumerals); });
        EXPECT_TRUE(numerals.Holds(font, CShapedCharacters::kNumerals));
        // Every digit alone is put together; a pair the font kerns (the
        // office fonts' stand-ins kern some digits) is laid out whole.
        for (wxUniChar digit : wxString("0123456789/:"))
            ASSERT_TRUE(numerals.CanCompose(wxString(digit))) << font.GetNativeFontInfoDesc();
        for (const wxString text : {"7", "117", "399/400", "10:07", "1111/0000", ""})
        {
            SCOPED_TRACE(text);
            if (numerals.CanCompose(text))
                EXPECT_EQ(ComposedApart(numerals, font, text), 0);
        }
        EXPECT_FALSE(numerals.CanCompose("12 left"));
        EXPECT_FALSE(numerals.CanCompose("-3"));
    }
    // Letters the font moves closer in pairs are laid out whole; every other
    // pair put together looks as laid out whole.
    CShapedCharacters letters;
    Painted(size, [&](wxGraphicsContext& gc) { letters.Shape(gc, serif, "AVTo"); });
    EXPECT_FALSE(letters.CanCompose("VA"));
    EXPECT_FALSE(letters.CanCompose("oTo"));
    for (wxUniChar a : wxString("AVTo"))
        for (wxUniChar b : wxString("AVTo"))
        {
            const wxString text = wxString(a) + b;
            if (!letters.CanCompose(text))
                continue;
            SCOPED_TRACE(text);
            EXPECT_EQ(ComposedApart(letters, serif, text), 0);
        }
}

// Lines drawn together look as each drawn alone, whatever their fonts.
TEST(ShapedTextTest, LinesDrawnTogetherLookAsEachDrawnAlone)
{
    const wxFont strip = StripFont();
    const wxFont serif = SerifFont();
    const wxSize size(260, 80);
    std::vector<CShapedText> lines(4);
    const std::vector<std::pair<wxFont, wxString>> texts = {
        {strip, "17"}, {serif, "AVAWAY"}, {strip, wxString::FromUTF8("名前 12")}, {strip, "400"}};
    std::vector<CShapedText::Placed> placed;
    const wxImage alone = Painted(size,
                                  [&](wxGraphicsContext& gc)
                                  {
                                      for (size_t i = 0; i < texts.size(); ++i)
                                      {
                                          lines[i].Shape(gc, texts[i].first, texts[i].second);
                                          placed.push_back({&lines[i], 5.0 + 60 * i, 3.0 + 15 * i});
                                          lines[i].Draw(gc, placed[i].x, placed[i].y, *wxWHITE);
                                      }
                                  });
    EXPECT_GT(Inked(alone), 0);
    EXPECT_EQ(PixelsApart(Painted(size, [&](wxGraphicsContext& gc)
                                  { CShapedText::Draw(gc, placed, *wxWHITE); }),
                          alone),
              0);
}

} // namespace
