/*
 * Builds the tabs that fit the host code and guards the channel tab with a login. Tab clicks
 * arrive in OnSelChangeTab, which either shows the page or puts the former one back, with
 * m_shownTab as the last page allowed. The login lives in theApp.m_loginForSetup and is dropped on
 * a change to another tab and when the dialog closes.
 */
#include "host/CSetRemoteIdDlg.h"

#include "app/CResponseApp.h"
#include "host/CChannelBandDlg.h"
#include "host/CStudentRemoteIdPage.h"
#include "host/CTeacherRemoteIdPage.h"
#include "host/HostConstants.h"
#include "roster/CLoginDlg.h"
#include "ui/CBitmapTabCtrl.h"
#include "ui/CResBitmaps.h"

#include <wx/sizer.h>

CSetRemoteIdDlg::CSetRemoteIdDlg(wxWindow* parent)
    : CIconDialog(IDD, parent, "Set Remote ID"), m_hostCode(theApp.GetHostType())
{
    SetKeyFilter(FilterEsc);
    m_tab = new CBitmapTabCtrl(this, IDC_TAB);
    m_tab->SetBkBitmap(CResBitmaps::Load(IDB_TAB_BACKGROUND), CBitmapTabCtrl::BkTile);
    m_tab->SetMinTabWidth(130);

    // Each model's _NONE code gets the same pages as the model itself.
    const bool radio = m_hostCode == HOST_MT310 || m_hostCode == HOST_MT310_NONE;
    const bool infrared = m_hostCode == HOST_MI150 || m_hostCode == HOST_MI150_NONE;
    // Created for every host code, so GetStudentPage is never null after construction; without a
    // tab it is just hidden. The teacher and channel pages stay null unless the code is one of the
    // radio ones.
    m_studentPage = new CStudentRemoteIdPage(m_tab, m_hostCode);
    m_studentPage->m_onClose = [this] { CloseDialog(); };
    if (radio || infrared)
    {
        m_tab->InsertItem(TabStudents, "Students");
        m_tab->AttachPage(TabStudents, m_studentPage);
    }
    else
    {
        m_studentPage->Hide();
    }
    if (radio)
    {
        m_teacherPage = new CTeacherRemoteIdPage(m_tab);
        m_teacherPage->m_onClose = [this] { CloseDialog(); };
        m_channelPage = new CChannelBandDlg(m_tab);
        m_channelPage->m_onClose = [this] { CloseDialog(); };
        m_channelPage->OnInitDialog();
        // The positions must match the Tab values, because OnSelChangeTab compares the index from
        // the event with them.
        m_tab->InsertItem(TabTeacher, "Teacher");
        m_tab->AttachPage(TabTeacher, m_teacherPage);
        m_tab->InsertItem(TabChannel, "Channel Set");
        m_tab->AttachPage(TabChannel, m_channelPage);
    }
    m_tab->SetCurSel(TabStudents);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_tab, 1, wxEXPAND | wxALL, Dlu(4, 0).x);
    FinishLayout(sizer);

    m_tab->Bind(wxEVT_TAB_SELCHANGE, [this](wxCommandEvent& e) { OnSelChangeTab(e.GetInt()); });
}

CSetRemoteIdDlg::~CSetRemoteIdDlg()
{
    // Covers the ways of closing that do not pass through CloseDialog.
    theApp.m_loginForSetup = 0;
}

bool CSetRemoteIdDlg::LoginForSetup()
{
    CLoginDlg::RunLogin(this, true);
    // The outcome is read from the application's flag, not from RunLogin.
    return theApp.m_loginForSetup != 0;
}

void CSetRemoteIdDlg::OnSelChangeTab(int tab)
{
    if (tab == TabChannel)
    {
        // The click has shown the channel page already: it stays hidden
        // until the login is through.
        m_tab->SetCurSel(m_shownTab);
        if (!LoginForSetup())
            return;
    }
    else
    {
        theApp.m_loginForSetup = 0;
    }
    m_tab->SetCurSel(tab);
    m_shownTab = tab;
}

void CSetRemoteIdDlg::CloseDialog()
{
    theApp.m_loginForSetup = 0;
    EndDialog(wxID_CANCEL);
}
