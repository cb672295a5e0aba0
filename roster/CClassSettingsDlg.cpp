/*
 * Runs the Class Settings dialog: three drop-down lists, a student list and the buttons that open
 * the roster tools. The lists are filled from the database, the entries picked go into
 * g_rosterSelection, and OnClickOk commits the whole choice to g_quizSession through
 * CClassSettings. Tools are found in a shared map of openers, several of them behind
 * PassLoginGate, and messages to OnRosterCommand refill a list or open a tool. In a refill the
 * numbers must reach the selection before its index is used, and the student rows follow the class
 * index.
 */
#include "roster/CClassSettingsDlg.h"

#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "app/CommonUtils.h"
#include "app/db/CAdoDatabase.h"
#include "res/StringTable.h"
#include "roster/CClassSettings.h"
#include "roster/CLoginDlg.h"
#include "roster/CRosterSelection.h"
#include "roster/CRosterTools.h"
#include "roster/RosterDialogEnd.h"
#include "ui/CFormsButton.h"
#include "ui/CListRowRecord.h"
#include "ui/CResBitmaps.h"
#include "ui/CUiService.h"

#include <algorithm>

#include <wx/combobox.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>
#include <map>

namespace
{

constexpr unsigned IDS_CANNOT_OPEN_DATABASE = 110;
constexpr int kSmallPadlockSize = 16;

// A static inside the function is created on first use, so openers can be registered during static
// initialisation, whatever the order of the source files.
std::map<CClassSettingsDlg::RosterTool, CClassSettingsDlg::ToolOpener>& Openers()
{
    static std::map<CClassSettingsDlg::RosterTool, CClassSettingsDlg::ToolOpener> openers;
    return openers;
}

// Gives null for a missing database and for a closed one, so callers test a single pointer. It
// opens nothing itself; OnInitDialog does that.
CAdoDatabase* OpenDatabase()
{
    CAdoDatabase* db = theApp.GetDatabase();
    return db && db->IsOpened() ? db : nullptr;
}

// Shows the entry at `index`; an index beyond the list selects nothing.
void SelectEntry(wxComboBox* combo, int index)
{
    combo->SetSelection(index >= 0 && index < static_cast<int>(combo->GetCount()) ? index
                                                                                  : wxNOT_FOUND);
}

std::string ComboText(const wxComboBox* combo)
{
    return std::string(combo->GetValue().utf8_str());
}

} // namespace

// Replaces an opener already set for the tool, where SetDefaultToolOpener would leave it in place.
void CClassSettingsDlg::SetToolOpener(RosterTool tool, ToolOpener opener)
{
    Openers()[tool] = std::move(opener);
}

// try_emplace keeps an existing entry, so a default does not displace an opener that was set
// earlier.
void CClassSettingsDlg::SetDefaultToolOpener(RosterTool tool, ToolOpener opener)
{
    Openers().try_emplace(tool, std::move(opener));
}

// Looks through the top-level windows by type and caption. A dialog already being deleted is
// passed over, since its pointer would soon dangle; null means none is open.
CClassSettingsDlg* CClassSettingsDlg::FindOpen()
{
    for (wxWindow* window : wxTopLevelWindows)
    {
        auto* dialog = dynamic_cast<CClassSettingsDlg*>(window);
        if (dialog && dialog->GetTitle() == kCaption && !dialog->IsBeingDeleted())
            return dialog;
    }
    return nullptr;
}

CClassSettingsDlg::CClassSettingsDlg(wxWindow* parent) : CIconDialog(IDD, parent, kCaption)
{
    CRosterTools::Register();
    // Find the committed choice again in the lists the last fill left.
    g_rosterSelection.SelectClassNo(g_quizSession.m_classNo);
    g_rosterSelection.SelectSubjectNo(g_quizSession.m_subjectNo);
    g_rosterSelection.SelectTeacherNo(g_quizSession.m_teacherNo);
    // Taken from the session so that the count has a value if the student rows cannot be read
    // later.
    m_studentCount = g_quizSession.m_studentCount;
    m_largePadlock = CResBitmaps::Load(IDB_PADLOCK);
    BuildControls();

    // Esc does not close it and Enter commits nothing: only OK commits.
    SetKeyFilter(FilterEnterAndEsc);
    Bind(wxEVT_INIT_DIALOG,
         [this](wxInitDialogEvent& e)
         {
             OnInitDialog();
             e.Skip();
         });
    Bind(
        wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnSelchangeClass(); }, IDC_CLASS);
    Bind(
        wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnSelchangeSubject(); }, IDC_SUBJECT);
    Bind(
        wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnSelchangeTeacher(); }, IDC_TEACHER);
    // Pairs button ids with the methods that answer them; a button without a row here does nothing
    // when clicked.
    const std::pair<int, void (CClassSettingsDlg::*)()> clicks[] = {
        {IDC_OK, &CClassSettingsDlg::OnClickOk},
        {IDC_CANCEL, &CClassSettingsDlg::OnClickCancel},
        {IDC_ADMINISTRATOR, &CClassSettingsDlg::OnClickAdministrator},
        {IDC_EDIT_CLASS, &CClassSettingsDlg::OnClickEditClass},
        {IDC_MANAGE_STUDENTS, &CClassSettingsDlg::OnClickManageStudents},
        {IDC_EDIT_SUBJECT, &CClassSettingsDlg::OnClickEditSubject},
        {IDC_EDIT_TEACHER, &CClassSettingsDlg::OnClickEditTeacher},
        {IDC_GROUPING, &CClassSettingsDlg::OnClickGrouping},
        {IDC_IMPORT_STUDENTS, &CClassSettingsDlg::OnClickImportStudents},
        {IDC_IMPORT_TEACHERS, &CClassSettingsDlg::OnClickImportTeachers},
        {IDC_EXPORT_STUDENTS, &CClassSettingsDlg::OnClickExportStudents},
        {IDC_EXPORT_TEACHERS, &CClassSettingsDlg::OnClickExportTeachers},
    };
    // The handler is captured by value, because the table is gone by the time a click arrives.
    for (const auto& [id, handler] : clicks)
        Bind(
            wxEVT_BUTTON, [this, handler](wxCommandEvent&) { (this->*handler)(); }, id);
    Bind(
        wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) { OnDblclkStudentList(e.GetIndex()); },
        IDC_STUDENT_LIST);
    Bind(
        wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) { OnColumnClick(e.GetColumn()); },
        IDC_STUDENT_LIST);
    Bind(wxEVT_APP_MESSAGE, &CClassSettingsDlg::OnRosterMessage, this, WM_ROSTER_COMMAND);
    // The event is not skipped, so the default close handling does not run and the close box takes
    // the path of Cancel.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnClickCancel(); });
}

CClassSettingsDlg::~CClassSettingsDlg()
{
    // Being in the destructor, this runs after OK as well as after Cancel.
    OnDestroy();
    // The items carry pointers to the row records, so they go before the records are freed.
    if (m_studentList)
        m_studentList->DeleteAllItems();
    FreeRowRecords();
}

// Creates the controls as children of the dialog, arranges them with the settings on the left and
// the student list on the right, and last collects the buttons that can show a padlock.
void CClassSettingsDlg::BuildControls()
{
    const int gap = Dlu(5, 0).x;
    auto button = [this](int id, const char* caption, wxSize size = wxDefaultSize)
    { return new CFormsButton(this, id, caption, wxDefaultPosition, size); };
    // The lists are read-only, so the text of one is an entry or empty and cannot be typed.
    auto combo = [this](int id)
    {
        return new wxComboBox(this, id, wxString(), wxDefaultPosition, Dlu(110, 12), 0, nullptr,
                              wxCB_DROPDOWN | wxCB_READONLY);
    };
    auto label = [this](const char* text, int id = wxID_ANY)
    { return new wxStaticText(this, id, text); };
    const wxSize small = Dlu(30, 14);

    m_classCombo = combo(IDC_CLASS);
    m_subjectCombo = combo(IDC_SUBJECT);
    m_teacherCombo = combo(IDC_TEACHER);
    m_participantsEdit =
        new wxTextCtrl(this, IDC_PARTICIPANTS, "0", wxDefaultPosition, Dlu(40, 12));
    m_participantsEdit->Bind(wxEVT_CHAR, &CClassSettingsDlg::OnParticipantsChar, this);

    auto* editClass = button(IDC_EDIT_CLASS, "Edit", small);
    // A second "Edit" at the same place that nothing handles.
    button(IDC_EDIT_CLASS_SPARE, "Edit", small)->Hide();
    auto* editSubject = button(IDC_EDIT_SUBJECT, "Edit", small);
    auto* editTeacher = button(IDC_EDIT_TEACHER, "Edit", small);

    auto* grid = new wxFlexGridSizer(3, gap, gap);
    grid->AddGrowableCol(1);
    grid->Add(label("Class Name:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_classCombo, 1, wxEXPAND);
    grid->Add(editClass);
    grid->Add(label("Subject Name:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_subjectCombo, 1, wxEXPAND);
    grid->Add(editSubject);
    grid->Add(label("Teacher Name:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_teacherCombo, 1, wxEXPAND);
    grid->Add(editTeacher);
    grid->Add(label("Number of Participants:", IDC_PARTICIPANTS_LABEL), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_participantsEdit);
    grid->AddSpacer(0);

    auto* students = new wxBoxSizer(wxHORIZONTAL);
    students->Add(button(IDC_MANAGE_STUDENTS, "Manage"), 0, wxRIGHT, gap);
    students->Add(button(IDC_GROUPING, "Grouping"), 0, wxRIGHT, gap);
    students->Add(button(IDC_IMPORT_STUDENTS, "  Import"), 0, wxRIGHT, gap);
    students->Add(button(IDC_EXPORT_STUDENTS, "  Export"));
    auto* teachers = new wxBoxSizer(wxHORIZONTAL);
    teachers->Add(button(IDC_IMPORT_TEACHERS, "  Import"), 0, wxRIGHT, gap);
    teachers->Add(button(IDC_EXPORT_TEACHERS, "  Export"));
    auto* admin = new wxBoxSizer(wxHORIZONTAL);
    // One control logs in and out; the small "Administrator" button that
    // nothing handles stays hidden, so no dead button sits beside it.
    button(IDC_ADMINISTRATOR_SMALL, "Administrator", small)->Hide();
    admin->Add(label("Administrator:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    m_adminButton = button(IDC_ADMINISTRATOR, "Login");
    admin->Add(m_adminButton);
    auto* commit = new wxBoxSizer(wxHORIZONTAL);
    commit->Add(button(IDC_OK, "OK"), 0, wxRIGHT, gap);
    commit->Add(button(IDC_CANCEL, "Cancel"));

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(grid, 0, wxEXPAND | wxBOTTOM, gap);
    left->Add(new wxStaticText(this, wxID_ANY, "Students:"), 0, wxBOTTOM, gap / 2);
    left->Add(students, 0, wxBOTTOM, gap);
    left->Add(new wxStaticText(this, wxID_ANY, "Teachers:"), 0, wxBOTTOM, gap / 2);
    left->Add(teachers, 0, wxBOTTOM, gap);
    left->Add(admin, 0, wxBOTTOM, 2 * gap);
    left->Add(commit, 0, wxALIGN_CENTRE);

    m_studentList = new wxListCtrl(this, IDC_STUDENT_LIST, wxDefaultPosition, Dlu(200, 160),
                                   wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(left, 0, wxALL, 2 * gap);
    sizer->Add(m_studentList, 1, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 2 * gap);

    // Looked up once the buttons exist. OnInitDialog and UpdatePadlocks use these pointers without
    // a null test, so each id in kLockableIds needs a CFormsButton.
    for (std::size_t i = 0; i < kLockableIds.size(); ++i)
        m_lockable[i] = GetButton(kLockableIds[i]);
    FinishLayout(sizer);
}

// Null when no control has the id or when it is of another type.
CFormsButton* CClassSettingsDlg::GetButton(int id) const
{
    return dynamic_cast<CFormsButton*>(FindWindow(id));
}

// Prepares what depends on the running application: the database, the columns for the host type,
// the padlocks and the lists. Without an open database the dialog still appears, with empty lists
// and a message.
void CClassSettingsDlg::OnInitDialog()
{
    // A second init event must not save the padlocks as the buttons' own pictures. OnDestroy also
    // relies on this flag to know that the dialog was set up.
    if (m_initialized)
        return;
    m_initialized = true;
    wxBusyCursor wait;
    CAdoDatabase* db = theApp.GetDatabase();
    // Tries the open once; the OpenDatabase test further down tells whether it worked.
    if (db && !db->IsOpened())
        db->Open();

    m_studentList->ClearAll();
    // The columns are made here once; the widths and rows set later by OnSelchangeClass follow the
    // same order.
    const auto columns = CClassSettings::StudentColumns(theApp.GetHostType());
    for (std::size_t i = 0; i < columns.size(); ++i)
        m_studentList->InsertColumn(static_cast<long>(i), wxString::FromUTF8(columns[i]),
                                    wxLIST_FORMAT_LEFT);

    // Saved before UpdatePadlocks first replaces them, so that a login can bring them back.
    for (std::size_t i = 0; i < m_lockable.size(); ++i)
        m_savedPictures[i] = m_lockable[i]->GetPicture();
    if (m_largePadlock.IsOk())
    {
        wxImage image = m_largePadlock.ConvertToImage();
        m_smallPadlock =
            wxBitmap(image.Scale(kSmallPadlockSize, kSmallPadlockSize, wxIMAGE_QUALITY_HIGH));
    }
    // The login state belongs to the application, so a login made before this dialog opened still
    // counts.
    m_adminLoggedIn = theApp.IsAdminLoggedIn();
    UpdatePadlocks();

    if (OpenDatabase())
    {
        FillClassCombo();
        FillSubjectCombo();
        FillTeacherCombo();
        m_reportsDir = theApp.GetReportsDir();
    }
    else
        CUiService::MessageId(IDS_CANNOT_OPEN_DATABASE, wxOK | wxICON_INFORMATION, this);
}

// Draws the lockable buttons and the login caption from m_adminLoggedIn, so it has to follow a
// change of that flag.
void CClassSettingsDlg::UpdatePadlocks()
{
    for (std::size_t i = 0; i < m_lockable.size(); ++i)
    {
        // The first three lockable buttons get the small padlock and the rest the large one, which
        // makes the order of kLockableIds matter.
        if (m_adminLoggedIn)
            m_lockable[i]->SetPicture(m_savedPictures[i]);
        else
            m_lockable[i]->SetPicture(i < 3 ? m_smallPadlock : m_largePadlock);
    }
    m_adminButton->SetCaption(m_adminLoggedIn ? "Logout" : "Login");
    // A padlock makes its button larger: the rows move apart to make room
    // rather than the button covering its neighbours.
    if (wxSizer* sizer = GetSizer())
    {
        const wxSize need = sizer->CalcMin();
        const wxSize have = GetClientSize();
        SetMinClientSize(need);
        // Grows the window only where it is too small and does not shrink it: 400 by 300 with a
        // need of 450 by 280 becomes 450 by 300.
        if (have.x < need.x || have.y < need.y)
            SetClientSize(wxSize(std::max(have.x, need.x), std::max(have.y, need.y)));
        Layout();
    }
}

namespace
{

// Fills one drop-down list and its block of the roster selection. false
// when the table could not be read.
bool FillCombo(CClassSettings::ListKind kind, wxComboBox* combo, std::vector<int>& numbers,
               const std::function<void(const std::vector<int>&)>& setNumbers,
               const std::function<int()>& getIndex, const std::function<void(int)>& setIndex)
{
    // Emptied before the read, so after a failure the list offers nothing, while the roster
    // selection keeps the numbers it had.
    combo->Clear();
    numbers.clear();
    CAdoDatabase* db = OpenDatabase();
    CClassSettings::NameList list;
    if (!db || !CClassSettings::ReadList(*db, kind, list))
    {
        CUiService::MessageId(IDS_CANNOT_OPEN_RECORDSET, wxOK | wxICON_INFORMATION,
                              combo->GetParent());
        return false;
    }
    numbers = list.numbers;
    // Even an empty table replaces the numbers, so no removed row stays selectable.
    setNumbers(numbers);
    // An empty table also gives false, but without a message, and the caller then leaves out its
    // selection handler.
    if (list.names.empty())
        return false;
    for (const std::string& name : list.names)
        combo->Append(wxString::FromUTF8(name));
    // A negative index means no entry is chosen yet, so the first is taken; an index of 2 is kept
    // and shows the third entry.
    if (getIndex() < 0)
        setIndex(0);
    // If the list has become shorter, an index of 5 among 3 names selects nothing.
    SelectEntry(combo, getIndex());
    return true;
}

} // namespace

void CClassSettingsDlg::FillClassCombo()
{
    auto& s = g_rosterSelection;
    // Setting a selection in code raises no wxEVT_COMBOBOX, so the handler is called by hand to
    // load the students of the class.
    if (FillCombo(
            CClassSettings::ClassList, m_classCombo, m_classNumbers,
            [&](const std::vector<int>& n) { s.SetClassNumbers(n); },
            [&] { return s.GetClassIndex(); }, [&](int i) { s.SetClassIndex(i); }))
        OnSelchangeClass();
}

// OnSelchangeSubject copies the selection the control really has back to g_rosterSelection, so the
// two agree even when SelectEntry selected nothing.
void CClassSettingsDlg::FillSubjectCombo()
{
    auto& s = g_rosterSelection;
    if (FillCombo(
            CClassSettings::SubjectList, m_subjectCombo, m_subjectNumbers,
            [&](const std::vector<int>& n) { s.SetSubjectNumbers(n); },
            [&] { return s.GetSubjectIndex(); }, [&](int i) { s.SetSubjectIndex(i); }))
        OnSelchangeSubject();
}

void CClassSettingsDlg::FillTeacherCombo()
{
    auto& s = g_rosterSelection;
    if (FillCombo(
            CClassSettings::TeacherList, m_teacherCombo, m_teacherNumbers,
            [&](const std::vector<int>& n) { s.SetTeacherNumbers(n); },
            [&] { return s.GetTeacherIndex(); }, [&](int i) { s.SetTeacherIndex(i); }))
        OnSelchangeTeacher();
}

// The records are made with new in OnSelchangeClass and kept by m_rowRecords. List items hold only
// their addresses, so the items must be deleted before this is called.
void CClassSettingsDlg::FreeRowRecords()
{
    FreeStringPtrArray(m_rowRecords);
}

// Makes the class shown in the drop-down the selected one and rebuilds the student rows and the
// participants field from it. If the rows cannot be read, the list stays empty and m_studentCount
// keeps its last value.
void CClassSettingsDlg::OnSelchangeClass()
{
    // Set first, because GetClassNo in the query below depends on the index.
    g_rosterSelection.SetClassIndex(m_classCombo->GetSelection());
    g_rosterSelection.SetClassText(ComboText(m_classCombo));

    const int hostType = theApp.GetHostType();
    m_studentList->DeleteAllItems();
    FreeRowRecords();
    std::vector<std::vector<std::string>> rows;
    CAdoDatabase* db = OpenDatabase();
    if (db && CClassSettings::ReadStudents(*db, hostType, g_rosterSelection.GetClassNo(), rows))
    {
        m_studentCount = static_cast<int>(rows.size());
        const auto widths = CClassSettings::StudentColumnWidths(hostType);
        for (std::size_t c = 0; c < widths.size(); ++c)
            m_studentList->SetColumnWidth(static_cast<int>(c), widths[c]);
        for (const auto& row : rows)
        {
            // SortItems gives its callback only the data attached to the items, so each row keeps
            // its texts in a record, one key per column.
            auto* record = new CListRowRecord();
            m_rowRecords.push_back(record);
            const long item = m_studentList->InsertItem(m_studentList->GetItemCount(),
                                                        wxString::FromUTF8(row[0]));
            for (std::size_t c = 0; c < row.size(); ++c)
            {
                record->SetKey(static_cast<int>(c), row[c]);
                // InsertItem has already set the text of column 0.
                if (c > 0)
                    m_studentList->SetItem(item, static_cast<int>(c), wxString::FromUTF8(row[c]));
            }
            m_studentList->SetItemPtrData(item, reinterpret_cast<wxUIntPtr>(record));
        }
    }
    m_participantsEdit->ChangeValue(
        wxString::Format("%d", CClassSettings::ParticipantsShown(hostType, m_studentCount)));
    m_participantsEdit->SetEditable(
        CClassSettings::ParticipantsEditable(g_rosterSelection.GetClassNo()));
}

void CClassSettingsDlg::OnSelchangeSubject()
{
    g_rosterSelection.SetSubjectIndex(m_subjectCombo->GetSelection());
}

void CClassSettingsDlg::OnSelchangeTeacher()
{
    g_rosterSelection.SetTeacherIndex(m_teacherCombo->GetSelection());
}

int CClassSettingsDlg::ReadParticipants() const
{
    // Only digits can be typed; a value too long for an int is too many anyway.
    unsigned long value = 0;
    // An empty field does not convert and counts as 0.
    if (!m_participantsEdit->GetValue().ToULong(&value))
        return 0;
    // The cap comes before the cast: 3000000000 fits an unsigned long but not a 32-bit int, and
    // becomes 1000000.
    return value > 1000000 ? 1000000 : static_cast<int>(value);
}

// Checks first and commits last. A problem, a missing database among them, shows its message and
// leaves the dialog open and the session as it was.
void CClassSettingsDlg::OnClickOk()
{
    const int participants = ReadParticipants();
    const int hostType = theApp.GetHostType();
    CAdoDatabase* db = OpenDatabase();
    const unsigned problem = db ? CClassSettings::CheckParticipants(
                                      *db, hostType, g_rosterSelection.GetClassNo(), participants)
                                : IDS_CANNOT_OPEN_RECORDSET;
    if (problem != 0)
    {
        const long icon = problem == IDS_DEVICE_NO_ABOVE_100 ? wxICON_WARNING : wxICON_INFORMATION;
        CUiService::MessageId(problem, wxOK | icon, this);
        return;
    }
    // Taken from the control again, so the class number belongs to the same entry as the class
    // name read below.
    g_rosterSelection.SetClassIndex(m_classCombo->GetSelection());
    CClassSettings::Choice choice;
    choice.classNo = g_rosterSelection.GetClassNo();
    choice.subjectNo = g_rosterSelection.GetSubjectNo();
    choice.teacherNo = g_rosterSelection.GetTeacherNo();
    choice.className = ComboText(m_classCombo);
    choice.subjectName = ComboText(m_subjectCombo);
    choice.teacherName = ComboText(m_teacherCombo);
    choice.studentCount = m_studentCount;
    choice.participants = participants;
    CClassSettings::Commit(choice, g_quizSession);
    EndRosterDialog(*this, wxID_OK);
}

void CClassSettingsDlg::OnClickCancel()
{
    // The class is given up; the numbers still follow the lists (OnDestroy).
    // The close box ends the same way: keeping the old name while the
    // numbers move on would show one class and run another.
    g_quizSession.m_className.clear();
    g_quizSession.m_activeStudents = 0;
    EndRosterDialog(*this, wxID_CANCEL);
}

// Copies the selected numbers into the session. After OK this repeats what Commit wrote; after
// Cancel it brings in the entries last selected in the lists.
void CClassSettingsDlg::OnDestroy()
{
    // A dialog that was not initialised filled no lists, so the session keeps its numbers.
    if (!m_initialized)
        return;
    m_classNumbers.clear();
    m_subjectNumbers.clear();
    m_teacherNumbers.clear();
    g_quizSession.m_classNo = g_rosterSelection.GetClassNo();
    g_quizSession.m_subjectNo = g_rosterSelection.GetSubjectNo();
    g_quizSession.m_teacherNo = g_rosterSelection.GetTeacherNo();
}

void CClassSettingsDlg::OnClickAdministrator()
{
    if (m_adminLoggedIn)
    {
        // Logging out asks nothing.
        m_adminLoggedIn = false;
        theApp.SetAdminLoggedIn(false);
    }
    else
    {
        CLoginDlg::RunLogin(this);
        // The result is read back from the application, so a login that did not succeed leaves the
        // button at "Login".
        m_adminLoggedIn = theApp.IsAdminLoggedIn();
    }
    UpdatePadlocks();
}

// Stands before the protected tools: true means the tool may open. The login is asked for only
// while nobody is logged in, so one login serves later clicks until Logout.
bool CClassSettingsDlg::PassLoginGate()
{
    if (!m_adminLoggedIn)
    {
        CLoginDlg::RunLogin(this);
        m_adminLoggedIn = theApp.IsAdminLoggedIn();
        UpdatePadlocks();
    }
    return m_adminLoggedIn;
}

// A tool with no opener, or an empty one, is passed over without a message. The opener receives
// this dialog and the student id.
void CClassSettingsDlg::OpenTool(RosterTool tool, const std::string& studentId)
{
    auto it = Openers().find(tool);
    if (it != Openers().end() && it->second)
        it->second(*this, studentId);
}

// Called after tools that work on students: shows the selected class again and reads its rows
// anew, without refilling the class list.
void CClassSettingsDlg::ReselectClass()
{
    SelectEntry(m_classCombo, g_rosterSelection.GetClassIndex());
    OnSelchangeClass();
}

void CClassSettingsDlg::OnClickEditClass()
{
    // Nothing is refilled here; a roster command with wParam 0 does that for the class list.
    if (PassLoginGate())
        OpenTool(TOOL_EDIT_CLASS);
}

void CClassSettingsDlg::OnClickManageStudents()
{
    if (!PassLoginGate())
        return;
    OpenTool(TOOL_MANAGE_STUDENTS);
    ReselectClass();
}

void CClassSettingsDlg::OnClickEditSubject()
{
    if (PassLoginGate())
        OpenTool(TOOL_EDIT_SUBJECT);
}

void CClassSettingsDlg::OnClickEditTeacher()
{
    if (!PassLoginGate())
        return;
    OpenTool(TOOL_EDIT_TEACHER);
    // Read again as soon as the tool returns, without waiting for a roster command.
    FillTeacherCombo();
}

// Opens without a login, unlike Manage. The rows are read again because the group number is one of
// their columns.
void CClassSettingsDlg::OnClickGrouping()
{
    OpenTool(TOOL_GROUPING);
    ReselectClass();
}

void CClassSettingsDlg::OnClickImportStudents()
{
    if (PassLoginGate())
        OpenTool(TOOL_IMPORT_STUDENTS);
}

void CClassSettingsDlg::OnClickImportTeachers()
{
    if (PassLoginGate())
        OpenTool(TOOL_IMPORT_TEACHERS);
}

void CClassSettingsDlg::OnClickExportStudents()
{
    if (PassLoginGate())
        OpenTool(TOOL_EXPORT_STUDENTS);
}

void CClassSettingsDlg::OnClickExportTeachers()
{
    // Open to everyone, though its button shows the padlock.
    OpenTool(TOOL_EXPORT_TEACHERS);
}

void CClassSettingsDlg::OnDblclkStudentList(long row)
{
    if (!PassLoginGate())
        return;
    // Tested after the login has run, just before the row is used; a row of -1 or past the end
    // opens nothing.
    if (row < 0 || row >= m_studentList->GetItemCount())
        return;
    // The student is named by the ID in column 0, not by the row number, so the right profile
    // opens after sorting too.
    OpenTool(TOOL_STUDENT_PROFILE, std::string(m_studentList->GetItemText(row, 0).utf8_str()));
}

// A click flips the direction whichever heading it hits, so changing to another column also
// reverses the order.
void CClassSettingsDlg::OnColumnClick(int column)
{
    m_sortDescending = !m_sortDescending;
    // SortItems passes its callback a single number, taken up by the column, so the direction goes
    // through this global and must be set before the sort.
    g_sortDescending = m_sortDescending;
    m_studentList->SortItems(CompareRowColumnsCallback, column);
}

// lParam is looked at first: 1 to 3 open a tool whatever wParam is, and otherwise wParam picks the
// list to refill. So wParam 2 with lParam 0 refills the teachers, but with lParam 3 opens the
// student settings. The answer is 0 when handled and 1 when neither value is known.
long CClassSettingsDlg::OnRosterCommand(long wParam, long lParam)
{
    switch (lParam)
    {
    case 1:
        OpenTool(TOOL_STUDENT_PROFILE);
        return 0;
    case 2:
        // Goes through the button's handler and so through the login gate; cases 1 and 3 open
        // their tools directly.
        OnClickImportStudents();
        return 0;
    case 3:
        OpenTool(TOOL_STUDENT_SETTINGS);
        return 0;
    default:
        break;
    }
    switch (wParam)
    {
    case 0:
        FillClassCombo();
        return 0;
    case 1:
        FillSubjectCombo();
        SelectEntry(m_subjectCombo, g_rosterSelection.GetSubjectIndex());
        return 0;
    case 2:
        FillTeacherCombo();
        SelectEntry(m_teacherCombo, g_rosterSelection.GetTeacherIndex());
        return 0;
    default:
        return 1;
    }
}

// Puts the answer of OnRosterCommand into the event, where the sender can read it.
void CClassSettingsDlg::OnRosterMessage(CAppMessageEvent& event)
{
    event.SetResult(OnRosterCommand(event.GetWParam(), event.GetLParam()));
}

// Control and navigation keys pass, printable ones only when FilterDigitChar returns non-zero. A
// key that is not skipped does not reach the field.
void CClassSettingsDlg::OnParticipantsChar(wxKeyEvent& event)
{
    const int ch = event.GetUnicodeKey();
    if (ch == WXK_NONE || ch < ' ' || ch == WXK_DELETE || FilterDigitChar(ch) != 0)
        event.Skip();
}
