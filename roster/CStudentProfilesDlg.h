#pragma once

#include "roster/CStudentProfiles.h"
#include "ui/CIconDialog.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CFormsButton;
class CGenderChoice;
class CListRowRecord;
class wxComboBox;
class wxDatePickerCtrl;
class wxListCtrl;
class wxStaticText;
class wxTextCtrl;

// "Student Profiles": the students of one class in a list and one student's
// profile in a form, added, changed or deleted through the commands across
// the top. The rules and states are CStudentProfiles'; this window moves the
// form between its controls and the model.
class CStudentProfilesDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 369,
        IDC_ID = 1095,
        IDC_NAME = 1202,
        IDC_DEVICE = 1096,
        IDC_DEVICE_LABEL = 1463,
        IDC_BIRTH = 1532,
        IDC_GROUP = 1252,
        IDC_REMARKS = 1535,
        IDC_MALE = 1415,
        IDC_FEMALE = 1416,
        IDC_DUTY = 1534,
        IDC_ADDRESS = 1243,
        IDC_PHONE = 1253,
        IDC_EMAIL = 1257,
        IDC_CLASS = 1533,
        IDC_LIST = 1531,
        IDC_ADD = 1011,
        IDC_MODIFY = 1019,
        IDC_DELETE = 1029,
        IDC_CANCEL = 1265,
        IDC_SAVE = 1006,
        IDC_CLOSE = 1036,
    };

    // `presetStudentId`: the student to open with, "" for a new one.
    CStudentProfilesDlg(wxWindow* parent, const std::string& presetStudentId);
    ~CStudentProfilesDlg() override;

    void OnClickAdd();
    void OnClickModify();
    void OnClickDelete();
    void OnClickCancel();
    void OnClickSave();
    void OnClickClose();
    void OnClickList(long row);
    void OnSelchangeClass();
    void OnChangeGroupNo();

    CStudentProfiles& GetModel() { return *m_model; }
    wxTextCtrl* GetEdit(int id) const;
    CFormsButton* GetButton(int id) const;
    CGenderChoice& GetGender() const { return *m_gender; }
    wxDatePickerCtrl* GetBirthPicker() const { return m_birth; }
    wxListCtrl* GetList() const { return m_list; }
    wxComboBox* GetClassCombo() const { return m_classes; }

private:
    void FormToModel();
    void ModelToForm();
    void ShowState();
    void FillList();
    // Selects the row of the student `id`, as a click would have, without
    // acting on it.
    void SelectRow(const std::string& id);

    std::unique_ptr<CStudentProfiles> m_model;
    std::map<int, wxTextCtrl*> m_edits;
    std::map<int, CFormsButton*> m_buttons;
    std::unique_ptr<CGenderChoice> m_gender;
    wxDatePickerCtrl* m_birth;
    wxStaticText* m_deviceLabel;
    wxComboBox* m_classes;
    wxListCtrl* m_list;
    std::vector<CListRowRecord*> m_records;
    bool m_descending = false;
    bool m_showDevices;
    bool m_selecting = false; // the program selects a row: no click
};
