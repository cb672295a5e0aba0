#pragma once

#include "roster/CTeacherManagement.h"

#include <wx/panel.h>

#include <memory>

class CFormsButton;
class CGenderChoice;
class wxComboBox;
class wxTextCtrl;

// "Modify" page of the teacher profiles: the chosen teacher's fields and an
// optional new name; Update is offered only when something differs from
// what was loaded.
class CModifyTeacherDlg : public wxPanel
{
public:
    enum
    {
        IDD = 243,
        IDC_TEACHER = 1322,
        IDC_NEW_NAME = 1037,
        IDC_TITLE = 1292,
        IDC_PHONE = 1253,
        IDC_ADDRESS = 1243,
        IDC_MALE = 1415,
        IDC_FEMALE = 1416,
        IDC_UPDATE = 1027,
        IDC_CANCEL = 1265,
    };
    explicit CModifyTeacherDlg(wxWindow* parent);
    ~CModifyTeacherDlg() override;

    void Refill();
    void LoadSelected();
    void UpdateButtonState();
    void OnClickUpdate();
    wxComboBox* GetTeacherCombo() const { return m_teachers; }
    wxTextCtrl* GetNewNameEdit() const { return m_newName; }
    wxTextCtrl* GetTitleEdit() const { return m_title; }
    CGenderChoice& GetGender() const { return *m_gender; }
    CFormsButton* GetUpdateButton() const { return m_update; }

private:
    void EnableFields(bool enable);

    wxComboBox* m_teachers;
    wxTextCtrl* m_newName;
    wxTextCtrl* m_title;
    wxTextCtrl* m_phone;
    wxTextCtrl* m_address;
    std::unique_ptr<CGenderChoice> m_gender;
    CFormsButton* m_update;
    CTeacherManagement::Profile m_loaded;
};
