/*
 * Builds a radio-button picker from the table of CTemplateLayouts and turns the checked button
 * into a layout index. The constructor makes the buttons in table order, and a button's position
 * in m_radios is the index the dialog reports. OnInitDialog checks the start choice; OnOK and
 * OnCancel set m_choice before they end the dialog.
 */
#include "authoring/CAddTemplateDlg.h"

#include "authoring/CTemplateLayouts.h"
#include "ui/CFormsButton.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

CAddTemplateDlg::CAddTemplateDlg(wxWindow* parent) : CIconDialog(IDD, parent, "Add Template")
{
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Select a Template");
    auto* grid = new wxFlexGridSizer(3, Dlu(8, 0).x, Dlu(0, 3).y);
    for (const CTemplateLayouts::Layout& layout : CTemplateLayouts::Layouts())
    {
        // Only the entry with index 0 carries wxRB_GROUP; the buttons after it join its group, so
        // checking one clears the others.
        auto* radio =
            new wxRadioButton(box->GetStaticBox(), layout.radioId, layout.caption,
                              wxDefaultPosition, wxDefaultSize, layout.index == 0 ? wxRB_GROUP : 0);
        radio->SetToolTip(layout.toolTip);
        // A hidden layout still takes its place in m_radios, so the positions keep matching the
        // table.
        if (layout.hidden)
            radio->Hide();
        else
            grid->Add(radio);
        m_radios.push_back(radio);
    }
    box->Add(grid, 0, wxALL, Dlu(4, 0).x);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new CFormsButton(this, IDC_OK, "OK", wxDefaultPosition, Dlu(50, 14)), 0, wxRIGHT,
                 Dlu(6, 0).x);
    buttons->Add(new CFormsButton(this, IDC_CANCEL, "Cancel", wxDefaultPosition, Dlu(50, 14)));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(box, 0, wxALL | wxEXPAND, Dlu(7, 0).x);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, Dlu(7, 0).x);
    FinishLayout(sizer);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, IDC_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, IDC_CANCEL);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    // The close box goes through OnCancel too, so m_choice becomes -1 here as well.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { OnInitDialog(); });
}

void CAddTemplateDlg::OnInitDialog()
{
    m_choice = m_startChoice;
    TransferDataToWindow();
}

wxRadioButton* CAddTemplateDlg::Radio(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_radios.size()))
        return nullptr;
    return m_radios[static_cast<size_t>(index)];
}

bool CAddTemplateDlg::TransferDataToWindow()
{
    // Radio gives null for a choice such as -1; the buttons then stay as they are.
    if (wxRadioButton* radio = Radio(m_choice))
        radio->SetValue(true);
    return true;
}

void CAddTemplateDlg::OnOK()
{
    m_choice = -1;
    for (size_t i = 0; i < m_radios.size(); ++i)
        if (m_radios[i]->GetValue())
            m_choice = static_cast<int>(i);
    m_startChoice = m_choice;
    EndDialog(wxID_OK);
}

void CAddTemplateDlg::OnCancel()
{
    m_choice = -1;
    EndDialog(wxID_CANCEL);
}
