#pragma once

#include "reports/CWeightedAverageModel.h"
#include "ui/CIconDialog.h"

class CFormsButton;
class wxChoice;
class wxGrid;
class wxGridEvent;

// "Weighted Average": the teacher picks a class, gives each of its tests a
// weight in per cent in the grid's last column (the header shows their sum)
// and exports every student's weighted total. The rules are the model's.
class CWeightedAverageDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 233,
        IDC_CLASS = 1187,
        IDC_GRID = 1217,
        IDC_WEIGHT = 1273,
        IDC_EXPORT = 1282,
        IDC_CANCEL = 1283,
    };
    static constexpr int kWeightColumn = 2; // after "Activity Name" and "Activity Date"

    explicit CWeightedAverageDlg(wxWindow* parent = nullptr);

    CWeightedAverageModel& Model() { return m_model; }
    void OnSelchangeClass(int selection);
    void OnClickExport();
    // Closing: asks first when weights were given and not exported; true
    // when the dialog closes.
    bool OnClose();

    wxChoice* m_classCombo = nullptr;
    wxGrid* m_grid = nullptr;
    CFormsButton* m_export = nullptr;

private:
    void ShowTests();
    void ShowHeader();
    void OnCellChanged(wxGridEvent& event);

    CWeightedAverageModel m_model;
};
