#pragma once

#include <wx/panel.h>

#include <memory>

class CGenderChoice;
class wxComboBox;
class wxTextCtrl;

// "Delete" page of the teacher profiles: shows the chosen teacher, who also
// becomes the session's teacher, and deletes one without activity records.
class CDeleteTeacherDlg : public wxPanel
{
public:
    enum
    {
        IDD = 367,
        IDC_TEACHER = 1529,
        IDC_TITLE = 1292,
        IDC_PHONE = 1253,
        IDC_ADDRESS = 1243,
        IDC_MALE = 1415,
        IDC_FEMALE = 1416,
        IDC_DELETE = 1528,
        IDC_CANCEL = 1265,
    };
    explicit CDeleteTeacherDlg(wxWindow* parent);
    ~CDeleteTeacherDlg() override;

    void Refill();
    void ShowSelected();
    void OnClickDelete();
    wxComboBox* GetTeacherCombo() const { return m_teachers; }
    wxTextCtrl* GetTitleEdit() const { return m_title; }
    CGenderChoice& GetGender() const { return *m_gender; }

private:
    wxComboBox* m_teachers;
    wxTextCtrl* m_title;
    wxTextCtrl* m_phone;
    wxTextCtrl* m_address;
    std::unique_ptr<CGenderChoice> m_gender;
};
