// Files made to hurt the readers: each ends in a clear message or a clean
// read, quickly and in little memory, whatever the engine.
#include "activity/launcher/CAnswerSheetReader.h"
#include "app/CQuizSession.h"
#include "app/db/CDatabaseCheck.h"
#include "app/db/CXlsxTableSource.h"
#include "authoring/CShippedPresentations.h"
#include "import/CExamViewImporter.h"
#include "import/CPaperBuilder.h"
#include "office/package/COpcPackage.h"
#include "office/package/CXmlNesting.h"
#include "office/package/CXmlStream.h"
#include "office/package/CZipPackage.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptPresentations.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptShapes.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlides.h"
#include "office/pptx/CPptTextFrame.h"
#include "office/pptx/CPptTextRange.h"
#include "office/xlsx/CXlsxCellReader.h"
#include "office/xlsx/CXlsxError.h"
#include "office/xlsx/CXlsxRange.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "office/xlsx/CXlsxWorksheet.h"
#include "office/xlsx/CXlsxXml.h"
#include "tests/support/HostileWork.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testing_support::Repeat;
using testing_support::TempDir;
using testing_support::WithinMemory;

namespace
{

fs::path Hostile(const std::string& name)
{
    return testing_support::TestData() / "hostile" / name;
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
    const COpcPackage deck = COpcPackage::FromParts(CZipPackage::OpenBytes(bytes).Parts());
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
                                     COpcPackage::Load(file);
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
    COpcPackage saved = COpcPackage::Load(dir / "out.pptx");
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

namespace
{

// How a file is read: opened, searched as a report searches its sheets and
// saved by the workbook engine (the saved file opened again), its values streamed as the
// answer-sheet and table readers do, or opened, its texts walked, and saved by the presentation
// engine; a question bank imported into a presentation, saved and opened
// again; a database checked as the program's start checks it; an answer
// sheet loaded as the activity panel loads it.
enum class Reader
{
    Workbook,
    Values,
    Deck,
    Bank,
    Database,
    AnswerSheet
};

// Loads the answer sheet `file` into a quiz; the first message shown, or
// empty when it was read.
std::string LoadAnswerSheet(const fs::path& file)
{
    testing_support::ScriptedUi::Guard ui;
    CXlsxTableSource::Register();
    CQuizSession session;
    const bool read =
        CAnswerSheetReader::Read(file.string(), CAnswerSheetReader::PanelLoad, 2, session, nullptr)
            .read;
    return !ui->shown.empty() ? ui->shown.front().text : read ? "" : "not read";
}

// Imports the bank `file` as the import command does; the first message
// the import showed when it did not build, save and reopen a presentation.
std::string ImportBank(const fs::path& file, const fs::path& folder)
{
    testing_support::ScriptedUi::Guard ui;
    const fs::path templ = folder / "Morva_model2.potx";
    CShippedPresentations::WriteOptionLayouts(templ);
    CPptAppDriver app;
    app.Connect();
    CPaperBuilder builder;
    builder.SetPresentation(app);
    bool read = builder.LoadPaper(file.string()) &&
                builder.BuildPresentation(folder.string(), templ.string()) == 0;
    if (read)
    {
        auto pres = app->GetActivePresentation();
        pres->SaveAs((folder / "bank.pptx").string());
        pres->Close();
        read = app->GetPresentations().Open((folder / "bank.pptx").string(), 0, 0, 0) != nullptr;
    }
    app->Quit();
    return read ? "" : ui->shown.empty() ? "not read" : ui->shown.front().text;
}

// The bytes of a gzip file, written out beside the test's other files.
fs::path Gunzip(const fs::path& file, const fs::path& folder)
{
    const fs::path out = folder / file.stem();
    gzFile in = gzopen(file.c_str(), "rb");
    std::ofstream bytes(out, std::ios::binary | std::ios::trunc);
    char chunk[1 << 16];
    for (int n; in && (n = gzread(in, chunk, sizeof chunk)) > 0;)
        bytes.write(chunk, n);
    if (in)
        gzclose(in);
    return out;
}

// The engine's message for `file`, or empty when it read cleanly.
std::string ReadWith(Reader reader, const fs::path& file, const fs::path& folder)
{
    const fs::path out = folder / (reader == Reader::Deck ? "out.pptx" : "out.xlsx");
    try
    {
        if (reader == Reader::Workbook)
        {
            auto book = CXlsxWorkbook::Open(file);
            for (int i = 1; i <= book->Count(); ++i)
                book->Worksheets(i).UsedRange().Find("mark");
            book->SaveAs(out);
            CXlsxWorkbook::Open(out);
        }
        else if (reader == Reader::Values)
        {
            const CXlsxCellReader cells(file);
            for (size_t i = 0; i < cells.Sheets().size(); ++i)
                cells.ReadCells(i, [](int, int, const CXlsxVariant&) {});
        }
        else if (reader == Reader::Bank)
            return ImportBank(file, folder);
        else if (reader == Reader::Database)
            return CDatabaseCheck::Problem(file.string());
        else if (reader == Reader::AnswerSheet)
            return LoadAnswerSheet(file);
        else
        {
            auto app = CPptApplication::Connect();
            auto pres = app->GetPresentations().Open(file.string(), 0, 0, 0);
            auto slides = pres->GetSlides();
            for (int s = 1; s <= slides.GetCount(); ++s)
            {
                auto shapes = slides.Item(s)->GetShapes();
                for (int i = 1; i <= shapes.GetCount(); ++i)
                    if (auto shape = shapes.Item(i); shape->GetHasTextFrame())
                        shape->GetTextFrame().GetTextRange().GetText();
            }
            pres->SaveAs(out.string());
            pres->Close();
            COpcPackage::Load(out);
        }
    }
    catch (const CXlsxError& e)
    {
        return e.what();
    }
    catch (const CPptError& e)
    {
        return e.what();
    }
    return "";
}

std::string TooLarge(const std::string& part, size_t cap)
{
    return part + " would take more than " + std::to_string(cap >> 20) + " MB when unpacked";
}

std::string MarkupTooLarge(const std::string& part)
{
    return TooLarge(part, CZipPackage::kMaxMarkupSize);
}

} // namespace

// Each file ends in the engine's message or reads cleanly, in a child whose
// address space is capped: nothing builds a tree, a string or a buffer past
// what a teacher's file needs.
TEST(HostileFiles, PartsPastWhatATeachersFileNeedsAreRefusedOrReadInLittleMemory)
{
    const struct
    {
        const char* file;
        Reader reader;
        std::string error; // a part of the message; empty: a clean read
        size_t megabytes = 300;
        // Makes a file too large to keep with the tests in the temp folder.
        std::function<void(const fs::path&)> make = {};
    } cases[] = {
        // Index pages swapped: SQLite's quick check passes the file.
        {"db-index-pages-swapped-passes-quick-check.db", Reader::Database,
         "index STUDENT_BY_ID: database disk image is malformed", 1024},
        // One byte of the view's definition changed: SQLite's checks pass it.
        {"db-view-QRY470-sql-one-nul-byte-opens-without-message.db", Reader::Database,
         "view QRY470_STUDENTANDCLASS cannot be read: no such column: STUDENT.STUDENT_NO", 1024},
        // Hundreds and thousands of cells that all refer to one shared text
        // of 1 MB: each is handed the one text, and the reader keeps what an
        // answer sheet can use of it.
        {"sep-one-1MB-shared-string-in-600-cells-memory.sep", Reader::AnswerSheet, "", 1024},
        {"sep-one-1MB-shared-string-in-20000-cells.sep", Reader::AnswerSheet, "", 1024},
        {"sep-one-1MB-shared-string-in-20000-cells.sep", Reader::Values, "", 1024},
        {"sep-one-1MB-shared-string-in-20000-cells.sep", Reader::Workbook, "", 1024},
        // 100,000 cells that all show one text of 8 MB, searched: each cell's
        // text is looked at where it is kept, never copied (a copy for each
        // would move terabytes).
        {"sep-one-8MB-shared-string-in-100000-cells-searched.sep", Reader::Workbook, "", 1024,
         [](const fs::path& file)
         {
             CZipPackage package =
                 CZipPackage::Open(Hostile("sep-one-1MB-shared-string-in-20000-cells.sep"));
             package.SetPart("xl/sharedStrings.xml",
                             "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/"
                             "main\"><si><t>" +
                                 std::string(8 << 20, 'Q') + "</t></si></sst>");
             std::string rows;
             for (int r = 1; r <= 1000; ++r)
             {
                 rows += "<row r=\"" + std::to_string(r) + "\">";
                 for (char c = 'A'; c < 'A' + 25; ++c)
                     for (char d : {'A', 'B', 'C', 'D'})
                         rows += std::string("<c r=\"") + c + d + std::to_string(r) +
                                 "\" t=\"s\"><v>0</v></c>";
                 rows += "</row>";
             }
             package.SetPart("xl/worksheets/sheet2.xml",
                             "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/"
                             "2006/main\"><sheetData>" +
                                 rows + "</sheetData></worksheet>");
             package.Save(file);
         }},
        // A bank's table cell of 42 MB, millions of table cells, tables of
        // cells each merged with the one above, a 1 GB bank.
        {"bank-table-cell-42MB-spaces-memory.xml.gz", Reader::Bank, "", 1024},
        {"bank-many-table-cells-memory-on-load.xml.gz", Reader::Bank,
         CXmlNesting::NodesMessage("bank-many-table-cells-memory-on-load.xml"), 1024},
        {"bank-many-table-cells-memory-on-save.xml.gz", Reader::Bank, "", 1024},
        {"bank-1GB-file-memory.xml", Reader::Bank,
         CExamViewImporter::TooLargeText("bank-1GB-file-memory.xml"), 1024,
         [](const fs::path& file)
         {
             std::ofstream(file) << "<?xml version=\"1.0\"?>\n<examview>\n<question type=\"mc\">";
             fs::resize_file(file, std::uintmax_t(1) << 30); // sparse: no disk taken
         }},
        // Millions of empty elements in one part.
        {"xlsx-sheet-16M-empty-elements-memory.xlsx", Reader::Workbook,
         MarkupTooLarge("xl/worksheets/sheet2.xml")},
        {"xlsx-sheet-16M-empty-elements-memory.xlsx", Reader::Values,
         MarkupTooLarge("xl/worksheets/sheet2.xml")},
        {"sep-rels-16M-empty-elements-memory.sep", Reader::Values, MarkupTooLarge("_rels/.rels")},
        {"roster-content-types-16M-empty-elements-memory.xlsx", Reader::Workbook,
         MarkupTooLarge("[Content_Types].xml")},
        {"pptx-master-rels-16M-empty-elements-memory.pptx", Reader::Deck,
         MarkupTooLarge("ppt/slideMasters/_rels/slideMaster1.xml.rels")},
        // A relationship listed again and again: its target is read once.
        {"xlsx-drawing-listed-50000x-memory.xlsx", Reader::Workbook, ""},
        {"xlsx-drawing-listed-200000x-in-sheet-rels.xlsx", Reader::Workbook, ""},
        {"roster-workbook-rels-660520-relationships-over-10s.xlsx", Reader::Workbook,
         MarkupTooLarge("xl/_rels/workbook.xml.rels")},
        // Hundreds of megabytes of blanks, and a text of 64 MB.
        {"sep-sheet-470MB-whitespace-over-10s.sep", Reader::Values,
         MarkupTooLarge("xl/worksheets/sheet2.xml")},
        {"sep-sheet-470MB-whitespace-over-10s.sep", Reader::Workbook,
         MarkupTooLarge("xl/worksheets/sheet2.xml")},
        {"pptx-slide-470MB-whitespace-over-10s.pptx", Reader::Deck, "MB when unpacked"},
        {"sep-one-cell-text-64MB-over-10s.sep", Reader::Values,
         MarkupTooLarge("xl/worksheets/sheet2.xml")},
        {"pptx-text-64MB-over-10s.pptx", Reader::Deck, MarkupTooLarge("ppt/slides/slide1.xml")},
        // An end record in the zip comment claiming a directory of 496 MB.
        {"zip-false-end-record-in-comment-500MB-directory.xlsx", Reader::Workbook, ""},
        {"zip-false-end-record-in-comment-500MB-directory.xlsx", Reader::Values, ""},
        // A drawing of a million empty elements saved as it came; a font of
        // 400,000 sizes.
        {"xlsx-drawing-250k-empty-elements-save-not-reopenable.xlsx", Reader::Workbook, ""},
        {"xlsx-drawing-1M-empty-elements-memory.xlsx", Reader::Workbook, ""},
        {"xlsx-font-400000-sz-children-over-10s.xlsx", Reader::Workbook, ""},
        {"xlsx-font-400000-sz-children-over-10s.xlsx", Reader::Values, ""},
    };
    TempDir dir;
    for (const auto& c : cases)
    {
        fs::path file = Hostile(c.file);
        // A file is made in a child of its own: what making it takes would
        // stay in this process and count against the caps of the children
        // after it.
        if (c.make)
        {
            file = dir / c.file;
            ASSERT_TRUE(WithinMemory(4096, [&] { c.make(file); })) << c.file;
        }
        else if (file.extension() == ".gz")
            file = Gunzip(file, dir.Path());
        EXPECT_TRUE(WithinMemory(c.megabytes,
                                 [&]
                                 {
                                     const std::string error = ReadWith(c.reader, file, dir.Path());
                                     if (c.error.empty() ? !error.empty()
                                                         : error.find(c.error) == std::string::npos)
                                         throw std::runtime_error(error);
                                 }))
            << c.file << " (reader " << int(c.reader) << ")";
        // The message, seen outside the child. An import and the database
        // check are seen in their children alone: the heaps of their threads
        // would stay in this process and count against the caps of the
        // children that follow.
        if (!c.error.empty() && c.reader != Reader::Database && c.reader != Reader::Bank &&
            c.reader != Reader::AnswerSheet)
            EXPECT_NE(ReadWith(c.reader, file, dir.Path()).find(c.error), std::string::npos)
                << c.file;
    }
}

TEST(XmlNesting, NodesCountElementsAttributesAndTexts)
{
    const struct
    {
        std::string text;
        size_t nodes;
    } cases[] = {
        {"<a/>", 1},
        {"<a x=\"1\" y='a=b'/>", 3},
        {"<a>\n  <b/>\n  <c>text</c>\n</a>", 4}, // blanks between tags are no node
        {"<a>x<!-- <b/> -->y<![CDATA[<c/>]]></a>", 4},
        {"<?xml version=\"1.0\"?><!DOCTYPE a><a/>", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CXmlNesting::Measure(c.text).nodes, c.nodes) << c.text;

    // Floods of empty elements, of attributes and of texts all pass the
    // bound; the scan stops just past it.
    const size_t limit = 10000;
    for (const std::string& flood :
         {"<r>" + Repeat("<a/>", 3 * limit), "<r>" + Repeat("<a b='' c=''/>", limit) + "</r>",
          "<r>" + Repeat("<a/>x", 2 * limit) + "</r>"})
    {
        const size_t nodes = CXmlNesting::Measure(flood, CXmlNesting::kMaxDepth, limit).nodes;
        EXPECT_GT(nodes, limit) << flood.substr(0, 12);
        EXPECT_LE(nodes, limit + 3) << flood.substr(0, 12);
    }
    EXPECT_EQ(CXmlNesting::Measure("<r>" + Repeat("<a/>", limit - 1) + "</r>",
                                   CXmlNesting::kMaxDepth, limit)
                  .nodes,
              limit);
}

TEST(HostileFiles, ElementFloodsAreRefusedByBothEnginesBeforeATreeIsBuilt)
{
    const std::string flood =
        "<Relationships>" + Repeat("<a/>", CXmlNesting::kMaxNodes + 1) + "</Relationships>";
    EXPECT_TRUE(WithinMemory(300,
                             [&]
                             {
                                 pugi::xml_document doc;
                                 const std::string part = "xl/_rels/workbook.xml.rels";
                                 if (ErrorOf([&] { CXlsxXml::Parse(doc, flood, part); }) !=
                                     CXmlNesting::NodesMessage(part))
                                     throw std::runtime_error("workbook");
                                 const std::string slide = "ppt/slides/_rels/slide1.xml.rels";
                                 COpcPackage deck = COpcPackage::FromParts({{slide, flood}});
                                 if (ErrorOf([&] { deck.Doc(slide); }) !=
                                     CXmlNesting::NodesMessage(slide))
                                     throw std::runtime_error("deck");
                             }));
}

TEST(HostileFiles, NamesWithADriveAreDroppedByBothEngines)
{
    TempDir dir;
    for (Reader reader : {Reader::Workbook, Reader::Deck})
    {
        const std::string file = reader == Reader::Deck
                                     ? "pptx-entry-named-C-colon-kept-on-save.pptx"
                                     : "xlsx-entry-named-C-colon-kept-on-save.xlsx";
        EXPECT_EQ(ReadWith(reader, Hostile(file), dir.Path()), "") << file;
        const CZipPackage saved =
            CZipPackage::Open(dir / (reader == Reader::Deck ? "out.pptx" : "out.xlsx"));
        EXPECT_FALSE(saved.PartNames().empty());
        for (const std::string& name : saved.PartNames())
            EXPECT_EQ(name.find(':'), std::string::npos) << file << ": " << name;
    }
}

TEST(HostileFiles, AWorkbookListingItsSheetsTwiceIsSavedAsItWasRead)
{
    TempDir dir;
    const fs::path file = Hostile("xlsx-two-sheets-lists-save-not-reopenable.xlsx");
    auto book = CXlsxWorkbook::Open(file);
    const int sheets = book->SheetCount();
    book->SaveAs(dir / "out.xlsx");
    auto again = CXlsxWorkbook::Open(dir / "out.xlsx");
    EXPECT_EQ(again->SheetCount(), sheets);
    for (int i = 1; i <= sheets; ++i)
        EXPECT_EQ(again->SheetName(i), book->SheetName(i));
}

// Memory running out while a workbook is read or written ends in the
// engine's error, like any file it cannot read: a child that leaves itself
// a few megabytes opens, saves and streams a workbook of 200,000 cells.
TEST(HostileFiles, MemoryRunningOutEndsInTheEnginesError)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own reservations leave no room for an address-space cap";
#endif
    TempDir dir;
    {
        CXlsxWorkbook book(nullptr, 1);
        CXlsxWorksheet& sheet = book.Worksheets(1);
        for (int r = 1; r <= 20000; ++r)
            for (int c = 1; c <= 10; ++c)
                sheet.Cells(r, c).SetValue("text " + std::to_string(r * 10 + c));
        book.SaveAs(dir / "large.xlsx");
    }
    // Leaves the child `spare` megabytes: its address space capped where it
    // stands, every free block of its heap taken, and `spare` given back.
    auto leave = [](size_t spare)
    {
        std::ifstream statm("/proc/self/statm");
        size_t pages = 0;
        statm >> pages;
        const rlim_t cap = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE));
        rlimit limit{cap, cap};
        setrlimit(RLIMIT_AS, &limit);
        static void* blocks[1 << 16];
        size_t taken = 0;
        while (taken < std::size(blocks) && (blocks[taken] = malloc(64 << 10)))
            ++taken;
        for (size_t i = 0; i < spare * 16 && taken > 0; ++i)
            free(blocks[--taken]);
    };
    const std::function<void(CXlsxWorkbook*)> steps[] = {
        [&](CXlsxWorkbook*) { CXlsxWorkbook::Open(dir / "large.xlsx"); },
        [&](CXlsxWorkbook* book) { book->SaveAs(dir / "out.xlsx"); },
        [&](CXlsxWorkbook*)
        {
            const CXlsxCellReader cells(dir / "large.xlsx");
            cells.ReadCells(0, [](int, int, const CXlsxVariant&) {});
        },
    };
    for (size_t step = 0; step < std::size(steps); ++step)
        EXPECT_TRUE(WithinMemory(4096,
                                 [&]
                                 {
                                     auto book = step == 1 ? CXlsxWorkbook::Open(dir / "large.xlsx")
                                                           : nullptr;
                                     leave(4);
                                     try
                                     {
                                         steps[step](book.get());
                                     }
                                     catch (const CXlsxError&)
                                     {
                                         return;
                                     }
                                     catch (const std::exception& e)
                                     {
                                         fprintf(stderr, "DEBUG %s\n", e.what());
                                         throw;
                                     }
                                     throw std::logic_error("no error");
                                 }))
            << "step " << step;
}

namespace
{

// The stream reader's events as one text.
class EventLog : public CXmlStream::Handler
{
public:
    std::string log;
    void Start(std::string_view name, const std::vector<CXmlStream::Attribute>& attributes) override
    {
        log += "<" + std::string(name);
        for (const auto& a : attributes)
            log += " " + std::string(a.name) + "=" + a.value;
        log += ">";
    }
    void End(std::string_view name) override { log += "</" + std::string(name) + ">"; }
    void Text(std::string_view text, bool cdata) override
    {
        log += cdata ? "[" : "{";
        log += text;
    }
};

} // namespace

TEST(HostileFiles, TheStreamReaderReadsTheSameWhateverItsPieces)
{
    const std::string markup =
        "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e \"x\">]><r a=\"1 > 0\" b='\"'>"
        "text &amp; more<!-- a <comment> --><c><![CDATA[<not a tag>]]></c>" +
        std::string(5000, 'w') + "<d e=\"" + std::string(3000, 'v') + "\"/><?pi x?></r>";
    EventLog whole;
    CXmlStream all(whole, "part");
    all.Feed(markup.data(), markup.size());
    all.Finish();
    for (size_t piece : {1, 2, 7, 1000})
    {
        EventLog cut;
        CXmlStream stream(cut, "part");
        for (size_t at = 0; at < markup.size(); at += piece)
            stream.Feed(markup.data() + at, std::min(piece, markup.size() - at));
        stream.Finish();
        EXPECT_EQ(cut.log, whole.log) << "pieces of " << piece;
    }
}

// A text of many megabytes in a cell and in a shape reads back whole through
// the stream reader, the workbook engine and the presentation's text walk.
TEST(HostileFiles, LongTextsReadBackWhole)
{
    TempDir dir;
    std::string text(4 << 20, 'x');
    for (size_t i = 0; i < text.size(); i += 997)
        text[i] = ' ';
    {
        CXlsxWorkbook book(nullptr, 1);
        book.Worksheets(1).Cells(1, 1).SetValue(text);
        book.SaveAs(dir / "long.xlsx");
    }
    std::string streamed;
    CXlsxCellReader(dir / "long.xlsx")
        .ReadCells(0, [&](int, int, const CXlsxVariant& v) { streamed = v.Text(); });
    EXPECT_EQ(streamed, text);
    EXPECT_EQ(CXlsxWorkbook::Open(dir / "long.xlsx")->Worksheets(1).Value(1, 1).Text(), text);

    auto app = CPptApplication::Connect();
    auto pres = app->GetPresentations().Add(0);
    auto shape = pres->GetSlides().Add(1, 12)->GetShapes().AddTextbox(1, 0, 0, 400, 300);
    shape->GetTextFrame().GetTextRange().SetText(text);
    pres->SaveAs((dir / "long.pptx").string());
    pres->Close();
    auto back = app->GetPresentations().Open((dir / "long.pptx").string(), 0, 0, 0);
    EXPECT_EQ(
        back->GetSlides().Item(1)->GetShapes().Item(1)->GetTextFrame().GetTextRange().GetText(),
        text);
    back->Close();
}
