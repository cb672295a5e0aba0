#pragma once

#include <wx/panel.h>

class CFormsButton;
class wxComboBox;
class wxTextCtrl;

// "Modify" page of Edit Class: gives the chosen class a new name.
class CRenameClassDlg : public wxPanel
{
public:
    enum
    {
        IDD = 247,
        IDC_CLASS = 1187,
        IDC_NEW_NAME = 1324,
        IDC_UPDATE = 1325,
        IDC_CANCEL = 1265,
    };
    explicit CRenameClassDlg(wxWindow* parent);

    void FillClassCombo();
    void OnSelchangeClass();
    void OnChangeNewName();
    void OnClickUpdate();
    void FocusNewName();
    wxComboBox* GetClassCombo() const { return m_classes; }
    wxTextCtrl* GetNewNameEdit() const { return m_newName; }
    CFormsButton* GetUpdateButton() const { return m_update; }

private:
    wxComboBox* m_classes;
    wxTextCtrl* m_newName;
    CFormsButton* m_update;
};
