#pragma once

#include <memory>
#include <string>
#include <vector>

class CPptShape;
class CPptSlide;

// The shapes of a slide in z-order (back to front), numbered from 1.
class CPptShapes
{
public:
    explicit CPptShapes(std::shared_ptr<CPptSlide> slide) : m_slide(std::move(slide)) {}

    int GetCount() const;
    std::shared_ptr<CPptShape> Item(int index) const;
    // The first shape of that name, without regard to case; raises CPptError
    // when there is none.
    std::shared_ptr<CPptShape> Item(const std::string& name) const;
    // The same, or null instead of the error.
    std::shared_ptr<CPptShape> Find(const std::string& name) const;
    // Positions and sizes in points. orientation 1 is horizontal text.
    std::shared_ptr<CPptShape> AddTextbox(int orientation, double left, double top, double width,
                                          double height) const;
    // type 1 rectangle, 9 oval.
    std::shared_ptr<CPptShape> AddShape(int type, double left, double top, double width,
                                        double height) const;
    // The picture is always stored in the presentation; width or height
    // below 0 takes the picture's own size.
    std::shared_ptr<CPptShape> AddPicture(const std::string& fileName, int linkToFile,
                                          int saveWithDocument, double left, double top,
                                          double width = -1, double height = -1) const;
    std::shared_ptr<CPptShape> AddTable(int rows, int columns, double left, double top,
                                        double width, double height) const;
    // Pastes what CPptShape::Copy put on the clipboard; returns the copies.
    std::vector<std::shared_ptr<CPptShape>> Paste() const;

private:
    std::shared_ptr<CPptShape> Append(const std::string& xml) const;

    std::shared_ptr<CPptSlide> m_slide;
};
