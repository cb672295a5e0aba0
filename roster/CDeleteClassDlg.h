#pragma once

#include <wx/panel.h>

class CFormsButton;
class wxComboBox;

// "Delete" page of Edit Class: deletes the chosen class when it has no
// members; the last class cannot be deleted.
class CDeleteClassDlg : public wxPanel
{
public:
    enum
    {
        IDD = 363,
        IDC_CLASS = 1526,
        IDC_DELETE = 1029,
        IDC_CANCEL = 1265,
    };
    explicit CDeleteClassDlg(wxWindow* parent);

    void FillClassCombo();
    void OnSelchangeClass();
    void OnClickDelete();
    wxComboBox* GetClassCombo() const { return m_classes; }
    CFormsButton* GetDeleteButton() const { return m_delete; }

private:
    wxComboBox* m_classes;
    CFormsButton* m_delete;
};
