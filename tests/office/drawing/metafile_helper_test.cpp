// Metafiles are drawn by a helper process: a helper that fails, stalls,
// swells or answers nonsense costs its picture only, within the limits, and
// the program goes on. The real helper's own limits are met by the hostile
// decks (tests/render/hostile_pictures_test.cpp).
#include "office/drawing/CMetafileHelper.h"
#include "office/drawing/CMetafilePicture.h"
#include "office/package/COpcPackage.h"
#include "tests/support/HostileWork.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

std::string LibreOfficeEmf()
{
    std::ifstream in(testing_support::TestData() / "slides" / "metafiles" / "shape.emf",
                     std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Points the program at another helper while it lives.
class OtherHelper
{
public:
    explicit OtherHelper(const std::string& path) : m_was(CMetafileHelper::Path())
    {
        setenv("BUNTO_METAFILE_HELPER", path.c_str(), 1);
    }
    ~OtherHelper() { setenv("BUNTO_METAFILE_HELPER", m_was.c_str(), 1); }

private:
    std::string m_was;
};

} // namespace

TEST(MetafileHelper, AHelperThatFailsStallsOrSwellsCostsOnlyItsPicture)
{
    const std::string emf = LibreOfficeEmf();
    ASSERT_FALSE(emf.empty());
    testing_support::TempDir dir;
    const struct
    {
        const char* what;
        const char* script; // the helper, a shell script
        const char* said;
        double seconds; // the most it may take
    } cases[] = {
        {"ends at once", "exit 3", "failed (status 3)", 3},
        {"is killed", "kill -TERM $$", "failed (signal 15)", 3},
        {"never answers", "exec sleep 60", "waited 2 s without working and was stopped", 6},
        // dd holds a gigabyte at once (and the socket, on 3, open).
        {"takes memory without end", "exec dd if=/dev/zero of=/dev/null bs=1G count=100 3>&1",
         "took more than 480 MB", 30},
        {"answers with the request", "exec cat", "came back as what cannot be so", 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::filesystem::path script = dir / "helper";
        std::filesystem::remove(script);
        std::ofstream(script) << "#!/bin/sh\n" << c.script << "\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        OtherHelper helper(script.string());
        cairo_surface_t* out = nullptr;
        int halvings = 0;
        double w = 0, h = 0;
        const auto start = std::chrono::steady_clock::now();
        const std::string why = CMetafilePicture::Draw(emf, 200, 100, out, halvings, w, h);
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(out, nullptr);
        EXPECT_NE(why.find(c.said), std::string::npos) << why;
        EXPECT_LT(took, c.seconds * testing_support::BuildSlowdown());
    }
    // Without its helper a metafile is left out, and says why.
    OtherHelper missing((dir / "none").string());
    cairo_surface_t* out = nullptr;
    int halvings = 0;
    double w = 0, h = 0;
    EXPECT_NE(CMetafilePicture::Draw(emf, 200, 100, out, halvings, w, h).find("missing"),
              std::string::npos);
    EXPECT_EQ(out, nullptr);
}

// The helper hands back what the libraries draw in the program itself.
TEST(MetafileHelper, TheHelperDrawsWhatTheLibrariesDraw)
{
    const std::string emf = LibreOfficeEmf();
    cairo_surface_t *there = nullptr, *here = nullptr;
    int halvingsThere = 0, halvingsHere = 0;
    double wThere = 0, hThere = 0, wHere = 0, hHere = 0;
    ASSERT_EQ(CMetafilePicture::Draw(emf, 300, 150, there, halvingsThere, wThere, hThere), "");
    ASSERT_EQ(CMetafilePicture::DrawHere(emf, 300, 150, here, halvingsHere, wHere, hHere), "");
    EXPECT_EQ(halvingsThere, halvingsHere);
    EXPECT_DOUBLE_EQ(wThere, wHere);
    EXPECT_DOUBLE_EQ(hThere, hHere);
    const int width = cairo_image_surface_get_width(here),
              height = cairo_image_surface_get_height(here);
    ASSERT_EQ(cairo_image_surface_get_width(there), width);
    ASSERT_EQ(cairo_image_surface_get_height(there), height);
    const int stride = cairo_image_surface_get_stride(here);
    int differing = 0;
    for (int y = 0; y < height; ++y)
        differing +=
            std::memcmp(cairo_image_surface_get_data(here) + y * stride,
                        cairo_image_surface_get_data(there) + y * stride, size_t(width) * 4) != 0;
    EXPECT_EQ(differing, 0);
    cairo_surface_destroy(there);
    cairo_surface_destroy(here);
}

// The helper kept between pictures gives each its own processor time: a
// picture that runs away after good ones is stopped, and those after it
// are drawn by a new helper.
TEST(MetafileHelper, EachPictureHasItsOwnLimitsInTheKeptHelper)
{
    const std::string good = LibreOfficeEmf();
    const std::string runaway = COpcPackage::Load(testing_support::TestData() / "hostile" /
                                                  "pptx-emf-50k-fullframe-ellipses-over-time.pptx")
                                    .GetBytes("ppt/media/image1.emf");
    for (const std::string* bytes : {&good, &good, &runaway, &good})
    {
        cairo_surface_t* out = nullptr;
        int halvings = 0;
        double w = 0, h = 0;
        const std::string why = CMetafilePicture::Draw(*bytes, 300, 150, out, halvings, w, h);
        if (bytes == &runaway)
            EXPECT_NE(why.find("processor time"), std::string::npos) << why;
        else
            EXPECT_EQ(why, "");
        EXPECT_EQ(out != nullptr, bytes == &good);
        if (out)
            cairo_surface_destroy(out);
    }
}
