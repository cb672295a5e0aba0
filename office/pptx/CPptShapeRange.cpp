/*
 * Gives 1-based access to a list of shapes; the name calls go through Item(1), so on an empty
 * range they raise CPptError too.
 */
#include "office/pptx/CPptShapeRange.h"

#include "office/pptx/CPptError.h"
#include "office/pptx/CPptShape.h"

std::shared_ptr<CPptShape> CPptShapeRange::Item(int index) const
{
    if (index < 1 || index > GetCount())
        throw CPptError("ShapeRange.Item: no shape " + std::to_string(index));
    return m_shapes[index - 1];
}

std::string CPptShapeRange::GetName() const
{
    return Item(1)->GetName();
}

void CPptShapeRange::SetName(const std::string& name) const
{
    Item(1)->SetName(name);
}
