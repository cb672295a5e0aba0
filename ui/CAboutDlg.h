#pragma once

// The About box: the program's title and version.

#include "ui/CIconDialog.h"

#include <string>

class CFormsButton;
class wxStaticText;

class CAboutDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 239,
        IDC_VERSION = 1329,
        IDC_NOTICE = 1414,
        IDC_OK = 1205,
    };
    static constexpr const char* kVersion = "3.1.3.0";

    explicit CAboutDlg(wxWindow* parent);

    // The program's title, a blank and the version.
    static std::string VersionText();

    std::string m_version;
    wxStaticText* m_versionText;
    CFormsButton* m_okButton;
};
