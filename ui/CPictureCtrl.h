#pragma once

// Shows a picture file at its natural size in its top-left corner; a
// larger picture is cut at the right and bottom.

#include "ui/CPictureLoader.h"

#include <wx/control.h>

#include <filesystem>

class CPictureCtrl : public wxControl
{
public:
    // A control with a positive id loads `path` at once; one made with
    // wxID_ANY waits for SetPicturePath.
    CPictureCtrl(wxWindow* parent, wxWindowID id, const std::filesystem::path& path,
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    // A path that cannot be opened keeps the picture shown so far.
    void SetPicturePath(const std::filesystem::path& path);
    const std::filesystem::path& GetPicturePath() const { return m_path; }
    const CPictureLoader& GetPicture() const { return m_picture; }
    // The part of the client area the picture covers.
    wxRect GetPictureRect() const;

    bool AcceptsFocus() const override { return false; }

private:
    void OnPaint(wxPaintEvent& event);

    CPictureLoader m_picture;
    std::filesystem::path m_path;
};
