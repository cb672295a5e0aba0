// The program draws every slide as LibreOffice draws it: LibreOffice's own
// presentation templates, the shipped presentations and templates, a quiz
// saved by the program's own editor, the small decks of one drawing feature
// each in tests/data/slides and the decks other programs wrote in
// tests/data/slides/producers and the office suite saved in
// tests/data/slides/office-suite. Each slide is held against LibreOffice's
// drawing by compare-slides.sh; a slide listed in departures.txt, where
// LibreOffice departs from what the file says, may differ, and a slide
// listed in known-failing.txt must still fail until the renderer mends it.
#include "tests/support/OutsideReaders.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using namespace testing_support;

// "Deck slide N" of every slide a list names ("Deck N: why", # comments).
std::set<std::string> ListedSlides(const char* list)
{
    std::set<std::string> out;
    std::ifstream in(SourceDir() / "tests/slides" / list);
    std::string line;
    static const std::regex entry(R"(^(\S+) (\d+):)");
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, entry))
            out.insert(m[1].str() + " slide " + m[2].str());
    return out;
}

struct Verdict
{
    std::string lines; // the script's lines
    std::vector<std::string> failed;
    std::vector<std::string> passed;
    bool ran = false;
};

// Runs the comparison of one deck in a folder of its own, against
// LibreOffice's PDF of it (converted by the script where `pdf` is empty).
Verdict Compare(const fs::path& deck, const fs::path& work, const fs::path& pdf)
{
    Verdict v;
    std::string out;
    const int status = RunProgram(
        {"/bin/bash", (SourceDir() / "tests/slides/compare-slides.sh").string(),
         (BinDir() / "bunto-render").string(), deck.string(), work.string(), pdf.string()},
        out);
    v.lines = out;
    v.ran = status == 0 || status == 1;
    static const std::regex verdict(R"(^(\S+ slide \d+):.*: (pass|FAIL)$)");
    std::istringstream lines(out);
    std::string line;
    std::smatch m;
    while (std::getline(lines, line))
        if (std::regex_match(line, m, verdict))
            (m[2] == "FAIL" ? v.failed : v.passed).push_back(m[1]);
    if (status == 1 && v.failed.empty())
        v.ran = false; // the script stopped before it compared
    return v;
}

// LibreOffice's PDF of each deck. LibreOffice takes far longer to start
// than to convert a deck, so a few runs side by side convert them all.
// Empty where a deck was not converted: its comparison converts it alone.
std::vector<fs::path> ConvertAll(const std::vector<fs::path>& decks, const TempDir& dir)
{
    const size_t runs = std::min(SideBySide(4), decks.size());
    std::vector<LibreOfficeConversion> conversions(runs);
    std::vector<std::set<fs::path>> names(runs);
    // Where each deck went: its run and its place there; runs when none.
    std::vector<std::pair<size_t, size_t>> places;
    for (size_t i = 0; i < decks.size(); ++i)
    {
        const size_t run = i % runs;
        // Two decks of one name in a run would write one PDF.
        if (!names[run].insert(decks[i].stem()).second)
        {
            places.emplace_back(runs, 0);
            continue;
        }
        places.emplace_back(run, conversions[run].files.size());
        conversions[run].files.push_back(decks[i]);
        conversions[run].format = "pdf";
    }
    const auto converted = ConvertWithLibreOfficeSideBySide(conversions, dir);
    std::vector<fs::path> pdfs;
    for (const auto& [run, k] : places)
        pdfs.push_back(run < runs ? converted[run][k] : fs::path());
    return pdfs;
}

// Compares the decks a few at a time and checks every failure is a listed
// departure or known failure, and that no known failure passes unnoticed.
void CompareAll(const std::vector<fs::path>& decks, const TempDir& dir)
{
    ASSERT_FALSE(decks.empty());
    const std::set<std::string> departures = ListedSlides("departures.txt");
    const std::set<std::string> knownFailing = ListedSlides("known-failing.txt");
    const std::vector<fs::path> pdfs = ConvertAll(decks, dir);
    const size_t atOnce = SideBySide(4);
    std::vector<std::future<Verdict>> running;
    std::vector<Verdict> verdicts;
    for (size_t i = 0; i < decks.size(); ++i)
    {
        const fs::path work = dir / ("deck" + std::to_string(i));
        running.push_back(std::async(std::launch::async, Compare, decks[i], work, pdfs[i]));
        if (running.size() == atOnce || i + 1 == decks.size())
        {
            for (auto& r : running)
                verdicts.push_back(r.get());
            running.clear();
        }
    }
    for (size_t i = 0; i < decks.size(); ++i)
    {
        const Verdict& v = verdicts[i];
        std::cout << v.lines;
        EXPECT_TRUE(v.ran) << decks[i] << " was not compared:\n" << v.lines;
        for (const std::string& slide : v.failed)
            EXPECT_TRUE(departures.count(slide) || knownFailing.count(slide))
                << slide << " is not drawn as LibreOffice draws it";
        for (const std::string& slide : v.passed)
            EXPECT_FALSE(knownFailing.count(slide))
                << slide << " is drawn as LibreOffice draws it now: take it off known-failing.txt";
    }
}

// Every *.pptx of a folder, sorted.
std::vector<fs::path> DecksIn(const fs::path& folder)
{
    std::vector<fs::path> decks;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".pptx")
            decks.push_back(entry.path());
    std::sort(decks.begin(), decks.end());
    return decks;
}

class SlidesCompareTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(HasLibreOffice()) << kNoLibreOffice; }
    TempDir m_dir;
};

TEST_F(SlidesCompareTest, LibreOfficesOwnTemplatesAreDrawnAsLibreOfficeDrawsThem)
{
    const fs::path folder = "/usr/lib/libreoffice/share/template/common/presnt";
    std::vector<fs::path> templates;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".otp")
                templates.push_back(entry.path());
    std::sort(templates.begin(), templates.end());
    // Conversions side by side, each its own LibreOffice.
    std::vector<LibreOfficeConversion> conversions(SideBySide(4));
    for (size_t i = 0; i < templates.size(); ++i)
        conversions[i % conversions.size()].files.push_back(templates[i]);
    for (auto& c : conversions)
        c.format = "pptx";
    std::vector<fs::path> decks;
    for (const auto& converted : ConvertWithLibreOfficeSideBySide(conversions, m_dir))
        for (const fs::path& deck : converted)
            if (!deck.empty())
                decks.push_back(deck);
    EXPECT_EQ(decks.size(), templates.size());
    CompareAll(decks, m_dir);
}

TEST_F(SlidesCompareTest, ShippedPresentationsAndTemplatesAreDrawnAsLibreOfficeDrawsThem)
{
    std::vector<fs::path> decks;
    for (const char* folder : {"Systems/module", "Systems/paper_base"})
        for (const auto& entry : fs::directory_iterator(BinDir() / folder))
            if (entry.path().extension() == ".pptx" || entry.path().extension() == ".potx")
                decks.push_back(entry.path());
    std::sort(decks.begin(), decks.end());
    CompareAll(decks, m_dir);
}

TEST_F(SlidesCompareTest, EachDrawingFeatureIsDrawnAsLibreOfficeDrawsIt)
{
    CompareAll(DecksIn(TestData() / "slides"), m_dir);
}

TEST_F(SlidesCompareTest, DecksThatOtherProgramsWroteAreDrawnAsLibreOfficeDrawsThem)
{
    // Written by a JavaScript library that teachers' tools use, as its
    // generator beside them says.
    CompareAll(DecksIn(TestData() / "slides/producers"), m_dir);
}

TEST_F(SlidesCompareTest, DecksThatTheOfficeSuiteSavedAreDrawnAsLibreOfficeDrawsThem)
{
    // One feature a deck, each cut from a deck the big office suite saved.
    CompareAll(DecksIn(TestData() / "slides/office-suite"), m_dir);
}

TEST_F(SlidesCompareTest, TheComparisonTellsApartSmallFaultsThatAnAverageHides)
{
    // Each slide of wrong.pptx is its slide of right.pptx with one fault,
    // both drawn by LibreOffice: a scatter chart left out but for its title,
    // data labels left out, white text drawn black, a link in the link
    // colour where it keeps its run's colour. Reduced to 96 pixels, all but
    // the chart measure as close as two drawings of one slide.
    const fs::path folder = TestData() / "slides/faults";
    const std::vector<fs::path> pdfs =
        ConvertWithLibreOffice({folder / "right.pptx", folder / "wrong.pptx"}, "pdf", m_dir);
    ASSERT_EQ(pdfs.size(), 2u);
    std::vector<fs::path> pages[2];
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_FALSE(pdfs[i].empty()) << "LibreOffice did not convert " << i;
        const fs::path prefix = m_dir / (i ? "wrong" : "right");
        std::string out;
        ASSERT_EQ(RunProgram({"/usr/bin/pdftoppm", "-png", "-scale-to-x", "960", "-scale-to-y",
                              "-1", pdfs[i].string(), prefix.string()},
                             out),
                  0);
        for (size_t k = 1; k <= PdfPageCount(pdfs[i]); ++k)
            pages[i].push_back(prefix.string() + "-" + std::to_string(k) + ".png");
    }
    ASSERT_EQ(pages[0].size(), 4u);
    ASSERT_EQ(pages[1].size(), pages[0].size());
    for (size_t k = 0; k < pages[0].size(); ++k)
    {
        std::string out;
        const int status =
            RunProgram({"/bin/bash", (SourceDir() / "tests/slides/compare-slides.sh").string(),
                        "--pair", pages[0][k].string(), pages[1][k].string(),
                        "fault " + std::to_string(k + 1), (m_dir / "pair").string()},
                       out);
        std::cout << out;
        EXPECT_EQ(status, 1) << "the fault of slide " << k + 1 << " was not seen: " << out;
    }
}

TEST_F(SlidesCompareTest, AQuizSavedByTheEditorWithPicturesIsDrawnAsLibreOfficeDrawsIt)
{
    // Made as a teacher makes one, on MT310 with the default question
    // template: five questions added in the question-setting editor (four
    // options, true or false, six options in two columns, a teaching plan),
    // and a picture on four of them, put through the slide window's Insert
    // Picture and dragged into place: one PNG twice (once resized), a PNG
    // with see-through parts and a JPEG. Saved from the editor.
    CompareAll({TestData() / "slides/quizzes/quiz-with-pictures.pptx"}, m_dir);
}

} // namespace
