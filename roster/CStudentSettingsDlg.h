#pragma once

#include "ui/CIconDialog.h"

class wxRadioButton;

// "Student Settings": asked after a new class was made, how it gets its
// students, typed one by one or imported from a workbook.
class CStudentSettingsDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 376,
        IDC_ADD = 1415,
        IDC_IMPORT = 1416,
        IDC_OK = 1027,
        IDC_CANCEL = 1265,
    };
    explicit CStudentSettingsDlg(wxWindow* parent = nullptr);

    void OnClickOk();
    int GetMethod() const { return m_method; }
    wxRadioButton* GetImportButton() const { return m_import; }

private:
    int m_method = -1;
    wxRadioButton* m_add;
    wxRadioButton* m_import;
};
