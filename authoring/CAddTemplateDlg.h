#pragma once

#include "ui/CIconDialog.h"

#include <vector>

class wxRadioButton;

// "Add Template" (dialog 252): one radio button per layout of
// CTemplateLayouts. The caller sets m_startChoice; OK gives the chosen
// index in m_choice and m_startChoice, Cancel or the close box give
// m_choice -1 and leave m_startChoice as it was.
class CAddTemplateDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 252,
        IDC_FIRST_RADIO = 1415,
        IDC_OK = 1232,
        IDC_CANCEL = 1265,
    };

    explicit CAddTemplateDlg(wxWindow* parent = nullptr);

    // The start: m_choice from m_startChoice, its radio checked.
    void OnInitDialog();
    // Checks the radio of m_choice.
    bool TransferDataToWindow() override;
    void OnOK();
    void OnCancel();

    wxRadioButton* Radio(int index) const;

    int m_startChoice = 0;
    int m_choice = 0;

private:
    std::vector<wxRadioButton*> m_radios;
};
