#pragma once

#include "ui/CIconDialog.h"

#include <memory>

class CPptSlide;
class wxTextCtrl;

// "Template Name Modification" (dialog 141): shows the current slide's name
// and renames the slide to the new name typed below it.
class CTemplateNameDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 141,
        IDC_CURRENT_NAME = 1034,
        IDC_NEW_NAME = 1037,
        IDC_OK = 1236,
        IDC_CLOSE = 1240,
    };
    static constexpr int kMaxName = 50;

    CTemplateNameDlg(wxWindow* parent, std::shared_ptr<CPptSlide> slide);

    // Renames the slide and closes; stays open on an empty or used name.
    void OnOK();

    wxTextCtrl* GetCurrentNameEdit() const { return m_currentEdit; }
    wxTextCtrl* GetNewNameEdit() const { return m_newEdit; }

    wxString m_currentName;
    wxString m_newName;

private:
    std::shared_ptr<CPptSlide> m_slide;
    wxTextCtrl* m_currentEdit = nullptr;
    wxTextCtrl* m_newEdit = nullptr;
};
