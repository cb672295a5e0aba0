/*
 * Keeps an Office package in memory as named parts, from reading the zip file to writing it again.
 * A part is held either as bytes in m_parts or as a parsed tree in m_docs, never in both: Doc
 * moves it to the tree on first use, SetBytes moves it back, and Serialize joins the two maps for
 * Save. The relationship functions edit the ".rels" part beside their source part, and the content
 * type functions edit "[Content_Types].xml"; both go through Doc, so their changes are saved with
 * everything else.
 */
#include "office/package/COpcPackage.h"

#include "office/package/COfficeXml.h"
#include "office/package/CPackageError.h"
#include "office/package/CXmlNesting.h"
#include "office/package/CZipPackage.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace
{

const char kContentTypes[] = "[Content_Types].xml";
const char kRelsNs[] = "http://schemas.openxmlformats.org/package/2006/relationships";

// "ppt/slides/slide1.xml" gives "ppt/slides"; a part at the package root gives an empty string.
std::string Folder(const std::string& part)
{
    size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash);
}

// Memory ran out while `file` was read or written: the package's error, as
// for any file it cannot read or write.
CPackageError OutOfMemory(const std::filesystem::path& file)
{
    return CPackageError(file.string() +
                         ": there is not enough memory to read or write the presentation");
}

} // namespace

// Errors of the zip layer and lack of memory both leave as CPackageError, so a caller has one type
// to catch.
COpcPackage COpcPackage::Load(const std::filesystem::path& path)
{
    try
    {
        COpcPackage package = FromParts(CZipPackage::Open(path).TakeParts());
        // Any zip file would get this far. Without this part SetOverride, SetDefault and
        // ContentType would throw later on.
        if (!package.HasPart(kContentTypes))
            throw CPackageError(path.string() + ": not a presentation package");
        return package;
    }
    catch (const CZipPackage::CError& error)
    {
        throw CPackageError(error.what());
    }
    catch (const std::bad_alloc&)
    {
        throw OutOfMemory(path);
    }
}

// The first number handed out is 1, and the atomic counter keeps numbers distinct across threads.
unsigned long long COpcPackage::NextIdentity()
{
    static std::atomic<unsigned long long> last{0};
    return ++last;
}

// Does not ask for "[Content_Types].xml"; that check is Load's. The loop goes on from what erase
// returns, as an erased iterator cannot be advanced.
COpcPackage COpcPackage::FromParts(std::map<std::string, std::string> parts)
{
    COpcPackage package;
    // A part whose name climbs out of the package would go into a saved
    // file where an unzip tool may write it outside its folder: such parts
    // are dropped, as nothing in a presentation can refer to them.
    for (auto it = parts.begin(); it != parts.end();)
        it = CZipPackage::IsSafePartName(it->first) ? std::next(it) : parts.erase(it);
    package.m_parts = std::move(parts);
    return package;
}

// Both maps must be asked, because a parsed part has left m_parts.
bool COpcPackage::HasPart(const std::string& name) const
{
    return m_parts.count(name) != 0 || m_docs.count(name) != 0;
}

// A parsed part is written afresh from its tree, so edits are included, but the bytes may differ
// from those loaded even when nothing was edited.
std::string COpcPackage::GetBytes(const std::string& name) const
{
    auto doc = m_docs.find(name);
    if (doc != m_docs.end())
        return COfficeXml::Serialize(*doc->second);
    auto part = m_parts.find(name);
    if (part == m_parts.end())
        throw CPackageError("missing part " + name);
    return part->second;
}

void COpcPackage::SetBytes(const std::string& name, std::string bytes)
{
    if (!CZipPackage::IsSafePartName(name))
        throw CPackageError("not a part name: " + name);
    // The parsed tree has to go, or GetBytes and Serialize would prefer it to the new bytes.
    // References from an earlier Doc call on this part end here.
    m_docs.erase(name);
    m_parts[name] = std::move(bytes);
}

// A part parsed in the source is copied as a tree, which spares writing and parsing it again; one
// still in bytes goes through SetBytes. Only the part itself is copied, not its relationships or
// content type.
void COpcPackage::CopyPart(const std::string& name, const COpcPackage& source,
                           const std::string& sourceName)
{
    auto doc = source.m_docs.find(sourceName);
    if (doc == source.m_docs.end())
        return SetBytes(name, source.GetBytes(sourceName));
    if (!CZipPackage::IsSafePartName(name))
        throw CPackageError("not a part name: " + name);
    auto copy = std::make_unique<pugi::xml_document>();
    // A deep copy, so the packages share no nodes. It is finished before either map changes, which
    // keeps copying a part onto itself sound.
    copy->reset(*doc->second);
    m_parts.erase(name);
    m_docs[name] = std::move(copy);
}

// The reference stays good while other parts come and go, since the map holds only a pointer to
// the document. It ends when this part is removed or replaced by SetBytes or CopyPart.
pugi::xml_document& COpcPackage::Doc(const std::string& name)
{
    auto found = m_docs.find(name);
    if (found != m_docs.end())
        return *found->second;
    auto part = m_parts.find(name);
    if (part == m_parts.end())
        throw CPackageError("missing part " + name);
    // Asked before parsing, so a refused text never reaches the parser.
    if (std::string refusal = CXmlNesting::Refusal(part->second, name); !refusal.empty())
        throw CPackageError(refusal);
    auto doc = std::make_unique<pugi::xml_document>();
    pugi::xml_parse_result result = COfficeXml::Parse(*doc, part->second);
    // Throwing here leaves the bytes in m_parts, so GetBytes can still return them.
    if (!result)
        throw CPackageError(name + ": " + result.description() + " at offset " +
                            std::to_string(result.offset));
    // Taken before the move below empties `doc`.
    pugi::xml_document& ref = *doc;
    m_docs[name] = std::move(doc);
    m_parts.erase(part);
    return ref;
}

void COpcPackage::RemovePart(const std::string& name)
{
    m_parts.erase(name);
    m_docs.erase(name);
    // The part's own relationships go with it. Those of other parts that point to it stay, and the
    // caller has to drop them with RemoveRel.
    std::string rels = RelsName(name);
    m_parts.erase(rels);
    m_docs.erase(rels);
    // A package made by FromParts may lack this part, and Doc would throw.
    if (HasPart(kContentTypes))
    {
        pugi::xml_node types = Doc(kContentTypes).child("Types");
        for (pugi::xml_node o = types.child("Override"); o;)
        {
            // Fetched before the removal, since a removed node has no next sibling to ask for.
            pugi::xml_node next = o.next_sibling("Override");
            if (std::string(o.attribute("PartName").value()) == "/" + name)
                types.remove_child(o);
            o = next;
        }
    }
}

// Unparsed parts come first, then parsed ones, so the whole list is not sorted. No name comes
// twice, as a part sits in one map only.
std::vector<std::string> COpcPackage::PartNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, bytes] : m_parts)
        names.push_back(name);
    for (const auto& [name, doc] : m_docs)
        names.push_back(name);
    return names;
}

// "ppt/slides/slide1.xml" gives "ppt/slides/_rels/slide1.xml.rels". An empty name gives
// "_rels/.rels", the relationships of the package itself.
std::string COpcPackage::RelsName(const std::string& part)
{
    std::string folder = Folder(part);
    std::string file = part.substr(folder.empty() ? 0 : folder.size() + 1);
    return (folder.empty() ? std::string() : folder + "/") + "_rels/" + file + ".rels";
}

// Creates the list when it is missing. Functions that only look something up or remove it
// therefore test HasPart first, or a mere question would add an empty ".rels" part to the saved
// file.
pugi::xml_document& COpcPackage::RelsDoc(const std::string& part)
{
    std::string name = RelsName(part);
    if (!HasPart(name))
    {
        auto doc = std::make_unique<pugi::xml_document>();
        doc->append_child("Relationships").append_attribute("xmlns") = kRelsNs;
        m_docs[name] = std::move(doc);
    }
    return Doc(name);
}

// From "ppt/slides/slide1.xml" the target "../media/image1.png" gives "ppt/media/image1.png": ".."
// takes "slides" away again. The result has no leading slash, as the keys of the part maps have
// none.
std::string COpcPackage::ResolveTarget(const std::string& source, const std::string& target)
{
    std::vector<std::string> segments;
    // An absolute target starts from the package root; ".." never climbs
    // above it.
    bool absolute = !target.empty() && target[0] == '/';
    std::string base = absolute ? std::string() : Folder(source);
    std::string all = base.empty() ? target : base + "/" + target;
    size_t start = 0;
    while (start <= all.size())
    {
        size_t slash = all.find('/', start);
        std::string seg =
            all.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (seg == "..")
        {
            if (!segments.empty())
                segments.pop_back();
        }
        else if (!seg.empty() && seg != ".")
            segments.push_back(seg);
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    std::string out;
    for (const std::string& seg : segments)
        out += (out.empty() ? "" : "/") + seg;
    return out;
}

// The reverse of ResolveTarget, which turns each of the forms returned here back into the part
// name.
std::string COpcPackage::RelativeTarget(const std::string& source, const std::string& targetPart)
{
    std::string base = Folder(source);
    if (base.empty())
        return targetPart;
    std::string prefix = base + "/";
    // A target in the source's folder or below it: from "ppt/presentation.xml" to
    // "ppt/slides/slide1.xml" gives "slides/slide1.xml".
    if (targetPart.rfind(prefix, 0) == 0)
        return targetPart.substr(prefix.size());
    // Parts of a presentation sit one folder below "ppt/", so one step up
    // reaches every sibling folder.
    std::string parent = Folder(base);
    std::string parentPrefix = parent.empty() ? "" : parent + "/";
    // From a slide, "ppt/media/image1.png" becomes "../media/image1.png", while "docProps/app.xml"
    // lies outside "ppt/" and gets the absolute form below. An empty prefix matches every target,
    // which is right for a source one folder deep.
    if (targetPart.rfind(parentPrefix, 0) == 0)
        return "../" + targetPart.substr(parentPrefix.size());
    return "/" + targetPart;
}

// An empty result can mean no relationships, an unknown id or an external target; RelIsExternal
// tells the last one apart.
std::string COpcPackage::RelTarget(const std::string& part, const std::string& id)
{
    if (!HasPart(RelsName(part)))
        return {};
    for (pugi::xml_node rel : RelsDoc(part).child("Relationships").children("Relationship"))
        if (id == rel.attribute("Id").value())
        {
            // An external target is not a part name, so it must not be resolved against the
            // package.
            if (std::string(rel.attribute("TargetMode").value()) == "External")
                return {};
            return ResolveTarget(part, rel.attribute("Target").value());
        }
    return {};
}

std::string COpcPackage::RelType(const std::string& part, const std::string& id)
{
    if (!HasPart(RelsName(part)))
        return {};
    for (pugi::xml_node rel : RelsDoc(part).child("Relationships").children("Relationship"))
        if (id == rel.attribute("Id").value())
            return rel.attribute("Type").value();
    return {};
}

// False for an unknown id as well, so it does not prove that the relationship exists.
bool COpcPackage::RelIsExternal(const std::string& part, const std::string& id)
{
    if (!HasPart(RelsName(part)))
        return false;
    for (pugi::xml_node rel : RelsDoc(part).child("Relationships").children("Relationship"))
        if (id == rel.attribute("Id").value())
            return std::string(rel.attribute("TargetMode").value()) == "External";
    return false;
}

// Pairs of id and resolved part name, in the order of the file. External relationships are left
// out, and the target is not checked to exist.
std::vector<std::pair<std::string, std::string>> COpcPackage::RelsOfType(const std::string& part,
                                                                         const std::string& type)
{
    std::vector<std::pair<std::string, std::string>> out;
    if (!HasPart(RelsName(part)))
        return out;
    for (pugi::xml_node rel : RelsDoc(part).child("Relationships").children("Relationship"))
        if (type == rel.attribute("Type").value() &&
            std::string(rel.attribute("TargetMode").value()) != "External")
            out.emplace_back(rel.attribute("Id").value(),
                             ResolveTarget(part, rel.attribute("Target").value()));
    return out;
}

// External relationships are included here, unlike in RelsOfType and RelTargets.
std::vector<std::string> COpcPackage::RelIds(const std::string& part)
{
    std::vector<std::string> out;
    if (!HasPart(RelsName(part)))
        return out;
    for (pugi::xml_node rel : RelsDoc(part).child("Relationships").children("Relationship"))
        out.push_back(rel.attribute("Id").value());
    return out;
}

// Reads the whole list in one pass, where a RelTarget call for each id would scan it each time. Of
// two internal entries with the same id, emplace keeps the first.
std::map<std::string, std::string> COpcPackage::RelTargets(const std::string& part)
{
    std::map<std::string, std::string> out;
    if (!HasPart(RelsName(part)))
        return out;
    for (pugi::xml_node rel : RelsDoc(part).child("Relationships").children("Relationship"))
        if (std::string(rel.attribute("TargetMode").value()) != "External")
            out.emplace(rel.attribute("Id").value(),
                        ResolveTarget(part, rel.attribute("Target").value()));
    return out;
}

// An id given by the caller is used as it stands, without a check that it is free. The id is
// returned for the markup that is to refer to it.
std::string COpcPackage::AddRel(const std::string& part, const std::string& type,
                                const std::string& targetPart, std::string id)
{
    pugi::xml_node rels = RelsDoc(part).child("Relationships");
    if (id.empty())
    {
        // The lowest free "rIdN", marked in one pass: a slide adds one
        // relationship to a list that grows with the deck, and trying each
        // number against the whole list made a large build quadratic. With
        // N relationships a number up to N + 1 is always free.
        size_t count = 0;
        for (pugi::xml_node rel = rels.child("Relationship"); rel;
             rel = rel.next_sibling("Relationship"))
            ++count;
        // Indexes run from 0 to count + 1; the last one is there so that a free number is found
        // even when 1 to count are all taken.
        std::vector<char> used(count + 2, 0);
        for (pugi::xml_node rel = rels.child("Relationship"); rel;
             rel = rel.next_sibling("Relationship"))
        {
            const char* value = rel.attribute("Id").value();
            // "rId0" and "rId07" can be passed over, because the ids made below never have a
            // leading zero and so cannot equal them.
            if (std::strncmp(value, "rId", 3) != 0 || value[3] < '1' || value[3] > '9')
                continue;
            size_t n = 0;
            const char* digit = value + 3;
            // Stops once the number is past the table, so a long row of digits cannot overflow.
            // With rId1, rId2 and rId12 the count is 3: 12 exceeds 4 and is not marked, and the
            // new id is rId3.
            for (; *digit >= '0' && *digit <= '9' && n <= count + 1; ++digit)
                n = n * 10 + static_cast<size_t>(*digit - '0');
            // Digits must reach the end of the id: "rId3a" does not occupy 3.
            if (*digit == '\0' && n <= count + 1)
                used[n] = 1;
        }
        size_t n = 1;
        while (used[n])
            ++n;
        id = "rId" + std::to_string(n);
    }
    pugi::xml_node rel = rels.append_child("Relationship");
    rel.append_attribute("Id") = id.c_str();
    rel.append_attribute("Type") = type.c_str();
    rel.append_attribute("Target") = RelativeTarget(part, targetPart).c_str();
    return id;
}

// The target is written unchanged, not made relative as in AddRel, and the mode set last makes the
// part lookups pass it by. The caller must choose a free id.
void COpcPackage::AddExternalRel(const std::string& part, const std::string& id,
                                 const std::string& type, const std::string& target)
{
    pugi::xml_node rel = RelsDoc(part).child("Relationships").append_child("Relationship");
    rel.append_attribute("Id") = id.c_str();
    rel.append_attribute("Type") = type.c_str();
    rel.append_attribute("Target") = target.c_str();
    rel.append_attribute("TargetMode") = "External";
}

void COpcPackage::RemoveRel(const std::string& part, const std::string& id)
{
    if (!HasPart(RelsName(part)))
        return;
    pugi::xml_node rels = RelsDoc(part).child("Relationships");
    for (pugi::xml_node rel : rels.children("Relationship"))
        if (id == rel.attribute("Id").value())
        {
            // Returns straight after, because the loop cannot go on from a removed node. The
            // target part itself stays in the package.
            rels.remove_child(rel);
            return;
        }
}

// Replaces the type if the part has an entry, so a part is not listed twice. Entries name parts
// with a leading slash, which the part maps leave out.
void COpcPackage::SetOverride(const std::string& part, const std::string& contentType)
{
    pugi::xml_node types = Doc(kContentTypes).child("Types");
    std::string name = "/" + part;
    for (pugi::xml_node o : types.children("Override"))
        if (name == o.attribute("PartName").value())
        {
            o.attribute("ContentType").set_value(contentType.c_str());
            return;
        }
    pugi::xml_node o = types.append_child("Override");
    o.append_attribute("PartName") = name.c_str();
    o.append_attribute("ContentType") = contentType.c_str();
}

// An extension that is already listed keeps its type, even a different one, as other parts may
// depend on it. New entries go to the front, ahead of the overrides.
void COpcPackage::SetDefault(const std::string& extension, const std::string& contentType)
{
    pugi::xml_node types = Doc(kContentTypes).child("Types");
    for (pugi::xml_node d : types.children("Default"))
        if (EqualNoCase(extension, d.attribute("Extension").value()))
            return;
    pugi::xml_node d = types.prepend_child("Default");
    d.append_attribute("Extension") = extension.c_str();
    d.append_attribute("ContentType") = contentType.c_str();
}

// An entry for the part itself outranks the one for its extension. Extensions match whatever their
// case, so "image1.PNG" finds "png"; with neither entry the result is empty.
std::string COpcPackage::ContentType(const std::string& part)
{
    pugi::xml_node types = Doc(kContentTypes).child("Types");
    for (pugi::xml_node o : types.children("Override"))
        if ("/" + part == o.attribute("PartName").value())
            return o.attribute("ContentType").value();
    size_t dot = part.rfind('.');
    std::string ext = dot == std::string::npos ? "" : part.substr(dot + 1);
    for (pugi::xml_node d : types.children("Default"))
        if (EqualNoCase(ext, d.attribute("Extension").value()))
            return d.attribute("ContentType").value();
    return {};
}

// The pattern must hold a single "%d" for the number. With slides 1 to 3 present,
// "ppt/slides/slide%d.xml" gives slide4 and remembers 5, so the next call neither searches from 1
// again nor repeats a name whose part has not been added yet.
std::string COpcPackage::UniqueName(const std::string& pattern) const
{
    char buffer[512];
    int& next = m_nextNumber[pattern];
    // A new pattern starts with 0 in the map, which is raised to 1.
    for (int n = std::max(next, 1);; ++n)
    {
        std::snprintf(buffer, sizeof buffer, pattern.c_str(), n);
        if (!HasPart(buffer))
        {
            next = n + 1;
            return buffer;
        }
    }
}

// Leaves the package as it is, so parsed trees and references to them stay usable after a save.
std::map<std::string, std::string> COpcPackage::Serialize() const
{
    std::map<std::string, std::string> out = m_parts;
    for (const auto& [name, doc] : m_docs)
        out[name] = COfficeXml::Serialize(*doc);
    return out;
}

void COpcPackage::Save(const std::filesystem::path& path) const
{
    try
    {
        // Serialize runs inside the try as well, since building the whole output in memory may be
        // what exhausts it.
        CZipPackage::Write(path, Serialize());
    }
    catch (const CZipPackage::CError& error)
    {
        throw CPackageError(error.what());
    }
    catch (const std::bad_alloc&)
    {
        throw OutOfMemory(path);
    }
}
