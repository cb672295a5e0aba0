#pragma once

#include "reports/CQueryPageDlg.h"
#include "reports/CStudentQueryModel.h"

// The Query dialog's "By Student" page: a class, a subject, a student from
// the grid, a date range, and the student's tests to preview.
class CStudentQueryPageDlg : public CQueryPageDlg
{
public:
    enum
    {
        IDD = 257
    };

    CStudentQueryPageDlg(wxWindow* parent, CAdoDatabase& db);

    CStudentQueryModel& Model() { return m_model; }
    void OnClickPreview() override;

protected:
    void OnGridClicked(int row) override;
    void OnSubjectChanged(int selection) override;
    void OnClassChanged(int selection) override;
    void ShowState() override;

private:
    CStudentQueryModel m_model;
};
