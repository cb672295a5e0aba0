/*
 * Declares a page whose steps call one another: Refresh leads to FillClassCombo, then
 * OnSelchangeClass, then FillMembers. The controls are plain pointers because wxWidgets deletes
 * child windows along with their parent, so the page must not delete them itself.
 */
#pragma once

#include <wx/panel.h>

#include <memory>

class CFormsButton;
class CGenderChoice;
class wxComboBox;
class wxDatePickerCtrl;
class wxListCtrl;
class wxStaticText;
class wxTextCtrl;

// "Add New" page of Add Students: a new student made a member of the chosen
// class in one step, or an existing ID added to the class after a question.
class CAddNewStudentDlg : public wxPanel
{
public:
    enum
    {
        IDD = 430,
        IDC_ID = 1095,
        IDC_DEVICE = 1097,
        IDC_DEVICE_LABEL = 1651,
        IDC_NAME = 1202,
        IDC_BIRTH = 1532,
        IDC_REMARKS = 1535,
        IDC_MALE = 1415,
        IDC_FEMALE = 1416,
        IDC_ADDRESS = 1243,
        IDC_PHONE = 1253,
        IDC_EMAIL = 1257,
        // The class, member list, Add and Close IDs equal those of the From Roster page. Each page
        // binds its buttons on itself, so the two do not mix.
        IDC_CLASS = 1439,
        IDC_MEMBERS = 1642,
        IDC_ADD = 1011,
        IDC_CLOSE = 1036,
    };
    explicit CAddNewStudentDlg(wxWindow* parent);
    // Defined in the .cpp, where CGenderChoice is a complete type; the unique_ptr could not delete
    // it here, where it is only declared.
    ~CAddNewStudentDlg() override;

    void Refresh();
    void FillClassCombo();
    void OnSelchangeClass();
    void FillMembers();
    void ClearForm();
    void ShowDeviceField();
    void OnClickAdd();

    wxTextCtrl* GetIdEdit() const { return m_id; }
    wxTextCtrl* GetNameEdit() const { return m_name; }
    wxTextCtrl* GetDeviceEdit() const { return m_device; }
    wxDatePickerCtrl* GetBirthPicker() const { return m_birth; }
    // The reference is good only as long as the page exists.
    CGenderChoice& GetGender() const { return *m_gender; }
    wxComboBox* GetClassCombo() const { return m_classes; }
    wxListCtrl* GetMemberList() const { return m_members; }

private:
    wxTextCtrl* m_id;
    wxTextCtrl* m_device;
    wxStaticText* m_deviceLabel;
    wxTextCtrl* m_name;
    wxDatePickerCtrl* m_birth;
    wxTextCtrl* m_remarks;
    std::unique_ptr<CGenderChoice> m_gender;
    wxTextCtrl* m_address;
    wxTextCtrl* m_phone;
    wxTextCtrl* m_email;
    wxComboBox* m_classes;
    wxListCtrl* m_members;
};
