/*
 * A page with a single name field: the base class supplies the controls, and its OnCommand hook
 * runs OnClickAdd.
 */
#pragma once

#include "roster/CNameEntryPage.h"

// "Add" page of Subject Management.
class CAddSubjectDlg : public CNameEntryPage
{
public:
    enum
    {
        IDD = 248,
        IDC_SUBJECT_NAME = 1132,
        IDC_ADD = 1326,
        IDC_CANCEL = 1327,
    };
    explicit CAddSubjectDlg(wxWindow* parent);

    void OnCommand() override { OnClickAdd(); }
    void OnClickAdd();
    CFormsButton* GetAddButton() const { return GetCommandButton(); }
};
