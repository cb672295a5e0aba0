#pragma once

// The "Reports" tab page of the main window: the buttons that open the
// weighted-average, merge and answer-sheet tools (administrator only) and
// the reports dialog (everybody). Each tool runs modally with the session
// marked busy; around the reports, weights and merge the main window stops
// being top-most so the tool's own windows can come forward.

#include "ui/CGatedToolBar.h"

class CFormsButton;

class CDataToolsBar : public CGatedToolBar
{
public:
    enum
    {
        IDD = 106,
        IDC_ASSIGN_WEIGHT = 1194,
        IDC_MERGE = 1195,
        IDC_GRADING = 1196,
        IDC_REPORTS = 1438,
        IDC_XML_IMPORT = 1408,
    };
    // The tools the page opens.
    enum class Tool
    {
        WeightedAverage,
        Merge,
        AnswerSheetMatch,
        Reports,
    };

    explicit CDataToolsBar(wxWindow* parent);

    void OnClickAssignWeight();
    void OnClickMerge();
    void OnClickGrading();
    void OnClickXmlImport();
    void OnClickReports();
    // While an administrator is logged in, gives the gated buttons back the
    // pictures they had when the page opened.
    void RefreshButtons();
    // Runs the handler an add-in command (51 to 55) stands for; false for
    // any other code.
    bool PressAddinButton(int code);

    CFormsButton* GetButton(int id) const;
    bool IsLoggedIn() const { return m_bLoggedIn; }

protected:
    // Runs a tool's dialog modally.
    virtual void OpenTool(Tool tool);

private:
    void BuildControls();
    void OnButton(wxCommandEvent& event);
    bool LoginGate();
    // Runs a tool with the main window not top-most meanwhile.
    void RunBelowMainWindow(Tool tool);

    bool m_bLoggedIn = false;
};
