// Files made to hurt the readers: each ends in a clear message or a clean
// read, quickly and in little memory, whatever the engine.
#include "office/CPptApplication.h"
#include "office/CPptError.h"
#include "office/CPptPackage.h"
#include "office/CPptPresentation.h"
#include "office/CPptShape.h"
#include "office/CPptSlide.h"
#include "office/CXlsxError.h"
#include "office/CXlsxWorkbook.h"
#include "office/CXmlNesting.h"
#include "office/CZipPackage.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace
{

fs::path Hostile(const std::string& name)
{
    return testing_support::TestData() / "hostile" / name;
}

// Runs `work` in a child process whose address space is capped, so a reader
// that inflates or builds without bound fails there instead of taking the
// machine; true when the child finished normally. The sanitizers reserve
// address space of their own, so the cap is left off under them.
bool WithinMemory(size_t megabytes, const std::function<void()>& work)
{
    const pid_t child = fork();
    if (child == 0)
    {
#if !defined(__SANITIZE_ADDRESS__)
        rlimit limit{megabytes << 20, megabytes << 20};
        setrlimit(RLIMIT_AS, &limit);
#else
        (void)megabytes;
#endif
        try
        {
            work();
        }
        catch (...)
        {
            _exit(2);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string ErrorOf(const std::function<void()>& work)
{
    try
    {
        work();
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    return "";
}

} // namespace

TEST(XmlNesting, DepthCountsElementsOnly)
{
    const struct
    {
        std::string text;
        int depth;
    } cases[] = {
        {"<a><b><c/></b></a>", 2},
        {"<?xml version=\"1.0\"?><a x=\"1>2\" y='/>'><b></b></a>", 2},
        {"<a><!-- <b><c><d> --><![CDATA[<e><f>]]></a>", 1},
        {"<!DOCTYPE a [<!ELEMENT a ANY>]><a><?pi <x>?><b/></a>", 1},
        {"<a><b></b><b><c></c></b></a>", 3},
        {"text only", 0},
        {"<a><b><c>", 3}, // unclosed: the parser refuses it later
        {std::string("<\0a\0>\0<\0b\0/\0>\0<\0/\0a\0>\0", 20), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CXmlNesting::Depth(c.text, 100), c.depth) << c.text;

    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<n>";
    EXPECT_EQ(CXmlNesting::Depth(deep), CXmlNesting::kMaxDepth + 1); // stops past the bound
    EXPECT_TRUE(CXmlNesting::TooDeep(deep));
    EXPECT_FALSE(CXmlNesting::TooDeep(deep.substr(0, 3 * CXmlNesting::kMaxDepth)));
}

TEST(HostileFiles, DeeplyNestedWorkbookPartsAreRefusedNamingThePart)
{
    const struct
    {
        const char* file;
        const char* part;
    } cases[] = {
        {"xlsx-row-with-200k-nested-elements-stack-overflow.xlsx", "xl/worksheets/sheet1.xml"},
        {"xlsx-sheetData-200k-nested-stack-overflow-on-save.xlsx", "xl/worksheets/sheet1.xml"},
        {"xlsx-styles-fonts-200k-nested-stack-overflow-on-save.xlsx", "xl/styles.xml"},
    };
    TempDir dir;
    for (const auto& c : cases)
    {
        const std::string error = ErrorOf(
            [&]
            {
                try
                {
                    CXlsxWorkbook::Open(Hostile(c.file))->SaveAs(dir / "out.xlsx");
                }
                catch (const CXlsxError& e)
                {
                    throw std::runtime_error(e.what());
                }
                throw std::logic_error("no error");
            });
        EXPECT_EQ(error, CXmlNesting::Message(c.part)) << c.file;
    }
}

TEST(HostileFiles, PartNamesOutsideThePackageAreDroppedByBothEngines)
{
    const std::string bytes =
        ReadBytes(Hostile("xlsx-part-names-outside-the-package-kept-on-save.xlsx"));
    const CZipPackage package = CZipPackage::OpenBytes(bytes);
    for (const std::string& name : package.PartNames())
        EXPECT_TRUE(CZipPackage::IsSafePartName(name)) << name;
    EXPECT_TRUE(package.HasPart("xl/workbook.xml"));

    TempDir dir;
    CXlsxWorkbook::Open(Hostile("xlsx-part-names-outside-the-package-kept-on-save.xlsx"))
        ->SaveAs(dir / "out.xlsx");
    const CZipPackage saved = CZipPackage::Open(dir / "out.xlsx");
    for (const auto& [name, text] : saved.Parts())
        EXPECT_EQ(name.find("outside"), std::string::npos) << name;
    const CPptPackage deck = CPptPackage::FromParts(CZipPackage::OpenBytes(bytes).Parts());
    for (const std::string& name : deck.PartNames())
        EXPECT_EQ(name.find("outside"), std::string::npos) << name;
}

TEST(HostileFiles, EntriesSharingOneStreamAreRefusedBeforeInflating)
{
    const fs::path file = Hostile("zip-overlapping-entries-5x511MB-memory.pptx");
    const std::string zipError = ErrorOf([&] { CZipPackage::Open(file); });
    EXPECT_NE(zipError.find("share their data"), std::string::npos) << zipError;
    EXPECT_NE(ErrorOf([&] { CZipPackage::OpenBytes(ReadBytes(file)); }).find("share their data"),
              std::string::npos);
    EXPECT_TRUE(WithinMemory(200,
                             [&]
                             {
                                 try
                                 {
                                     CPptPackage::Load(file);
                                 }
                                 catch (const CPptError&)
                                 {
                                 }
                                 try
                                 {
                                     CXlsxWorkbook::Open(file);
                                 }
                                 catch (const CXlsxError&)
                                 {
                                 }
                             }));
}

TEST(HostileFiles, ASlideListedManyTimesIsTakenAndWrittenOnce)
{
    TempDir dir;
    auto app = CPptApplication::Connect();
    auto pres = app->GetPresentations().Open(
        Hostile("pptx-sldid-listed-1000x-quadratic-load.pptx").string(), 0, 0, 0);
    EXPECT_EQ(pres->GetSlides().GetCount(), 1);
    pres->SaveAs((dir / "out.pptx").string());
    pres->Close();
    CPptPackage saved = CPptPackage::Load(dir / "out.pptx");
    const pugi::xml_node list =
        saved.Doc("ppt/presentation.xml").child("p:presentation").child("p:sldIdLst");
    EXPECT_EQ(std::distance(list.children("p:sldId").begin(), list.children("p:sldId").end()), 1);
}

TEST(HostileFiles, WalkingThousandsOfShapesByIndexKeepsTheList)
{
    auto app = CPptApplication::Connect();
    auto pres = app->GetPresentations().Open(
        Hostile("pptx-4000-shapes-one-slide-13s.pptx").string(), 0, 0, 0);
    auto shapes = pres->GetSlides().Item(1)->GetShapes();
    const int count = shapes.GetCount();
    EXPECT_GE(count, 4000);
    std::set<std::shared_ptr<CPptShape>> seen;
    for (int i = 1; i <= shapes.GetCount(); ++i)
        seen.insert(shapes.Item(i));
    EXPECT_EQ(seen.size(), size_t(count));
    // The kept list follows adding and deleting.
    auto added = shapes.AddTextbox(1, 0, 0, 10, 10);
    EXPECT_EQ(shapes.GetCount(), count + 1);
    EXPECT_EQ(shapes.Item(count + 1), added);
    shapes.Item(1)->Delete();
    EXPECT_EQ(shapes.GetCount(), count);
    EXPECT_EQ(shapes.Item(count), added);
    pres->Close();
}
