/*
 * Reads a whole stream into memory, decodes it to a wxImage and turns that into a bitmap only when
 * it is first drawn.
 */
#include "ui/CPictureLoader.h"

#include "ui/ImageHandlers.h"

#include <wx/dc.h>

#include <fstream>
#include <iterator>
#include <vector>

bool CPictureLoader::LoadFromPath(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    // Tested before LoadFromFile, whose first step drops the old picture.
    if (!file)
        return false;
    return LoadFromFile(file);
}

bool CPictureLoader::LoadFromFile(std::istream& file)
{
    Clear();
    std::vector<char> data((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    if (data.empty())
        return false;
    // An unreadable picture just leaves the loader empty.
    wxImage picture;
    if (!DecodePicture(data.data(), data.size(), picture))
        return false;
    m_picture = picture;
    return true;
}

wxSize CPictureLoader::GetSize() const
{
    return HasPicture() ? m_picture.GetSize() : wxSize(0, 0);
}

void CPictureLoader::Render(wxDC& dc, const wxRect& rect) const
{
    if (!HasPicture())
        return;
    if (!m_bitmap.IsOk())
        m_bitmap = wxBitmap(m_picture);
    // Only a rect of another size costs a scaling, which is done anew at each such call.
    if (rect.IsEmpty() || rect.GetSize() == GetSize())
    {
        dc.DrawBitmap(m_bitmap, rect.IsEmpty() ? wxPoint(0, 0) : rect.GetPosition(), true);
        return;
    }
    dc.DrawBitmap(wxBitmap(m_picture.Scale(rect.width, rect.height, wxIMAGE_QUALITY_HIGH)),
                  rect.GetPosition(), true);
}

void CPictureLoader::Clear()
{
    // Both go together: Render remakes the bitmap only when it is invalid, so one left behind
    // would show the old picture.
    m_picture = wxImage();
    m_bitmap = wxBitmap();
}
