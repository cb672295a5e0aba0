#pragma once

#include "reports/CClassQueryModel.h"
#include "reports/CQueryPageDlg.h"

// The Query dialog's "By Class" page: a subject, a class from the grid, a
// date range, and the class's tests to preview.
class CClassQueryPageDlg : public CQueryPageDlg
{
public:
    enum
    {
        IDD = 256
    };

    CClassQueryPageDlg(wxWindow* parent, CAdoDatabase& db);

    CClassQueryModel& Model() { return m_model; }
    void OnClickPreview() override;

protected:
    void OnGridClicked(int row) override;
    void OnSubjectChanged(int selection) override;
    void ShowState() override;

private:
    CClassQueryModel m_model;
};
