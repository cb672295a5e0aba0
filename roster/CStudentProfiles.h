#pragma once

#include "roster/CStudentRoster.h"

#include <functional>
#include <string>
#include <vector>

class CAdoDatabase;

// The editor of one class's students behind the Student Profiles dialog:
// the form, its saved copy, the adding and modifying states with the
// command buttons each enables, and Save, Cancel, Delete and Close. The
// dialog copies its controls into the form before each command and shows
// the form, the buttons and the focus afterwards.
class CStudentProfiles
{
public:
    enum State
    {
        Idle,
        Adding,
        Modifying,
    };
    enum Button
    {
        BtnAdd = 1,
        BtnModify = 2,
        BtnDelete = 4,
        BtnCancel = 8,
        BtnSave = 16,
    };
    enum Focus
    {
        FocusNone,
        FocusId,   // the ID box, its text selected
        FocusName, // the name box, its text selected
    };

    struct Form
    {
        std::string id, name, address, remarks, email, phone, duty;
        int gender = -1; // 0 male, 1 female, -1 none
        int groupNo = 0;
        int deviceNo = 0;
        int year = 1900, month = 1, day = 1; // date of birth
        bool operator==(const Form&) const = default;
    };

    CStudentProfiles(CAdoDatabase& db, int classNo);

    // The list was read again (the dialog rebuilds its rows from GetEntries).
    std::function<void()> onRefill;
    // Class Settings should refill its class list and students.
    std::function<void()> onNotify;

    // The date of birth an AGE text gives: the year in its first four
    // characters, the month after the first "-", the day after the second;
    // 1900-01-01 for an empty text or no valid date.
    static void ParseAge(const std::string& text, int& year, int& month, int& day);

    // Reads the class's students; false (after string 105) when it fails.
    bool FillStudentList();
    const std::vector<CStudentRoster::Entry>& GetEntries() const { return m_entries; }
    int GetClassSize() const { return m_classSize; }

    // Opening: with an empty ID ready for a new student, else the student
    // loaded for changing.
    void Open(const std::string& presetId);
    void ClickAdd();
    void ClickModify();
    void ClickList(const std::string& id);
    void ClickCancel();
    void ClickSave();
    void ClickDelete();
    // true when the dialog may close (after asking about pending changes).
    bool ClickClose();
    // Another class was chosen.
    void ChangeClass(int classNo);
    bool LoadStudent(const std::string& id);

    State GetState() const { return m_state; }
    unsigned GetButtons() const { return m_buttons; }
    bool IsFormEnabled() const { return m_formEnabled; }
    Form& GetForm() { return m_form; }
    const Form& GetSaved() const { return m_saved; }
    int GetClassNo() const { return m_classNo; }
    // The focus asked for by the last command; reading it clears it.
    Focus TakeFocus();

private:
    void ClearForm();
    void SetIdle(unsigned buttons);
    void Finish();
    void SaveAdding();
    void SaveModifying();
    // Name and ID without leading blanks, each asked for when empty.
    bool HasNameAndId();
    bool Pending() const { return m_form != m_saved; }
    CStudentRoster::Profile ProfileOf(const Form& form) const;
    void Notify();

    CAdoDatabase& m_db;
    int m_classNo;
    State m_state = Idle;
    unsigned m_buttons = BtnAdd;
    bool m_formEnabled = false;
    Form m_form;
    Form m_saved;
    Focus m_focus = FocusNone;
    int m_classSize = 0;
    std::vector<CStudentRoster::Entry> m_entries;
};
