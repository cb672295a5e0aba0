/*
 * Checks how the workbook engine treats XML from other writers. One test puts small documents
 * through parsing and back to text, and compares the result with an exact string. The other
 * splices a very deep drawing into a saved package, then opens, saves and reopens it as a
 * workbook, accepting either a full round trip or the engine's own error.
 */
#include "office/CXlsxError.h"
#include "office/CXlsxWorkbook.h"
#include "office/CXlsxXml.h"
#include "office/CZipPackage.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{

// Parses the text and writes the root element back out, so a test sees what parsing did to
// prefixes and declarations.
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
    // The comparison is textual, so attribute order counts: a declaration moved or renamed to "r"
    // is expected ahead of the default one, while an untouched root keeps its own order.
    struct Case
    {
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

TEST(XlsxNamespaces, DeeplyNestedDrawingGivesTheEnginesErrorOrSaves)
{
    // A million nested group shapes: the drawing is walked without recursion.
    testing_support::TempDir dir;
    CXlsxWorkbook book(nullptr, 1);
    book.SaveAs(dir / "plain.xlsx");
    CZipPackage zip = CZipPackage::Open(dir / "plain.xlsx");
    std::string nested = "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/"
                         "spreadsheetDrawing\"><xdr:twoCellAnchor><xdr:from/><xdr:to/>";
    // At 11 characters to open and 12 to close a group, this makes about 23 million characters of
    // XML.
    const int depth = 1000000;
    for (int i = 0; i < depth; ++i)
        nested += "<xdr:grpSp>";
    // Closing tags must match the opening ones in number: malformed XML could raise an error that
    // the catch below accepts, without the nesting being walked.
    for (int i = 0; i < depth; ++i)
        nested += "</xdr:grpSp>";
    nested += "<xdr:clientData/></xdr:twoCellAnchor></xdr:wsDr>";
    zip.SetPart("xl/drawings/drawing1.xml", nested);
    // The target is relative to the sheet's folder, so "../drawings/drawing1.xml" from
    // xl/worksheets names the part set above. The sheet reaches it through rId1.
    zip.SetPart(
        "xl/worksheets/_rels/sheet1.xml.rels",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
        "2006/relationships/drawing\" Target=\"../drawings/drawing1.xml\"/></Relationships>");
    std::string sheet = zip.ReadPart("xl/worksheets/sheet1.xml");
    // Without the literal closing tag, rfind gives npos and insert throws, which fails the test.
    // The element declares "r" itself and so doesn't depend on the sheet's root.
    sheet.insert(sheet.rfind("</worksheet>"),
                 "<drawing xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                 "relationships\" r:id=\"rId1\"/>");
    zip.SetPart("xl/worksheets/sheet1.xml", sheet);
    zip.Save(dir / "deep.xlsx");
    // The package is built before this block, so an engine error while preparing it still fails
    // the test.
    try
    {
        auto deep = CXlsxWorkbook::Open(dir / "deep.xlsx");
        deep->SaveAs(dir / "deep-saved.xlsx");
        auto back = CXlsxWorkbook::Open(dir / "deep-saved.xlsx");
        EXPECT_EQ(back->Count(), 1);
    }
    catch (const CXlsxError&)
    {
        // The engine's own error is as good as a save.
    }
}
