/*
 * Declares a panel that keeps plain pointers to its wx controls and owns only the CGenderChoice,
 * through a unique_ptr. OnChangeName and OnClickAdd are public, so they can be called directly as
 * well as through the events bound in the constructor.
 */
#pragma once

#include <wx/panel.h>

#include <memory>

class CFormsButton;
class CGenderChoice;
class wxSizer;
class wxTextCtrl;

// "Add" page of the teacher profiles.
class CAddTeacherDlg : public wxPanel
{
public:
    enum
    {
        IDD = 101,
        IDC_NAME = 1317,
        IDC_TITLE = 1292,
        IDC_PHONE = 1253,
        IDC_ADDRESS = 1243,
        IDC_MALE = 1320,
        IDC_FEMALE = 1323,
        IDC_TEACHER_ID = 1316,
        IDC_ADD = 1027,
        IDC_CANCEL = 1265,
    };
    explicit CAddTeacherDlg(wxWindow* parent);
    // Defined in the .cpp, where CGenderChoice is complete; unique_ptr cannot delete a type that
    // is only forward-declared.
    ~CAddTeacherDlg() override;

    // The title, phone, address and sex fields both teacher forms have.
    static std::unique_ptr<CGenderChoice> BuildFields(wxWindow* page, wxSizer* grid,
                                                      wxTextCtrl*& title, wxTextCtrl*& phone,
                                                      wxTextCtrl*& address, int maleId,
                                                      int femaleId);

    void OnChangeName();
    void OnClickAdd();
    wxTextCtrl* GetNameEdit() const { return m_name; }
    wxTextCtrl* GetTitleEdit() const { return m_title; }
    wxTextCtrl* GetPhoneEdit() const { return m_phone; }
    wxTextCtrl* GetAddressEdit() const { return m_address; }
    CGenderChoice& GetGender() const { return *m_gender; }
    CFormsButton* GetAddButton() const { return m_add; }

private:
    // wx deletes child windows with their parent, so these pointers are not deleted here.
    wxTextCtrl* m_name;
    wxTextCtrl* m_title;
    wxTextCtrl* m_phone;
    wxTextCtrl* m_address;
    std::unique_ptr<CGenderChoice> m_gender;
    CFormsButton* m_add;
};
