#pragma once

#include <memory>
#include <string>
#include <vector>

class CPptShape;

// A set of shapes (the selected ones); single-shape properties use the
// first.
class CPptShapeRange
{
public:
    explicit CPptShapeRange(std::vector<std::shared_ptr<CPptShape>> shapes)
        : m_shapes(std::move(shapes))
    {
    }

    int GetCount() const { return static_cast<int>(m_shapes.size()); }
    std::shared_ptr<CPptShape> Item(int index) const;
    std::string GetName() const;
    void SetName(const std::string& name) const;

private:
    std::vector<std::shared_ptr<CPptShape>> m_shapes;
};
