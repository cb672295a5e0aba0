#pragma once

#include <wx/radiobut.h>

class wxSizer;

// The "Male" and "Female" buttons of the roster forms, which may also both
// be off (no sex given): a hidden third button of their group stands for
// "none", as the toolkit keeps one button of a group on.
class CGenderChoice
{
public:
    CGenderChoice(wxWindow* parent, wxSizer* row, int maleId, int femaleId);

    // 0 male, 1 female, -1 none.
    int Get() const;
    void Set(int gender);
    void Enable(bool enable);
    wxRadioButton* GetMale() const { return m_male; }
    wxRadioButton* GetFemale() const { return m_female; }

private:
    wxRadioButton* m_none;
    wxRadioButton* m_male;
    wxRadioButton* m_female;
};
