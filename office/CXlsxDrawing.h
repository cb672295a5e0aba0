#pragma once

#include "office/CXlsxChart.h"

#include <string>
#include <vector>

// The drawing part of a worksheet, which places its charts. Only chart
// frames are read and written; the engine keeps no other drawing objects.
class CXlsxDrawing
{
public:
    struct Frame
    {
        CXlsxChart::Anchor anchor;
        std::string name;
        std::string relId; // of the chart part, in the drawing's relationships
    };

    static std::vector<Frame> Read(const std::string& xml, const std::string& part);
    // The drawing for `charts`; chart i is linked through relationship "rId<i+1>".
    static std::string Write(const std::vector<const CXlsxChart*>& charts);
};
