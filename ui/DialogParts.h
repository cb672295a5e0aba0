#pragma once

#include "ui/CFormsButton.h"

#include <wx/listctrl.h>
#include <wx/sizer.h>

#include <initializer_list>
#include <utility>

// Pieces many tool dialogs lay out alike.

// A row that puts `action` and a "Cancel" button (id `cancelId`) at its right.
inline wxSizer* ActionCancelRow(wxWindow* parent, CFormsButton* action, int cancelId)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer();
    row->Add(action, 0, wxRIGHT, 12);
    row->Add(new CFormsButton(parent, cancelId, "Cancel", wxDefaultPosition, wxSize(90, 26)));
    return row;
}

// A table window's column: its heading, the grid that takes the room, and the
// OK button at the foot on the right.
inline wxSizer* HeadingGridOkColumn(wxSizer* heading, wxWindow* grid, wxWindow* ok, int gap)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(heading, 0, wxALL, gap);
    sizer->Add(grid, 1, wxEXPAND | wxLEFT | wxRIGHT, gap);
    sizer->Add(ok, 0, wxALIGN_RIGHT | wxALL, gap);
    return sizer;
}

// Report columns with their titles and widths in pixels.
inline void AddColumns(wxListCtrl* list, std::initializer_list<std::pair<const char*, int>> columns)
{
    for (const auto& [title, width] : columns)
    {
        const long column = list->GetColumnCount();
        list->InsertColumn(column, wxString::FromUTF8(title));
        list->SetColumnWidth(column, width);
    }
}
