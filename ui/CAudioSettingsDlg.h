#pragma once

#include "ui/CAudioSettings.h"
#include "ui/CIconDialog.h"

class wxCheckBox;
class wxTextCtrl;
class CFormsButton;

// "System Audio Settings": switches the three event sounds of an activity
// on or off and chooses their wave files.
class CAudioSettingsDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 268,
        IDC_CHECK_STOP = 1012,
        IDC_PATH_START = 1128,
        IDC_PATH_STOP = 1134,
        IDC_SAVE = 1182,
        IDC_CHECK_START = 1293,
        IDC_CLOSE = 1348,
        IDC_CHECK_ENTER = 1351,
        IDC_BROWSE_ENTER = 1353,
        IDC_BROWSE_START = 1355,
        IDC_BROWSE_STOP = 1356,
        IDC_PATH_ENTER = 1360,
    };

    explicit CAudioSettingsDlg(wxWindow* parent);

    // Loads the rows from the shared database.
    void OnInitDialog();
    // A check box toggled: its Browse button follows it.
    void OnCheck(int event);
    void OnBrowse(int event);
    void OnClickSave();
    void OnClickClose();

    wxCheckBox* GetCheck(int event) const { return m_checks[event]; }
    wxTextCtrl* GetPath(int event) const { return m_paths[event]; }
    CFormsButton* GetBrowse(int event) const { return m_browse[event]; }

private:
    CAudioSettings::Rows TakeValues() const;
    void ShowValues(const CAudioSettings::Rows& rows);
    void OnCharHook(wxKeyEvent& event);

    wxCheckBox* m_checks[CAudioSettings::kShown] = {};
    wxTextCtrl* m_paths[CAudioSettings::kShown] = {};
    CFormsButton* m_browse[CAudioSettings::kShown] = {};
    // As loaded or last saved: to tell whether anything changed.
    CAudioSettings::Rows m_saved;
};
