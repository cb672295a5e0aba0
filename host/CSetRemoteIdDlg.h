#pragma once

#include "ui/CIconDialog.h"

class CBitmapTabCtrl;
class CStudentRemoteIdPage;
class CTeacherRemoteIdPage;
class CChannelBandDlg;
class wxCommandEvent;

// "Set Remote ID" (MT310 and MI150 hosts): the students page, and on MT310
// also the teacher page and the channel page behind the administrator login.
class CSetRemoteIdDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 342,
        IDC_TAB = 1000,
    };
    enum Tab
    {
        TabStudents = 0,
        TabTeacher = 1,
        TabChannel = 2,
    };

    explicit CSetRemoteIdDlg(wxWindow* parent);
    ~CSetRemoteIdDlg() override;

    // A tab chosen by the user; the channel page asks for the login first.
    void OnSelChangeTab(int tab);

    CBitmapTabCtrl* GetTab() const { return m_tab; }
    CStudentRemoteIdPage* GetStudentPage() const { return m_studentPage; }
    CTeacherRemoteIdPage* GetTeacherPage() const { return m_teacherPage; }
    CChannelBandDlg* GetChannelPage() const { return m_channelPage; }
    int GetHostCode() const { return m_hostCode; }

protected:
    // Shows the login for the channel page; true when the administrator logged in.
    virtual bool LoginForSetup();

private:
    void CloseDialog();

    int m_hostCode;
    int m_shownTab = TabStudents;
    CBitmapTabCtrl* m_tab = nullptr;
    CStudentRemoteIdPage* m_studentPage = nullptr;
    CTeacherRemoteIdPage* m_teacherPage = nullptr;
    CChannelBandDlg* m_channelPage = nullptr;
};
