/*
 * Connects the page's controls to its model: events go to the model, and ShowState copies the
 * class names into grid rows.
 */
#include "reports/CClassQueryPageDlg.h"

#include "reports/CClassResultPreviewDlg.h"
#include "ui/CUiService.h"

// The base is constructed before m_model and can only take its reference, so the model is first
// used in the body, after the controls exist.
CClassQueryPageDlg::CClassQueryPageDlg(wxWindow* parent, CAdoDatabase& db)
    : CQueryPageDlg(parent, IDD, m_model), m_model(db)
{
    BuildControls(false, {"NO.", "Class Name"}, {"Test Title", "Average Points", "Total Points"});
    m_model.OnInitDialog();
    ShowState();
}

void CClassQueryPageDlg::OnClickPreview()
{
    CClassResultPreviewDlg preview(wxGetTopLevelParent(this), m_model.CheckedActivities());
    CUiService::RunModal(preview);
}

void CClassQueryPageDlg::OnGridClicked(int row)
{
    m_model.OnClickClassGrid(row);
}

void CClassQueryPageDlg::OnSubjectChanged(int selection)
{
    m_model.OnSelchangeSubject(selection);
}

void CClassQueryPageDlg::ShowState()
{
    std::vector<std::vector<std::string>> rows;
    for (const std::string& name : m_model.m_classes)
        rows.push_back({name});
    ShowModel(rows, m_model.m_classRow);
}
