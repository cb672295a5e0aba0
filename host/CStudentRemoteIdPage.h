#pragma once

#include <wx/panel.h>

#include <functional>

class wxTextCtrl;
class CStatusLight;

// The "Students" page of Set Remote ID: the teacher types an ID (or steps it
// with the spins), puts the remote into its ID state and presses Set; the
// light shows whether the remote took it.
class CStudentRemoteIdPage : public wxPanel
{
public:
    enum
    {
        IDD = 318,
        IDC_SPIN_ONE = 1231,
        IDC_SPIN_TEN = 1232,
        IDC_SPIN_HUNDRED = 1233,
        IDC_SET = 1481,
        IDC_CLOSE = 1482,
        IDC_ID = 1483,
        IDC_TEST = 1484,
        IDC_LIGHT = 1496,
    };

    CStudentRemoteIdPage(wxWindow* parent, int hostCode);
    // Tells the host the ID setting is over.
    ~CStudentRemoteIdPage() override;

    void OnSet();
    void OnTest();
    void OnEditChange();
    // A spin step: `delta` (+1 or -1) times `step` (1, 10 or 100).
    void OnSpin(int step, int delta);

    wxTextCtrl* GetIdEdit() const { return m_idEdit; }
    CStatusLight* GetLight() const { return m_light; }

    // Closes the Set Remote ID dialog (its Close button).
    std::function<void()> m_onClose;

private:
    int TypedId() const;
    void SetIdText(int id);

    int m_hostCode;
    wxTextCtrl* m_idEdit = nullptr;
    CStatusLight* m_light = nullptr;
};
