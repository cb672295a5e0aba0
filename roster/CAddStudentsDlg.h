#pragma once

#include "roster/CRosterTabDlg.h"

class CAddFromRosterDlg;
class CAddNewStudentDlg;

// "Add Students": makes students members of a class, from the roster of all
// students or as new students; each page reads the database again whenever
// it comes to the front.
class CAddStudentsDlg : public CRosterTabDlg
{
public:
    enum
    {
        IDD = 429,
        IDC_TAB = 1645,
    };
    explicit CAddStudentsDlg(wxWindow* parent);

    CAddFromRosterDlg* GetFromRosterPage() const { return m_fromRoster; }
    CAddNewStudentDlg* GetAddNewPage() const { return m_addNew; }

protected:
    void OnPageShown(int index) override;

private:
    CAddFromRosterDlg* m_fromRoster;
    CAddNewStudentDlg* m_addNew;
};
