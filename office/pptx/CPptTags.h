#pragma once

#include <memory>
#include <string>

class CPptSlide;

// The named text values of a slide. Names match without regard to case and
// are stored upper-cased; values keep their case.
class CPptTags
{
public:
    explicit CPptTags(std::shared_ptr<CPptSlide> slide) : m_slide(std::move(slide)) {}

    int GetCount() const;
    std::string Name(int index) const;
    std::string Value(int index) const;
    // The value, or "" when the slide has no such tag.
    std::string Item(const std::string& name) const;
    // Adds the tag or replaces its value.
    void Add(const std::string& name, const std::string& value) const;
    void Delete(const std::string& name) const;

private:
    std::shared_ptr<CPptSlide> m_slide;
};
