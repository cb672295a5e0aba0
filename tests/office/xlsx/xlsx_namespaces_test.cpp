/*
 * Checks that namespace prefixes and unusual drawing content survive being read and written by the
 * engine. Small documents are parsed and compared as text, a saved workbook is given a very deeply
 * nested drawing and sent through open, save and open, and two drawings are read into one Kept and
 * written out as a single drawing. The tests share no state. Within the last one the order of the
 * reads matters, because the first drawing to bind a prefix has it declared on the root.
 */
#include "office/package/CZipPackage.h"
#include "office/xlsx/CXlsxDrawing.h"
#include "office/xlsx/CXlsxError.h"
#include "office/xlsx/CXlsxWorkbook.h"
#include "office/xlsx/CXlsxXml.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{

// Returns the root element as text after CXlsxXml::Parse has worked on the tree, so a test sees
// what parsing did to the prefixes. Anything beside the root stays out of the comparison.
std::string Normalised(const std::string& xml)
{
    pugi::xml_document doc;
    CXlsxXml::Parse(doc, xml, "part");
    return CXlsxXml::NodeText(doc.document_element());
}

} // namespace

TEST(XlsxNamespaces, PrefixesAreResolvedByTheirUri)
{
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    struct Case
    {
        // Compared character by character, so attribute order counts: where the relationship
        // prefix is moved or renamed, xmlns:r is expected ahead of xmlns, while a root already in
        // the usual form keeps its own order.
        std::string xml, expected;
    } cases[] = {
        // A declaration on each entry moves to the root.
        {"<workbook xmlns=\"" + main + "\"><sheets><sheet xmlns:r=\"" + rel +
             "\" name=\"A\" r:id=\"rId1\"/></sheets></workbook>",
         "<workbook xmlns:r=\"" + rel + "\" xmlns=\"" + main +
             "\"><sheets><sheet name=\"A\" r:id=\"rId1\"/></sheets></workbook>"},
        // Other prefixes for the same namespaces.
        {"<x:workbook xmlns:x=\"" + main + "\" xmlns:rel=\"" + rel +
             "\"><x:sheets><x:sheet name=\"A\" rel:id=\"rId1\"/></x:sheets></x:workbook>",
         "<workbook xmlns:r=\"" + rel + "\" xmlns=\"" + main +
             "\"><sheets><sheet name=\"A\" r:id=\"rId1\"/></sheets></workbook>"},
        // Ours, already in the usual form, unchanged.
        {"<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel +
             "\"><sheets><sheet r:id=\"rId1\"/></sheets></workbook>",
         "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel +
             "\"><sheets><sheet r:id=\"rId1\"/></sheets></workbook>"},
        // "r" bound to a namespace of its own: left as written.
        {"<workbook xmlns=\"" + main + "\"><e xmlns:r=\"urn:other\" r:id=\"1\"/></workbook>",
         "<workbook xmlns=\"" + main + "\"><e xmlns:r=\"urn:other\" r:id=\"1\"/></workbook>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Normalised(c.xml), c.expected) << c.xml;
}

// Passes if the workbook loads, saves and loads again, or if CXlsxError is thrown. Running out of
// stack would end the whole test process, which no catch here could turn into a failure.
TEST(XlsxNamespaces, DeeplyNestedDrawingGivesTheEnginesErrorOrSaves)
{
    // A million nested group shapes: the drawing is walked without recursion.
    testing_support::TempDir dir;
    // Asks for a single sheet, the count checked after the round trip.
    CXlsxWorkbook book(nullptr, 1);
    book.SaveAs(dir / "plain.xlsx");
    CZipPackage zip = CZipPackage::Open(dir / "plain.xlsx");
    std::string nested = "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/"
                         "spreadsheetDrawing\"><xdr:twoCellAnchor><xdr:from/><xdr:to/>";
    const int depth = 1000000;
    // The opening and closing tags come to 11 and 12 characters, so a million levels make about 23
    // MB of XML.
    for (int i = 0; i < depth; ++i)
        nested += "<xdr:grpSp>";
    // Closes as many groups as were opened, so the XML is well formed and depth is what gets
    // tested.
    for (int i = 0; i < depth; ++i)
        nested += "</xdr:grpSp>";
    nested += "<xdr:clientData/></xdr:twoCellAnchor></xdr:wsDr>";
    zip.SetPart("xl/drawings/drawing1.xml", nested);
    // The drawing is reached in two steps: the sheet's drawing element names rId1, and this part
    // maps rId1 to a target relative to xl/worksheets. The id must be the same in both places.
    zip.SetPart(
        "xl/worksheets/_rels/sheet1.xml.rels",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
        "2006/relationships/drawing\" Target=\"../drawings/drawing1.xml\"/></Relationships>");
    std::string sheet = zip.ReadPart("xl/worksheets/sheet1.xml");
    // The element goes in just before the closing tag and declares the r prefix itself, so it does
    // not depend on what the sheet's root declares.
    sheet.insert(sheet.rfind("</worksheet>"),
                 "<drawing xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                 "relationships\" r:id=\"rId1\"/>");
    zip.SetPart("xl/worksheets/sheet1.xml", sheet);
    zip.Save(dir / "deep.xlsx");
    try
    {
        auto deep = CXlsxWorkbook::Open(dir / "deep.xlsx");
        deep->SaveAs(dir / "deep-saved.xlsx");
        // Opening the result shows that the saved file can be read, not merely that saving did not
        // throw.
        auto back = CXlsxWorkbook::Open(dir / "deep-saved.xlsx");
        EXPECT_EQ(back->Count(), 1);
    }
    catch (const CXlsxError&)
    {
        // The engine's own error is as good as a save.
    }
}

// Anchors the engine keeps go back under one root that declares their
// namespaces once: a drawing of many small anchors is saved no larger than
// it came. Only a prefix that another drawing of the sheet bound to another
// namespace is declared on the anchors that need it.
TEST(XlsxNamespaces, KeptAnchorsShareTheRootsDeclarations)
{
    const std::string xdr = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
    const std::string a = "http://schemas.openxmlformats.org/drawingml/2006/main";
    const std::string r = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // Uses the xdr, a and r prefixes without declaring them, so it can be read only under a root
    // that does. Its object id 7 matters for the last check.
    const std::string picture =
        "<xdr:oneCellAnchor><xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"7\" name=\"Logo\"/>"
        "</xdr:nvPicPr><xdr:blipFill><a:blip r:embed=\"rId1\"/></xdr:blipFill></xdr:pic>"
        "<xdr:clientData/></xdr:oneCellAnchor>";
    // Makes repeated declarations costly: xmlns:x="urn:x" with its leading space is 16 characters,
    // so putting it on every one of these would add 1.6 million to 400,000.
    std::string flood;
    for (int i = 0; i < 100000; ++i)
        flood += "<a/>";
    const std::string first = "<xdr:wsDr xmlns:xdr=\"" + xdr + "\" xmlns:a=\"" + a +
                              "\" xmlns:r=\"" + r + "\" xmlns:x=\"urn:x\">" + picture +
                              "<x:note x:v=\"1\"/>" + flood + "</xdr:wsDr>";
    // Binds x to another namespace than the first drawing does, which forces a declaration below
    // the root.
    const std::string second =
        "<xdr:wsDr xmlns:xdr=\"" + xdr + "\" xmlns:x=\"urn:other\"><x:note/></xdr:wsDr>";

    // Both reads add to this one object. Neither drawing holds a chart, so Read is expected to
    // return nothing for either.
    CXlsxDrawing::Kept kept;
    EXPECT_TRUE(CXlsxDrawing::Read(first, "xl/drawings/drawing1.xml", &kept).empty());
    EXPECT_TRUE(CXlsxDrawing::Read(second, "xl/drawings/drawing2.xml", &kept).empty());
    // The picture, the first note and the 100000 small elements make 100002, and the second
    // drawing's note is one more.
    EXPECT_EQ(kept.count, 100003u);
    const std::string written = CXlsxDrawing::Write({}, {}, kept);
    EXPECT_LT(written.size(), first.size() + second.size());

    // Loaded with pugixml directly, not through CXlsxXml::Parse, so the prefixes are checked as
    // they were written.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(written.c_str()));
    const pugi::xml_node root = doc.document_element();
    EXPECT_STREQ(root.attribute("xmlns:xdr").value(), xdr.c_str());
    EXPECT_STREQ(root.attribute("xmlns:a").value(), a.c_str());
    EXPECT_STREQ(root.attribute("xmlns:r").value(), r.c_str());
    EXPECT_STREQ(root.attribute("xmlns:x").value(), "urn:x");
    size_t declarations = 0;
    for (size_t at = written.find("xmlns"); at != std::string::npos;
         at = written.find("xmlns", at + 1))
        ++declarations;
    // Four on the root, for xdr, a, r and x, and one on the second drawing's note.
    EXPECT_EQ(declarations, 5u);
    // What was read last is written last, so this is the note from the second drawing.
    EXPECT_STREQ(root.last_child().name(), "x:note");
    EXPECT_STREQ(root.last_child().attribute("xmlns:x").value(), "urn:other");
    // A missing step yields a null node in pugixml and in the end an empty value, so the
    // comparison fails without a crash.
    EXPECT_STREQ(root.first_child()
                     .child("xdr:pic")
                     .child("xdr:blipFill")
                     .child("a:blip")
                     .attribute("r:embed")
                     .value(),
                 "rId1");
    // The next object id is above the kept picture's.
    CXlsxChart chart;
    // The chart takes rId2 because the kept picture already refers to rId1. The highest kept
    // object id is 7, so the chart's must be 8.
    const std::string withChart = CXlsxDrawing::Write({&chart}, {"rId2"}, kept);
    EXPECT_NE(withChart.find("<xdr:cNvPr id=\"8\""), std::string::npos);
}
