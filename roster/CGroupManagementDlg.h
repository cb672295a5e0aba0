#pragma once

#include "ui/CIconDialog.h"

class wxComboBox;
class wxListCtrl;
class wxTextCtrl;

// "Group Management": divides the chosen class into a number of groups in
// order or at random, or opens Group Edit to move students by hand.
class CGroupManagementDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 219,
        IDC_CLASS = 1266,
        IDC_PARTICIPANTS = 1267,
        IDC_SPLIT = 1268,
        IDC_LIST = 1641,
        IDC_ORDER = 1270,
        IDC_RANDOM = 1271,
        IDC_MANUAL = 1176,
        IDC_CLOSE = 1024,
    };
    explicit CGroupManagementDlg(wxWindow* parent);

    void RefreshClass();
    void OnClickOrder();
    void OnClickRandom();
    void OnClickManual();
    void OnChangeSplit();

    wxComboBox* GetClassCombo() const { return m_classes; }
    wxTextCtrl* GetParticipantsEdit() const { return m_participants; }
    wxTextCtrl* GetSplitEdit() const { return m_split; }
    wxListCtrl* GetList() const { return m_list; }
    int GetCurrentGroups() const { return m_currentGroups; }

private:
    int ReadSplit() const;
    // Shows the message of a failed check; true when the action may go on.
    bool Check(unsigned problem);

    wxComboBox* m_classes;
    wxTextCtrl* m_participants;
    wxTextCtrl* m_split;
    wxListCtrl* m_list;
    int m_currentGroups = 0;
    int m_classNo = -1;
    int m_participantCount = 0;
};
