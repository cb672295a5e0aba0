#pragma once

#include "roster/CRosterTabDlg.h"

class CAddTeacherDlg;
class CDeleteTeacherDlg;
class CModifyTeacherDlg;

// "Modify Teacher Profiles": adds, deletes and changes teachers on three
// pages; Class Settings refills its teacher list after each change.
class CTeacherProfilesDlg : public CRosterTabDlg
{
public:
    enum
    {
        IDD = 242,
        IDC_TAB = 1314,
    };
    explicit CTeacherProfilesDlg(wxWindow* parent);

    CAddTeacherDlg* GetAddPage() const { return m_add; }
    CDeleteTeacherDlg* GetDeletePage() const { return m_delete; }
    CModifyTeacherDlg* GetModifyPage() const { return m_modify; }

protected:
    void OnPageShown(int index) override;

private:
    CAddTeacherDlg* m_add;
    CDeleteTeacherDlg* m_delete;
    CModifyTeacherDlg* m_modify;
};
