/*
 * Joins the page's window to its model: a click or a new choice goes straight to the model, and
 * ShowState copies the model's students and classes back into the controls.
 */
#include "reports/CStudentQueryPageDlg.h"

#include "app/CQuizSession.h"
#include "reports/CStudentResultPreviewDlg.h"
#include "ui/CUiService.h"
#include "ui/FillChoice.h"

// The base is constructed before m_model, so its constructor may keep the reference it gets but
// must not use the model yet.
CStudentQueryPageDlg::CStudentQueryPageDlg(wxWindow* parent, CAdoDatabase& db)
    : CQueryPageDlg(parent, IDD, m_model), m_model(db)
{
    BuildControls(true, {"No", "Student ID", "Student Name"}, {"Test Title", "Points"});
    m_model.OnInitDialog();
    ShowState();
}

void CStudentQueryPageDlg::OnClickPreview()
{
    CStudentResultPreviewDlg preview(wxGetTopLevelParent(this), m_model.CheckedActivities(),
                                     g_quizSession.m_queryStudentId);
    CUiService::RunModal(preview);
}

void CStudentQueryPageDlg::OnGridClicked(int row)
{
    m_model.OnClickStudentGrid(row);
}

void CStudentQueryPageDlg::OnSubjectChanged(int selection)
{
    m_model.OnSelchangeSubject(selection);
}

void CStudentQueryPageDlg::OnClassChanged(int selection)
{
    m_model.OnSelchangeClass(selection);
}

void CStudentQueryPageDlg::ShowState()
{
    std::vector<std::vector<std::string>> rows;
    for (const auto& student : m_model.m_students)
        rows.push_back({student.id, student.name});
    const bool clicked = m_model.m_datesEnabled;
    // Row 0 is the heading, so 0 names no student while the dates are disabled.
    ShowModel(rows, clicked ? m_model.m_studentRow : 0);
    FillChoice(m_classCombo, m_model.m_classes, m_model.m_classSel);
}
