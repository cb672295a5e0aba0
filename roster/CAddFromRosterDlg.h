#pragma once

#include "roster/CKeyedNameList.h"

#include <wx/panel.h>

#include <vector>

class CListRowRecord;
class wxComboBox;
class wxListCtrl;

// "From Roster" page of Add Students: every student on the left, the chosen
// class's members on the right; Add makes the selected students members,
// Remove ends the selected memberships.
class CAddFromRosterDlg : public wxPanel
{
public:
    enum
    {
        IDD = 428,
        IDC_ROSTER = 1641,
        IDC_CLASS = 1439,
        IDC_MEMBERS = 1642,
        IDC_ADD = 1011,
        IDC_REMOVE = 1012,
        IDC_CLOSE = 1036,
    };
    explicit CAddFromRosterDlg(wxWindow* parent);
    ~CAddFromRosterDlg() override;

    void Refresh();
    void FillRoster();
    void FillClassCombo();
    void OnSelchangeClass();
    void FillMembers();
    void OnClickAdd();
    void OnClickRemove();

    wxListCtrl* GetRosterList() const { return m_roster; }
    wxListCtrl* GetMemberList() const { return m_members; }
    wxComboBox* GetClassCombo() const { return m_classes; }

private:
    wxListCtrl* m_roster;
    wxComboBox* m_classes;
    wxListCtrl* m_members;
    std::vector<CListRowRecord*> m_rosterRecords;
    std::vector<CListRowRecord*> m_memberRecords;
    bool m_rosterDescending = false;
    bool m_membersDescending = false;
    CKeyedNameList m_index;
};
