#pragma once

#include "roster/CRosterTabDlg.h"

class CAddClassDlg;
class CDeleteClassDlg;
class CRenameClassDlg;

// "Edit Class": adds, deletes and renames classes on three pages; every
// change is reported to Class Settings at once.
class CEditClassDlg : public CRosterTabDlg
{
public:
    enum
    {
        IDD = 246,
        IDC_TAB = 1000,
    };
    explicit CEditClassDlg(wxWindow* parent);

    CAddClassDlg* GetAddPage() const { return m_add; }
    CDeleteClassDlg* GetDeletePage() const { return m_delete; }
    CRenameClassDlg* GetRenamePage() const { return m_rename; }

protected:
    void OnPageShown(int index) override;

private:
    CAddClassDlg* m_add;
    CDeleteClassDlg* m_delete;
    CRenameClassDlg* m_rename;
};
