// The presentation reader on damaged packages: every file either opens and
// saves, or ends in the engine's own error.
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptTextFrame.h"
#include "office/pptx/CPptTextRange.h"
#include "tests/fuzz/FuzzRounds.h"
#include "tests/fuzz/PackageFuzzer.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace
{

// The files are sorted because a directory is listed in no fixed order; without that, a round's
// seed, and the first one used for the zip bomb, could differ between machines.
std::vector<fs::path> Seeds()
{
    std::vector<fs::path> seeds;
    for (const char* folder : {"Systems/module", "Systems/paper_base"})
        for (const auto& entry : fs::directory_iterator(testing_support::BinDir() / folder))
        {
            const std::string ext = entry.path().extension().string();
            if (ext == ".pptx" || ext == ".potx")
                seeds.push_back(entry.path());
        }
    std::sort(seeds.begin(), seeds.end());
    return seeds;
}

// True means the package was handled, whether it was read and saved or refused with CPptError or
// the package's own error. False, with the reason in failure, is left for any other standard
// exception and for a saved file that does not open again.
bool OpenReadSave(CPptApplication& app, const std::string& bytes,
                  const testing_support::TempDir& dir, std::string& failure)
{
    const fs::path in = dir / "in.pptx";
    std::ofstream(in, std::ios::binary) << bytes;
    // Both stand outside the try block, as the steps after it need to know how far the reading
    // came.
    std::shared_ptr<CPptPresentation> pres;
    bool saved = false;
    try
    {
        pres = app.GetPresentations().Open(in.string(), 0, 0, 0);
        auto slides = pres->GetSlides();
        for (int s = 1; s <= slides.GetCount(); ++s)
        {
            auto shapes = slides.Item(s)->GetShapes();
            for (int i = 1; i <= shapes.GetCount(); ++i)
                if (auto shape = shapes.Item(i); shape->GetHasTextFrame())
                    shape->GetTextFrame().GetTextRange().GetText();
        }
        pres->SaveAs((dir / "out.pptx").string());
        // Set only once SaveAs has returned, so a file left half written by an error is not opened
        // again below. An error from Close after this point still leaves the saved file to be
        // checked.
        saved = true;
        pres->Close();
    }
    catch (const CPptError&)
    {
    }
    catch (const CZipPackage::CError&)
    {
    }
    catch (const std::exception& e)
    {
        failure = e.what();
        return false;
    }
    // Closes a deck whose reading stopped partway, so that it does not stay open in the
    // application the rounds share.
    if (pres)
        try
        {
            pres->Close();
        }
        catch (const CPptError&)
        {
        }
    // What the engine wrote, it opens again.
    if (saved)
        try
        {
            // Here even the engine's own error is a failure, since this input is its own output
            // and not a damaged file.
            app.GetPresentations().Open((dir / "out.pptx").string(), 0, 0, 0)->Close();
        }
        catch (const std::exception& e)
        {
            failure = std::string("the saved file is refused: ") + e.what();
            return false;
        }
    return true;
}

} // namespace

TEST(PptxReaderFuzz, DamagedPackagesEndInTheEnginesError)
{
    testing_support::TempDir dir;
    auto app = CPptApplication::Connect();
    const auto seeds = Seeds();
    ASSERT_GE(seeds.size(), 5u);
    PackageFuzzer().Rounds(seeds, FuzzRounds::Count(120, 40),
                           [&](const std::string& bytes, std::string& failure)
                           { return OpenReadSave(*app, bytes, dir, failure); });
}

TEST(PptxReaderFuzz, ZipBombIsRefusedBeforeInflating)
{
    testing_support::TempDir dir;
    auto app = CPptApplication::Connect();
    std::string failure;
    // The engine's own refusal gives true; running out of memory would arrive as std::bad_alloc
    // and give false.
    EXPECT_TRUE(OpenReadSave(*app, PackageFuzzer::ZipBomb(PackageFuzzer::ReadFile(Seeds().front())),
                             dir, failure))
        << failure;
}
