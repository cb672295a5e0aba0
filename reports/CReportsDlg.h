#pragma once

#include "app/db/CAdoDatabase.h"
#include "reports/CReportsModel.h"
#include "ui/CIconDialog.h"

#include <memory>
#include <string>

class CFormsButton;
class CPictureCtrl;
class wxChoice;
class wxGauge;
class wxListBox;
class wxListCtrl;
class wxListEvent;

// "Reports": the teacher finds stored activities by activity, class or
// student (Step 1 and 2), picks a report kind with its preview (Step 3) and
// writes it, through Save As or, on a double-click, to a preview file. The
// lists and rules live in CReportsModel; this dialog shows them.
class CReportsDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 311,
        IDC_QUERY_MODE = 1518,
        IDC_CLASS = 1439,
        IDC_SUBJECT = 1440,
        IDC_ACTIVITY_MODE = 1093,
        IDC_ACTIVITY_GRID = 1442,
        IDC_CLASS_TESTS = 1258,
        IDC_STUDENT_GRID = 1446,
        IDC_STUDENT_TESTS = 1517,
        IDC_REPORT_LIST = 1443,
        IDC_PREVIEW = 1441,
        IDC_PROGRESS = 1449,
        IDC_GENERATE = 1445,
        IDC_CANCEL = 1444,
    };

    explicit CReportsDlg(wxWindow* parent = nullptr);
    ~CReportsDlg() override;

    CReportsModel& Model() { return *m_model; }

    // The user's actions, as the controls' handlers run them.
    void SelectFilter(int control, int position);
    void ClickActivityRow(int row); // 1-based; 0 is the header
    void ClickStudentRow(int row);
    void CheckClassTest(int index, bool checked);
    void CheckStudentTest(int index, bool checked);
    // A click on a report kind, also on the one already selected (the list
    // sends no change then, and Generate must still come on).
    void ClickReport(int index);
    void SelectReport(int index);
    void OnClickGenerate();
    void OnDblclkReportList();
    void OnClickCancel();
    // Writes the selected report kind (the template check, the selection and
    // the dispatch to its writer).
    void GenerateReport();
    void ResetProgress();

    // The last report written, and whether it went to a preview file.
    const std::string& LastReport() const { return m_lastReport; }
    bool m_isPreview = false;

    wxChoice* m_queryModeCombo = nullptr;
    wxChoice* m_classCombo = nullptr;
    wxChoice* m_subjectCombo = nullptr;
    wxChoice* m_activityModeCombo = nullptr;
    wxListCtrl* m_activityGrid = nullptr;
    wxListCtrl* m_classTestList = nullptr;
    wxListCtrl* m_studentGrid = nullptr;
    wxListCtrl* m_studentTestList = nullptr;
    wxListBox* m_reportList = nullptr;
    CPictureCtrl* m_previewPicture = nullptr;
    wxGauge* m_progress = nullptr;
    CFormsButton* m_generate = nullptr;

private:
    void BuildControls();
    // Copies the model's lists and states into the controls.
    void ShowCombos();
    void ShowViews();
    void ShowReports();
    void ShowPreview();
    void OnChoice(wxCommandEvent& event);
    void OnListSelected(wxListEvent& event);
    void OnListChecked(wxListEvent& event);
    void OnReportList(wxCommandEvent& event);
    void OnReportDoubleClick(wxCommandEvent& event);
    void OnReportClick(wxMouseEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnKey(wxKeyEvent& event);

    std::string m_templateDir;
    std::string m_reportsDir;
    bool m_useXlsx = true;
    CAdoDatabase m_db;
    std::unique_ptr<CReportsModel> m_model;
    std::string m_lastReport;
    bool m_showing = false; // filling controls: their events are ours
};
