#pragma once

#include "office/xlsx/CXlsxChart.h"

#include <string>
#include <vector>

// The drawing part of a worksheet, which places its charts. Chart frames
// become chart objects; every other anchor (pictures, shapes, text boxes)
// is kept as written, with the relationships it uses, so a save does not
// lose it.
class CXlsxDrawing
{
public:
    struct Frame
    {
        CXlsxChart::Anchor anchor;
        std::string name;
        std::string relId; // of the chart part, in the drawing's relationships
    };
    struct KeptRel
    {
        std::string id, type;
        std::string target; // package path ("xl/media/image1.png"), or as written when external
        bool external = false;
    };
    // Anchors the engine does not edit, as XML text one after another, and
    // the namespace declarations of the drawings they came from, which the
    // written drawing's root takes once. An anchor carries a declaration
    // itself only where its drawing bound a prefix to another namespace
    // than the written root does.
    struct Kept
    {
        std::string anchors;
        size_t count = 0;
        std::vector<std::pair<std::string, std::string>> namespaces; // "xmlns:p", URI
        std::vector<KeptRel> rels;
        bool Empty() const { return count == 0; }
    };

    // The chart frames of a drawing; every other anchor goes to `kept`.
    // Throws CXlsxError when the kept anchors would make a drawing larger
    // than the engine reads.
    static std::vector<Frame> Read(const std::string& xml, const std::string& part,
                                   Kept* kept = nullptr);
    // The drawing for `kept` and `charts`; chart i is linked through
    // relationship `chartRelIds[i]`, the kept anchors through their own ids.
    static std::string Write(const std::vector<const CXlsxChart*>& charts,
                             const std::vector<std::string>& chartRelIds, const Kept& kept);
};
