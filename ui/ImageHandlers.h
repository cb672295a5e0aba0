#pragma once

#include <cstddef>

class wxImage;

// Registers the picture formats wxImage reads. A program starts with BMP
// alone, so every reader of other formats calls this first; cheap to call
// again.
void EnsureImageHandlers();

// Decodes a picture file held in memory, in any format wxImage reads; false
// (and `image` left empty) for bytes no format takes. Quiet: the toolkit's
// own complaint would open a message box in front of whatever is shown.
bool DecodePicture(const void* data, std::size_t size, wxImage& image);
