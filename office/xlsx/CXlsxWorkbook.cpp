/*
 * Reads a spreadsheet package into sheets, styles and charts that can be edited, and writes it
 * back with the remaining parts carried over. LoadPackage takes the parts it turned into objects
 * out of the package, so m_package holds what is to be copied through; BuildParts starts from that
 * copy and adds the freshly written parts. Relationships follow the same split: those of rewritten
 * parts are removed on loading and added anew on saving. m_tabs keeps the order of the sheet tabs
 * and points into m_sheets, with which m_sheetIds and m_sheetStates run in parallel.
 */
#include "office/xlsx/CXlsxWorkbook.h"
#include "office/package/TextCase.h"

#include "office/drawing/CDrawingTheme.h"
#include "office/xlsx/CXlsxDrawing.h"
#include "office/xlsx/CXlsxError.h"
#include "office/xlsx/CXlsxPageSetup.h"
#include "office/xlsx/CXlsxSharedStrings.h"
#include "office/xlsx/CXlsxTextFit.h"
#include "office/xlsx/CXlsxXml.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <new>
#include <set>

namespace
{

const char kRelsNs[] = "http://schemas.openxmlformats.org/package/2006/relationships";
const char kRel[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
const char kCt[] = "application/vnd.openxmlformats-officedocument.";

std::string RelType(const char* kind)
{
    return std::string(kRel) + kind;
}

// The sheets list is empty here and stays so in m_workbook: BuildParts fills it from m_tabs in a
// copy at each save.
const char kNewWorkbook[] =
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<bookViews><workbookView/></bookViews><sheets/><calcPr calcId=\"124519\"/></workbook>";

// The sequence the spreadsheet schema prescribes for the children of the workbook element. It goes
// along with each request to CXlsxXml::Child, so that an element a loaded file lacks can be put in
// its proper place.
const std::initializer_list<const char*> kWorkbookOrder = {"fileVersion",    "fileSharing",
                                                           "workbookPr",     "workbookProtection",
                                                           "bookViews",      "sheets",
                                                           "functionGroups", "externalReferences",
                                                           "definedNames",   "calcPr",
                                                           "oleSize",        "customWorkbookViews",
                                                           "pivotCaches",    "smartTagPr",
                                                           "smartTagTypes",  "webPublishing",
                                                           "fileRecoveryPr", "webPublishObjects",
                                                           "extLst"};

// The folder of a part ("xl/worksheets/sheet1.xml" -> "xl/worksheets/").
std::string Folder(const std::string& part)
{
    // A part at the package root gives an empty folder, which can be put before a name like any
    // other.
    const size_t slash = part.rfind('/');
    return slash == std::string::npos ? "" : part.substr(0, slash + 1);
}

// Follows the package convention for relationship parts: "xl/workbook.xml" has its own in
// "xl/_rels/workbook.xml.rels".
std::string RelsPartOf(const std::string& part)
{
    const size_t slash = part.rfind('/');
    const std::string name = slash == std::string::npos ? part : part.substr(slash + 1);
    return Folder(part) + "_rels/" + name + ".rels";
}

// Resolves a relationship target against the folder of its source part.
std::string ResolveTarget(const std::string& sourceFolder, const std::string& target)
{
    // A leading slash makes the target absolute within the package. Part names are held without
    // it, so "/xl/styles.xml" becomes "xl/styles.xml".
    if (!target.empty() && target[0] == '/')
        return target.substr(1);
    // Collects the path segment by segment: "xl/worksheets/" with "../drawings/drawing1.xml"
    // stacks xl and worksheets, drops worksheets at the "..", and ends as
    // "xl/drawings/drawing1.xml".
    std::vector<std::string> parts;
    std::string path = sourceFolder + target, item;
    for (size_t i = 0; i <= path.size(); ++i)
    {
        // The extra turn at the end of the path closes the last segment, which no slash follows.
        if (i == path.size() || path[i] == '/')
        {
            if (item == "..")
            {
                // A ".." that would climb above the package root is ignored.
                if (!parts.empty())
                    parts.pop_back();
            }
            else if (!item.empty() && item != ".")
                parts.push_back(item);
            item.clear();
        }
        else
            item += path[i];
    }
    std::string resolved;
    for (const std::string& p : parts)
        resolved += (resolved.empty() ? "" : "/") + p;
    return resolved;
}

// A package path as a target relative to a folder ("xl/drawings/",
// "xl/media/a.png" -> "../media/a.png").
std::string RelativeTarget(const std::string& fromFolder, const std::string& path)
{
    // Counts whole folders only, by moving just past a slash: "xl/drawings/" and "xl/drawing.xml"
    // share "xl/", although more of their letters agree.
    size_t common = 0;
    for (size_t i = 0; i < fromFolder.size() && i < path.size() && fromFolder[i] == path[i]; ++i)
        if (fromFolder[i] == '/')
            common = i + 1;
    std::string target;
    // One step up for each folder that the two paths do not share.
    for (size_t i = common; i < fromFolder.size(); ++i)
        if (fromFolder[i] == '/')
            target += "../";
    return target + path.substr(common);
}

void NewRels(pugi::xml_document& doc)
{
    doc.reset();
    doc.append_child("Relationships").append_attribute("xmlns") = kRelsNs;
}

// A part without relationships simply has no such part in the package. An empty root stands in for
// it, so that callers can search and append without asking first.
void LoadRels(pugi::xml_document& doc, const CZipPackage& package, const std::string& part)
{
    if (package.HasPart(part))
        CXlsxXml::Parse(doc, package.ReadPart(part), part);
    else
        NewRels(doc);
}

// Does not look for a repeated id; the caller answers for its being unique in this list.
void AddRel(pugi::xml_node rels, const std::string& id, const std::string& type,
            const std::string& target)
{
    pugi::xml_node rel = rels.append_child("Relationship");
    rel.append_attribute("Id") = id.c_str();
    rel.append_attribute("Type") = type.c_str();
    rel.append_attribute("Target") = target.c_str();
}

// Removes relationships of the given types and returns their resolved
// targets, each once however often it is listed: a target is read once.
std::vector<std::string> TakeRels(pugi::xml_node rels, const std::string& folder,
                                  std::initializer_list<std::string> types)
{
    std::vector<std::string> targets;
    std::set<std::string> seen;
    for (pugi::xml_node rel = rels.first_child(); rel;)
    {
        // Fetched before the node may be removed, because a removed node no longer leads to its
        // neighbour.
        pugi::xml_node next = rel.next_sibling();
        const std::string type = rel.attribute("Type").value();
        if (std::find(types.begin(), types.end(), type) != types.end())
        {
            std::string target = ResolveTarget(folder, rel.attribute("Target").value());
            if (seen.insert(target).second)
                targets.push_back(std::move(target));
            // Repeated entries are removed too, although their target is returned once.
            rels.remove_child(rel);
        }
        rel = next;
    }
    return targets;
}

// The relationships of a part by id (the first of a repeated id), so that
// looking each one up stays linear however many a part lists.
std::map<std::string, pugi::xml_node> RelsById(const pugi::xml_node& rels)
{
    // The nodes are handles into the caller's document. An entry must be erased here before its
    // node is removed there, or the handle would point to freed memory.
    std::map<std::string, pugi::xml_node> byId;
    for (pugi::xml_node rel = rels.first_child(); rel; rel = rel.next_sibling())
        byId.emplace(rel.attribute("Id").value(), rel);
    return byId;
}

// An unknown id gives a null node, which tests false; the caller decides whether that is an error.
pugi::xml_node FindRel(const std::map<std::string, pugi::xml_node>& byId, const std::string& id)
{
    const auto found = byId.find(id);
    return found == byId.end() ? pugi::xml_node() : found->second;
}

} // namespace

// Sets up in memory the documents that BuildParts relies on, so that a new workbook can be saved
// like a loaded one. Open asks for 0 sheets, since LoadPackage makes them from the file.
CXlsxWorkbook::CXlsxWorkbook(CXlsxApplication* application, int sheets) : m_application(application)
{
    m_workbook.load_string(kNewWorkbook);
    NewRels(m_workbookRels);
    NewRels(m_rootRels);
    // Readers find the workbook through this root relationship and not by a fixed path, and
    // LoadPackage does the same.
    AddRel(m_rootRels.child("Relationships"), "rId1", RelType("officeDocument"), m_workbookPart);
    pugi::xml_node types = m_contentTypes.append_child("Types");
    types.append_attribute("xmlns") =
        "http://schemas.openxmlformats.org/package/2006/content-types";
    for (int i = 0; i < sheets; ++i)
        AddWorksheet();
}

CXlsxWorkbook::~CXlsxWorkbook() = default;

std::unique_ptr<CXlsxWorkbook> CXlsxWorkbook::Open(const std::filesystem::path& path,
                                                   CXlsxApplication* application)
{
    // The book stays local until all of it is read, so a failure part way leaves the caller no
    // half-filled workbook.
    auto book = std::make_unique<CXlsxWorkbook>(application, 0);
    try
    {
        CZipPackage package;
        try
        {
            package = CZipPackage::Open(path);
        }
        catch (const CZipPackage::CError& e)
        {
            // Callers of the workbook get a CXlsxError in place of the package's own error type.
            throw CXlsxError(e.what());
        }
        book->LoadPackage(std::move(package), path.string());
    }
    catch (const std::bad_alloc&)
    {
        throw CXlsxError::OutOfMemory(path.string());
    }
    book->m_path = path;
    return book;
}

std::unique_ptr<CXlsxWorkbook> CXlsxWorkbook::FromTemplate(const std::filesystem::path& path,
                                                           CXlsxApplication* application)
{
    auto book = Open(path, application);
    // Without a path Save refuses to write, so the template file is not overwritten; SaveAs gives
    // the book a file of its own.
    book->m_path.clear();
    return book;
}

// Each step builds on the one before: the root relationships lead to the workbook, its
// relationships lead to the styles and strings, and the strings must be loaded before the sheets
// that are read with them. Parts that become objects are only noted in "dropped" and are removed
// at the very end, because later steps still read from the package.
void CXlsxWorkbook::LoadPackage(CZipPackage package, const std::string& name)
{
    // For parts the load cannot do without: an absent one ends it with an error naming both the
    // package and the part.
    auto need = [&](const std::string& part) -> const std::string&
    {
        if (!package.HasPart(part))
            throw CXlsxError(name + ": the package has no part " + part);
        return package.ReadPart(part);
    };
    CXlsxXml::Parse(m_contentTypes, need("[Content_Types].xml"), "[Content_Types].xml");
    CXlsxXml::Parse(m_rootRels, need("_rels/.rels"), "_rels/.rels");
    pugi::xml_node rootRels = m_rootRels.child("Relationships");
    // Cleared first, so that an empty name after the loop means that no workbook was listed and
    // not that the default is still in place.
    m_workbookPart.clear();
    for (pugi::xml_node rel = rootRels.first_child(); rel; rel = rel.next_sibling())
        if (std::string(rel.attribute("Type").value()) == RelType("officeDocument"))
            m_workbookPart = ResolveTarget("", rel.attribute("Target").value());
    if (m_workbookPart.empty())
        throw CXlsxError(name + ": the package holds no workbook");
    CXlsxXml::Parse(m_workbook, need(m_workbookPart), m_workbookPart);
    // Parsing shows only that the part is XML; the root element tells whether it is a workbook.
    if (!m_workbook.child("workbook"))
        throw CXlsxError(name + ": " + m_workbookPart + " is not a workbook");
    const std::string folder = Folder(m_workbookPart);
    const std::string relsPart = RelsPartOf(m_workbookPart);
    LoadRels(m_workbookRels, package, relsPart);
    pugi::xml_node rels = m_workbookRels.child("Relationships");

    // A part left in the package after it has become an object would be saved beside its rewritten
    // form. It would also occupy its name: with "sheet1.xml" still there, the first sheet would be
    // written as "sheet2.xml".
    std::vector<std::string> dropped = {m_workbookPart, relsPart};
    // The relationship is taken out along with the part, because BuildParts adds one of its own
    // for the styles it writes.
    for (const std::string& part : TakeRels(rels, folder, {RelType("styles")}))
    {
        m_styles.Load(need(part), part);
        dropped.push_back(part);
    }
    // Needed only while the sheets load; a save fills a new table from the sheets it writes.
    CXlsxSharedStrings strings;
    for (const std::string& part : TakeRels(rels, folder, {RelType("sharedStrings")}))
    {
        strings.Load(need(part), part);
        dropped.push_back(part);
    }
    // The calculation chain lists formula cells; after edits it would be stale.
    for (const std::string& part : TakeRels(rels, folder, {RelType("calcChain")}))
        dropped.push_back(part);

    m_sheets.clear();
    m_sheetIds.clear();
    m_sheetStates.clear();
    m_tabs.clear();
    m_keptSheets.reset();
    // Entries of tabs that are not worksheets are copied into a document of their own. The nodes
    // in m_tabs refer to these copies, which must outlive the list they came from, as that is
    // removed from m_workbook below.
    pugi::xml_node keptSheets = m_keptSheets.append_child("sheets");
    // Indexed only after TakeRels has removed its entries, so that no handle refers to a removed
    // node.
    std::map<std::string, pugi::xml_node> relsById = RelsById(rels);
    // Shared by all the sheets: a chart part reached from two of them becomes one object, owned by
    // the first.
    std::set<std::string> chartsRead;
    for (pugi::xml_node entry = m_workbook.child("workbook").child("sheets").child("sheet"); entry;
         entry = entry.next_sibling("sheet"))
    {
        const std::string sheetName = entry.attribute("name").value();
        pugi::xml_node rel = FindRel(relsById, entry.attribute("r:id").value());
        if (!rel)
            throw CXlsxError(name + ": sheet \"" + sheetName + "\" has no part");
        if (std::string(rel.attribute("Type").value()) != RelType("worksheet"))
        {
            // Chart, dialog and macro sheets: the entry, the relationship and
            // every part behind it stay as they are and are written back.
            m_tabs.push_back({-1, keptSheets.append_copy(entry)});
            continue;
        }
        const std::string part = ResolveTarget(folder, rel.attribute("Target").value());
        // The index entry goes before the node it refers to. A later sheet entry with the same
        // r:id then finds nothing and is refused as having no part.
        relsById.erase(rel.attribute("Id").value());
        rels.remove_child(rel);
        auto sheet = std::make_unique<CXlsxWorksheet>(*this, sheetName);
        sheet->Load(need(part), part, strings);
        const std::string sheetRels = RelsPartOf(part);
        // The sheet keeps its relationships as a document and BuildParts writes them from there,
        // which is why their part can be dropped too.
        LoadRels(sheet->Relationships(), package, sheetRels);
        dropped.push_back(part);
        dropped.push_back(sheetRels);

        // Charts come back as objects and the drawing is written afresh
        // around them and the anchors it keeps.
        for (const std::string& drawing : TakeRels(sheet->Relationships().child("Relationships"),
                                                   Folder(part), {RelType("drawing")}))
        {
            pugi::xml_document drawingRels;
            LoadRels(drawingRels, package, RelsPartOf(drawing));
            dropped.push_back(drawing);
            dropped.push_back(RelsPartOf(drawing));
            CXlsxDrawing::Kept& kept = sheet->DrawingKept();
            // The kept anchors gather over all drawings of the sheet, so only a comparison with
            // the count before shows whether this drawing added some.
            const size_t keptBefore = kept.count;
            // Charts get new ids on saving, so the relationships behind these must not be carried
            // over with the kept ones.
            std::set<std::string> chartIds;
            const auto drawingRelsById = RelsById(drawingRels.child("Relationships"));
            for (const CXlsxDrawing::Frame& frame :
                 CXlsxDrawing::Read(need(drawing), drawing, &kept))
            {
                pugi::xml_node chartRel = FindRel(drawingRelsById, frame.relId);
                if (!chartRel)
                    throw CXlsxError(drawing + ": no chart " + frame.relId);
                // Noted before the test for repeats, so that the relationship of a chart already
                // read is not kept either.
                chartIds.insert(frame.relId);
                const std::string chartPart =
                    ResolveTarget(Folder(drawing), chartRel.attribute("Target").value());
                // A chart is one object, however many frames show it.
                if (!chartsRead.insert(chartPart).second)
                    continue;
                auto chart = std::make_unique<CXlsxChart>();
                chart->Load(need(chartPart), chartPart);
                // The position comes from the drawing and the contents from the chart part; the
                // object joins the two.
                chart->GetAnchor() = frame.anchor;
                LoadChartParts(*chart, package, chartPart, dropped);
                dropped.push_back(chartPart);
                dropped.push_back(RelsPartOf(chartPart));
                sheet->AddChart(std::move(chart)).SetName(frame.name);
            }
            // Pictures and shapes keep the pictures, links and the like they use.
            if (kept.count == keptBefore)
                continue;
            for (pugi::xml_node rel = drawingRels.child("Relationships").first_child(); rel;
                 rel = rel.next_sibling())
            {
                CXlsxDrawing::KeptRel keptRel;
                keptRel.id = rel.attribute("Id").value();
                if (chartIds.count(keptRel.id))
                    continue;
                keptRel.type = rel.attribute("Type").value();
                // An external target is kept as it is written. An internal one is resolved to a
                // package path, since the drawing may be saved under another folder or number;
                // BuildParts makes it relative again.
                keptRel.external = std::string(rel.attribute("TargetMode").value()) == "External";
                keptRel.target = keptRel.external ? rel.attribute("Target").value()
                                                  : ResolveTarget(Folder(drawing),
                                                                  rel.attribute("Target").value());
                kept.rels.push_back(keptRel);
            }
        }
        // An entry without a sheetId falls back on its place among the worksheets: the first gets
        // 1.
        m_sheetIds.push_back(entry.attribute("sheetId").as_int(int(m_sheets.size()) + 1));
        // A sheet without a state gives an empty text, for which BuildParts writes no attribute.
        m_sheetStates.push_back(entry.attribute("state").value());
        // Taken before m_sheets grows, so its size is the index this sheet is about to get.
        m_tabs.push_back({int(m_sheets.size()), {}});
        m_sheets.push_back(std::move(sheet));
    }
    // Tabs of other kinds do not count: a file made of chart sheets alone is refused.
    if (m_sheets.empty())
        throw CXlsxError(name + ": the workbook has no worksheet");
    // Has to wait for the complete tab list, because names bound to a sheet refer to it by its
    // position among tabs of every kind.
    CXlsxPageSetup::TakeNames(m_workbook.child("workbook"), SheetsByTab());
    // Only the first list is read; one left behind would be written beside
    // the list a save makes, into a file the engine could not open again.
    CXlsxXml::RemoveChildren(m_workbook.child("workbook"), "sheets");
    // The stored position counts tabs from 0 and may lie outside the list: 7 in a file of three
    // tabs becomes 2. At least one worksheet was read, so the upper bound is never below the lower
    // one, which std::clamp requires.
    m_active = std::clamp(m_workbook.child("workbook")
                              .child("bookViews")
                              .child("workbookView")
                              .attribute("activeTab")
                              .as_int(0),
                          0, int(m_tabs.size()) - 1);

    // Nothing reads from the package after this point. What remains in it is what each save copies
    // through unchanged, unless it writes a part of the same name.
    for (const std::string& part : dropped)
        package.RemovePart(part);
    m_package = std::move(package);
}

// Counts worksheets alone, from 1; TabAt counts the tabs of other kinds as well, so the two
// indexes differ once a chart sheet stands in front.
CXlsxWorksheet& CXlsxWorkbook::Worksheets(int index)
{
    if (index < 1 || index > Count())
        throw CXlsxError("the workbook has no sheet " + std::to_string(index));
    return *m_sheets[size_t(index - 1)];
}

CXlsxWorksheet& CXlsxWorkbook::Worksheets(const std::string& name)
{
    const int index = IndexOf(name);
    if (!index)
        throw CXlsxError("the workbook has no sheet \"" + name + "\"");
    return *m_sheets[size_t(index - 1)];
}

// Gives the place among the worksheets from 1, or 0 for an unknown name, so that callers can test
// the result directly.
int CXlsxWorkbook::IndexOf(const std::string& name) const
{
    for (size_t i = 0; i < m_sheets.size(); ++i)
        if (SameName(m_sheets[i]->Name(), name))
            return int(i + 1);
    return 0;
}

const CXlsxWorkbook::Tab& CXlsxWorkbook::TabAt(int index) const
{
    if (index < 1 || index > SheetCount())
        throw CXlsxError("the workbook has no sheet " + std::to_string(index));
    return m_tabs[size_t(index - 1)];
}

std::string CXlsxWorkbook::SheetName(int index) const
{
    // A tab of another kind has no object behind it, so its name is read from the entry kept for
    // it.
    const Tab& tab = TabAt(index);
    return tab.worksheet >= 0 ? m_sheets[size_t(tab.worksheet)]->Name()
                              : tab.kept.attribute("name").value();
}

bool CXlsxWorkbook::IsWorksheet(int index) const
{
    return TabAt(index).worksheet >= 0;
}

// Goes through tabs of every kind, since a worksheet may not share its name with a chart sheet
// either. The sheet given as "except" is passed over, which lets it be tested against its own new
// name; null passes over none.
bool CXlsxWorkbook::NameInUse(const std::string& name, const CXlsxWorksheet* except) const
{
    for (int i = 1; i <= SheetCount(); ++i)
    {
        const int worksheet = m_tabs[size_t(i - 1)].worksheet;
        if ((worksheet < 0 || m_sheets[size_t(worksheet)].get() != except) &&
            SameName(SheetName(i), name))
            return true;
    }
    return false;
}

bool CXlsxWorkbook::SameName(const std::string& a, const std::string& b)
{
    return EqualNoCase(a, b);
}

CXlsxWorksheet& CXlsxWorkbook::AddWorksheet(const std::string& name)
{
    std::string sheetName = name;
    // An empty name asks for a numbered one, starting one above the worksheet count and moving on
    // while it is taken: with two worksheets, one of them called Sheet3, the new one becomes
    // Sheet4.
    for (int n = Count() + 1; sheetName.empty() || NameInUse(sheetName); ++n)
    {
        // With a name given, the loop body is reached only if that name is taken; it is refused
        // and not altered.
        if (!name.empty())
            throw CXlsxError("a sheet named \"" + name + "\" exists already");
        sheetName = "Sheet" + std::to_string(n);
    }
    if (!CXlsxWorksheet::IsValidName(sheetName))
        throw CXlsxError("invalid sheet name \"" + sheetName + "\"");
    // One above the highest id in use, those of kept tabs included: 1 and 4 give 5. Gaps are not
    // filled.
    int id = 1;
    for (int used : m_sheetIds)
        id = std::max(id, used + 1);
    for (const Tab& tab : m_tabs)
        if (tab.kept)
            id = std::max(id, tab.kept.attribute("sheetId").as_int() + 1);
    // Ids and states are looked up by the sheet's index in m_sheets, so the three lists must grow
    // in step.
    m_sheetIds.push_back(id);
    m_sheetStates.emplace_back();
    m_tabs.push_back({int(m_sheets.size()), {}});
    m_sheets.push_back(std::make_unique<CXlsxWorksheet>(*this, sheetName));
    return *m_sheets.back();
}

CXlsxWorksheet& CXlsxWorkbook::ActiveSheet()
{
    // When the active tab is not a worksheet, the first worksheet stands in for it. In a workbook
    // without worksheets this throws.
    const int worksheet =
        size_t(m_active) < m_tabs.size() ? m_tabs[size_t(m_active)].worksheet : -1;
    return Worksheets(worksheet >= 0 ? worksheet + 1 : 1);
}

void CXlsxWorkbook::SetActiveSheet(const CXlsxWorksheet& sheet)
{
    // m_active is a position among all tabs, not an index into m_sheets. A sheet that belongs to
    // another workbook matches nothing and changes nothing.
    for (size_t i = 0; i < m_tabs.size(); ++i)
        if (m_tabs[i].worksheet >= 0 && m_sheets[size_t(m_tabs[i].worksheet)].get() == &sheet)
            m_active = int(i);
}

// Lets a chart read the cells behind one of its references while it is saved. Returns false, with
// both outputs untouched, for a text that is not a qualified address, for an unknown sheet and for
// an area of more than 100000 cells.
bool CXlsxWorkbook::ReadReference(const std::string& formula, std::vector<CXlsxVariant>& values,
                                  std::string& formatCode)
{
    std::string sheetName;
    CXlsxRect rect;
    // The leading 1LL makes the product 64 bits wide: a whole sheet of 1048576 rows by 16384
    // columns has 17179869184 cells, more than an int holds. Asking IndexOf first keeps the lookup
    // below from throwing.
    if (!CXlsxAddress::ParseQualified(formula, sheetName, rect) || !IndexOf(sheetName) ||
        1LL * rect.Rows() * rect.Columns() > 100000)
        return false;
    const CXlsxWorksheet& sheet = Worksheets(sheetName);
    values.clear();
    // Goes row by row: A1:B2 gives A1, B1, A2, B2. Empty cells get an entry too, so the positions
    // stay aligned with the area.
    for (int r = rect.row1; r <= rect.row2; ++r)
        for (int c = rect.col1; c <= rect.col2; ++c)
            values.push_back(sheet.Value2(r, c));
    // The format of the top left cell stands for the whole area.
    formatCode = m_styles.NumberFormatCode(sheet.StyleAt(rect.row1, rect.col1));
    return true;
}

// Copies the parts a chart refers to into the chart itself, so that they go where it goes and
// SaveChartParts can write them under new names. Their relationship ids are kept, because the
// chart's XML may use them. Needs m_contentTypes to be loaded already.
void CXlsxWorkbook::LoadChartParts(CXlsxChart& chart, const CZipPackage& package,
                                   const std::string& chartPart, std::vector<std::string>& dropped)
{
    pugi::xml_document rels;
    LoadRels(rels, package, RelsPartOf(chartPart));
    for (pugi::xml_node rel = rels.child("Relationships").child("Relationship"); rel;
         rel = rel.next_sibling("Relationship"))
    {
        CXlsxChart::OwnPart own;
        own.relId = rel.attribute("Id").value();
        own.type = rel.attribute("Type").value();
        if (std::string(rel.attribute("TargetMode").value()) == "External")
        {
            // The target lies outside the package, so there are no bytes to take along.
            own.external = true;
            own.target = rel.attribute("Target").value();
            chart.OwnParts().push_back(own);
            continue;
        }
        const std::string target =
            ResolveTarget(Folder(chartPart), rel.attribute("Target").value());
        if (!package.HasPart(target))
            continue; // a relationship to nothing is not written back
        own.folder = Folder(target);
        // Splits the name so that a new number can be put in: "xl/charts/style12.xml" becomes the
        // folder "xl/charts/", the stem "style" and the extension ".xml".
        std::string name = target.substr(own.folder.size());
        const size_t dot = name.rfind('.');
        own.ext = dot == std::string::npos ? "" : name.substr(dot);
        name = name.substr(0, dot);
        while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back())))
            name.pop_back();
        // A name made of digits alone leaves no stem, so a general one is used.
        own.stem = name.empty() ? "part" : name;
        own.bytes = package.ReadPart(target);
        // Taken over as raw text. Its relative targets read the same afterwards, because the part
        // is written back into the same folder.
        if (package.HasPart(RelsPartOf(target)))
            own.rels = package.ReadPart(RelsPartOf(target));
        // An override types this one part. Without one the type stays empty and the part goes by
        // the default for its extension, which m_contentTypes still holds.
        for (pugi::xml_node o = m_contentTypes.child("Types").child("Override"); o;
             o = o.next_sibling("Override"))
            if (std::string(o.attribute("PartName").value()) == "/" + target)
                own.contentType = o.attribute("ContentType").value();
        chart.OwnParts().push_back(own);
        dropped.push_back(target);
        dropped.push_back(RelsPartOf(target));
    }
}

void CXlsxWorkbook::SaveChartParts(const CXlsxChart& chart, const std::string& chartPart,
                                   std::map<std::string, std::string>& parts,
                                   std::vector<std::pair<std::string, std::string>>& overrides)
{
    // A chart that refers to nothing gets no relationships part at all.
    if (chart.OwnParts().empty())
        return;
    pugi::xml_document rels;
    NewRels(rels);
    pugi::xml_node root = rels.child("Relationships");
    for (const CXlsxChart::OwnPart& own : chart.OwnParts())
    {
        if (own.external)
        {
            AddRel(root, own.relId, own.type, own.target);
            root.last_child().append_attribute("TargetMode") = "External";
            continue;
        }
        // A name of its kind that neither the file nor this save has taken.
        std::string name;
        // The empty name makes the loop run at least once. If an earlier chart of this save took
        // "style1.xml", the next one gets "style2.xml".
        for (int n = 1; name.empty() || m_package.HasPart(name) || parts.count(name); ++n)
            name = own.folder + own.stem + std::to_string(n) + own.ext;
        parts[name] = own.bytes;
        if (!own.rels.empty())
            parts[RelsPartOf(name)] = own.rels;
        if (!own.contentType.empty())
            overrides.emplace_back(name, own.contentType);
        AddRel(root, own.relId, own.type, RelativeTarget(Folder(chartPart), name));
    }
    parts[RelsPartOf(chartPart)] = CXlsxXml::Write(rels);
}

// A tab that is not a worksheet is given as null and not left out, so that an index into the
// result is also a tab position.
std::vector<CXlsxWorksheet*> CXlsxWorkbook::SheetsByTab() const
{
    std::vector<CXlsxWorksheet*> sheets;
    for (const Tab& tab : m_tabs)
        sheets.push_back(tab.worksheet < 0 ? nullptr : m_sheets[size_t(tab.worksheet)].get());
    return sheets;
}

// Assembles the whole package: the worksheets go into "streamed", everything else into the
// returned map. The workbook, its relationships and the content types are changed in copies and
// not in the members. The sheets come first because saving them fills the shared strings, and the
// content types come last because they depend on which parts exist.
std::map<std::string, std::string> CXlsxWorkbook::BuildParts(bool asTemplate,
                                                             CZipPackage::StreamedParts& streamed)
{
    std::map<std::string, std::string> parts = m_package.Parts();
    const std::string folder = Folder(m_workbookPart);
    pugi::xml_node rels = m_workbookRels.child("Relationships");
    std::set<std::string> usedIds;
    for (pugi::xml_node rel = rels.first_child(); rel; rel = rel.next_sibling())
        usedIds.insert(rel.attribute("Id").value());
    int nextId = 1;
    // Relationships carried over keep their ids, since the kept tabs refer to them, and new ones
    // fill the gaps: with rId1 and rId3 in use, the next are rId2 and rId4.
    auto newId = [&]()
    {
        std::string id;
        do
            id = "rId" + std::to_string(nextId++);
        while (usedIds.count(id));
        usedIds.insert(id);
        return id;
    };
    // Overrides for the parts written here, with their content types.
    std::vector<std::pair<std::string, std::string>> overrides;
    // The one place where asTemplate counts: a template differs from a workbook in the content
    // type of this part.
    overrides.emplace_back(m_workbookPart,
                           std::string(kCt) + "spreadsheetml." +
                               (asTemplate ? "template.main+xml" : "sheet.main+xml"));

    pugi::xml_document workbookRels;
    workbookRels.reset(m_workbookRels);
    pugi::xml_node outRels = workbookRels.child("Relationships");
    pugi::xml_document workbook;
    workbook.reset(m_workbook);
    pugi::xml_node book = workbook.child("workbook");
    // Still empty here, as m_workbook holds no sheet entries, so the loop below lists each tab
    // once and in tab order.
    pugi::xml_node sheets = CXlsxXml::Child(book, "sheets", kWorkbookOrder);
    pugi::xml_node view = CXlsxXml::Child(book, "bookViews", kWorkbookOrder).child("workbookView");
    if (!view)
        view = book.child("bookViews").append_child("workbookView");
    // Removing before appending leaves exactly one attribute, whether or not the file had it.
    view.remove_attribute("activeTab");
    view.append_attribute("activeTab") = m_active;

    // Parts written afresh take numbers that parts kept from the file (those
    // of chart sheets, say) do not use.
    auto freePart = [this](const std::string& stem, int& number)
    {
        std::string part;
        // The caller's number moves past the name handed out. Names given earlier in this save are
        // not in m_package, so without that the next call would offer the same one again.
        do
            part = stem + std::to_string(number++) + ".xml";
        while (m_package.HasPart(part));
        return part;
    };
    CXlsxSharedStrings strings;
    int sheetNumber = 1;
    int chartNumber = 1;
    int drawingNumber = 1;
    for (size_t tab = 0; tab < m_tabs.size(); ++tab)
    {
        if (m_tabs[tab].worksheet < 0)
        {
            // The entry still carries the r:id it was read with, which is valid because its
            // relationship was left in place.
            sheets.append_copy(m_tabs[tab].kept);
            continue;
        }
        // The tab position and the sheet's index part ways once a chart sheet stands in front;
        // names, ids and states go by the index.
        const size_t i = size_t(m_tabs[tab].worksheet);
        CXlsxWorksheet& sheet = *m_sheets[i];
        const std::string part = freePart(folder + "worksheets/sheet", sheetNumber);
        std::string drawing;
        std::string drawingRelId;
        const CXlsxDrawing::Kept& kept = sheet.DrawingKept();
        if (sheet.ChartCount() || !kept.Empty())
        {
            drawing = freePart(folder + "drawings/drawing", drawingNumber);
            std::vector<const CXlsxChart*> charts;
            std::vector<std::string> chartRelIds;
            pugi::xml_document drawingRels;
            NewRels(drawingRels);
            pugi::xml_node drawingRelsRoot = drawingRels.child("Relationships");
            std::set<std::string> keptIds;
            for (const CXlsxDrawing::KeptRel& rel : kept.rels)
            {
                // Kept pictures and shapes refer to these ids in their XML, so the ids stay and
                // the charts have to choose around them.
                keptIds.insert(rel.id);
                AddRel(drawingRelsRoot, rel.id, rel.type,
                       rel.external ? rel.target : RelativeTarget(Folder(drawing), rel.target));
                if (rel.external)
                    drawingRelsRoot.last_child().append_attribute("TargetMode") = "External";
            }
            int chartRel = 1;
            for (int c = 1; c <= sheet.ChartCount(); ++c)
            {
                CXlsxChart& chart = sheet.ChartObjects(c).Chart();
                charts.push_back(&chart);
                const std::string chartPart = freePart(folder + "charts/chart", chartNumber);
                // The callback lets the chart read the current cells behind a reference without
                // knowing the workbook.
                parts[chartPart] =
                    chart.Save([this](const std::string& f, auto& values, std::string& format)
                               { return ReadReference(f, values, format); });
                overrides.emplace_back(chartPart, std::string(kCt) + "drawingml.chart+xml");
                SaveChartParts(chart, chartPart, parts, overrides);
                // Takes the next number that no kept relationship uses: with a picture on rId1,
                // the first chart gets rId2.
                std::string relId;
                do
                    relId = "rId" + std::to_string(chartRel++);
                while (keptIds.count(relId));
                chartRelIds.push_back(relId);
                AddRel(drawingRelsRoot, relId, RelType("chart"),
                       RelativeTarget(Folder(drawing), chartPart));
            }
            // The two lists run in parallel: the id at a position belongs to the chart at the same
            // position.
            parts[drawing] = CXlsxDrawing::Write(charts, chartRelIds, kept);
            parts[RelsPartOf(drawing)] = CXlsxXml::Write(drawingRels);
            overrides.emplace_back(drawing, std::string(kCt) + "drawing+xml");
            // A fresh id that the sheet's kept relationships do not use.
            std::set<std::string> sheetIds;
            for (pugi::xml_node rel = sheet.Relationships().child("Relationships").first_child();
                 rel; rel = rel.next_sibling())
                sheetIds.insert(rel.attribute("Id").value());
            int n = 1;
            do
                drawingRelId = "rId" + std::to_string(n++);
            while (sheetIds.count(drawingRelId));
        }
        // Must run before the sheet is written. It raises row heights in the sheet object itself,
        // so they remain after the save.
        CXlsxTextFit::GrowRows(sheet);
        auto& out = streamed[part] = std::make_unique<CZipPackage::StreamedPart>();
        // The drawing's id had to be settled before this, because it is handed to the sheet as it
        // is written; an empty one means that there is no drawing.
        sheet.Save(*out, strings, int(tab) == m_active, drawingRelId);
        out->Finish();
        if (!drawingRelId.empty())
            AddRel(sheet.Relationships().child("Relationships"), drawingRelId, RelType("drawing"),
                   RelativeTarget(Folder(part), drawing));
        if (sheet.Relationships().child("Relationships").first_child())
            parts[RelsPartOf(part)] = CXlsxXml::Write(sheet.Relationships());
        overrides.emplace_back(part, std::string(kCt) + "spreadsheetml.worksheet+xml");

        const std::string relId = newId();
        // The target is relative to the workbook's folder: "xl/worksheets/sheet1.xml" is listed as
        // "worksheets/sheet1.xml".
        AddRel(outRels, relId, RelType("worksheet"), part.substr(folder.size()));
        pugi::xml_node entry = sheets.append_child("sheet");
        entry.append_attribute("name") = sheet.Name().c_str();
        entry.append_attribute("sheetId") = m_sheetIds[i];
        if (!m_sheetStates[i].empty()) // hidden sheets stay hidden
            entry.append_attribute("state") = m_sheetStates[i].c_str();
        entry.append_attribute("r:id") = relId.c_str();
    }

    parts[folder + "styles.xml"] = m_styles.Save();
    AddRel(outRels, newId(), RelType("styles"), "styles.xml");
    overrides.emplace_back(folder + "styles.xml", std::string(kCt) + "spreadsheetml.styles+xml");
    // Charts without fills of their own take the theme's colours; without a
    // theme LibreOffice draws their bars empty.
    bool hasTheme = false;
    for (pugi::xml_node rel = outRels.first_child(); rel; rel = rel.next_sibling())
    {
        // Only the end of the type is compared, so a theme listed under another namespace prefix
        // counts as well.
        const std::string type = rel.attribute("Type").value();
        hasTheme |= type.size() >= 6 && type.compare(type.size() - 6, 6, "/theme") == 0;
    }
    if (!hasTheme)
    {
        int number = 1;
        const std::string theme = freePart(folder + "theme/theme", number);
        parts[theme] = CDrawingTheme::PlainXml();
        AddRel(outRels, newId(), RelType("theme"), theme.substr(folder.size()));
        overrides.emplace_back(theme, std::string(kCt) + "theme+xml");
    }
    // Can be decided only after all sheets are written, since they fill the table. A workbook
    // without shared texts gets neither the part nor its relationship.
    if (strings.Size())
    {
        parts[folder + "sharedStrings.xml"] = strings.Save();
        AddRel(outRels, newId(), RelType("sharedStrings"), "sharedStrings.xml");
        overrides.emplace_back(folder + "sharedStrings.xml",
                               std::string(kCt) + "spreadsheetml.sharedStrings+xml");
    }
    pugi::xml_node names = CXlsxXml::Child(book, "definedNames", kWorkbookOrder);
    CXlsxPageSetup::WriteNames(names, SheetsByTab());
    // An element that received no names is taken out again.
    if (!names.first_child())
        book.remove_child(names);
    // Turned into text only now that the sheets, styles, theme, strings and names have made their
    // entries in both documents.
    parts[m_workbookPart] = CXlsxXml::Write(workbook);
    parts[RelsPartOf(m_workbookPart)] = CXlsxXml::Write(workbookRels);
    parts["_rels/.rels"] = CXlsxXml::Write(m_rootRels);

    // Content types: overrides for parts that are gone are dropped, ours set.
    pugi::xml_document contentTypes;
    contentTypes.reset(m_contentTypes);
    pugi::xml_node types = contentTypes.child("Types");
    for (pugi::xml_node o = types.child("Override"); o;)
    {
        pugi::xml_node next = o.next_sibling("Override");
        std::string name = o.attribute("PartName").value();
        // Content types name parts with a leading slash, while the keys of both part lists have
        // none.
        if (!name.empty() && name[0] == '/')
            name.erase(0, 1);
        // Worksheets are found only in the streamed parts, so both lists must be asked before a
        // part counts as gone. Entries for parts written here go as well, because each is added
        // again below and a part may have one override only.
        if ((!parts.count(name) && !streamed.count(name)) ||
            std::any_of(overrides.begin(), overrides.end(),
                        [&](const auto& p) { return p.first == name; }))
            types.remove_child(o);
        o = next;
    }
    // Relationship parts get no override in this method, so they depend on the default for their
    // extension. Extensions compare without case, so an existing "XML" counts as "xml".
    for (const char* ext : {"rels", "xml"})
    {
        bool found = false;
        for (pugi::xml_node d = types.child("Default"); d; d = d.next_sibling("Default"))
            found |= ToLowerAscii(d.attribute("Extension").value()) == ext;
        if (found)
            continue;
        pugi::xml_node d = types.prepend_child("Default");
        d.append_attribute("Extension") = ext;
        d.append_attribute("ContentType") =
            std::strcmp(ext, "rels") == 0
                ? "application/vnd.openxmlformats-package.relationships+xml"
                : "application/xml";
    }
    for (const auto& [name, type] : overrides)
    {
        pugi::xml_node o = types.append_child("Override");
        o.append_attribute("PartName") = ("/" + name).c_str();
        o.append_attribute("ContentType") = type.c_str();
    }
    parts["[Content_Types].xml"] = CXlsxXml::Write(contentTypes);
    return parts;
}

void CXlsxWorkbook::SaveAs(const std::filesystem::path& path)
{
    // The extension alone chooses between template and workbook, in upper or lower case:
    // "Report.XLTX" is saved as a template.
    const std::string ext = ToLowerAscii(path.extension().string());
    try
    {
        CZipPackage::StreamedParts streamed;
        // All parts are built before the file is touched, so an error while building leaves a file
        // already at this path as it was.
        const auto parts = BuildParts(ext == ".xltx" || ext == ".xlt", streamed);
        CZipPackage::Write(path, parts, std::move(streamed));
    }
    catch (const CZipPackage::CError& e)
    {
        throw CXlsxError(e.what());
    }
    catch (const std::bad_alloc&)
    {
        throw CXlsxError::OutOfMemory(path.string());
    }
    // Set only after the write has succeeded; a failed save leaves the workbook with its former
    // file name.
    m_path = path;
}

void CXlsxWorkbook::Save()
{
    // The case for a new workbook and for one made by FromTemplate, until SaveAs has named a file.
    if (m_path.empty())
        throw CXlsxError("the workbook has no file name yet");
    SaveAs(m_path);
}
