// Opening and saving decks of growing size with the presentation engine:
// the time per slide at 100 and 1,000 slides (the same when the cost grows
// linearly), and open + save of 800 slides against LibreOffice's round trip
// of the same deck; then a deck with one photograph on each of 200 slides:
// its size, against the picture's own, and how long saving it takes.
#include "app/HeapPolicy.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptPresentations.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptShapes.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlides.h"
#include "office/pptx/CPptTextFrame.h"
#include "office/pptx/CPptTextRange.h"
#include "tests/support/OutsideReaders.h"

#include <wx/image.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

namespace
{

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// A deck of `slides` slides, each with a title and a few shapes.
std::filesystem::path MakeDeck(CPptApplication& app, int slides,
                               const testing_support::TempDir& dir)
{
    auto pres = app.GetPresentations().Add(0);
    for (int n = 1; n <= slides; ++n)
    {
        auto slide = pres->GetSlides().Add(n, 12);
        for (int s = 0; s < 4; ++s)
            slide->GetShapes()
                .AddTextbox(1, 20 + 50 * s, 40, 200, 40)
                ->GetTextFrame()
                .GetTextRange()
                .SetText("Slide " + std::to_string(n) + " text " + std::to_string(s));
    }
    const auto path = dir / ("deck" + std::to_string(slides) + ".pptx");
    pres->SaveAs(path.string());
    pres->Close();
    return path;
}

// Open and save, best of three runs (the machine is shared).
double OpenSave(CPptApplication& app, const std::filesystem::path& deck,
                const testing_support::TempDir& dir)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run)
    {
        const auto start = Clock::now();
        auto pres = app.GetPresentations().Open(deck.string(), 0, 0, 0);
        pres->SaveAs((dir / "saved.pptx").string());
        pres->Close();
        best = std::min(best, Seconds(start, Clock::now()));
    }
    return best;
}

// A photograph-like JPEG of about 200 kB: noise does not compress further.
std::filesystem::path MakePhoto(const testing_support::TempDir& dir)
{
    wxImage image(640, 480);
    std::mt19937 random(11);
    unsigned char* data = image.GetData();
    for (int i = 0; i < 640 * 480 * 3; ++i)
        data[i] = static_cast<unsigned char>((i / 3 % 640) / 3 + random() % 64);
    image.SetOption(wxIMAGE_OPTION_QUALITY, 80);
    const auto path = dir / "photo.jpg";
    image.SaveFile(path.string(), wxBITMAP_TYPE_JPEG);
    return path;
}

void PictureOnEverySlide(CPptApplication& app, const testing_support::TempDir& dir)
{
    const auto photo = MakePhoto(dir);
    auto pres = app.GetPresentations().Add(0);
    for (int n = 1; n <= 200; ++n)
        pres->GetSlides().Add(n, 12)->GetShapes().AddPicture(photo.string(), 0, -1, 10, 10);
    const auto path = dir / "photos.pptx";
    const auto start = Clock::now();
    pres->SaveAs(path.string());
    const double save = Seconds(start, Clock::now());
    pres->Close();
    std::printf(
        "one %.0f kB picture on 200 slides: deck %.0f kB (%.1fx the picture), saved in "
        "%.3f s\n",
        std::filesystem::file_size(photo) / 1024.0, std::filesystem::file_size(path) / 1024.0,
        double(std::filesystem::file_size(path)) / double(std::filesystem::file_size(photo)), save);
}

} // namespace

int main(int, char** argv)
{
    UseHugePagesForHeap(argv); // as the program starts
    KeepFreedMemoryForReuse();
    wxInitializer wx;
    wxInitAllImageHandlers();
    testing_support::TempDir dir;
    auto app = CPptApplication::Connect();
    const int sizes[] = {100, 800, 1000};
    double perSlide[3] = {};
    double eight = 0;
    std::filesystem::path deck800;
    for (int i = 0; i < 3; ++i)
    {
        const auto deck = MakeDeck(*app, sizes[i], dir);
        const double seconds = OpenSave(*app, deck, dir);
        perSlide[i] = seconds / sizes[i];
        std::printf("%d slides: open + save %.3f s, %.2f ms per slide\n", sizes[i], seconds,
                    perSlide[i] * 1000);
        if (sizes[i] == 800)
            eight = seconds, deck800 = deck;
    }
    double office = 0;
    if (testing_support::HasLibreOffice())
    {
        testing_support::TempDir profile;
        const auto start = Clock::now();
        const auto converted = testing_support::ConvertWithLibreOffice({deck800}, "pptx", profile);
        office = Seconds(start, Clock::now());
        if (converted.empty() || converted.front().empty())
            office = 0;
    }
    std::printf("per slide at 1,000 against 100 slides: %.2fx (1.0 when linear)\n",
                perSlide[2] / perSlide[0]);
    if (office > 0)
        std::printf("800 slides: engine %.3f s, LibreOffice round trip %.3f s: engine %.2fx "
                    "LibreOffice's time\n",
                    eight, office, eight / office);
    else
        std::printf("800 slides: engine %.3f s; LibreOffice did not convert the deck\n", eight);
    PictureOnEverySlide(*app, dir);
    return 0;
}
