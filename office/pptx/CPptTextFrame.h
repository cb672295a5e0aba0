#pragma once

#include "office/pptx/CPptTextRange.h"

#include <memory>

class CPptShape;

// The text frame of a shape.
class CPptTextFrame
{
public:
    explicit CPptTextFrame(std::shared_ptr<CPptShape> shape) : m_shape(std::move(shape)) {}

    // -1 when the frame holds any text, else 0.
    int GetHasText() const;
    CPptTextRange GetTextRange() const;
    // 0 none, 1 shape to fit text.
    int GetAutoSize() const;
    void SetAutoSize(int autoSize) const;
    int GetWordWrap() const;
    void SetWordWrap(int wrap) const;

private:
    std::shared_ptr<CPptShape> m_shape;
};
