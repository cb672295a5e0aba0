#pragma once

#include "ui/CIconDialog.h"

#include <string>

class CFormsButton;

// A one-button notice asking the teacher to load a file first, worded by the
// current activity mode.
class CLoadPromptDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 187,
        IDC_PROMPT = 1205,
        IDC_OK = 1235,
    };

    explicit CLoadPromptDlg(wxWindow* parent = nullptr);

    // The prompt for an activity mode.
    static std::string PromptFor(const std::string& activityMode);
    wxString GetPrompt() const;

private:
    CFormsButton* m_promptButton = nullptr;
};
