#pragma once

// Holds one picture read from a file (JPEG, PNG, GIF, BMP and the other
// formats wxImage reads) and draws it.

#include <wx/bitmap.h>
#include <wx/image.h>

#include <filesystem>
#include <istream>

class wxDC;

class CPictureLoader
{
public:
    // False, keeping the picture held so far, when the file cannot be
    // opened for reading; else the result of LoadFromFile.
    bool LoadFromPath(const std::filesystem::path& path);
    // Drops the picture held so far, then reads the new one; false when the
    // data is no picture (the loader is then empty).
    bool LoadFromFile(std::istream& file);

    bool HasPicture() const { return m_picture.IsOk(); }
    // The picture's size in pixels; 0 x 0 when empty.
    wxSize GetSize() const;
    // Draws the whole picture into `rect`; an empty rect means the
    // picture's own size at (0, 0).
    void Render(wxDC& dc, const wxRect& rect) const;
    void Clear();

private:
    wxImage m_picture;
    mutable wxBitmap m_bitmap; // made on first drawing
};
