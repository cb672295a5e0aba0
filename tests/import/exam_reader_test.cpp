// Reading question banks: questions, texts with their pictures, choices,
// answers, tables, and the bitmap files the reader writes.
#include "import/CExamViewImporter.h"
#include "tests/import/BankXml.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace bank_test;
using testing_support::TempDir;

namespace
{

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Starts from the highest byte: 4E 00 00 00 gives 78. The cast keeps bytes above 7F from being
// sign-extended into the result. The caller must make sure that four bytes exist at the offset.
unsigned Le32(const std::string& bytes, size_t at)
{
    unsigned v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// One reader serves the whole test, so counts and picture sizes left by one call are still there
// for the next. The files it writes go to a folder that belongs to the test.
class ExamReader : public testing::Test
{
protected:
    // Wraps the body in a bank. A failed ASSERT leaves just this helper, and the test body goes on
    // with the reader as it is. Calling it again replaces the bank.
    void Load(const std::string& body)
    {
        ASSERT_TRUE(reader.LoadBytes(Bank(body)));
        reader.SetOutputFolder(dir.Path().string() + "/");
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(dir / name); }

    TempDir dir;
    CExamViewImporter reader;
    // Collects the message boxes, which tests then check through ui->shown.
    testing_support::ScriptedUi::Guard ui;
};

} // namespace

TEST(ExamReaderLoad, AcceptsOnlyExamviewRootsThatParse)
{
    struct Case
    {
        const char* xml;
        bool loads;
        int questions;
    } cases[] = {
        {"<examview/>", true, 0},                                        // no questions
        {"<ExamView><Question type='mc'/></ExamView>", true, 1},         // names in any case
        {"<exam><question type='mc'/></exam>", false, 0},                // another root
        {"<examview><question type='mc'>", false, 0},                    // not well formed
        {"<examview><x><question/></x><question/></examview>", true, 1}, // nested: no question
        {"", false, 0},                                                  // empty file
    };
    for (const Case& c : cases)
    {
        // A new reader for each case, so that a refused bank cannot show the question count of the
        // one before.
        CExamViewImporter reader;
        EXPECT_EQ(reader.LoadBytes(c.xml), c.loads) << c.xml;
        EXPECT_EQ(reader.GetQuestionCount(), c.questions) << c.xml;
    }
    CExamViewImporter reader;
    // A missing file is reported by the return value, not by an exception.
    EXPECT_FALSE(reader.Load("/nonexistent/bank.xml"));
}

TEST(ExamReaderLoad, AFileReadsAsItsBytes)
{
    // The file's bytes are parsed in place: the texts and pictures read from
    // it are those of the same bank given as bytes.
    TempDir dir;
    testing_support::ScriptedUi::Guard ui;
    const std::string bank =
        Bank(QuestionXml({.text = "<p>One &amp; two</p>" + Picture(3, 2)}) +
             QuestionXml({.text = "Second", .choices = {"<p>" + PictureData(2, 2) + "</p>", "b"}}));
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // Load opens the file.
    std::ofstream(dir / "bank.xml", std::ios::binary) << bank;
    CExamViewImporter fromFile, fromBytes;
    ASSERT_TRUE(fromFile.Load((dir / "bank.xml").string()));
    ASSERT_TRUE(fromBytes.LoadBytes(bank));
    ASSERT_EQ(fromFile.GetQuestionCount(), 2);
    for (int n = 1; n <= 2; ++n)
        EXPECT_EQ(fromFile.GetTitle(n), fromBytes.GetTitle(n));
    EXPECT_EQ(fromFile.GetChoiceText(1, 2), fromBytes.GetChoiceText(1, 2));
    // The reader puts a blank in front of a choice's text.
    EXPECT_EQ(fromFile.GetChoiceText(2, 2), " b");
    // The entity arrives decoded, and a title read beside a picture also starts with a blank.
    EXPECT_EQ(fromFile.GetTitle(1).substr(0, 10), " One & two");
    std::filesystem::create_directory(dir / "pictures");
    fromFile.SetOutputFolder((dir / "pictures").string() + "/");
    // Read again for its side effect: reading a title writes its pictures, and now they go to the
    // new folder.
    fromFile.GetTitle(1);
    EXPECT_TRUE(fromFile.SaveChoicePictures(2, "OptionA"));
    // Rows of 12 and 8 bytes, two of them in each picture, after a 54-byte header: 78 and 70
    // bytes.
    EXPECT_EQ(ReadFile(dir / "pictures" / "publogo1.bmp").size(), 54u + 12 * 2);
    EXPECT_EQ(ReadFile(dir / "pictures" / "a1.bmp").size(), 54u + 8 * 2);

    // Not a bank file: a folder, an empty file.
    std::ofstream(dir / "empty.xml");
    for (const char* name : {"pictures", "empty.xml"})
    {
        CExamViewImporter reader;
        EXPECT_FALSE(reader.Load((dir / name).string())) << name;
        EXPECT_EQ(reader.GetQuestionCount(), 0) << name;
    }
}

TEST_F(ExamReader, NumbersQuestionsAndFindsPassagesBetweenThem)
{
    Load("<question type='MC'><text>one</text></question><passage><text>read this</text>"
         "</passage><question type='essay'><text>two</text></question>");
    EXPECT_EQ(reader.GetQuestionCount(), 2);
    // The result is the zero-based place among the bank's items, passages included: question 2
    // stands at 2 because the passage takes 1. A question that does not exist also gives 0, so the
    // result cannot tell it from the first one.
    EXPECT_EQ(reader.SelectQuestion(1), 0);
    EXPECT_EQ(reader.SelectQuestion(2), 2);
    EXPECT_EQ(reader.SelectQuestion(5), 0);
    // Question 1 is followed by the passage at index 1. Since index 0 is the first question here,
    // 0 can stand for no passage.
    EXPECT_EQ(reader.GetFollowingItemIndex(1), 1);
    EXPECT_EQ(reader.GetFollowingItemIndex(2), 0);
    // The type keeps the case it has in the bank.
    EXPECT_EQ(reader.GetQuestionType(1), "MC");
    // The argument is an item index, so 1 is the passage and not the first question.
    EXPECT_EQ(reader.GetQuestionText(1), "read this");
}

TEST_F(ExamReader, MissingPartsOfAQuestionFailOrGiveTheirDefaults)
{
    Load("<question/><question type='mc'><info><points>3</points></info><text>t</text>"
         "<answer>B<pict-header/></answer><choices><choice-a>x</choice-a><!-- c -->"
         "<choice-d>y</choice-d></choices></question><question><text>t</text></question>");
    // A question without child nodes.
    EXPECT_EQ(reader.GetAnswer(1), "ERROR");
    EXPECT_EQ(reader.GetInfoField(1, "text-objective"), "");
    EXPECT_EQ(reader.GetChoiceCount(1), 0);
    // Points have no default, unlike the answer, the info field and the choice count.
    EXPECT_THROW(reader.GetPoints(1), CExamViewImporter::CError);
    // An answer given as a picture is empty; a comment counts as a choice;
    // a missing choice fails; a missing objective, or info, is empty.
    EXPECT_EQ(reader.GetAnswer(2), "");
    EXPECT_EQ(reader.GetPoints(2), "3");
    EXPECT_EQ(reader.GetInfoField(2, "text-objective"), "");
    EXPECT_EQ(reader.GetInfoField(3, "text-objective"), "");
    EXPECT_EQ(reader.GetChoiceCount(2), 3);
    EXPECT_EQ(reader.GetChoiceText(1, 2), " x");
    // The third choice is looked up by its letter and not as the third child: choice-d is there,
    // but choice-c is missing, so the call throws although the count is 3.
    EXPECT_THROW(reader.GetChoiceText(3, 2), CExamViewImporter::CError);
    // No type attribute.
    EXPECT_THROW(reader.GetQuestionType(3), CExamViewImporter::CError);
}

TEST_F(ExamReader, ChoiceTextsKeepRoomForTheirPictures)
{
    Question q;
    q.choices = {"abcde", "abc<p>" + PictureData(4, 2) + "</p>",
                 "<p>" + PictureData(4, 2) + "</p>"};
    // Nine more make twelve choices, two beyond the limit.
    for (int i = 3; i < 12; ++i)
        q.choices.push_back("more");
    Load(QuestionXml(q));
    EXPECT_EQ(reader.GetChoiceCount(1), 12);
    EXPECT_EQ(reader.GetChoiceText(1, 1), " abcde");
    EXPECT_FALSE(reader.ChoiceHasPicture(1, 1));
    // A leading blank, the three letters, then six blanks that keep the picture's place.
    EXPECT_EQ(reader.GetChoiceText(2, 1), " abc      ");
    // Counted from zero within the text: the blank and abc take 0 to 3, so the room starts at 4.
    // With no words before the picture it starts at 1.
    EXPECT_EQ(reader.GetChoicePicturePosition(2, 1), 4);
    EXPECT_TRUE(reader.ChoiceHasPicture(2, 1));
    EXPECT_EQ(reader.GetChoiceText(3, 1), "       ");
    EXPECT_EQ(reader.GetChoicePicturePosition(3, 1), 1);
    // Beyond ten the text is empty and a message is shown, while GetChoiceCount still gives the
    // full 12 without one.
    EXPECT_EQ(reader.GetChoiceText(11, 1), "");
    ASSERT_EQ(ui->shown.size(), 1u);
    EXPECT_EQ(ui->shown[0].text, "The number of choices can not be greater than 10.");
    EXPECT_EQ(ui->shown[0].caption, "Velm Bunto");
}

TEST_F(ExamReader, ChoicePicturesAreWrittenUnderTheChoiceLetter)
{
    Question q;
    q.choices = {"x", "y",
                 "<p>" + PictureData(260, 100) + "</p>and<p>" + PictureData(4, 3) + "</p>"};
    Load(QuestionXml(q));
    EXPECT_TRUE(reader.SaveChoicePictures(1, "OptionC"));
    // The files are named by the lower-case choice letter and the picture's place within that
    // choice.
    EXPECT_TRUE(Exists("c1.bmp") && Exists("c2.bmp"));
    // Here the question comes first and the choice second; the width and height below take the
    // choice and then the picture.
    EXPECT_EQ(reader.GetChoicePictureCount(1, 3), 2);
    // A width above 255 comes back whole.
    EXPECT_EQ(reader.GetChoicePictureWidth(3, 1), 260);
    EXPECT_EQ(reader.GetChoicePictureHeight(3, 2), 3);
    // A lower-case letter writes the files but names no choice.
    std::filesystem::remove(dir / "c1.bmp");
    EXPECT_TRUE(reader.SaveChoicePictures(1, "Optionc"));
    // The file was removed just before, so finding it shows that this call wrote it anew.
    EXPECT_TRUE(Exists("c1.bmp"));
    EXPECT_TRUE(reader.SaveChoicePictures(1, "Title"));
    // The question has choices A to C. A letter without a choice is a failure, whereas a name that
    // is no option at all, as above, is not.
    EXPECT_FALSE(reader.SaveChoicePictures(1, "OptionF"));
}

// Which mode applies depends on what the text holds: words alone come back unchanged, a table
// leaves its cells out of the title, and a picture is replaced by blanks.
TEST_F(ExamReader, QuestionTextInItsThreeModes)
{
    Load(QuestionXml({.text = "Only words"}) +
         QuestionXml({.text = "<p>Before</p><table><tr><td>cell</td></tr></table>after"}) +
         QuestionXml({.text = "<p>Word</p>" + Picture(4, 2, 40)}) +
         QuestionXml({.text = "lost words<p>kept</p>" + Picture(4, 2, 9)}));
    EXPECT_EQ(reader.GetTitle(1), "Only words");
    // The sum is a short way to check that all three are 0.
    EXPECT_EQ(reader.m_pictureCount + reader.m_textHasTable + reader.m_textHasPicture, 0);

    // Words outside a paragraph survive beside a table, unlike beside a picture.
    EXPECT_EQ(reader.GetTitle(2), " Beforeafter");
    EXPECT_EQ(reader.m_textHasTable, 1);

    // The length of whatever the caller puts before the title. It moves the reported positions but
    // adds nothing to the returned text.
    reader.m_titlePrefixLength = 3;
    // Half the display width of 40 gives 20 blanks.
    EXPECT_EQ(reader.GetTitle(3), " Word" + std::string(20, ' '));
    EXPECT_EQ(reader.m_pictureCount, 1);
    EXPECT_EQ(reader.m_textHasPicture, 1);
    // The prefix of 3 plus the five characters of the blank and Word.
    EXPECT_EQ(reader.GetPicturePosition(1), 8);
    EXPECT_TRUE(Exists("publogo1.bmp"));
    // The size comes from the picture's own header, not from the display width of 40.
    EXPECT_EQ(reader.GetPictureWidth(1), 4);
    EXPECT_EQ(reader.GetPictureHeight(1), 2);

    // Words straight inside the text are lost beside a picture; an odd
    // width keeps half of it, rounded down.
    reader.m_titlePrefixLength = 0;
    // A display width of 9 leaves 4 blanks.
    EXPECT_EQ(reader.GetTitle(4), " kept    ");
}

TEST_F(ExamReader, EachPictureKeepsItsOwnPlaceInTheText)
{
    // Widths 10 and 20 met after 3 and 7 characters of text; before them a
    // header without data that only keeps room (width 6).
    std::string reserved = "<span><pict-header><width>6</width></pict-header></span>";
    Load(QuestionXml({.text = "<p>ab</p>" + Picture(5, 5, 10) + "<p>efg" + reserved + "h</p>" +
                              Picture(5, 5, 20)}));
    reader.m_titlePrefixLength = 4;
    std::string text = reader.GetTitle(1);
    // " ab" + 5 + "efg" + 3 + "h" + 10
    EXPECT_EQ(text, " ab" + std::string(5, ' ') + "efg" + std::string(3, ' ') + "h" +
                        std::string(10, ' '));
    // The header without data takes up room but is not counted as a picture.
    EXPECT_EQ(reader.m_pictureCount, 2);
    // The prefix of 4 plus the blank and ab.
    EXPECT_EQ(reader.GetPicturePosition(1), 4 + 3);
    // Picture 2 follows its own run of spaces, not the reserved one.
    EXPECT_EQ(reader.GetPicturePosition(2), 4 + 3 + 5 + 3 + 3 + 1);
    // Taking the prefix off turns the position into an index into the text: 19 - 4 = 15, where the
    // last ten blanks begin.
    EXPECT_EQ(text.substr(reader.GetPicturePosition(2) - 4), std::string(10, ' '));
}

TEST_F(ExamReader, PositionsCountCharactersNotBytes)
{
    Load(QuestionXml({.text = "<p>\xC3\xA9t\xC3\xA9</p>" + Picture(4, 2, 8)}));
    reader.m_titlePrefixLength = 3;
    EXPECT_EQ(reader.GetTitle(1), " \xC3\xA9t\xC3\xA9    ");
    // The blank and the three letters are 4 characters but 6 bytes, so counting bytes would give 9
    // instead of 7.
    EXPECT_EQ(reader.GetPicturePosition(1), 3 + 4);
}

TEST_F(ExamReader, WrappedObjectsAreReadByKind)
{
    std::string graph =
        "<graph><width>10</width><graph-picture>" + PictureData(3, 3) + "</graph-picture></graph>";
    std::string equation =
        "<equation><width>4</width><eq-picture>" + PictureData(2, 2) + "</eq-picture></equation>";
    // The order in the text is equation, picture, graph, the reverse of the numbering expected
    // below. The widths 2, 6 and 3 tell them apart.
    Load(QuestionXml({.text = "<p>" + equation + Picture(6, 6, 2) + graph + "</p>"}));
    reader.GetTitle(1);
    // Graphs first, then pictures, then equations.
    EXPECT_EQ(reader.m_pictureCount, 3);
    EXPECT_EQ(reader.GetPictureWidth(1), 3);
    EXPECT_EQ(reader.GetPictureWidth(2), 6);
    EXPECT_EQ(reader.GetPictureWidth(3), 2);
    EXPECT_TRUE(Exists("publogo3.bmp"));
}

TEST_F(ExamReader, BitmapFilesHoldTheHeaderAndPixels)
{
    // The offset is 54 plus 4 bytes per palette entry, and the file size adds the rows, each
    // padded to a multiple of 4. At 8 bits: 54 + 1024 = 1078, then two rows of 4 give 1086.
    struct Case
    {
        int width, height, bits;
        size_t fileSize;
        unsigned offset;
    } cases[] = {
        {3, 2, 24, 78, 54},    // row size 12, image 24
        {3, 2, 8, 1086, 1078}, // row size 4, 256 palette entries
        {10, 1, 1, 66, 62},    // row size 4
        {33, 1, 1, 70, 62},    // row size 8
        {2, 2, 32, 70, 54},    // 4 bytes per pixel
        {3, 1, 4, 122, 118},   // 16 palette entries
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> palette;
        // Two colours for all the palette depths, so at 4 and 8 bits the writer has to fill up the
        // rest.
        if (c.bits < 24)
            palette = {"#0A0B0C", "#FF8000"};
        // The question is just a filler; the call is needed because it gives the reader its output
        // folder.
        Load(QuestionXml({.text = "x"}));
        pugi::xml_document doc;
        doc.load_string(
            ("<picture>" + PictureData(c.width, c.height, c.bits, palette) + "</picture>").c_str());
        ASSERT_TRUE(reader.WriteBitmap(doc.first_child(), "p.bmp"));
        std::string bytes = ReadFile(dir / "p.bmp");
        // An ASSERT, because the checks below read at fixed offsets and need the bytes to be
        // there.
        ASSERT_EQ(bytes.size(), c.fileSize) << c.bits;
        EXPECT_EQ(bytes.substr(0, 2), "BM");
        // The header fields are little-endian: file size at 2, pixel offset at 10, info header
        // size at 14, width at 18, height at 22 and image size at 34.
        EXPECT_EQ(Le32(bytes, 2), c.fileSize);
        EXPECT_EQ(Le32(bytes, 10), c.offset);
        EXPECT_EQ(Le32(bytes, 14), 40u);
        EXPECT_EQ(Le32(bytes, 18), static_cast<unsigned>(c.width));
        EXPECT_EQ(Le32(bytes, 22), static_cast<unsigned>(c.height));
        EXPECT_EQ(Le32(bytes, 34), c.fileSize - c.offset);
        EXPECT_EQ(bytes[bytes.size() - 1], '\x11');
        if (c.bits < 24)
        {
            // Blue, green, red, 0; entries beyond the bank's are black.
            EXPECT_EQ(bytes.substr(54, 8), std::string("\x0C\x0B\x0A\x00\x00\x80\xFF\x00", 8));
            // A one-bit palette has just the two colours given, and its pixels already start at
            // 62, so there is no filled entry to check.
            if (c.bits > 1)
                EXPECT_EQ(bytes.substr(62, 4), std::string(4, '\0'));
        }
    }
}

TEST_F(ExamReader, PicturesThatCannotBeWrittenLeaveNoFile)
{
    // What WriteBitmap returns for each picture, and the width that SavePicture records for it
    // even though no file is written.
    struct Case
    {
        std::string xml;
        bool result;
        int width; // recorded
        const char* why;
    } cases[] = {
        {"<picture>no header</picture>", true, 0, "nothing to write"},
        {"<picture>" + PictureData(3, 2, 16) + "</picture>", false, 3, "depth 16"},
        {"<picture>" + PictureData(3, 2, 24, {}, "short") + "</picture>", false, 3, "short data"},
        {"<picture><pict-header><width>3</width><height>2</height><bits-per-pixel>24"
         "</bits-per-pixel></pict-header><pict-data>@@@</pict-data></picture>",
         false, 3, "not Base64"},
        {"<picture>" + PictureData(0, 2, 24, {}, "x") + "</picture>", false, 0, "width 0"},
        {"<picture>" + PictureData(2, 2, 8) + "</picture>", false, 2, "no palette"},
    };
    Load(QuestionXml({.text = "x"}));
    pugi::xml_document good;
    good.load_string(("<picture>" + PictureData(2, 2) + "</picture>").c_str());
    for (const Case& c : cases)
    {
        // A picture written before under the same name goes too.
        ASSERT_TRUE(reader.WriteBitmap(good.first_child(), "bad.bmp"));
        // Makes sure there is a file to remove; otherwise its absence below would prove nothing.
        ASSERT_TRUE(Exists("bad.bmp"));
        pugi::xml_document doc;
        doc.load_string(c.xml.c_str());
        // Without a header there is nothing to write, which counts as success, yet the earlier
        // file is still removed.
        EXPECT_EQ(reader.WriteBitmap(doc.first_child(), "bad.bmp"), c.result) << c.why;
        EXPECT_FALSE(Exists("bad.bmp")) << c.why;
        // Unlike WriteBitmap, SavePicture gives true for all these cases. Slot 5 is used again
        // each time, so a width of 3 left from the case before would show up in the case of width
        // 0.
        EXPECT_EQ(reader.SavePicture(doc.first_child(), "bad.bmp", 5), true);
        EXPECT_EQ(reader.GetPictureWidth(5), c.width) << c.why;
    }
    // The folder must be empty: no partial or temporary file may stay behind under another name
    // either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              0);
}

TEST_F(ExamReader, TablesAreReadCellByCell)
{
    std::string table = "<table>"
                        "<tr><td>a</td><td>b</td><td>c</td></tr>"
                        "<tr><td>d</td><td x='1' merge='YES'>e</td><td>f</td><td/><td>h</td></tr>"
                        "<tr><td x='1'>i</td><td>" +
                        PictureData(4, 4) +
                        "</td></tr>"
                        "<tr><td><p>" +
                        PictureData(4, 4) + "</p></td><td></td></tr></table>";
    // Two rows more than the reader keeps.
    std::string rows;
    for (int r = 0; r < 22; ++r)
        rows += "<tr><td>r</td></tr>";
    Load(QuestionXml({.text = "<p>see</p>" + table + "<p>x</p><table>" + rows + "</table>" +
                              "<p><table><tr><td>nested</td></tr></table></p><table/><table/>"
                              "<table><tr><td>fifth</td></tr></table>"}) +
         QuestionXml({.text = "no tables"}));
    // A question without tables is a success with a count of 0, not a failure.
    EXPECT_TRUE(reader.ProcessTables(2));
    EXPECT_EQ(reader.GetTableCount(), 0);

    EXPECT_TRUE(reader.ProcessTables(1));
    EXPECT_EQ(reader.GetTableCount(), 4);
    EXPECT_EQ(reader.GetTableRowCount(1), 4);
    // The widest row decides: row 2 has five cells.
    EXPECT_EQ(reader.GetTableColumnCount(1), 5);
    EXPECT_EQ(reader.GetRowCellCount(1, 1), 3);
    // An empty cell counts, so the cells after it keep their column.
    EXPECT_EQ(reader.GetRowCellCount(1, 2), 5);
    EXPECT_EQ(reader.GetRowCellCount(1, 3), 2);
    EXPECT_EQ(reader.GetCellText(1, 2, 2), "e");
    // The cell with the merge attribute is merged; the one in row 3, which has just the other
    // attribute, is not.
    EXPECT_TRUE(reader.IsCellMerged(1, 2, 2));
    EXPECT_FALSE(reader.IsCellMerged(1, 3, 1));
    EXPECT_EQ(reader.GetCellText(1, 2, 4), "");
    // A cell with a picture gives this fixed text instead of words, and the picture goes to a file
    // named by table, row and cell.
    EXPECT_EQ(reader.GetCellText(1, 4, 1), "PictData");
    EXPECT_TRUE(Exists("TablePict1_4_1.bmp"));
    EXPECT_EQ(reader.GetCellText(1, 4, 2), "");
    // Table pictures record their size in the same numbered list as the pictures of a title.
    EXPECT_EQ(reader.GetPictureWidth(1), 4);
    // A picture straight in the cell has no element around it: no picture.
    EXPECT_EQ(reader.GetCellText(1, 3, 2), "PictData");
    // Twenty rows at most; the nested table is not found; a fifth is not read.
    EXPECT_EQ(reader.GetTableRowCount(2), 20);
    EXPECT_EQ(reader.GetTableRowCount(3), 0);
    // A table outside the limit answers with no rows and an empty text instead of failing.
    EXPECT_EQ(reader.GetTableRowCount(5), 0);
    EXPECT_EQ(reader.GetCellText(5, 1, 1), "");
}

TEST_F(ExamReader, TablePictureNamesNeverCollide)
{
    // The separators keep the names apart: without them, 2, 12, 3 and 2, 1, 23 would both run
    // together as 2123.
    EXPECT_EQ(CExamViewImporter::TablePictureName(2, 12, 3), "TablePict2_12_3.bmp");
    EXPECT_NE(CExamViewImporter::TablePictureName(2, 12, 3),
              CExamViewImporter::TablePictureName(2, 1, 23));
}

TEST_F(ExamReader, TableOfAQuestionWithoutTextFailsWithItsMessage)
{
    Load("<question type='mc'><info/></question>");
    // A question without a text element gives false and one message, not an exception, unlike a
    // text without tables, which succeeds silently.
    EXPECT_FALSE(reader.ProcessTables(1));
    ASSERT_EQ(ui->shown.size(), 1u);
    EXPECT_EQ(ui->shown[0].text, "Error processing table data.");
}
