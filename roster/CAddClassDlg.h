#pragma once

#include "roster/CNameEntryPage.h"

// "Add" page of Edit Class: a new class by name, which becomes the current
// class; Class Settings then offers to give it students.
class CAddClassDlg : public CNameEntryPage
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

    void OnCommand() override { OnClickAdd(); }
    void OnClickAdd();
    CFormsButton* GetAddButton() const { return GetCommandButton(); }
};
