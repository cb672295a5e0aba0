#pragma once

#include <wx/panel.h>

#include <functional>

class CStatusLight;

// The "Teacher" page of Set Remote ID: gives the teacher's remote its ID.
class CTeacherRemoteIdPage : public wxPanel
{
public:
    enum
    {
        IDD = 343,
        IDC_SET = 1481,
        IDC_CLOSE = 1482,
        IDC_LIGHT = 1496,
    };

    explicit CTeacherRemoteIdPage(wxWindow* parent);
    // Ends the host's ID state.
    ~CTeacherRemoteIdPage() override;

    void OnSet();
    CStatusLight* GetLight() const { return m_light; }

    std::function<void()> m_onClose;

private:
    CStatusLight* m_light = nullptr;
};
