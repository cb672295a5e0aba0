#pragma once

#include <pugixml.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The parts of one package file (a presentation, in this program), with its
// relationships and content types. Parts the engine never reads stay as
// bytes; a part it reads is kept as its parsed document and edited in place,
// so markup the engine does not understand survives a save.
class COpcPackage
{
public:
    COpcPackage() = default;
    COpcPackage(COpcPackage&&) = default;
    COpcPackage& operator=(COpcPackage&&) = default;

    // Reads a whole file; throws CPackageError.
    static COpcPackage Load(const std::filesystem::path& path);
    static COpcPackage FromParts(std::map<std::string, std::string> parts);

    bool HasPart(const std::string& name) const;
    // The bytes of a part (a parsed part is serialised first).
    std::string GetBytes(const std::string& name) const;
    void SetBytes(const std::string& name, std::string bytes);
    // Makes `name` a copy of part `sourceName` of `source`. A part the source
    // has parsed is copied as its tree, the tree its bytes parse to, so the
    // copy is not written out and read again.
    void CopyPart(const std::string& name, const COpcPackage& source,
                  const std::string& sourceName);
    // The parsed document of an XML part; throws CPackageError when missing or
    // not well formed.
    pugi::xml_document& Doc(const std::string& name);
    void RemovePart(const std::string& name);
    std::vector<std::string> PartNames() const;

    // Relationships of `part`. Targets are handed in and out as part names.
    std::string RelTarget(const std::string& part, const std::string& id);
    std::string RelType(const std::string& part, const std::string& id);
    bool RelIsExternal(const std::string& part, const std::string& id);
    std::vector<std::pair<std::string, std::string>> RelsOfType(const std::string& part,
                                                                const std::string& type);
    std::vector<std::string> RelIds(const std::string& part);
    // Every relationship of `part` that points inside the package, by id
    // (the first of a repeated id), read in one pass.
    std::map<std::string, std::string> RelTargets(const std::string& part);
    // Adds a relationship; `id` empty picks a free one. Returns the id.
    std::string AddRel(const std::string& part, const std::string& type,
                       const std::string& targetPart, std::string id = "");
    void AddExternalRel(const std::string& part, const std::string& id, const std::string& type,
                        const std::string& target);
    void RemoveRel(const std::string& part, const std::string& id);

    void SetOverride(const std::string& part, const std::string& contentType);
    void SetDefault(const std::string& extension, const std::string& contentType);
    std::string ContentType(const std::string& part);

    // A part name not yet used, "%d" in `pattern` standing for 1, 2, ...
    std::string UniqueName(const std::string& pattern) const;

    // Told apart from every other package made or read in this run: what is
    // kept of its parts (decoded pictures) is kept under it, so a
    // presentation read again into the same object is never shown as it was.
    unsigned long long Identity() const { return m_identity; }

    std::map<std::string, std::string> Serialize() const;
    void Save(const std::filesystem::path& path) const;

    static std::string RelsName(const std::string& part);
    static std::string ResolveTarget(const std::string& source, const std::string& target);
    static std::string RelativeTarget(const std::string& source, const std::string& targetPart);

private:
    pugi::xml_document& RelsDoc(const std::string& part);

    std::map<std::string, std::string> m_parts;
    std::map<std::string, std::unique_ptr<pugi::xml_document>> m_docs;
    // Where the search for a free name of each pattern starts: counting up
    // from 1 on every call made adding parts to a large deck quadratic.
    mutable std::map<std::string, int> m_nextNumber;
    unsigned long long m_identity = NextIdentity();
    static unsigned long long NextIdentity();
};
