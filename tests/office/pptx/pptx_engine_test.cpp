// The presentation engine: files written and read back, handles, events,
// selection and the slide show state machine.
#include "office/package/COfficeXml.h"
#include "office/package/CZipPackage.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptDocumentWindow.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptEventSink.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlideShowSettings.h"
#include "office/pptx/CPptSlideShowView.h"
#include "office/pptx/CPptSlideShowWindow.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

using testing_support::TempDir;

namespace
{

// A 4 x 2 pixel 24-bit BMP.
void WriteBmp(const std::filesystem::path& path)
{
    // BMP header fields are little-endian, so the low byte goes first: 54 is written as 36 00 00
    // 00 in hex.
    auto put32 = [](std::string& s, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto put16 = [](std::string& s, uint16_t v)
    {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>(v >> 8);
    };
    // A row is 4 pixels of 3 bytes, 12 bytes in all. That is already a multiple of four, so the
    // rows need no padding.
    std::string pixels(4 * 3 * 2, '\x80');
    std::string b = "BM";
    // The whole file size: 54 bytes of headers plus 24 of pixels, 78.
    put32(b, 54 + static_cast<uint32_t>(pixels.size()));
    put32(b, 0);
    // Offset of the pixels: 14 bytes of file header plus the 40 of the info header that follows.
    put32(b, 54);
    put32(b, 40);
    put32(b, 4);
    put32(b, 2);
    put16(b, 1);
    put16(b, 24);
    put32(b, 0);
    put32(b, static_cast<uint32_t>(pixels.size()));
    // Pixels per metre, about 72 per inch. The insert test expects 4 pixels to be 3 points wide,
    // which is 96 per inch, so the engine does not size the picture by this field.
    put32(b, 2835);
    put32(b, 2835);
    put32(b, 0);
    put32(b, 0);
    std::ofstream(path, std::ios::binary) << b << pixels;
}

// Connects to the engine before each test and quits it afterwards, so that no presentation is
// carried over. A test that quits the engine itself has to put a live application back into app.
class PptEngine : public testing::Test
{
protected:
    void SetUp() override { app = CPptApplication::Connect(); }
    void TearDown() override { app->Quit(); }

    // Slide positions count from 1, and adding at i when i - 1 slides exist appends. A count of 0
    // gives a presentation without slides.
    std::shared_ptr<CPptPresentation> NewWithSlides(int count, int withWindow = 0)
    {
        auto pres = app->GetPresentations().Add(withWindow);
        for (int i = 1; i <= count; ++i)
            pres->GetSlides().Add(i, 12);
        return pres;
    }

    std::shared_ptr<CPptApplication> app;
    TempDir dir;
};

// Records the events as text; unadvises itself when it goes.
struct Recorder : CPptEventSink
{
    // Members are initialised in the order they are declared, so m_app must stay above m_cookie:
    // the parameter has been moved from by then, and Advise is called through the member.
    explicit Recorder(std::shared_ptr<CPptApplication> app)
        : m_app(std::move(app)), m_cookie(m_app->Advise(this))
    {
    }
    // A recorder local to a test goes before TearDown quits the engine, so the engine never calls
    // a dead sink. One test unadvises by hand first, so this can run with a cookie already given
    // up.
    ~Recorder() override { m_app->Unadvise(m_cookie); }
    std::shared_ptr<CPptApplication> m_app;
    int m_cookie;
    std::vector<std::string> events;
    std::function<void(const std::shared_ptr<CPptPresentation>&)> onClose;
    void WindowSelectionChange(const CPptSelection&) override { events.push_back("window"); }
    void SlideSelectionChanged(const CPptSlideRange& range) override
    {
        events.push_back("slide " + std::to_string(range.GetSlideIndex()));
    }
    void SlideShowNextSlide(const std::shared_ptr<CPptSlideShowWindow>& w) override
    {
        // Reads the slide from the view, so the show must already have moved when it fires this
        // event.
        events.push_back("next " + std::to_string(w->GetView()->GetSlide()->GetSlideIndex()));
    }
    void SlideShowEnd(const std::shared_ptr<CPptPresentation>&) override
    {
        events.push_back("end");
    }
    void PresentationOpen(const std::shared_ptr<CPptPresentation>& p) override
    {
        events.push_back("open " + p->GetName());
    }
    void NewPresentation(const std::shared_ptr<CPptPresentation>& p) override
    {
        events.push_back("new " + p->GetName());
    }
    void PresentationClose(const std::shared_ptr<CPptPresentation>& p) override
    {
        // Recorded before the hook runs, so a close made inside the hook is listed after the one
        // that caused it. The closing presentation must still answer GetName here.
        events.push_back("close " + p->GetName());
        if (onClose)
            onClose(p);
    }
};

} // namespace

TEST_F(PptEngine, WrittenFileReadsBackWithShapesTextTagsAndNames)
{
    auto pres = NewWithSlides(2);
    auto slide = pres->GetSlides().Item(1);
    slide->SetName("Question one");
    auto box = slide->GetShapes().AddTextbox(1, 72, 84, 594, 90);
    box->SetName("Qu_Title");
    // The line break goes in as CR LF and is expected back below as a single CR.
    box->GetTextFrame().GetTextRange().SetText("2 + 2 = ?\r\nSecond line");
    auto hidden = slide->GetShapes().AddTextbox(1, 138, 222, 366, 36);
    hidden->SetName("mark");
    hidden->SetVisible(0);
    hidden->GetTextFrame().GetTextRange().SetText("10");
    slide->GetTags().Add("Question_Score", "Ten Points");
    std::filesystem::path file = dir / "quiz.pptx";
    pres->SaveAs(file.string());
    EXPECT_TRUE(pres->GetSaved());
    pres->Close();

    auto back = app->GetPresentations().Open(file.string(), 0, 0, 0);
    ASSERT_EQ(back->GetSlides().GetCount(), 2);
    // The lookup ignores case, while the name comes back in the spelling it was given.
    auto s1 = back->GetSlides().Item("question ONE");
    EXPECT_EQ(s1->GetName(), "Question one");
    auto title = s1->GetShapes().Item("QU_TITLE");
    EXPECT_EQ(title->GetName(), "Qu_Title");
    EXPECT_EQ(title->GetTextFrame().GetTextRange().GetText(), "2 + 2 = ?\rSecond line");
    EXPECT_DOUBLE_EQ(title->GetLeft(), 72);
    EXPECT_DOUBLE_EQ(title->GetWidth(), 594);
    EXPECT_EQ(title->GetType(), CPptShape::kTextBox);
    EXPECT_EQ(s1->GetShapes().Item("mark")->GetVisible(), 0);
    EXPECT_EQ(title->GetVisible(), -1);
    // Tag names match without regard to case; values keep theirs.
    EXPECT_EQ(s1->GetTags().Item("QUESTION_SCORE"), "Ten Points");
    EXPECT_EQ(s1->GetTags().Item("question_score"), "Ten Points");
    EXPECT_EQ(back->GetFullName(), file.string());
    EXPECT_EQ(back->GetName(), "quiz.pptx");
    EXPECT_EQ(back->GetPath(), dir.Path().string());
}

TEST_F(PptEngine, UnknownMarkupAndPartsSurviveASave)
{
    auto pres = NewWithSlides(1);
    std::filesystem::path file = dir / "keep.pptx";
    pres->SaveAs(file.string());
    pres->Close();

    // Add what the engine does not know: a part and an element in a slide.
    CZipPackage zip = CZipPackage::Open(file);
    std::map<std::string, std::string> parts = zip.Parts();
    // A reference into the map, so the insertion below changes what Write puts into the package.
    // If the slide part had another name, this would create an empty entry and the insert would
    // throw.
    std::string& slideXml = parts["ppt/slides/slide1.xml"];
    // The foreign element goes just before the closing tag, as the last child of the slide, which
    // keeps the markup well formed.
    size_t at = slideXml.find("</p:sld>");
    slideXml.insert(at, "<p:extLst><p:ext uri=\"{X}\"><foo xmlns=\"urn:x\">kept</foo></p:ext>"
                        "</p:extLst>");
    parts["customXml/item1.xml"] = "<data>mine</data>";
    CZipPackage::Write(file, parts);

    auto again = app->GetPresentations().Open(file.string(), 0, 0, 0);
    // The new shape goes into the very slide that holds the foreign element, so both must end up
    // in the same rewritten part.
    again->GetSlides().Item(1)->GetShapes().AddTextbox(1, 10, 10, 100, 30)->SetName("new");
    again->Save();
    again->Close();

    // Checked in the raw package, because the engine offers no view of markup it does not know.
    CZipPackage saved = CZipPackage::Open(file);
    EXPECT_EQ(saved.ReadPart("customXml/item1.xml"), "<data>mine</data>");
    EXPECT_NE(saved.ReadPart("ppt/slides/slide1.xml").find("<foo xmlns=\"urn:x\">kept</foo>"),
              std::string::npos);
    EXPECT_NE(saved.ReadPart("ppt/slides/slide1.xml").find("name=\"new\""), std::string::npos);
}

TEST_F(PptEngine, CallsOnClosedOrDeletedObjectsRaiseTheError)
{
    auto pres = NewWithSlides(2);
    auto slide = pres->GetSlides().Item(2);
    auto shape = slide->GetShapes().AddTextbox(1, 0, 0, 10, 10);
    shape->Delete();
    EXPECT_THROW(shape->GetName(), CPptError);
    auto first = pres->GetSlides().Item(1);
    first->Delete();
    EXPECT_THROW(first->GetName(), CPptError);
    // A slide handle follows its slide, not its position: the second slide becomes number 1 once
    // the first is deleted.
    EXPECT_EQ(slide->GetSlideIndex(), 1);
    pres->Close();
    // Closing also ends the handles taken from the presentation, and a second Close is an error
    // rather than a no-op.
    EXPECT_THROW(pres->GetSlides(), CPptError);
    EXPECT_THROW(slide->GetShapes(), CPptError);
    EXPECT_THROW(pres->Close(), CPptError);
    // Out of range and missing names.
    auto other = NewWithSlides(1);
    EXPECT_THROW(other->GetSlides().Item(2), CPptError);
    EXPECT_THROW(other->GetSlides().Item(1)->GetShapes().Item("nothing"), CPptError);
    // With one slide, positions 1 and 2 are valid for adding; 3 would leave a gap.
    EXPECT_THROW(other->GetSlides().Add(3, 12), CPptError);
    EXPECT_THROW(other->Save(), CPptError); // never saved: no file name
}

TEST_F(PptEngine, SlideNamesAreUnique)
{
    auto pres = NewWithSlides(2);
    pres->GetSlides().Item(1)->SetName("Alpha");
    // Names are compared without regard to case, so this clashes with the first slide's "Alpha".
    EXPECT_THROW(pres->GetSlides().Item(2)->SetName("ALPHA"), CPptError);
    // A slide's own name is no clash, so changing just its case is allowed.
    EXPECT_NO_THROW(pres->GetSlides().Item(1)->SetName("alpha"));
    EXPECT_NE(pres->GetSlides().Item(1)->GetName(), pres->GetSlides().Item(2)->GetName());
}

TEST_F(PptEngine, InsertFromFileBringsPicturesTagsAndNames)
{
    WriteBmp(dir / "pic.bmp");
    auto source = NewWithSlides(3);
    for (int i = 1; i <= 3; ++i)
    {
        auto slide = source->GetSlides().Item(i);
        slide->SetName("Model " + std::to_string(i));
        slide->GetTags().Add("KIND", "kind " + std::to_string(i));
        // No width or height is given, so the size is taken from the picture: 4 / 96 inch times 72
        // points is 3 points.
        auto pic = slide->GetShapes().AddPicture((dir / "pic.bmp").string(), 0, -1, 20, 20);
        pic->SetName("PicturesVideo");
    }
    std::filesystem::path file = dir / "models.potx";
    source->SaveAs(file.string());
    source->Close();

    auto target = NewWithSlides(1);
    // Takes the name of a slide about to be inserted, to force the clash checked below.
    target->GetSlides().Item(1)->SetName("Model 3");
    // Slides 2 to 3 of the file go in after slide 1 and become slides 2 and 3; the result is the
    // number inserted.
    EXPECT_EQ(target->GetSlides().InsertFromFile(file.string(), 1, 2, 3), 2);
    ASSERT_EQ(target->GetSlides().GetCount(), 3);
    auto copied = target->GetSlides().Item(2);
    EXPECT_EQ(copied->GetName(), "Model 2");
    EXPECT_EQ(copied->GetTags().Item("kind"), "kind 2");
    EXPECT_EQ(copied->GetShapes().Item("PicturesVideo")->GetType(), CPptShape::kPicture);
    EXPECT_DOUBLE_EQ(copied->GetShapes().Item(1)->GetWidth(), 3); // 4 pixels at 96 per inch
    // A name already used gets a fresh one.
    EXPECT_NE(target->GetSlides().Item(3)->GetName(), "Model 3");
    // The file has three slides, so asking for the fourth is refused.
    EXPECT_THROW(target->GetSlides().InsertFromFile(file.string(), 3, 4, 4), CPptError);

    std::filesystem::path out = dir / "out.pptx";
    target->SaveAs(out.string());
    target->Close();
    CZipPackage zip = CZipPackage::Open(out);
    int media = 0;
    for (const std::string& name : zip.PartNames())
        media += name.rfind("ppt/media/", 0) == 0;
    EXPECT_EQ(media, 1); // the two slides' pictures are the same picture
    auto back = app->GetPresentations().Open(out.string(), -1, 0, 0);
    EXPECT_EQ(back->GetSlides().Item(3)->GetTags().Item("KIND"), "kind 3");

    // A model file changed since the last insert is read again.
    source = app->GetPresentations().Open(file.string(), -1, 0, 0);
    source->GetSlides().Item(2)->SetName("Changed model");
    // Opened read-only, which makes Save throw, but SaveAs to its own path goes through.
    source->SaveAs(file.string());
    source->Close();
    // One slide is inserted after slide 3, so it becomes slide 4. Its new name proves that the
    // content came from the rewritten file and not from what the first insert had read.
    ASSERT_EQ(back->GetSlides().InsertFromFile(file.string(), 3, 2, 2), 1);
    EXPECT_EQ(back->GetSlides().Item(4)->GetName(), "Changed model");
}

TEST_F(PptEngine, IdenticalPicturesAreStoredOnce)
{
    WriteBmp(dir / "pic.bmp");
    std::string other;
    {
        std::ifstream in(dir / "pic.bmp", std::ios::binary);
        other.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Both files have the same length and the same header, so a comparison by size alone would
    // take them for one picture.
    other.back() = '\x10'; // the same size, another pixel
    std::ofstream(dir / "other.bmp", std::ios::binary) << other;
    auto pres = NewWithSlides(3);
    for (int i = 1; i <= 3; ++i)
        for (const char* file : {"pic.bmp", "pic.bmp", "other.bmp"})
            pres->GetSlides().Item(i)->GetShapes().AddPicture((dir / file).string(), 0, -1, 5, 5);
    const auto out = dir / "pictures.pptx";
    pres->SaveAs(out.string());
    pres->Close();

    CZipPackage zip = CZipPackage::Open(out);
    std::set<std::string> media;
    for (const std::string& name : zip.PartNames())
        if (name.rfind("ppt/media/", 0) == 0)
            media.insert(zip.ReadPart(name));
    EXPECT_EQ(media.size(), 2u);
    // Every picture still shows its own bytes.
    auto back = app->GetPresentations().Open(out.string(), -1, 0, 0);
    for (int i = 1; i <= 3; ++i)
    {
        COpcPackage& package = back->Package();
        auto slide = back->GetSlides().Item(i);
        // A multiset keeps equal entries apart, so two relationships that lead to the same bytes
        // still count as two. Each slide should give three entries: pic.bmp twice and other.bmp
        // once.
        std::multiset<std::string> pictures;
        for (const auto& [id, target] : package.RelsOfType(slide->Part(), COfficeXml::kRelImage))
            pictures.insert(package.GetBytes(target));
        EXPECT_EQ(pictures.size(), 3u);
        EXPECT_EQ(pictures.count(other), 1u);
    }
}

namespace
{

// Binary mode keeps the bytes as they are, without newline translation. A file that cannot be
// opened gives an empty string.
std::string Slurp(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST_F(PptEngine, HeldFilesRefuseSaveAsAndCopies)
{
    auto held = NewWithSlides(1);
    std::filesystem::path file = dir / "held.pptx";
    // Saving ties the presentation to this file, which it then holds until it is closed.
    held->SaveAs(file.string());
    auto other = NewWithSlides(1);
    EXPECT_THROW(other->SaveAs(file.string()), CPptError);
    std::filesystem::path copy = dir / "copy.pptx";
    other->SaveAs(copy.string());
    // A held target is reported by returning false; the failures further down throw instead.
    EXPECT_FALSE(CPptApplication::CopyPresentationFile(copy, file));
    EXPECT_NO_THROW(held->SaveAs(file.string())); // its own file
    held->Close();
    EXPECT_TRUE(CPptApplication::CopyPresentationFile(copy, file));
    // A copy that fails says why and leaves the file, and nothing beside it.
    const std::string before = Slurp(file);
    // The copy is first written beside the target under this name. A directory in its place makes
    // that step fail while the target itself is still untouched.
    std::filesystem::create_directory(dir / "held.pptx.copying");
    EXPECT_THROW(CPptApplication::CopyPresentationFile(copy, file), CPptError);
    std::filesystem::remove(dir / "held.pptx.copying");
    EXPECT_THROW(CPptApplication::CopyPresentationFile(dir / "missing.pptx", file), CPptError);
    EXPECT_FALSE(std::filesystem::exists(dir / "held.pptx.copying"));
    EXPECT_EQ(Slurp(file), before);
}

TEST_F(PptEngine, ReadOnlyAndUntitledOpens)
{
    auto pres = NewWithSlides(1);
    std::filesystem::path file = dir / "ro.pptx";
    pres->SaveAs(file.string());
    pres->Close();
    // The first argument after the path asks for read-only, the second for an untitled copy, the
    // third for a window; -1 stands for true.
    auto ro = app->GetPresentations().Open(file.string(), -1, 0, 0);
    EXPECT_THROW(ro->Save(), CPptError);
    // An untitled open takes the content but not the path, so Save has no file to write to.
    auto untitled = app->GetPresentations().Open(file.string(), 0, -1, 0);
    EXPECT_EQ(untitled->GetPath(), "");
    EXPECT_THROW(untitled->Save(), CPptError);
    EXPECT_THROW(app->GetPresentations().Open((dir / "missing.pptx").string()), CPptError);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // open below.
    std::ofstream(dir / "junk.pptx") << "not a zip";
    EXPECT_THROW(app->GetPresentations().Open((dir / "junk.pptx").string()), CPptError);
}

TEST_F(PptEngine, EventsFireFromTheEnginesOwnCalls)
{
    Recorder recorder(app);
    auto first = app->GetPresentations().Add(-1);
    std::filesystem::path file = dir / "ev.pptx";
    first->GetSlides().Add(1, 12);
    // The first presentation is named ev.pptx from here on, which is why both close events below
    // carry the same name.
    first->SaveAs(file.string());
    auto second = app->GetPresentations().Open(file.string());
    // A close handler that closes another presentation sees consistent
    // collections: the closing one is still counted.
    std::vector<int> counts;
    // Closing the second calls this with 2 counted, and closing the first from inside calls it
    // again, still with 2, as neither has left the collection yet. The test on p and IsClosed
    // stops the nested call from closing anything more.
    recorder.onClose = [&](const std::shared_ptr<CPptPresentation>& p)
    {
        counts.push_back(app->GetPresentations().GetCount());
        if (p == second && !first->IsClosed())
            first->Close();
    };
    second->Close();
    EXPECT_EQ((std::vector<std::string>{"new Presentation1", "open ev.pptx", "close ev.pptx",
                                        "close ev.pptx"}),
              recorder.events);
    EXPECT_EQ((std::vector<int>{2, 2}), counts);
    app->Unadvise(recorder.m_cookie);
    app->GetPresentations().Add(0);
    // Four events were recorded before the sink was removed, and the presentation added since must
    // not make a fifth.
    EXPECT_EQ(recorder.events.size(), 4u);
}

TEST_F(PptEngine, SelectionFollowsTheApi)
{
    // The window is needed, since the active presentation and the selection belong to one. The
    // recorder comes after it and so misses the event of its creation.
    auto pres = NewWithSlides(3, -1);
    Recorder recorder(app);
    EXPECT_EQ(app->GetActivePresentation(), pres);
    auto selection = app->GetActiveWindow()->GetSelection();
    EXPECT_EQ(selection.GetSlideRange().GetSlideIndex(), 1);
    // A new window starts with slide 1 selected and no shape, and asking for shapes then is an
    // error, not an empty range.
    EXPECT_THROW(selection.GetShapeRange(), CPptError);
    pres->GetSlides().Item(3)->Select();
    auto shape = pres->GetSlides().Item(3)->GetShapes().AddTextbox(1, 1, 1, 50, 20);
    shape->SetName("OptionC");
    shape->Select();
    EXPECT_EQ(app->GetActiveWindow()->GetSelection().GetShapeRange().GetName(), "OptionC");
    // There is a single slide event, because selecting a shape on the slide already selected does
    // not change the slide.
    EXPECT_EQ((std::vector<std::string>{"slide 3", "window", "window"}), recorder.events);
    // With a shape selected, the slide range still means the slide it stands on, so this deletes
    // slide 3 and the selection falls back to slide 2.
    app->GetActiveWindow()->GetSelection().GetSlideRange().Delete();
    EXPECT_EQ(pres->GetSlides().GetCount(), 2);
    EXPECT_EQ(app->GetActiveWindow()->GetSelection().GetSlideRange().GetSlideIndex(), 2);
    // A presentation without a window is never the active one.
    app->GetPresentations().Add(0);
    EXPECT_EQ(app->GetActivePresentation(), pres);
    pres->Close();
    // The presentation without a window is still open, yet the call throws rather than returning
    // it.
    EXPECT_THROW(app->GetActivePresentation(), CPptError);
}

TEST_F(PptEngine, SlideShowRunsToTheEndFiringEverySlide)
{
    auto pres = NewWithSlides(3);
    Recorder recorder(app);
    // Starting the show already fires the event for its first slide, the first "next 1" in the
    // list below.
    auto show = pres->GetSlideShowSettings()->Run();
    EXPECT_EQ(app->GetSlideShowWindows().GetCount(), 1);
    auto view = show->GetView();
    view->Next();
    view->Previous();
    view->GotoSlide(3);
    // The refused jump leaves the show on slide 3, so the following Next runs off the end.
    EXPECT_THROW(view->GotoSlide(4), CPptError);
    view->Next(); // past the last slide
    EXPECT_EQ(view->GetState(), CPptSlideShowView::kDone);
    EXPECT_THROW(view->GetSlide(), CPptError);
    view->Exit(); // ending twice fires nothing more
    EXPECT_EQ((std::vector<std::string>{"next 1", "next 2", "next 1", "next 3", "end"}),
              recorder.events);
    EXPECT_EQ(app->GetSlideShowWindows().GetCount(), 0);
    EXPECT_THROW(app->GetSlideShowWindows().Item(1), CPptError);
    // A presentation without slides cannot start a show.
    EXPECT_THROW(NewWithSlides(0)->GetSlideShowSettings()->Run(), CPptError);
}

TEST_F(PptEngine, LoopingShowAndClosingEndsIt)
{
    auto pres = NewWithSlides(2);
    Recorder recorder(app);
    // Without this the second Next would end the show; with it the two slides go 1, 2 and back to
    // 1.
    pres->GetSlideShowSettings()->LoopUntilStopped = -1;
    auto view = pres->GetSlideShowSettings()->Run()->GetView();
    view->Next();
    view->Next();
    EXPECT_EQ(view->GetSlide()->GetSlideIndex(), 1);
    // Closing ends the running show first, so "end" comes before "close".
    pres->Close();
    EXPECT_EQ(
        (std::vector<std::string>{"next 1", "next 2", "next 1", "end", "close Presentation1"}),
        recorder.events);
}

TEST_F(PptEngine, QuitEndsTheApplicationForEveryDriver)
{
    auto pres = NewWithSlides(1);
    app->Quit();
    EXPECT_TRUE(pres->IsClosed());
    EXPECT_THROW(app->GetPresentations(), CPptError);
    auto fresh = CPptApplication::Connect();
    // The old application is still held by app, so its address cannot have been reused and
    // different pointers do mean different objects.
    EXPECT_NE(fresh, app);
    EXPECT_EQ(fresh->GetPresentations().GetCount(), 0);
    // TearDown calls Quit through app, and the old application has already ended.
    app = fresh;
}

TEST_F(PptEngine, CopiedShapesPasteWithTheirPictures)
{
    WriteBmp(dir / "pic.bmp");
    auto from = NewWithSlides(1);
    auto pic = from->GetSlides().Item(1)->GetShapes().AddPicture((dir / "pic.bmp").string(), 0, -1,
                                                                 5, 5, 40, 20);
    // The size of 40 by 20 was given on purpose: the bitmap's own width would be 3 points, so the
    // 40 checked later must come from the copied shape.
    pic->SetName("Oval");
    pic->Copy();
    // The source is closed before the paste, so the copied shape has to carry the picture's bytes
    // with it.
    from->Close();
    auto to = NewWithSlides(1);
    auto pasted = to->GetSlides().Item(1)->GetShapes().Paste();
    ASSERT_EQ(pasted.size(), 1u);
    pasted[0]->SetName("Oval1");
    EXPECT_DOUBLE_EQ(pasted[0]->GetWidth(), 40);
    std::filesystem::path out = dir / "pasted.pptx";
    to->SaveAs(out.string());
    CZipPackage zip = CZipPackage::Open(out);
    // The picture is stored as a part of the new package and keeps the extension of its format.
    EXPECT_TRUE(zip.HasPart("ppt/media/image1.bmp"));
}
