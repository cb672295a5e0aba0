#pragma once

#include "host/CHardwareTestModel.h"
#include "ui/CIconDialog.h"

#include <wx/timer.h>

#include <array>
#include <memory>

class wxGrid;
class wxGridEvent;
class wxTextCtrl;
class wxStaticText;
class wxStaticBoxSizer;
class CColorStatic;
class CFormsButton;

// "Hardware Test": every key a remote sends appears in the grid of its ID,
// the teacher's keys by name; from the students page of Set Remote ID a
// click on a cell also sets that remote's ID. The work is the model's; the
// dialog polls it on a timer and copies the shown page into four grids.
class CHardwareTestDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 277,
        IDC_NEXT = 1020,
        IDC_PREVIOUS = 1072,
        IDC_GRID_1 = 1217,
        IDC_GRID_2 = 1218,
        IDC_GRID_3 = 1220,
        IDC_GRID_4 = 1222,
        IDC_OK = 1232,
        IDC_RESET = 1233,
        IDC_TEACHER_LABEL = 1484,
        IDC_TEACHER_KEY = 1485,
        IDC_STEPS = 1503,
        IDC_EDIT_LABEL = 1612,
    };
    // Poll periods: key records, and the MT620's frames.
    static constexpr int kRecordPollMs = 10;
    static constexpr int kFramePollMs = 20;

    // `mode`: CHardwareTestModel::ModeIdSetting from the students page,
    // ModeTest otherwise.
    CHardwareTestDlg(wxWindow* parent, int mode);
    ~CHardwareTestDlg() override;

    // One poll of the host (the timer's work).
    void OnTimer();
    void OnPrevious();
    void OnNext();
    void OnReset();
    void OnGridClick(int grid, int row);

    CHardwareTestModel& GetModel() { return *m_model; }
    wxGrid* GetGrid(int index) const { return m_grids[static_cast<size_t>(index)]; }
    CFormsButton* GetPreviousButton() const { return m_previous; }
    CFormsButton* GetNextButton() const { return m_next; }
    wxTextCtrl* GetTeacherKeyEdit() const { return m_teacherKey; }
    CColorStatic* GetKeyDisplay() const { return m_keyDisplay; }
    bool IsPolling() const { return m_timer.IsRunning(); }

private:
    void BuildControls();
    // Copies the model's page, buttons and texts into the controls.
    void ShowModel();

    std::unique_ptr<CHardwareTestModel> m_model;
    std::array<wxGrid*, CHardwareTestModel::kGrids> m_grids{};
    CFormsButton* m_previous = nullptr;
    CFormsButton* m_next = nullptr;
    wxTextCtrl* m_teacherKey = nullptr;
    wxStaticText* m_editLabel = nullptr;
    CColorStatic* m_keyDisplay = nullptr;
    wxStaticBoxSizer* m_steps = nullptr;
    wxTimer m_timer;
};
