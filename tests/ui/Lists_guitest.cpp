/*
 * Drives the list, tab, picture and tree controls as real windows under m_frame and checks what a
 * user would notice: which menu items are enabled, how rows sort, which tab or page is up, how a
 * picture is cut and where a dragged item lands. Clicks and menu commands are event objects handed
 * straight to a control's ProcessWindowEvent, so the handlers have finished before the next line
 * reads the result. The tree tests share a fixture that builds two small groups anew for each
 * test, so a move made in one test does not reach the next.
 */
#include "tests/support/TestEnvironment.h"
#include "tests/ui/BmpWriter.h"
#include "tests/ui/FrameTest.h"
#include "ui/CBitmapTabCtrl.h"
#include "ui/CDragTreeCtrl.h"
#include "ui/CGradientTabCtrl.h"
#include "ui/CListRowRecord.h"
#include "ui/CPictureCtrl.h"
#include "ui/CRenameListCtrl.h"
#include "ui/CResBitmaps.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/menu.h>

#include <fstream>
#include <memory>

using ListsTest = FrameTest;

TEST_F(ListsTest, RenameListMenuIsGreyedWithoutASelectedRow)
{
    auto* list = new CRenameListCtrl(m_frame, wxID_ANY);
    list->InsertColumn(0, "Name");
    // A menu is built for every query, so each check sees the enabling worked out from the
    // selection at that moment.
    auto enabled = [list](int id) { return list->BuildContextMenu()->IsEnabled(id); };

    EXPECT_FALSE(enabled(CRenameListCtrl::ID_DELETE_ROW)) << "empty list";
    EXPECT_FALSE(enabled(CRenameListCtrl::ID_RENAME_ROW)) << "empty list";
    EXPECT_EQ(list->BuildContextMenu()->GetLabelText(CRenameListCtrl::ID_DELETE_ROW), "Delete");

    list->InsertItem(0, "first");
    list->InsertItem(1, "second");
    list->InsertItem(2, "third");
    EXPECT_FALSE(enabled(CRenameListCtrl::ID_DELETE_ROW)) << "rows but none selected";

    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_TRUE(enabled(CRenameListCtrl::ID_DELETE_ROW));
    EXPECT_TRUE(enabled(CRenameListCtrl::ID_RENAME_ROW));

    // The command goes to the list directly, without a pop-up. It carries no row number: the
    // handler has to take the selected row, here row 1, which leaves "first" and "third".
    wxCommandEvent remove(wxEVT_MENU, CRenameListCtrl::ID_DELETE_ROW);
    list->ProcessWindowEvent(remove);
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemText(0), "first");
    EXPECT_EQ(list->GetItemText(1), "third");
}

TEST_F(ListsTest, ListSortsRowsWithTheSharedComparison)
{
    auto* list = new wxListCtrl(m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    list->InsertColumn(0, "No");
    std::vector<CListRowRecord*> records;
    for (const char* text : {"2", "10", "9"})
    {
        // SortItems hands the callback the data stored with each row, not row numbers, so every
        // row must carry its record. wxListCtrl does not delete item data; the records stay with
        // the test.
        auto* record = new CListRowRecord;
        record->SetKey(0, text);
        records.push_back(record);
        const long row = list->InsertItem(list->GetItemCount(), text);
        list->SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(record));
    }
    // The keys compare as text: "10" comes before "2" because '1' sorts before '2', and "9" is
    // last. A numeric comparison would put "10" at the end.
    list->SortItems(CompareRowColumnsCallback, 0);
    EXPECT_EQ(list->GetItemText(0), "10");
    EXPECT_EQ(list->GetItemText(1), "2");
    EXPECT_EQ(list->GetItemText(2), "9");
    // The direction is a global that the comparison reads, not an argument of SortItems. It is put
    // back right after the sort so that later tests start ascending.
    g_sortDescending = true;
    list->SortItems(CompareRowColumnsCallback, 0);
    g_sortDescending = false;
    EXPECT_EQ(list->GetItemText(0), "9");
    EXPECT_EQ(list->GetItemText(2), "10");
    // Comes after the last sort, because the rows still hold these pointers and another sort would
    // read them.
    FreeStringPtrArray(records);
}

TEST_F(ListsTest, GradientTabsSelectAndReport)
{
    auto* tabs = new CGradientTabCtrl(m_frame, 1000);
    tabs->SetSize(480, 120);
    wxImageList images(16, 16, true);
    // The order of the ids gives the image indexes 0 to 2 that the tabs below refer to. Pixels of
    // the mask colour are left transparent.
    for (unsigned id : {IDB_TAB_QUIZ, IDB_TAB_EXAM_EDITOR, IDB_TAB_TEMPLATE})
        images.Add(CResBitmaps::Load(id), wxColour(192, 192, 255));
    tabs->SetImageList(&images);
    tabs->SetMinTabWidth(85);
    tabs->SetPadding(wxSize(12, 4));
    tabs->InsertItem(0, "Quiz Tandry", 0);
    tabs->InsertItem(1, "Exam Editor", 1);
    tabs->InsertItem(2, "Template Design", 2);
    // Nothing was selected explicitly: the first tab inserted becomes the current one.
    EXPECT_EQ(tabs->GetCurSel(), 0);
    EXPECT_GE(tabs->GetItemRect(0).width, 85);
    // Tabs touch without a gap. GetRight is the last pixel inside the rectangle, so a tab at x 0
    // and 85 wide ends at 84 and the next starts at 85.
    EXPECT_EQ(tabs->GetItemRect(1).x, tabs->GetItemRect(0).GetRight() + 1);
    EXPECT_GE(tabs->GetPageRect().y, tabs->GetItemRect(0).GetBottom());

    // Modes 0 to 2 are used in this test; 3 and -1 are refused, and a refusal leaves the mode at
    // 1.
    EXPECT_TRUE(tabs->SetDrawMode(1));
    EXPECT_FALSE(tabs->SetDrawMode(3));
    EXPECT_FALSE(tabs->SetDrawMode(-1));
    EXPECT_EQ(tabs->GetDrawMode(), 1);
    // These flags are static, so they belong to the class and outlive this control. With 1 as
    // first argument the bits of the mask read back set; with 0, at the end of the test, they read
    // back cleared.
    CGradientTabCtrl::SetTabStyleFlags(1, 0x0E);
    EXPECT_EQ(CGradientTabCtrl::GetTabStyleFlags(), 0x0E);
    tabs->SetTabColor(0xFFC0C0);

    // -1 is no tab index, so it stands for "no event arrived". The handler sits on the frame,
    // which means the event must travel up from the tab control.
    int reported = -1;
    m_frame->Bind(wxEVT_TAB_SELCHANGE, [&reported](wxCommandEvent& e) { reported = e.GetInt(); });
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetPosition(tabs->GetItemRect(2).GetPosition() + wxPoint(5, 5));
    tabs->ProcessWindowEvent(click);
    EXPECT_EQ(reported, 2);
    EXPECT_EQ(tabs->GetCurSel(), 2);

    reported = -1;
    // SetCurSel returns the previous selection, 2 here, or -1 for an index without a tab, such as
    // 7 with three tabs.
    EXPECT_EQ(tabs->SetCurSel(1), 2);
    EXPECT_EQ(reported, -1) << "a program selection sends no event";
    EXPECT_EQ(tabs->SetCurSel(7), -1);

    // Every drawing mode paints without complaint.
    for (int mode : {0, 1, 2})
    {
        tabs->SetDrawMode(mode);
        tabs->Update();
    }
    CGradientTabCtrl::SetTabStyleFlags(0, 0x0E);
    EXPECT_EQ(CGradientTabCtrl::GetTabStyleFlags(), 0);
    // The image list is a local that goes at the end of this test, while the control lives on with
    // the frame, so the control must let go of it first.
    tabs->SetImageList(nullptr);
}

TEST_F(ListsTest, BitmapTabsShowTheAttachedPage)
{
    auto* tabs = new CBitmapTabCtrl(m_frame, wxID_ANY);
    tabs->SetSize(400, 300);
    tabs->SetBkBitmap(CResBitmaps::Load(IDB_TAB_BACKGROUND), CBitmapTabCtrl::BkTile);
    tabs->InsertItem(0, "Remote ID");
    tabs->InsertItem(1, "Channel");
    auto* first = new wxPanel(tabs);
    auto* second = new wxPanel(tabs);
    // Pages are children of the tab control. Attaching one fits it to the page area and shows it
    // only if its tab is the current one.
    tabs->AttachPage(0, first);
    tabs->AttachPage(1, second);
    EXPECT_TRUE(first->IsShown());
    EXPECT_FALSE(second->IsShown());
    EXPECT_EQ(first->GetRect(), tabs->GetPageRect());

    // A click on the second tab has to swap the pages: hide the old one and show the new one.
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetPosition(tabs->GetItemRect(1).GetPosition() + wxPoint(3, 3));
    tabs->ProcessWindowEvent(click);
    EXPECT_FALSE(first->IsShown());
    EXPECT_TRUE(second->IsShown());
    for (int mode : {0, 1, 2, 3, 7})
    {
        tabs->SetBkBitmap(CResBitmaps::Load(IDB_TAB_BACKGROUND), mode);
        tabs->Update();
    }
}

TEST_F(ListsTest, PictureControlShowsTopLeftAndKeepsOldPictureOnMissingFile)
{
    testing_support::TempDir dir;
    bmp_test::WriteBmp(dir / "wide.bmp", 400, 200);
    bmp_test::WriteBmp(dir / "small.bmp", 30, 20);

    auto* picture =
        new CPictureCtrl(m_frame, 1500, dir / "wide.bmp", wxDefaultPosition, wxSize(100, 100));
    EXPECT_EQ(picture->GetPicture().GetSize(), wxSize(400, 200));
    // The picture is not scaled; its top left corner stays at the origin and the shown part is the
    // smaller of picture and control in each direction: 400x200 in 100x100 shows 100x100, while
    // 30x20 shows whole.
    EXPECT_EQ(picture->GetPictureRect(), wxRect(0, 0, 100, 100)) << "cut at right and bottom";
    picture->Update();

    picture->SetPicturePath(dir / "missing.bmp");
    EXPECT_EQ(picture->GetPicture().GetSize(), wxSize(400, 200));

    picture->SetPicturePath(dir / "small.bmp");
    EXPECT_EQ(picture->GetPictureRect(), wxRect(0, 0, 30, 20));

    // Unlike a missing file, this one exists but cannot be decoded. The temporary stream closes at
    // the end of the statement, so the text is on disk before the control reads it.
    std::ofstream(dir / "junk.jpg", std::ios::binary) << "not a picture";
    picture->SetPicturePath(dir / "junk.jpg");
    EXPECT_FALSE(picture->GetPicture().HasPicture()) << "an unreadable file empties it";

    auto* waiting = new CPictureCtrl(m_frame, wxID_ANY, dir / "small.bmp");
    EXPECT_FALSE(waiting->GetPicture().HasPicture()) << "no id: waits for a path";
    waiting->SetPicturePath(dir / "small.bmp");
    EXPECT_TRUE(waiting->GetPicture().HasPicture());
}

namespace
{

// Groups as top-level items, their students below.
class DragTreeTest : public ListsTest
{
protected:
    void SetUp() override
    {
        // The base goes first because the tree needs m_frame as its parent.
        ListsTest::SetUp();
        m_tree = new CDragTreeCtrl(m_frame, 900, wxPoint(0, 0), wxSize(300, 380));
        const wxTreeItemId root = m_tree->AddRoot("root");
        m_groupA = m_tree->AppendItem(root, "Group A");
        m_ann = m_tree->AppendItem(m_groupA, "Ann");
        m_bob = m_tree->AppendItem(m_groupA, "Bob");
        m_groupB = m_tree->AppendItem(root, "Group B");
        m_cid = m_tree->AppendItem(m_groupB, "Cid");
        // Items in a collapsed branch have no rectangle on the screen, so Centre would fail for
        // the students.
        m_tree->ExpandAll();
    }

    // Texts of the direct children in tree order; an item without children gives an empty vector.
    std::vector<std::string> Children(const wxTreeItemId& parent) const
    {
        std::vector<std::string> names;
        wxTreeItemIdValue cookie;
        for (auto child = m_tree->GetFirstChild(parent, cookie); child.IsOk();
             child = m_tree->GetNextChild(parent, cookie))
            names.push_back(m_tree->GetItemText(child).utf8_string());
        return names;
    }

    // A point on the item's row that is at least 40 pixels from the left, clear of the edge zone
    // where a drop means the dragged item itself. A label starting at x 20 gives 40, one starting
    // at 60 gives 65. The item must be visible.
    wxPoint Centre(const wxTreeItemId& item) const
    {
        wxRect rect;
        m_tree->GetBoundingRect(item, rect, true);
        return wxPoint(std::max(rect.x + 5, 40), rect.y + rect.height / 2);
    }

    CDragTreeCtrl* m_tree = nullptr;
    // A moved item gets a new id, so after a successful DropItem use the id it returns, not the
    // one kept here.
    wxTreeItemId m_groupA, m_ann, m_bob, m_groupB, m_cid;
};

} // namespace

TEST_F(DragTreeTest, OnlyStudentsDragAndNotOnAJitter)
{
    EXPECT_FALSE(m_tree->CanDrag(m_ann, 59)) << "within 59 ms";
    EXPECT_TRUE(m_tree->CanDrag(m_ann, 60));
    // 500 ms is far beyond the 60 ms limit, so these refusals come from the item and not from the
    // time.
    EXPECT_FALSE(m_tree->CanDrag(m_groupA, 500)) << "groups stay put";
    EXPECT_FALSE(m_tree->CanDrag(wxTreeItemId(), 500));
}

TEST_F(DragTreeTest, DropTargets)
{
    EXPECT_EQ(m_tree->DropTargetAt(Centre(m_groupB), m_ann), m_groupB);
    EXPECT_EQ(m_tree->DropTargetAt(Centre(m_cid), m_ann), m_groupB) << "a student means its group";
    // Same row as the check above, which gave group B; x alone makes the difference.
    EXPECT_EQ(m_tree->DropTargetAt(wxPoint(10, Centre(m_cid).y), m_ann), m_ann)
        << "near the left edge: the dragged item itself";
    EXPECT_FALSE(m_tree->DropTargetAt(wxPoint(100, 370), m_ann).IsOk()) << "below every item";
}

TEST_F(DragTreeTest, DropMovesTheBranch)
{
    // Ann has a note below her, which must travel with her.
    m_tree->AppendItem(m_ann, "note 1");
    m_tree->AppendItem(m_ann, "note 2");
    // The tree owns this object and deletes it with its item, so the moved item must end up with
    // data although the old item is gone.
    m_tree->SetItemData(m_ann, new wxTreeItemData);

    const wxTreeItemId moved = m_tree->DropItem(m_ann, m_groupB);
    ASSERT_TRUE(moved.IsOk());
    EXPECT_EQ(Children(m_groupA), (std::vector<std::string>{"Bob"}));
    EXPECT_EQ(Children(m_groupB), (std::vector<std::string>{"Cid", "Ann"}));
    EXPECT_EQ(Children(moved), (std::vector<std::string>{"note 1", "note 2"}));
    EXPECT_NE(m_tree->GetItemData(moved), nullptr) << "item data moves along";
    EXPECT_EQ(m_tree->GetSelection(), moved);
}

TEST_F(DragTreeTest, DropsThatChangeNothingOrReorder)
{
    // Onto its own group: moves to the end of that group.
    m_tree->DropItem(m_ann, m_groupA);
    EXPECT_EQ(Children(m_groupA), (std::vector<std::string>{"Bob", "Ann"}));

    // Onto itself (released near the left edge) or onto nothing: unchanged.
    EXPECT_FALSE(m_tree->DropItem(m_bob, m_bob).IsOk());
    EXPECT_FALSE(m_tree->DropItem(m_bob, wxTreeItemId()).IsOk());
    // Onto a student: only groups take drops.
    EXPECT_FALSE(m_tree->DropItem(m_bob, m_cid).IsOk());
    // A group is never moved.
    EXPECT_FALSE(m_tree->DropItem(m_groupA, m_groupB).IsOk());
    // The refused drops must also leave the target group as it was.
    EXPECT_EQ(Children(m_groupB), (std::vector<std::string>{"Cid"}));
}
