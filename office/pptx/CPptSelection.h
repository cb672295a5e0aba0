#pragma once

#include "office/pptx/CPptShapeRange.h"
#include "office/pptx/CPptSlideRange.h"

#include <memory>

class CPptDocumentWindow;

// What is selected in a document window.
class CPptSelection
{
public:
    static constexpr int kNone = 0;
    static constexpr int kSlides = 1;
    static constexpr int kShapes = 2;

    explicit CPptSelection(std::shared_ptr<CPptDocumentWindow> window) : m_window(std::move(window))
    {
    }

    int GetType() const;
    // Raise CPptError when no slide (shape) is selected.
    CPptSlideRange GetSlideRange() const;
    CPptShapeRange GetShapeRange() const;

private:
    std::shared_ptr<CPptDocumentWindow> m_window;
};
