#pragma once

#include "reports/CMergeModel.h"
#include "ui/CIconDialog.h"

class CDatePicker;
class CFormsButton;
class CRenameListCtrl;
class wxCheckListBox;
class wxChoice;
class wxGrid;

// "Merge": a test paper's runs by several classes within a date range,
// merged into result rows that can be merged again, previewed per student
// and exported. The rules are the model's.
class CMergeDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 235,
        IDC_SUBJECT = 1322,
        IDC_FROM = 1274,
        IDC_TO = 1276,
        IDC_TESTS = 1330,
        IDC_CLASSES = 1331,
        IDC_RESULTS = 1324,
        IDC_MERGE = 1027,
        IDC_MERGE_RESULTS = 1033,
        IDC_EXPORT = 1282,
        IDC_CANCEL = 1265,
    };

    explicit CMergeDlg(wxWindow* parent = nullptr);

    CMergeModel& Model() { return m_model; }
    void SelectTest(int row);
    void OnClickMerge();
    void OnClickMergeResults();
    void OnClickExport();

    wxChoice* m_subjectCombo = nullptr;
    CDatePicker* m_dateFrom = nullptr;
    CDatePicker* m_dateTo = nullptr;
    wxGrid* m_testGrid = nullptr; // the tests, a header row over rows from 1
    wxCheckListBox* m_classList = nullptr;
    CRenameListCtrl* m_resultList = nullptr;
    CFormsButton* m_merge = nullptr;
    CFormsButton* m_mergeResults = nullptr;
    CFormsButton* m_export = nullptr;

private:
    void ShowState();
    void TakeChecks();

    CMergeModel m_model;
    bool m_showing = false;
};
