/*
 * Maps a group of three radio buttons, one of them hidden, to the values 0, 1 and -1.
 */
#include "roster/CGenderChoice.h"

#include <wx/sizer.h>

CGenderChoice::CGenderChoice(wxWindow* parent, wxSizer* row, int maleId, int femaleId)
{
    // wxRB_GROUP opens the group and the next two buttons join it, so this one must be created
    // first.
    m_none = new wxRadioButton(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                               wxRB_GROUP);
    m_none->Hide();
    m_male = new wxRadioButton(parent, maleId, "Male");
    m_female = new wxRadioButton(parent, femaleId, "Female");
    row->Add(m_male, 0, wxRIGHT, 8);
    row->Add(m_female);
    m_none->SetValue(true);
}

int CGenderChoice::Get() const
{
    return m_male->GetValue() ? 0 : m_female->GetValue() ? 1 : -1;
}

// Values other than 0 and 1 select the hidden button, which clears both visible ones.
void CGenderChoice::Set(int gender)
{
    (gender == 0 ? m_male : gender == 1 ? m_female : m_none)->SetValue(true);
}

void CGenderChoice::Enable(bool enable)
{
    m_male->Enable(enable);
    m_female->Enable(enable);
}
