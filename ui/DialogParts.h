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
