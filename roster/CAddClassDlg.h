#pragma once

#include <wx/panel.h>

class CFormsButton;
class wxTextCtrl;

// "Add" page of Edit Class: a new class by name, which becomes the current
// class; Class Settings then offers to give it students.
class CAddClassDlg : public wxPanel
{
public:
    enum
    {
        IDD = 214,
        IDC_CLASS_NAME = 1132,
        IDC_ADD = 1011,
        IDC_CANCEL = 1265,
    };
    explicit CAddClassDlg(wxWindow* parent);

    void OnChangeClassName();
    void OnClickAdd();
    void FocusName();
    wxTextCtrl* GetNameEdit() const { return m_name; }
    CFormsButton* GetAddButton() const { return m_add; }

private:
    wxTextCtrl* m_name;
    CFormsButton* m_add;
};
