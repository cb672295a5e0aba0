#pragma once

#include "ui/CIconDialog.h"

#include <wx/timer.h>

#include <string>

class wxGauge;
class wxListCtrl;
class wxStaticText;

// The progress of a roster import: it starts once the dialog is on screen,
// closes by itself when every row went in, and otherwise stays open with
// the rows that were not imported.
class CRosterImportDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 431,
        IDC_PROGRESS = 1660,
        IDC_REJECTED = 1659,
        IDC_LIST_TITLE = 1658,
        IDC_STATUS = 1657,
        IDC_OK = 1027,
        TIMER_ROSTER_IMPORT = 400,
        // The end code after the user read the rejected rows.
        kReviewedCode = 10,
    };

    // `students` false imports teachers; `chosenClass` is the class the
    // students go to ("" for the class each row names).
    CRosterImportDlg(wxWindow* parent, const std::string& path, bool students = true,
                     const std::string& chosenClass = {});

    void OnInitDialog();
    void OnTimer();
    // Runs the import; true when every row went in.
    bool RunImport();

    wxListCtrl* GetRejectedList() const { return m_rejected; }
    wxStaticText* GetStatus() const { return m_status; }
    wxGauge* GetProgress() const { return m_progress; }

private:
    std::string m_path;
    bool m_students;
    std::string m_chosenClass;
    wxGauge* m_progress;
    wxListCtrl* m_rejected;
    wxStaticText* m_listTitle;
    wxStaticText* m_status;
    wxTimer m_timer;
};
