/*
 * Lets the teacher divide a class into groups in order, at random or by hand. RefreshClass is the
 * centre: it reads the chosen class from the database and resets the list, the split box and the
 * cached counts. Each button handler checks the split, changes the stored groups through
 * CGroupManagement or opens CGroupEditDlg, and then calls RefreshClass, so the display comes from
 * stored data and not from what was asked for.
 */
#include "roster/CGroupManagementDlg.h"

#include "app/CommonUtils.h"
#include "res/StringTable.h"
#include "roster/CGroupEditDlg.h"
#include "roster/CGroupManagement.h"
#include "roster/CRosterSelection.h"
#include "roster/RosterDialogEnd.h"
#include "roster/RosterUi.h"
#include "ui/CFormsButton.h"
#include "ui/CUiService.h"

#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace RosterUi;

CGroupManagementDlg::CGroupManagementDlg(wxWindow* parent)
    : CIconDialog(IDD, parent, "Group Management")
{
    SetKeyFilter(FilterEnterAndEsc);
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    grid->Add(new wxStaticText(this, wxID_ANY, "Class Name:"), 0, wxALIGN_CENTER_VERTICAL);
    m_classes = new wxComboBox(this, IDC_CLASS, wxString(), wxDefaultPosition, Dlu(100, 12), 0,
                               nullptr, wxCB_READONLY);
    grid->Add(m_classes);
    grid->Add(new wxStaticText(this, wxID_ANY, "Number of Participants:"), 0,
              wxALIGN_CENTER_VERTICAL);
    m_participants =
        new wxTextCtrl(this, IDC_PARTICIPANTS, "0", wxDefaultPosition, Dlu(40, 12), wxTE_READONLY);
    grid->Add(m_participants);
    grid->Add(new wxStaticText(this, wxID_ANY, "Split:"), 0, wxALIGN_CENTER_VERTICAL);
    m_split = new wxTextCtrl(this, IDC_SPLIT, "1", wxDefaultPosition, Dlu(40, 12));
    // Two characters allow at most 99, the highest group number CGroupManagement shows in its
    // tree.
    m_split->SetMaxLength(2);
    FilterChars(m_split, FilterDigitChar);
    // "Group(s)" reads on from the split box.
    auto* split = new wxBoxSizer(wxHORIZONTAL);
    split->Add(m_split, 0, wxRIGHT, 5);
    split->Add(new wxStaticText(this, wxID_ANY, "Group(s)"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(split);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    for (const auto& [id, caption] : {std::pair<int, const char*>{IDC_ORDER, "Order"},
                                      {IDC_RANDOM, "Random"},
                                      {IDC_MANUAL, "Manual"},
                                      {IDC_CLOSE, "Close"}})
        buttons->Add(MakeButton(this, id, caption), 0, wxRIGHT, 5);
    m_list = new wxListCtrl(this, IDC_LIST, wxDefaultPosition, Dlu(200, 140),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    // The column order ID, Name, Groups must match the column numbers 0 to 2 that RefreshClass
    // fills.
    for (const char* column : {"ID", "Name", "Groups"})
        m_list->InsertColumn(m_list->GetColumnCount(), column, wxLIST_FORMAT_LEFT, 110);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxALL, 8);
    sizer->Add(buttons, 0, wxLEFT | wxRIGHT, 8);
    sizer->Add(m_list, 1, wxEXPAND | wxALL, 8);
    FinishLayout(sizer);

    m_classes->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { RefreshClass(); });
    m_split->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnChangeSplit(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickOrder(); }, IDC_ORDER);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickRandom(); }, IDC_RANDOM);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickManual(); }, IDC_MANUAL);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndRosterDialog(*this, wxID_CANCEL); }, IDC_CLOSE);

    // Done last, because RefreshClass writes to the controls created above.
    if (FillNameCombo(m_classes, CClassSettings::ClassList, this) && m_classes->GetCount() > 0)
        RefreshClass();
}

int CGroupManagementDlg::ReadSplit() const
{
    long value = 0;
    // Text that is not a whole number reads as 0, which CheckSplit then rejects with a message.
    return m_split->GetValue().ToLong(&value) ? static_cast<int>(value) : 0;
}

void CGroupManagementDlg::RefreshClass()
{
    g_rosterSelection.SetClassIndex(m_classes->GetSelection());
    // Cleared before the read, so a failure does not leave the previous class's students under the
    // new name.
    m_list->DeleteAllItems();
    CGroupManagement::ClassView view;
    CAdoDatabase* db = Db();
    if (!db ||
        !CGroupManagement::ReadClass(*db, std::string(m_classes->GetValue().utf8_str()), view))
    {
        Tell(IDS_CANNOT_OPEN_RECORDSET, this);
        return;
    }
    m_classNo = view.classNo;
    m_participantCount = view.participants;
    m_currentGroups = view.currentGroups;
    m_participants->ChangeValue(wxString::Format("%d", view.participants));
    // ChangeValue sends no text event, so OnChangeSplit does not run for it. A class without
    // groups shows 0 here, and the user must enter a higher number before splitting.
    m_split->ChangeValue(wxString::Format("%d", view.currentGroups));
    for (const auto& s : view.students)
    {
        const long row = m_list->InsertItem(m_list->GetItemCount(), Wx(s.id));
        m_list->SetItem(row, 1, Wx(s.name));
        m_list->SetItem(row, 2, wxString::Format("%d", s.groupNo));
    }
}

void CGroupManagementDlg::OnChangeSplit()
{
    // Acts only on an emptied box: it returns to 1 with the digit selected, so the next key typed
    // replaces it.
    if (!m_split->GetValue().empty())
        return;
    m_split->ChangeValue("1");
    m_split->SetFocus();
    m_split->SelectAll();
}

// Turns the result of CheckSplit into a go-ahead: 0 passes, and another value is shown as the
// string of that number.
bool CGroupManagementDlg::Check(unsigned problem)
{
    if (problem == 0)
        return true;
    Tell(problem, this);
    return false;
}

void CGroupManagementDlg::OnClickOrder()
{
    const int split = ReadSplit();
    if (!Check(CGroupManagement::CheckSplit(m_list->GetItemCount(), split)))
        return;
    CAdoDatabase* db = Db();
    if (!db || !CGroupManagement::ApplyOrder(*db, m_classNo, split))
        Tell(IDS_CANNOT_OPEN_RECORDSET, this);
    // Also runs after a failure, to show the groups as they are stored.
    RefreshClass();
}

void CGroupManagementDlg::OnClickRandom()
{
    const int split = ReadSplit();
    if (!Check(CGroupManagement::CheckSplit(m_participantCount, split)))
        return;
    CAdoDatabase* db = Db();
    if (!db || !CGroupManagement::ApplyRandom(*db, m_classNo, split))
        Tell(IDS_CANNOT_OPEN_RECORDSET, this);
    RefreshClass();
}

void CGroupManagementDlg::OnClickManual()
{
    const int split = ReadSplit();
    // The split is checked first here; more groups than students are allowed.
    if (!Check(split <= 0 ? CGroupManagement::CheckSplit(1, split)
                          : CGroupManagement::CheckSplit(m_participantCount, 1)))
        return;
    CAdoDatabase* db = Db();
    // With 5 groups now and a split of 3, the class is first rewritten into 3 groups. This is
    // stored before the edit dialog opens, so its Close button does not bring the 5 groups back.
    if (split < m_currentGroups)
    {
        // Fewer groups than now: regroup in order first, so higher groups go.
        if (!db || !CGroupManagement::ApplyOrder(*db, m_classNo, split))
        {
            Tell(IDS_CANNOT_OPEN_RECORDSET, this);
            return;
        }
        m_currentGroups = split;
    }
    else if (split > m_currentGroups)
        m_currentGroups = split;
    if (m_participantCount != 0)
    {
        CGroupEditDlg edit(this, std::string(m_classes->GetValue().utf8_str()), m_currentGroups);
        // The dialog's result is not needed, as the refresh below reads the stored groups whether
        // they were saved or not.
        CUiService::RunModal(edit);
    }
    RefreshClass();
}
