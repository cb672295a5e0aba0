/*
 * Moves students in and out of a class by way of two lists. Refresh loads the roster and its index
 * first, then the class combo, whose handler stores the chosen class in g_rosterSelection and
 * loads that class's members. Add and Remove translate the selected student IDs into student
 * numbers through m_index, so FillRoster has to run before either of them. Both then change the
 * database and read the members back from it.
 */
#include "roster/CAddFromRosterDlg.h"

#include "roster/CRosterSelection.h"
#include "roster/CStudentRoster.h"
#include "roster/RosterUi.h"
#include "ui/CFormsButton.h"
#include "ui/CListRowRecord.h"

#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/utils.h>

using namespace RosterUi;

CAddFromRosterDlg::CAddFromRosterDlg(wxWindow* parent) : wxPanel(parent, IDD)
{
    auto* rosterBox = new wxStaticBoxSizer(wxVERTICAL, this, "Student Roster");
    m_roster = MakeList(this, IDC_ROSTER, {"Student ID", "Student Name"}, 140, 150, false);
    rosterBox->Add(m_roster, 1, wxEXPAND);
    auto* classBox = new wxStaticBoxSizer(wxVERTICAL, this, "Class");
    m_classes = new wxComboBox(this, IDC_CLASS, wxString(), wxDefaultPosition,
                               ConvertDialogToPixels(wxSize(140, 12)), 0, nullptr, wxCB_READONLY);
    m_members = MakeList(this, IDC_MEMBERS, {"Student ID", "Student Name"}, 140, 134, false);
    classBox->Add(m_classes, 0, wxEXPAND | wxBOTTOM, 4);
    classBox->Add(m_members, 1, wxEXPAND);
    auto* middle = new wxBoxSizer(wxVERTICAL);
    middle->Add(MakeButton(this, IDC_ADD, "Add"), 0, wxBOTTOM, 5);
    middle->Add(MakeButton(this, IDC_REMOVE, "Remove"), 0, wxBOTTOM, 5);
    middle->Add(MakeButton(this, IDC_CLOSE, "Close"));
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(rosterBox, 1, wxEXPAND | wxALL, 6);
    sizer->Add(middle, 0, wxALIGN_CENTER_VERTICAL | wxALL, 6);
    sizer->Add(classBox, 1, wxEXPAND | wxALL, 6);
    SetSizerAndFit(sizer);

    m_classes->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnSelchangeClass(); });
    m_roster->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e)
                   { SortByColumn(m_roster, m_rosterDescending, e.GetColumn()); });
    m_members->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e)
                    { SortByColumn(m_members, m_membersDescending, e.GetColumn()); });
    // Button events travel up from the button to its parent, so they are bound on the page and
    // told apart by ID.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickAdd(); }, IDC_ADD);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickRemove(); }, IDC_REMOVE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { CloseToolDialog(this); }, IDC_CLOSE);
}

CAddFromRosterDlg::~CAddFromRosterDlg()
{
    // The rows go before the records they were filled with. The list controls themselves are
    // destroyed later, by the base class, and must not be left with rows whose records are freed.
    m_roster->DeleteAllItems();
    m_members->DeleteAllItems();
    FreeStringPtrArray(m_rosterRecords);
    FreeStringPtrArray(m_memberRecords);
}

void CAddFromRosterDlg::Refresh()
{
    wxBusyCursor wait;
    FillRoster();
    FillClassCombo();
}

void CAddFromRosterDlg::FillRoster()
{
    // Index and list are rebuilt together from the same entries, so each ID shown on the left has
    // its student number in the index. Without a database both are built from an empty roster.
    m_index.Clear();
    std::vector<CStudentRoster::Entry> roster;
    CAdoDatabase* db = Db();
    if (db && !CStudentRoster::ReadRoster(*db, roster))
        Tell(105, this);
    std::vector<std::vector<std::string>> rows;
    for (const auto& e : roster)
    {
        // The ID is what FindByName is later called with, not the student's name.
        m_index.Add(e.studentNo, e.id, e.name);
        rows.push_back({e.id, e.name});
    }
    FillRows(m_roster, m_rosterRecords, rows);
}

void CAddFromRosterDlg::FillClassCombo()
{
    FillNameCombo(m_classes, CClassSettings::ClassList, this);
    // Selecting a combo entry from code sends no wxEVT_COMBOBOX, so the handler is called
    // directly; without it the right list would keep the members of the earlier class.
    OnSelchangeClass();
}

void CAddFromRosterDlg::OnSelchangeClass()
{
    // This has to precede FillMembers, which asks g_rosterSelection for the class and not the
    // combo. With nothing selected the index passed on is wxNOT_FOUND (-1).
    g_rosterSelection.SetClassIndex(m_classes->GetSelection());
    wxBusyCursor wait;
    FillMembers();
}

void CAddFromRosterDlg::FillMembers()
{
    std::vector<CStudentRoster::Entry> members;
    CAdoDatabase* db = Db();
    if (db && !CStudentRoster::ReadMembers(*db, g_rosterSelection.GetClassNo(), members))
        Tell(105, this);
    std::vector<std::vector<std::string>> rows;
    for (const auto& e : members)
        rows.push_back({e.id, e.name});
    FillRows(m_members, m_memberRecords, rows);
}

void CAddFromRosterDlg::OnClickAdd()
{
    std::vector<int> numbers;
    for (const std::string& id : SelectedKeys(m_roster))
    {
        int number = -1;
        m_index.FindByName(id, number);
        numbers.push_back(number);
    }
    CAdoDatabase* db = Db();
    {
        // The inner braces end this busy cursor before the members are read again.
        wxBusyCursor wait;
        if (db && !CStudentRoster::AddMembers(*db, g_rosterSelection.GetClassNo(), numbers))
            Tell(105, this);
    }
    OnSelchangeClass();
}

void CAddFromRosterDlg::OnClickRemove()
{
    std::vector<int> numbers;
    for (const std::string& id : SelectedKeys(m_members))
    {
        int number = -1;
        // An ID the index does not know is left out, so the starting value -1 is not passed on as
        // a student number.
        if (m_index.FindByName(id, number))
            numbers.push_back(number);
    }
    CAdoDatabase* db = Db();
    {
        wxBusyCursor wait;
        if (db && !CStudentRoster::RemoveMembers(*db, g_rosterSelection.GetClassNo(), numbers))
            Tell(105, this);
    }
    // Runs after a failure too, so the list shows what the database holds and not what was
    // attempted.
    OnSelchangeClass();
}
