#pragma once

#include "ui/CIconDialog.h"

#include <string>

class wxStaticText;

// "System Info": the operating system, office version, host firmware and the
// program's version, for support.
class CSystemInfoDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 273,
        IDC_OK = 1232,
        IDC_OS = 1364,
        IDC_OFFICE = 1365,
        IDC_HOST = 1366,
        IDC_SOFTWARE = 1367,
    };

    explicit CSystemInfoDlg(wxWindow* parent);

    // Fills the four texts; the host is asked for its version here.
    void OnInitDialog();

    std::string GetText(int id) const;

private:
    wxStaticText* m_texts[4] = {};
};
