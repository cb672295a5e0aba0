/*
 * Gives the parts of CNameEntryPage names that fit the renaming of a subject, and leads the base
 * page's command to OnClickUpdate; Refill is public so that an owner can load the list.
 */
#pragma once

#include "roster/CNameEntryPage.h"

// "Modify" page of Subject Management: renames the chosen subject.
class CRenameSubjectDlg : public CNameEntryPage
{
public:
    enum
    {
        IDD = 249,
        IDC_SUBJECT = 1226,
        IDC_NEW_NAME = 1132,
        IDC_UPDATE = 1326,
        IDC_CANCEL = 1327,
    };
    explicit CRenameSubjectDlg(wxWindow* parent);

    void Refill();
    void OnSelchangeSubject();
    void OnCommand() override { OnClickUpdate(); }
    void OnClickUpdate();
    wxComboBox* GetSubjectCombo() const { return GetList(); }
    wxTextCtrl* GetNewNameEdit() const { return GetNameEdit(); }
    CFormsButton* GetUpdateButton() const { return GetCommandButton(); }
};
