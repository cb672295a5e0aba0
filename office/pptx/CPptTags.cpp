/*
 * Keeps a slide's tags as p:tag elements with a name and a val attribute, reading and changing
 * them in place. Item and Delete ask for the list with TagList(false), Add with TagList(true),
 * since it needs a list to append to. Names are compared without case, and a change ends with
 * Touch on the slide.
 */
#include "office/pptx/CPptTags.h"

#include "office/package/COfficeXml.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptSlide.h"

namespace
{

// Counting starts at 1, so an index of 0 or less matches nothing and raises, as does one past the
// end.
pugi::xml_node TagAt(pugi::xml_node list, int index)
{
    int n = 0;
    for (pugi::xml_node tag : list.children("p:tag"))
        if (++n == index)
            return tag;
    throw CPptError("Tags: no tag " + std::to_string(index));
}

} // namespace

int CPptTags::GetCount() const
{
    m_slide->CheckAlive();
    // A null list has no children in pugixml, so the count is then 0.
    pugi::xml_node list = m_slide->TagList(false);
    int n = 0;
    for (pugi::xml_node tag : list.children("p:tag"))
        (void)tag, ++n;
    return n;
}

std::string CPptTags::Name(int index) const
{
    m_slide->CheckAlive();
    return TagAt(m_slide->TagList(false), index).attribute("name").value();
}

std::string CPptTags::Value(int index) const
{
    m_slide->CheckAlive();
    return TagAt(m_slide->TagList(false), index).attribute("val").value();
}

std::string CPptTags::Item(const std::string& name) const
{
    m_slide->CheckAlive();
    for (pugi::xml_node tag : m_slide->TagList(false).children("p:tag"))
        if (EqualNoCase(name, tag.attribute("name").value()))
            return tag.attribute("val").value();
    return {};
}

void CPptTags::Add(const std::string& name, const std::string& value) const
{
    m_slide->CheckAlive();
    if (name.empty())
        throw CPptError("A tag needs a name.");
    pugi::xml_node list = m_slide->TagList(true);
    pugi::xml_node found;
    for (pugi::xml_node tag : list.children("p:tag"))
        if (EqualNoCase(name, tag.attribute("name").value()))
            found = tag;
    if (!found)
    {
        // A new tag "Color" is stored as "COLOR"; adding "color" later finds it and replaces only
        // the value.
        found = list.append_child("p:tag");
        found.append_attribute("name") = ToUpperAscii(name).c_str();
        found.append_attribute("val");
    }
    found.attribute("val").set_value(value.c_str());
    m_slide->Touch();
}

void CPptTags::Delete(const std::string& name) const
{
    m_slide->CheckAlive();
    pugi::xml_node list = m_slide->TagList(false);
    for (pugi::xml_node tag : list.children("p:tag"))
        if (EqualNoCase(name, tag.attribute("name").value()))
        {
            list.remove_child(tag);
            m_slide->Touch();
            // Leaves at once, because the loop must not step on from a removed node. When no tag
            // matches, the slide is not touched.
            return;
        }
}
