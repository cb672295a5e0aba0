#pragma once

#include "app/db/CAdoDatabase.h"
#include "reports/CAnswerSheetMatchModel.h"
#include "ui/CIconDialog.h"

#include <memory>

class wxChoice;
class wxListCtrl;
class wxTextCtrl;

// "Match An Answer Sheet And Import ": find a free-style activity, load an
// answer sheet, import it. The rules are the model's, on the dialog's own
// connection.
class CAnswerSheetMatchDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 426,
        IDC_CLASS = 1439,
        IDC_SUBJECT = 1440,
        IDC_MODE = 1093,
        IDC_LIST = 1258,
        IDC_FILE = 1126,
        IDC_BROWSE = 1524,
        IDC_AMOUNT = 1642,
        IDC_TOTAL = 1643,
        IDC_IMPORT = 1195,
        IDC_CLOSE = 1265,
    };

    explicit CAnswerSheetMatchDlg(wxWindow* parent = nullptr);
    ~CAnswerSheetMatchDlg() override;

    CAnswerSheetMatchModel& Model() { return *m_model; }
    void OnClickBrowse();
    void OnClickImport();

    wxChoice* m_cbClass = nullptr;
    wxChoice* m_cbSubject = nullptr;
    wxChoice* m_cbMode = nullptr;
    wxListCtrl* m_list = nullptr;
    wxTextCtrl* m_file = nullptr;
    wxTextCtrl* m_questionAmount = nullptr;
    wxTextCtrl* m_totalPoint = nullptr;

private:
    void ShowActivities();

    CAdoDatabase m_db;
    std::unique_ptr<CAnswerSheetMatchModel> m_model;
};
