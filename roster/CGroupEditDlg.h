#pragma once

#include "ui/CIconDialog.h"

#include <wx/treebase.h>

#include <string>
#include <vector>

class CDragTreeCtrl;
class wxTextCtrl;

// "Group Edit": the class's groups as a tree whose students the teacher drags
// from group to group; Save writes the groups, Close drops the changes.
// Students without a group stand under "Ungrouped" and keep their number
// unless moved into a group.
class CGroupEditDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 221,
        IDC_CLASS_NAME = 1312,
        IDC_TREE = 1272,
        IDC_SAVE = 1042,
        IDC_CLOSE = 1044,
    };
    static constexpr const char* kUngrouped = "Ungrouped";

    CGroupEditDlg(wxWindow* parent, const std::string& className, int requestedGroups);

    void BuildTree();
    // false (after string 105) when the groups could not be written.
    bool SaveGroups();
    void OnClickSave();

    CDragTreeCtrl* GetTree() const { return m_tree; }
    int GetGroupCount() const { return static_cast<int>(m_groupItems.size()); }
    wxTreeItemId GetGroupItem(int group) const { return m_groupItems.at(group - 1); }
    wxTreeItemId GetUngroupedItem() const { return m_ungrouped; }
    int GetClassNo() const { return m_classNo; }

private:
    std::string m_className;
    int m_classNo = -1;
    int m_requestedGroups;
    wxTextCtrl* m_classEdit;
    CDragTreeCtrl* m_tree;
    std::vector<wxTreeItemId> m_groupItems;
    wxTreeItemId m_ungrouped;
};
