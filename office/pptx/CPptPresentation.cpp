/*
 * Keeps a presentation as two views of one in-memory package: the slide objects in m_slides and
 * the p:sldIdLst entries of the main part, tied together by slide id. Create loads both; adding,
 * copying, moving and deleting slides change both and then call Touch, so an edit that reaches one
 * view must reach the other. New slides, whether built from a layout or copied from another
 * package, are finished as parts first and then join the show through RegisterSlide. Nothing
 * reaches the disk until Save or SaveAs, which go through WriteTo, where media is merged and
 * pruned. After Close has finished, calls guarded by CheckOpen throw.
 */
#include "office/pptx/CPptPresentation.h"

#include "office/package/COfficeXml.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptDocumentWindow.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlideShowSettings.h"
#include "office/pptx/CPptSlideShowView.h"
#include "office/pptx/CPptSlideShowWindow.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <system_error>
#include <tuple>

namespace
{

// Gives the extension without its dot, or an empty string. A dot in a folder name does not count:
// "a.b/c" has no extension, while "ppt/media/image1.png" gives "png".
std::string Extension(const std::string& part)
{
    size_t dot = part.rfind('.');
    size_t slash = part.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return part.substr(dot + 1);
}

// The slides of a package in show order, with their ids. The relationships
// are read once, so opening costs the same per slide however many there
// are. A slide the list names again is taken once, and the repeated entries
// leave the list so that a save writes each slide once.
std::vector<std::pair<std::string, unsigned>> SlidesOf(COpcPackage& package,
                                                       const std::string& main)
{
    std::vector<std::pair<std::string, unsigned>> slides;
    const std::map<std::string, std::string> targets = package.RelTargets(main);
    std::set<std::string> taken;
    pugi::xml_node list = package.Doc(main).child("p:presentation").child("p:sldIdLst");
    for (pugi::xml_node sldId = list.child("p:sldId"); sldId;)
    {
        // The next entry is fetched first, because remove_child below destroys sldId and it could
        // no longer be asked for its sibling.
        const pugi::xml_node next = sldId.next_sibling("p:sldId");
        auto target = targets.find(sldId.attribute("r:id").value());
        // An entry whose relationship leads to no part in the package yields no slide, and its
        // entry stays in the list.
        if (target != targets.end() && package.HasPart(target->second))
        {
            if (taken.insert(target->second).second)
                slides.emplace_back(target->second, sldId.attribute("id").as_uint());
            else
                list.remove_child(sldId);
        }
        sldId = next;
    }
    return slides;
}

// The empty source name asks for the relationships of the package itself, which lead to the main
// part. The first of them counts.
std::string MainPartOf(COpcPackage& package)
{
    auto rels = package.RelsOfType("", COfficeXml::kRelOfficeDocument);
    if (rels.empty() || !package.HasPart(rels.front().second))
        throw CPptError("The file holds no presentation.");
    return rels.front().second;
}

} // namespace

std::shared_ptr<CPptPresentation>
CPptPresentation::Create(const std::shared_ptr<CPptApplication>& app, COpcPackage package)
{
    std::shared_ptr<CPptPresentation> presentation(new CPptPresentation());
    presentation->m_app = app;
    presentation->m_package = std::move(package);
    // Load must wait until the shared pointer above exists: it hands weak_from_this() to each
    // slide, and that would be empty for an object no shared_ptr owns yet.
    presentation->Load();
    return presentation;
}

// Fills m_slides by appending, so the list must be empty on entry; Revert clears it before calling
// this again. Throws when the main part is missing or has no p:presentation root.
void CPptPresentation::Load()
{
    m_mainPart = MainPartOf(m_package);
    if (!m_package.Doc(m_mainPart).child("p:presentation"))
        throw CPptError(m_mainPart + ": not a presentation part");
    for (const auto& [part, id] : SlidesOf(m_package, m_mainPart))
    {
        // The document is asked for now, so an error raised in reading any slide ends the load and
        // does not wait for the first use of that slide.
        m_package.Doc(part);
        m_slides.push_back(std::make_shared<CPptSlide>(weak_from_this(), part, id));
    }
    // Every slide carries a name from now on, so names stay put when slides
    // move.
    std::set<std::string> used;
    for (const auto& slide : m_slides)
        used.insert(ToLowerAscii(slide->GetName()));
    // The counter runs on across the slides, and names are compared in lower case. With slides
    // named "Slide2", "" and "", the second becomes "Slide1" and the third, since 2 is taken,
    // "Slide3".
    int number = 1;
    for (const auto& slide : m_slides)
        if (slide->GetName().empty())
        {
            std::string name;
            do
                name = "Slide" + std::to_string(number++);
            while (used.count(ToLowerAscii(name)));
            used.insert(ToLowerAscii(name));
            slide->Doc().child("p:sld").child("p:cSld").append_attribute("name") = name.c_str();
        }
    // The names given above do not count as an edit: a presentation just loaded reports itself as
    // saved.
    m_saved = true;
}

// Guards the calls that need a live presentation. m_closed is set at the very end of Close, so
// this still passes while close handlers run.
void CPptPresentation::CheckOpen() const
{
    if (m_closed)
        throw CPptError("The presentation has been closed.");
}

// The application is held weakly, so a presentation does not keep it alive; once it is gone this
// throws and never returns null.
std::shared_ptr<CPptApplication> CPptPresentation::GetApplication() const
{
    CheckOpen();
    std::shared_ptr<CPptApplication> app = m_app.lock();
    if (!app)
        throw CPptError("The application has quit.");
    return app;
}

CPptSlides CPptPresentation::GetSlides()
{
    CheckOpen();
    return CPptSlides(shared_from_this());
}

std::string CPptPresentation::GetName() const
{
    CheckOpen();
    return m_file.empty() ? m_untitledName : m_file.filename().string();
}

// Gives the folder without the file name, and an empty string while the presentation is untitled.
std::string CPptPresentation::GetPath() const
{
    CheckOpen();
    return m_file.empty() ? std::string() : m_file.parent_path().string();
}

std::string CPptPresentation::GetFullName() const
{
    CheckOpen();
    return m_file.empty() ? m_untitledName : m_file.string();
}

// True is -1 and false is 0, as in the Office object model, so callers should test against zero
// and not against 1.
int CPptPresentation::GetSaved() const
{
    CheckOpen();
    return m_saved ? -1 : 0;
}

int CPptPresentation::GetReadOnly() const
{
    CheckOpen();
    return m_readOnly ? -1 : 0;
}

// Any nonzero value counts as saved. This sets the flag alone and writes nothing.
void CPptPresentation::SetSaved(int saved)
{
    CheckOpen();
    m_saved = saved != 0;
}

void CPptPresentation::SetFile(const std::filesystem::path& path, bool readOnly)
{
    std::error_code error;
    std::filesystem::path abs = std::filesystem::absolute(path, error);
    // When no absolute path can be formed, the path is kept as given. lexically_normal folds
    // "a/../b" to "b" by text alone, without looking at the disk.
    m_file = (error ? path : abs).lexically_normal();
    m_readOnly = readOnly;
    // Comes after m_file is set, since it reads the write time of that file.
    AcceptFileAsIs();
    m_untitledName.clear();
}

// An empty m_file is what marks a presentation as untitled: the name getters then fall back to
// m_untitledName, Save refuses, and FileChangedOutside answers false. Number 3 gives
// "Presentation3".
void CPptPresentation::MakeUntitled(int number)
{
    m_file.clear();
    m_readOnly = false;
    m_untitledName = "Presentation" + std::to_string(number);
}

void CPptPresentation::MakeWindow()
{
    // The presentation owns the window and the window points back weakly, so the two do not keep
    // each other alive.
    m_window = std::make_shared<CPptDocumentWindow>(weak_from_this());
    if (auto app = m_app.lock())
        app->SetActiveWindow(m_window);
    if (!m_slides.empty())
        m_window->SelectIfEmpty(m_slides.front());
}

double CPptPresentation::GetSlideWidth()
{
    CheckOpen();
    pugi::xml_node size = m_package.Doc(m_mainPart).child("p:presentation").child("p:sldSz");
    // There are 12700 EMU to a point, so 9144000 is 720 points, the width of a 4:3 slide.
    return COfficeXml::ToPoints(COfficeXml::AttrEmu(size, "cx", 9144000));
}

double CPptPresentation::GetSlideHeight()
{
    CheckOpen();
    pugi::xml_node size = m_package.Doc(m_mainPart).child("p:presentation").child("p:sldSz");
    // 6858000 EMU are 540 points, the height that goes with a width of 720.
    return COfficeXml::ToPoints(COfficeXml::AttrEmu(size, "cy", 6858000));
}

// Positions count from 1, which leaves 0 to mean that the slide is not in this presentation.
// Slides are told apart by object identity, not by name or id.
int CPptPresentation::IndexOf(const CPptSlide* slide) const
{
    for (size_t i = 0; i < m_slides.size(); ++i)
        if (m_slides[i].get() == slide)
            return static_cast<int>(i) + 1;
    return 0;
}

// Returns the slide id list and creates it when the presentation has none, so callers can add to
// the result without a check.
pugi::xml_node CPptPresentation::SlideIdList()
{
    pugi::xml_node root = m_package.Doc(m_mainPart).child("p:presentation");
    pugi::xml_node list = root.child("p:sldIdLst");
    if (list)
        return list;
    // The list follows the master, notes master and handout master lists.
    pugi::xml_node after;
    // The children of p:presentation have a fixed order in the schema. The last of these lists
    // that exists wins: with a master and a handout list, the slide list goes behind the handout
    // list. With none of them it becomes the first child.
    for (const char* name : {"p:sldMasterIdLst", "p:notesMasterIdLst", "p:handoutMasterIdLst"})
        if (root.child(name))
            after = root.child(name);
    return after ? root.insert_child_after("p:sldIdLst", after) : root.prepend_child("p:sldIdLst");
}

// Enters a finished slide part into the show. `after` is the number of slides that come before it,
// so 0 puts it first. The part must already be in the package; this adds the relationship, the
// list entry and the slide object.
std::shared_ptr<CPptSlide> CPptPresentation::RegisterSlide(const std::string& part, int after)
{
    pugi::xml_node list = SlideIdList();
    // Slide ids start at 256 in the file format, so an empty list gives 256. Otherwise the new id
    // is one above the highest: 256 and 260 give 261.
    unsigned id = 255;
    for (pugi::xml_node sldId : list.children("p:sldId"))
        id = std::max(id, sldId.attribute("id").as_uint());
    ++id;
    std::string rid = m_package.AddRel(m_mainPart, COfficeXml::kRelSlide, part);
    pugi::xml_node before;
    int position = 0;
    for (pugi::xml_node sldId : list.children("p:sldId"))
    {
        // With `after` 2 the loop stops at the third entry and the new one goes before it. When
        // the list has no entry at that position, `before` stays empty and the new entry is
        // appended.
        if (position == after)
        {
            before = sldId;
            break;
        }
        ++position;
    }
    pugi::xml_node node =
        before ? list.insert_child_before("p:sldId", before) : list.append_child("p:sldId");
    node.append_attribute("id") = id;
    node.append_attribute("r:id") = rid.c_str();
    // The object gets the same id as its list entry, because DeleteSlide and MoveSlide find the
    // entry through GetSlideID.
    auto slide = std::make_shared<CPptSlide>(weak_from_this(), part, id);
    m_slides.insert(m_slides.begin() + std::clamp(after, 0, static_cast<int>(m_slides.size())),
                    slide);
    Touch();
    return slide;
}

// Prefers the first master in the presentation's own list. The first master relationship stands in
// when that list is absent or its id does not resolve.
std::string CPptPresentation::MasterPart()
{
    auto masters = m_package.RelsOfType(m_mainPart, COfficeXml::kRelSlideMaster);
    if (masters.empty())
        throw CPptError("The presentation has no slide master.");
    pugi::xml_node first = m_package.Doc(m_mainPart)
                               .child("p:presentation")
                               .child("p:sldMasterIdLst")
                               .child("p:sldMasterId");
    if (first)
    {
        std::string part = m_package.RelTarget(m_mainPart, first.attribute("r:id").value());
        if (!part.empty())
            return part;
    }
    return masters.front().second;
}

// Gives the layouts in the order of the master's list, or in relationship order when the list
// yields none. The result is never empty, since that case throws; LayoutFor and CopySlide call
// front() on it unchecked.
std::vector<std::string> CPptPresentation::LayoutParts()
{
    std::string master = MasterPart();
    std::vector<std::string> parts;
    pugi::xml_node list = m_package.Doc(master).child("p:sldMaster").child("p:sldLayoutIdLst");
    for (pugi::xml_node id : list.children("p:sldLayoutId"))
    {
        std::string part = m_package.RelTarget(master, id.attribute("r:id").value());
        if (!part.empty() && m_package.HasPart(part))
            parts.push_back(part);
    }
    if (parts.empty())
        for (const auto& [id, part] : m_package.RelsOfType(master, COfficeXml::kRelSlideLayout))
            parts.push_back(part);
    if (parts.empty())
        throw CPptError("The presentation has no slide layout.");
    return parts;
}

// Turns a layout number into a layout part by the type attribute of the layouts. Numbers without a
// case of their own are treated like 2, and a type no layout has falls back to the first layout.
std::string CPptPresentation::LayoutFor(int layout)
{
    std::vector<std::string> wanted;
    switch (layout)
    {
    case 1:
        wanted = {"title"};
        break;
    case 2:
        wanted = {"obj", "tx"};
        break;
    case 11:
        wanted = {"titleOnly"};
        break;
    case 12:
        wanted = {"blank"};
        break;
    default:
        wanted = {"obj", "tx"};
        break;
    }
    std::vector<std::string> parts = LayoutParts();
    // Types form the outer loop, so their order is a preference: an "obj" layout is taken even
    // when a "tx" layout stands before it.
    for (const std::string& type : wanted)
        for (const std::string& part : parts)
            if (type == m_package.Doc(part).child("p:sldLayout").attribute("type").value())
                return part;
    return parts.front();
}

// `index` is the position the new slide will have, so with 3 slides 1 to 4 are valid. The index
// and the layout are settled before the package is changed, so a failure there leaves no half-made
// slide.
std::shared_ptr<CPptSlide> CPptPresentation::AddSlide(int index, int layout)
{
    CheckOpen();
    if (index < 1 || index > static_cast<int>(m_slides.size()) + 1)
        throw CPptError("Slides.Add: index out of range.");
    std::string layoutPart = LayoutFor(layout);
    pugi::xml_document doc;
    COfficeXml::Parse(doc,
                      "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                      "relationships\" "
                      "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\">"
                      "<p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/>"
                      "<p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/></p:spTree></p:cSld>"
                      "<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>");
    pugi::xml_node tree = doc.child("p:sld").child("p:cSld").child("p:spTree");
    // Id 1 belongs to the shape tree's own group in the markup above, so the placeholders count
    // from 2.
    unsigned nextId = 2;
    pugi::xml_node layoutTree =
        m_package.Doc(layoutPart).child("p:sldLayout").child("p:cSld").child("p:spTree");
    for (pugi::xml_node sp : layoutTree.children("p:sp"))
    {
        // Only placeholders are carried over. Other shapes of a layout are its decoration, which
        // shows through from the layout and would appear twice if copied.
        pugi::xml_node ph = sp.child("p:nvSpPr").child("p:nvPr").child("p:ph");
        if (!ph)
            continue;
        std::string type = ph.attribute("type").value();
        // Date, footer and slide number placeholders are left out of a new slide.
        if (type == "dt" || type == "ftr" || type == "sldNum")
            continue;
        pugi::xml_node copy = tree.append_child("p:sp");
        pugi::xml_node nv = copy.append_child("p:nvSpPr");
        pugi::xml_node cNvPr = nv.append_child("p:cNvPr");
        cNvPr.append_attribute("id") = nextId++;
        cNvPr.append_attribute("name") =
            sp.child("p:nvSpPr").child("p:cNvPr").attribute("name").value();
        nv.append_child("p:cNvSpPr").append_child("a:spLocks").append_attribute("noGrp") = "1";
        // The copied p:ph keeps the type and idx that tie the shape to its layout placeholder.
        // With the empty p:spPr below, position and formatting are inherited from there.
        nv.append_child("p:nvPr").append_copy(ph);
        copy.append_child("p:spPr");
        pugi::xml_node body = copy.append_child("p:txBody");
        body.append_child("a:bodyPr");
        body.append_child("a:lstStyle");
        // A text body must hold at least one paragraph, even when it has no text.
        body.append_child("a:p");
    }
    std::string part = m_package.UniqueName("ppt/slides/slide%d.xml");
    m_package.SetBytes(part, COfficeXml::Serialize(doc));
    m_package.SetOverride(part, COfficeXml::kTypeSlide);
    m_package.AddRel(part, COfficeXml::kRelSlideLayout, layoutPart);
    m_package.Doc(part).child("p:sld").child("p:cSld").append_attribute("name") =
        UniqueSlideName().c_str();
    // RegisterSlide wants the count of slides in front, hence one less: index 3 goes behind two
    // slides.
    std::shared_ptr<CPptSlide> slide = RegisterSlide(part, index - 1);
    if (m_window)
        m_window->SelectIfEmpty(slide);
    return slide;
}

// Copies a slide with the parts it points to into this package and registers it behind `after`
// slides. It makes no open or range check of its own; InsertSlidesFrom does that first.
std::shared_ptr<CPptSlide> CPptPresentation::CopySlide(COpcPackage& source,
                                                       const std::string& sourcePart,
                                                       const std::string& sourceName, int after)
{
    std::string part = m_package.UniqueName("ppt/slides/slide%d.xml");
    m_package.CopyPart(part, source, sourcePart);
    m_package.SetOverride(part, COfficeXml::kTypeSlide);
    std::vector<std::string> layouts = LayoutParts();
    // Relationship ids are kept, so the slide's markup needs no rewriting.
    for (const std::string& id : source.RelIds(sourcePart))
    {
        std::string type = source.RelType(sourcePart, id);
        if (source.RelIsExternal(sourcePart, id))
        {
            // An external target, such as a web link, names no part, so its text is taken as it
            // stands from the relationships document and nothing is copied.
            pugi::xml_document& rels = source.Doc(COpcPackage::RelsName(sourcePart));
            for (pugi::xml_node rel : rels.child("Relationships").children("Relationship"))
                if (id == rel.attribute("Id").value())
                    m_package.AddExternalRel(part, id, type, rel.attribute("Target").value());
            continue;
        }
        std::string target = source.RelTarget(sourcePart, id);
        // Notes are not brought along, and a relationship whose target is missing from the source
        // is dropped.
        if (type == COfficeXml::kRelNotesSlide || target.empty() || !source.HasPart(target))
            continue;
        if (type == COfficeXml::kRelSlideLayout)
        {
            // Layouts are not copied: the slide is attached to one of this presentation's own. A
            // layout of the same name, ignoring case, comes first, then one of the same type, then
            // the first layout. The checks on `chosen` keep the earliest match.
            pugi::xml_node layout = source.Doc(target).child("p:sldLayout");
            std::string name = layout.child("p:cSld").attribute("name").value();
            std::string layoutType = layout.attribute("type").value();
            std::string chosen;
            for (const std::string& candidate : layouts)
            {
                pugi::xml_node mine = m_package.Doc(candidate).child("p:sldLayout");
                if (chosen.empty() && !name.empty() &&
                    EqualNoCase(name, mine.child("p:cSld").attribute("name").value()))
                    chosen = candidate;
            }
            for (const std::string& candidate : layouts)
                if (chosen.empty() &&
                    layoutType ==
                        m_package.Doc(candidate).child("p:sldLayout").attribute("type").value())
                    chosen = candidate;
            m_package.AddRel(part, type, chosen.empty() ? layouts.front() : chosen, id);
            continue;
        }
        // Builds a free name of the same kind. "ppt/media/image12.png" splits into "ppt/media/",
        // "image12" and "png"; the trailing digits go, and UniqueName gets
        // "ppt/media/image%d.png".
        std::string ext = Extension(target);
        std::string folder = target.substr(0, target.rfind('/') + 1);
        std::string stem = target.substr(folder.size());
        stem = stem.substr(0, stem.size() - (ext.empty() ? 0 : ext.size() + 1));
        while (!stem.empty() && std::isdigit(static_cast<unsigned char>(stem.back())))
            stem.pop_back();
        std::string copy =
            m_package.UniqueName(folder + stem + "%d" + (ext.empty() ? "" : "." + ext));
        m_package.CopyPart(copy, source, target);
        std::string contentType = source.ContentType(target);
        // Media gets its content type through its extension, shared by all parts with that
        // extension; other parts get an entry for their own name.
        if (type == COfficeXml::kRelImage || folder == "ppt/media/")
            m_package.SetDefault(ext, contentType);
        else if (!contentType.empty())
            m_package.SetOverride(copy, contentType);
        m_package.AddRel(part, type, copy, id);
    }
    pugi::xml_node cSld = m_package.Doc(part).child("p:sld").child("p:cSld");
    std::string name = sourceName;
    // The copy is not in m_slides yet, so the name is compared with the other slides alone. The
    // source name is kept if it is free.
    if (name.empty() || SlideNameUsed(name, nullptr))
        name = UniqueSlideName();
    if (!cSld.attribute("name"))
        cSld.append_attribute("name");
    cSld.attribute("name").set_value(name.c_str());
    std::shared_ptr<CPptSlide> slide = RegisterSlide(part, after);
    if (m_window)
        m_window->SelectIfEmpty(slide);
    return slide;
}

// Inserts slides `first` to `last` of a file behind the first `index` slides and returns how many.
// A negative `last` means up to the end: from a file of 3 slides, first 2 and last -1 bring in
// slides 2 and 3.
int CPptPresentation::InsertSlidesFrom(const std::filesystem::path& file, int index, int first,
                                       int last)
{
    CheckOpen();
    if (index < 0 || index > static_cast<int>(m_slides.size()))
        throw CPptError("Slides.InsertFromFile: index out of range.");
    std::error_code ignored;
    const auto time = std::filesystem::last_write_time(file, ignored);
    const auto size = std::filesystem::file_size(file, ignored);
    // The source package is kept between calls, so taking slides one by one from the same file
    // reads it once. Another path, write time or size makes it load again.
    if (!m_insertSource || m_insertSource->file != file || m_insertSource->time != time ||
        m_insertSource->size != size)
    {
        // Dropped before loading, so two source packages are not in memory together and a failed
        // load leaves no old one behind.
        m_insertSource.reset();
        m_insertSource =
            std::make_unique<InsertSource>(InsertSource{file, time, size, COpcPackage::Load(file)});
    }
    COpcPackage& source = m_insertSource->package;
    std::string main = MainPartOf(source);
    std::vector<std::string> parts;
    for (const auto& [part, id] : SlidesOf(source, main))
        parts.push_back(part);
    if (last < 0)
        last = static_cast<int>(parts.size());
    // Checked before the first copy, so a bad range changes nothing. A file without slides ends
    // here too: `last` becomes 0, which is below any valid `first`.
    if (first < 1 || last > static_cast<int>(parts.size()) || first > last)
        throw CPptError("Slides.InsertFromFile: " + file.string() + " has no slide " +
                        std::to_string(first > last ? first : last));
    for (int k = first; k <= last; ++k)
    {
        std::string name =
            source.Doc(parts[k - 1]).child("p:sld").child("p:cSld").attribute("name").value();
        // Each copy goes one place further on, which keeps the source order: with index 4, the
        // first goes behind 4 slides and the next behind 5.
        CopySlide(source, parts[k - 1], name, index + (k - first));
    }
    return last - first + 1;
}

void CPptPresentation::DeleteSlide(const std::shared_ptr<CPptSlide>& slide)
{
    CheckOpen();
    // Taken before the erase below, since the window needs the former position to pick a
    // neighbour.
    int index = IndexOf(slide.get());
    if (!index)
        throw CPptError("The slide has been deleted.");
    pugi::xml_node list = SlideIdList();
    for (pugi::xml_node sldId : list.children("p:sldId"))
        if (sldId.attribute("id").as_uint() == slide->GetSlideID())
        {
            // The relationship id is read from the entry, so this comes before the entry is
            // removed. The loop must end after that, because sldId no longer exists.
            m_package.RemoveRel(m_mainPart, sldId.attribute("r:id").value());
            list.remove_child(sldId);
            break;
        }
    // Tags and notes belong to this slide alone.
    for (const char* type : {COfficeXml::kRelTags, COfficeXml::kRelNotesSlide})
        for (const auto& [id, target] : m_package.RelsOfType(slide->Part(), type))
            m_package.RemovePart(target);
    // Comes after the tags and notes, which are found through this part's relationships. Pictures
    // stay in the package, as other slides may use them; RemoveUnusedMedia drops the unused ones
    // at the next write.
    m_package.RemovePart(slide->Part());
    m_slides.erase(m_slides.begin() + (index - 1));
    slide->MarkDeleted();
    Touch();
    // Called once the slide has left m_slides, so the window chooses among those that remain.
    if (m_window)
        m_window->SlideRemoved(slide.get(), index);
}

// `toPos` is the position the slide has afterwards. Moving A to 3 in A B C D first leaves B C D,
// then inserts at offset 2 and gives B C A D.
void CPptPresentation::MoveSlide(const std::shared_ptr<CPptSlide>& slide, int toPos)
{
    CheckOpen();
    int from = IndexOf(slide.get());
    if (!from)
        throw CPptError("The slide has been deleted.");
    if (toPos < 1 || toPos > static_cast<int>(m_slides.size()))
        throw CPptError("Slide.MoveTo: no position " + std::to_string(toPos));
    // Returns before Touch, so a move to the same place is not recorded as a change.
    if (toPos == from)
        return;
    m_slides.erase(m_slides.begin() + (from - 1));
    m_slides.insert(m_slides.begin() + (toPos - 1), slide);
    // The id list follows the new order.
    pugi::xml_node list = SlideIdList();
    // Each slide's entry is moved to the end of the list in turn, so after the whole pass the
    // entries stand in the order of m_slides. The inner loop stops at once because the entry it
    // stands on has just moved.
    for (const auto& each : m_slides)
        for (pugi::xml_node sldId : list.children("p:sldId"))
            if (sldId.attribute("id").as_uint() == each->GetSlideID())
            {
                list.append_move(sldId);
                break;
            }
    Touch();
}

// Gives a name no slide has and moves the counter past it, so a second call gives another name
// even before the first is used. Numbers below the counter are not tried again.
std::string CPptPresentation::UniqueSlideName() const
{
    // The search goes on from the last name handed out, which is nearly
    // always free; only when it is not are all the names read, once. Counting
    // up from 1 on every call made adding slides to a large deck slow.
    std::string name = "Slide" + std::to_string(m_nextSlideName);
    if (!SlideNameUsed(name, nullptr))
    {
        ++m_nextSlideName;
        return name;
    }
    std::set<std::string> used;
    for (const auto& slide : m_slides)
        used.insert(ToLowerAscii(slide->GetName()));
    // With the counter at 4 and "Slide4" and "Slide5" taken, this passes over 5, returns "Slide6"
    // and leaves the counter at 7.
    for (int n = m_nextSlideName + 1;; ++n)
    {
        name = "Slide" + std::to_string(n);
        if (!used.count(ToLowerAscii(name)))
        {
            m_nextSlideName = n + 1;
            return name;
        }
    }
}

// Compares without regard to case. `except` leaves one slide out, so that its own name does not
// count as taken; null checks them all.
bool CPptPresentation::SlideNameUsed(const std::string& name, const CPptSlide* except) const
{
    for (const auto& slide : m_slides)
        if (slide.get() != except && EqualNoCase(slide->GetName(), name))
            return true;
    return false;
}

// Runs in two passes: the first finds media with equal bytes, the second walks all relationships,
// points them at the kept part and notes what is in use. Media that no relationship names is then
// removed, whether it was a duplicate or was left by a deleted slide.
void CPptPresentation::RemoveUnusedMedia()
{
    // Identical media (a picture inserted many times, slides copied from one
    // model) is stored once: relationships to a copy point at the first one.
    std::map<std::string, std::string> sameAs; // copy -> the part kept
    {
        std::map<std::tuple<std::string, size_t, size_t>, std::vector<std::string>> kept;
        for (const std::string& name : m_package.PartNames())
        {
            if (name.rfind("ppt/media/", 0) != 0)
                continue;
            std::string bytes = m_package.GetBytes(name);
            // Extension, size and hash only narrow the search; equal hashes do not prove equal
            // content, so the bytes are compared as well. Files with different extensions are
            // never merged.
            auto& bucket = kept[{ToLowerAscii(Extension(name)), bytes.size(),
                                 std::hash<std::string>{}(bytes)}];
            auto same =
                std::find_if(bucket.begin(), bucket.end(),
                             [&](const std::string& k) { return m_package.GetBytes(k) == bytes; });
            if (same == bucket.end())
                bucket.push_back(name);
            else
                sameAs[name] = *same;
        }
    }
    std::set<std::string> used;
    std::vector<std::string> names = m_package.PartNames();
    for (const std::string& name : names)
    {
        const std::string suffix = ".rels";
        if (name.size() < suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix))
            continue;
        // The source part of "x/_rels/y.rels" is "x/y".
        std::string folder = name.substr(0, name.rfind("_rels/"));
        // "ppt/slides/_rels/slide1.xml.rels" gives "ppt/slides/slide1.xml". The package's own
        // "_rels/.rels" gives an empty source.
        std::string source = folder + name.substr(name.rfind('/') + 1);
        source = source.substr(0, source.size() - suffix.size());
        // One pass over the relationships: looking each up by its id made a
        // part listing many of them quadratic.
        for (pugi::xml_node rel :
             m_package.Doc(name).child("Relationships").children("Relationship"))
        {
            if (std::string(rel.attribute("TargetMode").value()) == "External")
                continue;
            std::string target =
                COpcPackage::ResolveTarget(source, rel.attribute("Target").value());
            if (auto copy = sameAs.find(target); copy != sameAs.end())
            {
                // Targets are written relative to the source part, so the kept part's name has to
                // be converted. The copy itself never enters `used` and is removed below.
                rel.attribute("Target").set_value(
                    COpcPackage::RelativeTarget(source, copy->second).c_str());
                target = copy->second;
            }
            used.insert(target);
        }
    }
    for (const std::string& name : names)
        if (name.rfind("ppt/media/", 0) == 0 && !used.count(name))
            m_package.RemovePart(name);
}

// The extension decides between template and presentation, and the type is set at every write, so
// a template saved under another extension becomes a presentation again. Media is cleaned up
// before the package is written.
void CPptPresentation::WriteTo(const std::filesystem::path& path)
{
    bool isTemplate = EqualNoCase(path.extension().string(), ".potx");
    m_package.SetOverride(m_mainPart,
                          isTemplate ? COfficeXml::kTypeTemplate : COfficeXml::kTypePresentation);
    RemoveUnusedMedia();
    m_package.Save(path);
}

void CPptPresentation::Save()
{
    CheckOpen();
    if (m_file.empty())
        throw CPptError("The presentation has no file name yet.");
    if (m_readOnly)
        throw CPptError(m_file.string() + " is read-only.");
    WriteTo(m_file);
    // Takes over the new write time, or FileChangedOutside would report this very save as a change
    // from outside. A failed write throws before this, and the presentation stays marked as it
    // was.
    AcceptFileAsIs();
    m_saved = true;
}

// Any different time counts, also an earlier one, as when an older copy is put back. A file whose
// time cannot be read is reported as unchanged.
bool CPptPresentation::FileChangedOutside() const
{
    if (m_file.empty())
        return false;
    std::error_code error;
    auto now = std::filesystem::last_write_time(m_file, error);
    return !error && now != m_fileTime;
}

// Reads the file again and drops all unsaved changes. This object and its window stay, but the
// slide objects are replaced by new ones.
void CPptPresentation::Revert()
{
    CheckOpen();
    if (m_file.empty())
        throw CPptError("The presentation has no file to read again.");
    // Read and checked whole before anything of this one is replaced.
    std::shared_ptr<CPptPresentation> fresh = Create(m_app.lock(), COpcPackage::Load(m_file));
    // Only the package is taken over. The slides of `fresh` point back to `fresh`, which goes away
    // on return, so Load builds new ones that belong to this presentation.
    m_package = std::move(fresh->m_package);
    m_insertSource.reset();
    m_slides.clear();
    Load();
    ++m_revision;
    AcceptFileAsIs();
    // The window refers weakly to the slides just discarded, so it is given one of the new ones.
    if (m_window && !m_slides.empty())
        m_window->SelectSlide(m_slides.front());
}

void CPptPresentation::AcceptFileAsIs()
{
    std::error_code error;
    auto now = std::filesystem::last_write_time(m_file, error);
    m_fileTime = error ? std::filesystem::file_time_type{} : now;
}

// The format and font arguments are ignored; the extension of the name decides what is written.
void CPptPresentation::SaveAs(const std::string& fileName, int /*fileFormat*/, int /*embedFonts*/)
{
    CheckOpen();
    std::error_code error;
    std::filesystem::path target =
        std::filesystem::absolute(std::filesystem::path(fileName), error).lexically_normal();
    // Saving over its own file is allowed, so the check for a file held by another presentation is
    // skipped. Paths are compared without regard to case.
    bool own = !m_file.empty() && EqualNoCase(target.string(), m_file.string());
    if (!own)
        if (auto app = m_app.lock(); app && app->IsFileHeld(target))
            throw CPptError(target.string() + " is in use by another presentation.");
    WriteTo(target);
    // Done after the write, so a failed SaveAs leaves the old name and file in place. From here on
    // the presentation belongs to the new file and is not read-only.
    SetFile(target, false);
    m_saved = true;
}

// Ends the running shows, tells the listeners, leaves the application's collection and only then
// counts as closed. A repeated call during this returns quietly; one made afterwards throws from
// CheckOpen.
void CPptPresentation::Close()
{
    CheckOpen();
    // A close handler may close the same presentation again.
    if (m_closing)
        return;
    m_closing = true;
    // Keeps this object alive to the end of the function, even if the application held the last
    // other reference.
    std::shared_ptr<CPptPresentation> self = shared_from_this();
    std::shared_ptr<CPptApplication> app = m_app.lock();
    if (app)
    {
        // The loop runs over a local list that holds the windows, so a show that ends inside Exit
        // stays valid here.
        std::vector<std::shared_ptr<CPptSlideShowWindow>> shows = app->ShowWindows();
        for (const auto& show : shows)
            if (show->GetPresentation() == self)
                show->GetView()->Exit();
        app->FirePresentationClose(self);
        app->RemovePresentation(self);
    }
    // Set last, because the handlers above may still call into the presentation.
    m_closed = true;
    m_window.reset();
}

// Made on first use and kept, so every caller shares the same settings. They point back weakly, as
// this presentation owns them.
std::shared_ptr<CPptSlideShowSettings> CPptPresentation::GetSlideShowSettings()
{
    CheckOpen();
    if (!m_showSettings)
        m_showSettings = std::make_shared<CPptSlideShowSettings>(weak_from_this());
    return m_showSettings;
}
