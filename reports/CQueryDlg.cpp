/*
 * Hosts the class and student query pages behind two tabs. A tab change calls ShowPage, which
 * makes the page on its first visit and afterwards only selects it, so a page keeps its filters
 * and checks while the other is shown.
 */
#include "reports/CQueryDlg.h"

#include "app/CResponseApp.h"
#include "app/db/CAdoDatabase.h"
#include "reports/CClassQueryPageDlg.h"
#include "reports/CStudentQueryPageDlg.h"
#include "ui/CBitmapTabCtrl.h"
#include "ui/CResBitmaps.h"

#include <wx/sizer.h>

CQueryDlg::CQueryDlg(wxWindow* parent) : CIconDialog(IDD, parent, "Query")
{
    SetKeyFilter(FilterEsc);
    // The pages read the shared connection, opened afresh as they need it.
    if (CAdoDatabase* db = theApp.GetDatabase(); db && !db->IsOpened())
        db->Open();
    m_tabs = new CBitmapTabCtrl(this, IDC_TABS);
    m_tabs->InsertItem(0, "By Class", 0);
    m_tabs->InsertItem(1, "By Student", 1);
    m_tabs->SetMinTabWidth(90);
    m_tabs->SetBkBitmap(CResBitmaps::Load(IDB_TAB_BACKGROUND), CBitmapTabCtrl::BkTile);
    m_tabs->Bind(wxEVT_TAB_SELCHANGE, [this](wxCommandEvent& e) { ShowPage(e.GetInt()); });
    // Runs before the window has a sizer, so ShowPage skips its Fit and the first layout is left
    // to FinishLayout.
    ShowPage(0);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_tabs, 1, wxEXPAND | wxALL, 6);
    FinishLayout(sizer);
}

void CQueryDlg::ShowPage(int index)
{
    if (index != 0 && index != 1)
        return;
    CAdoDatabase& db = *theApp.GetDatabase();
    if (index == 0 && !m_classPage)
    {
        m_classPage = new CClassQueryPageDlg(m_tabs, db);
        m_tabs->AttachPage(0, m_classPage);
    }
    if (index == 1 && !m_studentPage)
    {
        m_studentPage = new CStudentQueryPageDlg(m_tabs, db);
        m_tabs->AttachPage(1, m_studentPage);
    }
    // Comes after the page is made and attached, so the selected tab has something to show.
    m_tabs->SetCurSel(index);
    // The tab control sizes itself from its pages.
    if (GetSizer())
        Fit();
}
