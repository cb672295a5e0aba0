// Text of shapes: paragraphs, formatting, the layout model behind Lines and
// the character bounds, and tables.
#include "office/drawing/CPlainTextLayout.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptSlide.h"

#include <gtest/gtest.h>

namespace
{

// Checks how the text of a shape is split, formatted, measured and placed, using boxes whose sizes
// make the results easy to work out by hand. The fixture opens a one-slide presentation for each
// test, and its helper makes a text box with a given text and font size. Ranges are taken from a
// box and narrowed to paragraphs, lines or characters, all counted from 1; the last test does the
// same kind of sums for table cells.
class PptText : public testing::Test
{
protected:
    void SetUp() override
    {
        app = CPptApplication::Connect();
        pres = app->GetPresentations().Add(0);
        slide = pres->GetSlides().Add(1, 12);
    }
    void TearDown() override { app->Quit(); }

    // A box whose text area is 85.6 points wide: eight narrow characters of
    // 20 points fit on a line.
    std::shared_ptr<CPptShape> Box(const std::string& text, double size = 20)
    {
        auto box = slide->GetShapes().AddTextbox(1, 100, 200, 100, 50);
        CPptTextRange range = box->GetTextFrame().GetTextRange();
        range.SetText(text);
        range.SetFontSize(size);
        return box;
    }

    std::shared_ptr<CPptApplication> app;
    std::shared_ptr<CPptPresentation> pres;
    std::shared_ptr<CPptSlide> slide;
};

} // namespace

// A carriage return with a line feed counts as one end, not two, and text that ends with a mark
// has an empty paragraph after it: "A\r\nB\r\n" gives A, B and an empty third. Empty text still
// has one paragraph.
TEST_F(PptText, ParagraphsSplitOnEveryKindOfLineEnd)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> paragraphs;
    } cases[] = {
        {"one", {"one"}},
        {"A\r\nB\r\n", {"A", "B", ""}}, // options as the editor writes them
        {"A\rB\nC", {"A", "B", "C"}},
        {"", {""}},
        {"line\vbreak\rnext", {"line\vbreak", "next"}}, // a line break stays inside
    };
    for (const Case& c : cases)
    {
        CPptTextRange range = Box(c.text)->GetTextFrame().GetTextRange();
        ASSERT_EQ(range.CountParagraphs(), static_cast<int>(c.paragraphs.size())) << c.text;
        for (size_t i = 0; i < c.paragraphs.size(); ++i)
            EXPECT_EQ(range.Paragraphs(static_cast<int>(i) + 1).GetText(), c.paragraphs[i])
                << c.text;
        // Asking for a paragraph past the last gives empty text instead of an error.
        EXPECT_EQ(range.Paragraphs(static_cast<int>(c.paragraphs.size()) + 1).GetText(), "");
    }
}

TEST_F(PptText, SettingAParagraphKeepsTheOthersAndTheirFormat)
{
    auto box = Box("first\rsecond\rthird");
    CPptTextRange range = box->GetTextFrame().GetTextRange();
    // The bullet goes on the third paragraph before the second is replaced, so a replacement that
    // rebuilt or shifted its neighbours would lose or move it.
    range.Paragraphs(3).SetBulletType(CPptTextRange::kBulletUnnumbered);
    range.Paragraphs(2).SetText("middle");
    EXPECT_EQ(range.GetText(), "first\rmiddle\rthird");
    EXPECT_EQ(range.Paragraphs(3).GetBulletType(), CPptTextRange::kBulletUnnumbered);
    EXPECT_EQ(range.Paragraphs(1).GetBulletType(), CPptTextRange::kBulletNone);
    // The new text takes over the font size of the paragraph it replaces.
    EXPECT_DOUBLE_EQ(range.Paragraphs(2).GetFontSize(), 20);
    EXPECT_EQ(box->GetTextFrame().GetHasText(), -1);
    range.SetText("");
    EXPECT_EQ(box->GetTextFrame().GetHasText(), 0);
}

TEST_F(PptText, BulletsSetAndInherited)
{
    CPptTextRange range = Box("A\rB\rC")->GetTextFrame().GetTextRange();
    range.SetBulletStyle(1);
    range.SetBulletType(CPptTextRange::kBulletNumbered);
    EXPECT_EQ(range.Paragraphs(2).GetBulletType(), CPptTextRange::kBulletNumbered);
    // Giving a paragraph a bullet character also turns its numbered bullet into an unnumbered one.
    range.Paragraphs(2).SetBulletCharacter('B');
    EXPECT_EQ(range.Paragraphs(2).GetBulletType(), CPptTextRange::kBulletUnnumbered);
    range.Paragraphs(1).SetBulletType(CPptTextRange::kBulletNone);
    EXPECT_EQ(range.Paragraphs(1).GetBulletType(), CPptTextRange::kBulletNone);

    // The content placeholder takes its bullets from the master.
    auto content = pres->GetSlides().Add(2, 2);
    std::shared_ptr<CPptShape> body;
    // The shape is looked up by name, so the test does not rely on its position among the slide's
    // shapes.
    for (int i = 1; i <= content->GetShapes().GetCount(); ++i)
        if (content->GetShapes().Item(i)->GetName() == "Content Placeholder 2")
            body = content->GetShapes().Item(i);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->GetType(), CPptShape::kPlaceholder);
    CPptTextRange text = body->GetTextFrame().GetTextRange();
    text.SetText("first\rsecond");
    // No bullet was set on this text, so the value can only be inherited.
    EXPECT_EQ(text.Paragraphs(2).GetBulletType(), CPptTextRange::kBulletUnnumbered);
    // ...and its place from the master, since neither it nor its layout has one.
    EXPECT_DOUBLE_EQ(body->GetLeft(), 36);
    EXPECT_DOUBLE_EQ(body->GetTop(), 126);
}

TEST_F(PptText, LinesBreakAtBlanksAndCountTheirMarks)
{
    struct Case
    {
        const char* text;
        // Where the exact break depends on glyph widths the list stays empty, and the test checks
        // only what must hold for any correct cut.
        std::vector<std::string> lines; // empty: only cut somewhere inside
    } cases[] = {
        {"aaa bbb ccc", {"aaa bbb ", "ccc"}}, // the blank stays on the first line
        {"ab\rcd", {"ab\r", "cd"}},           // the paragraph mark ends its line
        {"abcdefghijklmnop", {}},             // a word longer than the line is cut
        {"\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89\xE5\x9B\x9B\xE4\xBA\x94\xE5\x85\xAD\xE4\xB8\x83"
         "\xE5\x85\xAB\xE4\xB9\x9D\xE5\x8D\x81",
         {}}, // wide characters break between any two
    };
    for (const Case& c : cases)
    {
        CPptTextRange range = Box(c.text)->GetTextFrame().GetTextRange();
        if (c.lines.empty())
        {
            // Cut into lines that each fit and together are the text.
            ASSERT_GE(range.CountLines(), 2) << c.text;
            std::string joined;
            for (int i = 1; i <= range.CountLines(); ++i)
            {
                CPptTextRange line = range.Lines(i);
                // An empty line would mean that the cutting made no progress; each line has to
                // take at least one character, even from a word that is too long.
                EXPECT_FALSE(line.GetText().empty()) << c.text;
                EXPECT_LE(line.GetBoundWidth(), 85.6 + 1e-9) << c.text;
                joined += line.GetText();
            }
            // Together the lines give the text back, so a cut neither drops nor repeats a
            // character. The marks and blanks at line ends belong to their lines for the same
            // reason.
            EXPECT_EQ(joined, c.text);
            continue;
        }
        ASSERT_EQ(range.CountLines(), static_cast<int>(c.lines.size())) << c.text;
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(range.Lines(static_cast<int>(i) + 1).GetText(), c.lines[i]) << c.text;
    }
}

TEST_F(PptText, CharacterBoundsFollowTheLayout)
{
    auto box = Box("aaa bbb ccc");
    CPptTextRange range = box->GetTextFrame().GetTextRange();
    range.SetFontName("Arial");
    CPptTextRange first = range.Lines(2).Characters(1, 2);
    EXPECT_EQ(first.GetText(), "cc");
    // 7.2 points is the box's side margin, and 100 - 2 x 7.2 gives the 85.6 points of text width.
    EXPECT_DOUBLE_EQ(first.GetBoundLeft(), 100 + 7.2);
    EXPECT_NEAR(first.GetBoundWidth(), 2 * CPlainTextLayout::CharWidth(U'c', 20, "Arial"), 1e-9);
    // Lines are 1.2 times their font's size apart.
    EXPECT_DOUBLE_EQ(first.GetBoundTop(), 200 + 3.6 + 24);
    EXPECT_DOUBLE_EQ(first.GetBoundHeight(), 24);
    CPptTextRange mid = range.Characters(5, 3);
    EXPECT_EQ(mid.GetText(), "bbb");
    // "bbb" starts where the first four characters end, so the blank after "aaa" counts towards
    // its left edge.
    EXPECT_NEAR(mid.GetBoundLeft(), 100 + 7.2 + range.Characters(1, 4).GetBoundWidth(), 1e-9);
    // A bigger font takes more room; glyphs advance whole pixels of a
    // 600 dpi reference, so twice the size is twice as wide within those.
    double small = range.Characters(1, 1).GetBoundWidth();
    range.SetFontSize(40);
    // Twice the size leaves room for about four narrow characters on a line, so each word gets its
    // own.
    EXPECT_EQ(range.CountLines(), 3);
    // One reference pixel is 72 / 600 = 0.12 points; rounding both widths to whole pixels is
    // allowed two of them, 0.24 points.
    EXPECT_NEAR(range.Characters(1, 1).GetBoundWidth(), 2 * small, 2 * 72.0 / 600);
    EXPECT_DOUBLE_EQ(CPlainTextLayout::LineHeight(40), 48);
}

TEST_F(PptText, TablesGrowMergeAndPlaceTheirCells)
{
    auto shape = slide->GetShapes().AddTable(1, 1, 10, 10, 40, 10);
    shape->SetName("Table1");
    EXPECT_EQ(shape->GetType(), CPptShape::kTable);
    CPptTable table = shape->GetTable();
    table.AddRow(1);
    table.AddRow(1);
    table.AddColumn(1);
    ASSERT_EQ(table.GetRowCount(), 3);
    ASSERT_EQ(table.GetColumnCount(), 2);
    for (int c = 1; c <= 2; ++c)
        table.SetColumnWidth(c, 150);
    for (int r = 1; r <= 3; ++r)
        table.SetRowHeight(r, 12);
    // The shape's size follows its grid: two columns of 150 and three rows of 12, not the 40 x 10
    // it was created with.
    EXPECT_DOUBLE_EQ(shape->GetWidth(), 300);
    EXPECT_DOUBLE_EQ(shape->GetHeight(), 36);
    table.SetCellText(1, 1, "top");
    table.SetCellText(2, 1, "below");
    // The corners are given as row and column, then row and column. The texts of the merged cells
    // are joined as paragraphs in the first cell, and the other cell stays in the grid, marked as
    // merged away.
    table.Merge(1, 1, 2, 1);
    EXPECT_EQ(table.GetCellText(1, 1), "top\rbelow");
    EXPECT_EQ(table.IsMergedAway(2, 1), -1);
    table.Merge(3, 1, 3, 2);
    EXPECT_EQ(table.IsMergedAway(3, 2), -1);
    shape->SetLeft(380);
    shape->SetTop(220);
    // Cell places are worked out from the shape's present position: 380 + 150 across, and 220 + 12
    // + 12 = 244 down to the third row.
    EXPECT_DOUBLE_EQ(table.GetCellLeft(2, 2), 530);
    EXPECT_DOUBLE_EQ(table.GetCellTop(3, 1), 244);
    table.SetFontSize(12);
    EXPECT_DOUBLE_EQ(table.CellTextRange(1, 1).GetFontSize(), 12);
    // The grid has three rows and two columns, so row 4 and column 3 are one past the end and are
    // refused.
    EXPECT_THROW(table.SetCellText(4, 1, "x"), CPptError);
    EXPECT_THROW(table.SetColumnWidth(3, 10), CPptError);
}
