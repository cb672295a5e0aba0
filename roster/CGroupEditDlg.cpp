/*
 * Shows a class's groups as a tree and writes the arrangement back by reading the tree itself.
 * BuildTree turns the groups from CGroupManagement into items that carry student numbers. Dragging
 * changes only the tree, and SaveGroups walks it to collect the numbers under each group item. The
 * position of an item in m_groupItems decides its group number, so that vector must keep the order
 * in which the groups were read.
 */
#include "roster/CGroupEditDlg.h"

#include "roster/CGroupManagement.h"
#include "roster/CRosterDb.h"
#include "roster/RosterDialogEnd.h"
#include "roster/RosterUi.h"
#include "ui/CDragTreeCtrl.h"
#include "ui/CFormsButton.h"

#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace RosterUi;

namespace
{

// The student a tree item stands for; it moves with the item when dragged.
class StudentItem : public wxTreeItemData
{
public:
    explicit StudentItem(int studentNo) : m_studentNo(studentNo) {}
    int GetStudentNo() const { return m_studentNo; }

private:
    int m_studentNo;
};

// Two 16-pixel pictures of a person: plain for items, coloured when selected.
wxImageList* MakeImages()
{
    auto* images = new wxImageList(16, 16);
    for (const wxColour& colour : {wxColour(128, 128, 128), wxColour(0, 0, 192)})
    {
        // One picture per colour, added in order: index 0 is grey and index 1 blue, the numbers
        // passed to AppendItem as normal and selected image.
        wxBitmap bitmap(16, 16);
        {
            // The inner block ends the DC's life, which releases the bitmap before the mask is
            // made and the picture is added to the list.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(colour));
            dc.DrawCircle(8, 5, 3);
            dc.DrawEllipse(3, 9, 10, 7);
        }
        // White pixels become transparent, so the tree's own background shows around the figure.
        bitmap.SetMask(new wxMask(bitmap, *wxWHITE));
        images->Add(bitmap);
    }
    return images;
}

} // namespace

CGroupEditDlg::CGroupEditDlg(wxWindow* parent, const std::string& className, int requestedGroups)
    : CIconDialog(IDD, parent, "Group Edit"), m_className(className),
      m_requestedGroups(requestedGroups)
{
    SetKeyFilter(FilterEsc);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Class Name:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
             5);
    m_classEdit = new wxTextCtrl(this, IDC_CLASS_NAME, Wx(className), wxDefaultPosition,
                                 Dlu(110, 12), wxTE_READONLY);
    row->Add(m_classEdit);
    m_tree = new CDragTreeCtrl(this, IDC_TREE, wxDefaultPosition, Dlu(160, 180));
    // AssignImageList hands the list to the tree, which deletes it; SetImageList would leave that
    // to this dialog.
    m_tree->AssignImageList(MakeImages());
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(MakeButton(this, IDC_SAVE, "Save"), 0, wxRIGHT, 5);
    buttons->Add(MakeButton(this, IDC_CLOSE, "Close"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(row, 0, wxALL, 8);
    sizer->Add(m_tree, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    sizer->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 8);
    FinishLayout(sizer);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickSave(); }, IDC_SAVE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndRosterDialog(*this, wxID_CANCEL); }, IDC_CLOSE);

    // Takes the first row of that name, as CGroupManagement::ReadClass does, so both dialogs mean
    // the same class when a name occurs twice. A failed query and an unknown name both end as -1.
    if (CAdoDatabase* db = Db())
        m_classNo = CRosterDb::Int(*db,
                                   "SELECT CLASS_NO FROM CLASS WHERE CLASS_NAME=? ORDER BY ROWID "
                                   "LIMIT 1",
                                   {className}, "CLASS_NO", -1)
                        .value_or(-1);
    // Comes last because it needs the tree control and m_classNo.
    BuildTree();
}

void CGroupEditDlg::BuildTree()
{
    // Deleting the items also frees their StudentItem data. The stored ids are dropped along with
    // them, as they would point to items that no longer exist.
    m_tree->DeleteAllItems();
    m_groupItems.clear();
    m_ungrouped = wxTreeItemId();
    const wxTreeItemId root = m_tree->AddRoot("root");
    CGroupManagement::Tree tree;
    CAdoDatabase* db = Db();
    if (!db || !CGroupManagement::ReadTree(*db, m_classNo, m_requestedGroups, tree))
    {
        Tell(105, this);
        return;
    }
    for (std::size_t g = 0; g < tree.groups.size(); ++g)
    {
        const wxTreeItemId group =
            m_tree->AppendItem(root, wxString::Format("Group %d", int(g + 1)), 0, 1);
        m_groupItems.push_back(group);
        for (const auto& s : tree.groups[g])
            m_tree->AppendItem(group, Wx(s.name), 0, 1, new StudentItem(s.studentNo));
    }
    // The "Ungrouped" item exists only when someone belongs there; otherwise m_ungrouped stays
    // invalid, hence the IsOk test below.
    if (!tree.ungrouped.empty())
    {
        m_ungrouped = m_tree->AppendItem(root, kUngrouped, 0, 1);
        for (const auto& s : tree.ungrouped)
            m_tree->AppendItem(m_ungrouped, Wx(s.name), 0, 1, new StudentItem(s.studentNo));
    }
    // Expanding waits until the students are in, since an item without children has nothing to
    // open.
    for (const wxTreeItemId& group : m_groupItems)
        m_tree->Expand(group);
    if (m_ungrouped.IsOk())
        m_tree->Expand(m_ungrouped);
}

bool CGroupEditDlg::SaveGroups()
{
    std::vector<std::vector<int>> groups;
    // Only the group items are walked. A student left under "Ungrouped" is not listed, and no
    // update is made for that row.
    for (const wxTreeItemId& group : m_groupItems)
    {
        std::vector<int> members;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = m_tree->GetFirstChild(group, cookie); child.IsOk();
             child = m_tree->GetNextChild(group, cookie))
            if (auto* s = dynamic_cast<StudentItem*>(m_tree->GetItemData(child)))
                members.push_back(s->GetStudentNo());
        // Empty groups are added too, so that later ones keep their numbers: with group 2 empty,
        // the third entry is still saved as group 3.
        groups.push_back(std::move(members));
    }
    CAdoDatabase* db = Db();
    if (!db || !CGroupManagement::SaveGroups(*db, m_classNo, groups))
    {
        Tell(105, this);
        return false;
    }
    return true;
}

void CGroupEditDlg::OnClickSave()
{
    // After a failed save the dialog stays open with the user's arrangement intact.
    if (SaveGroups())
        EndRosterDialog(*this, wxID_OK);
}
