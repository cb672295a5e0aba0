/*
 * Gives the list, name box and command button of CNameEntryPage names that fit the renaming of a
 * class, and leads the base page's command to OnClickUpdate through the OnCommand override.
 */
#pragma once

#include "roster/CNameEntryPage.h"

// "Modify" page of Edit Class: gives the chosen class a new name.
class CRenameClassDlg : public CNameEntryPage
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
    void OnCommand() override { OnClickUpdate(); }
    void OnClickUpdate();
    wxComboBox* GetClassCombo() const { return GetList(); }
    wxTextCtrl* GetNewNameEdit() const { return GetNameEdit(); }
    CFormsButton* GetUpdateButton() const { return GetCommandButton(); }
};
