#pragma once

#include "reports/CQueryPageModel.h"

#include <wx/panel.h>

class CFormsButton;
class wxChoice;
class wxDatePickerCtrl;
class wxDateEvent;
class wxListCtrl;
class wxListEvent;

// What the Query dialog's two pages share on screen: the subject list, the
// From and To pickers, a grid to pick from, the checked test list, and the
// Preview and Cancel buttons. Each page adds its own model and reactions.
class CQueryPageDlg : public wxPanel
{
public:
    enum
    {
        IDC_CLASS = 1520,
        IDC_SUBJECT = 1521,
        IDC_FROM = 1522,
        IDC_TO = 1523,
        IDC_GRID = 1524,
        IDC_TESTS = 1525,
        IDC_PREVIEW = 1526,
        IDC_CANCEL = 1527,
    };

    CQueryPageDlg(wxWindow* parent, int id, CQueryPageModel& model);

    // The user's actions, as the controls run them.
    void SetFrom(const std::string& date);
    void SetTo(const std::string& date);
    void CheckTest(int index, bool checked);
    void ClickGrid(int row); // 1-based; 0 is the heading
    virtual void OnClickPreview() = 0;
    void OnClickCancel();

    wxChoice* m_classCombo = nullptr; // the By Student page only
    wxChoice* m_subjectCombo = nullptr;
    wxDatePickerCtrl* m_from = nullptr;
    wxDatePickerCtrl* m_to = nullptr;
    wxListCtrl* m_grid = nullptr;
    wxListCtrl* m_testList = nullptr;
    CFormsButton* m_preview = nullptr;

protected:
    // Lays the controls out; `grid` names the grid's columns.
    void BuildControls(bool withClass, const std::vector<const char*>& grid,
                       const std::vector<const char*>& tests);
    // Copies the model into the controls; `rows` are the grid's rows.
    void ShowModel(const std::vector<std::vector<std::string>>& rows, int selectedRow);
    virtual void OnGridClicked(int row) = 0;
    virtual void OnSubjectChanged(int selection) = 0;
    virtual void OnClassChanged(int /*selection*/) {}
    virtual void ShowState() = 0;

private:
    void OnDate(wxDateEvent& event);
    void OnListChecked(wxListEvent& event);
    void OnGridSelected(wxListEvent& event);
    void OnKey(wxKeyEvent& event);

    CQueryPageModel& m_model;
    bool m_showing = false;
};
