#pragma once

#include "app/CAppMessageEvent.h"
#include "ui/CIconDialog.h"

#include <wx/bitmap.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

class wxComboBox;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;
class CFormsButton;
class CListRowRecord;

// "Class Settings": the teacher picks the class, subject and teacher of the
// next activity and sees the class's students. OK commits the choice into
// g_quizSession with a new session byte; Cancel and the close box give up the
// class (no name, no active students), so the panel shows none. However it
// ends, the session's class, subject and teacher numbers follow the lists.
// The roster tools behind its buttons open only for a logged-in
// administrator.
class CClassSettingsDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 168,
        IDC_CLASS = 1187,
        IDC_TEACHER = 1188,
        IDC_SUBJECT = 1189,
        IDC_PARTICIPANTS = 1126,
        IDC_PARTICIPANTS_LABEL = 1199,
        IDC_EDIT_CLASS = 1248,
        IDC_EDIT_CLASS_SPARE = 1249,
        IDC_MANAGE_STUDENTS = 1254,
        IDC_GROUPING = 1205,
        IDC_IMPORT_STUDENTS = 1341,
        IDC_EXPORT_STUDENTS = 1282,
        IDC_EDIT_SUBJECT = 1309,
        IDC_EDIT_TEACHER = 1311,
        IDC_IMPORT_TEACHERS = 1342,
        IDC_EXPORT_TEACHERS = 1285,
        IDC_OK = 1232,
        IDC_CANCEL = 1173,
        IDC_ADMINISTRATOR = 1409,
        IDC_ADMINISTRATOR_SMALL = 1265,
        IDC_STUDENT_LIST = 1641,
    };

    // The buttons that show a padlock while no administrator is logged in,
    // in order; the first three are the small "Edit" buttons.
    static constexpr std::array<int, 8> kLockableIds = {
        IDC_EDIT_CLASS,      IDC_EDIT_TEACHER,    IDC_EDIT_SUBJECT,    IDC_IMPORT_STUDENTS,
        IDC_IMPORT_TEACHERS, IDC_MANAGE_STUDENTS, IDC_EXPORT_STUDENTS, IDC_EXPORT_TEACHERS};

    // The roster tools this dialog opens. Each tool's dialog registers its
    // opener; a tool without one does nothing after the login gate.
    enum RosterTool
    {
        TOOL_EDIT_CLASS,
        TOOL_MANAGE_STUDENTS,
        TOOL_EDIT_SUBJECT,
        TOOL_EDIT_TEACHER,
        TOOL_GROUPING,
        TOOL_IMPORT_STUDENTS,
        TOOL_IMPORT_TEACHERS,
        TOOL_EXPORT_STUDENTS,
        TOOL_EXPORT_TEACHERS,
        TOOL_STUDENT_PROFILE, // studentId: the student to load, "" for a new one
        TOOL_STUDENT_SETTINGS,
        TOOL_COUNT
    };
    using ToolOpener = std::function<void(CClassSettingsDlg& dialog, const std::string& studentId)>;
    static void SetToolOpener(RosterTool tool, ToolOpener opener);
    // Registers `opener` only when the tool has none registered yet.
    static void SetDefaultToolOpener(RosterTool tool, ToolOpener opener);

    static constexpr const char* kCaption = "Class Settings";
    // The open Class Settings window of this program, or null.
    static CClassSettingsDlg* FindOpen();

    explicit CClassSettingsDlg(wxWindow* parent = nullptr);
    ~CClassSettingsDlg() override;

    // Opens the database if needed, sets up the list columns and padlocks
    // and fills the lists; runs once, on the first showing or when called.
    void OnInitDialog();

    void FillClassCombo();
    void FillSubjectCombo();
    void FillTeacherCombo();

    void OnSelchangeClass();
    void OnSelchangeSubject();
    void OnSelchangeTeacher();
    void OnClickOk();
    void OnClickCancel();
    // Run as the window goes, whichever way it ended: the session's numbers
    // take the lists' choice. A dialog never started commits nothing.
    void OnDestroy();
    void OnClickAdministrator();
    void OnClickEditClass();
    void OnClickManageStudents();
    void OnClickEditSubject();
    void OnClickEditTeacher();
    void OnClickGrouping();
    void OnClickImportStudents();
    void OnClickImportTeachers();
    void OnClickExportStudents();
    void OnClickExportTeachers();
    void OnDblclkStudentList(long row);
    void OnColumnClick(int column);
    // wParam: list to refill (0 class, 1 subject, 2 teacher); lParam:
    // dialog to open (1 new student, 2 student import, 3 student settings).
    long OnRosterCommand(long wParam, long lParam);

    bool IsAdminLoggedIn() const { return m_adminLoggedIn; }
    int GetStudentCount() const { return m_studentCount; }
    const std::string& GetReportsDir() const { return m_reportsDir; }
    wxComboBox* GetClassCombo() const { return m_classCombo; }
    wxComboBox* GetSubjectCombo() const { return m_subjectCombo; }
    wxComboBox* GetTeacherCombo() const { return m_teacherCombo; }
    wxTextCtrl* GetParticipantsEdit() const { return m_participantsEdit; }
    wxListCtrl* GetStudentList() const { return m_studentList; }
    CFormsButton* GetButton(int id) const;

private:
    void BuildControls();
    void UpdatePadlocks();
    // The login gate of the administrator's tools: asks for a login when
    // nobody is logged in; true when the tool may open.
    bool PassLoginGate();
    void OpenTool(RosterTool tool, const std::string& studentId = {});
    void FreeRowRecords();
    void ReselectClass();
    int ReadParticipants() const;
    void OnParticipantsChar(wxKeyEvent& event);
    void OnRosterMessage(CAppMessageEvent& event);

    wxListCtrl* m_studentList = nullptr;
    wxComboBox* m_subjectCombo = nullptr;
    wxComboBox* m_teacherCombo = nullptr;
    wxComboBox* m_classCombo = nullptr;
    wxTextCtrl* m_participantsEdit = nullptr;
    CFormsButton* m_adminButton = nullptr;
    std::array<CFormsButton*, 8> m_lockable{};
    std::array<wxBitmap, 8> m_savedPictures;
    wxBitmap m_largePadlock;
    wxBitmap m_smallPadlock;
    bool m_adminLoggedIn = false;
    std::vector<int> m_subjectNumbers;
    std::vector<int> m_teacherNumbers;
    std::vector<int> m_classNumbers;
    std::vector<CListRowRecord*> m_rowRecords;
    bool m_sortDescending = false;
    std::string m_reportsDir;
    // The chosen class's size; reaches the session only on OK.
    int m_studentCount = 0;
    bool m_initialized = false;
};
