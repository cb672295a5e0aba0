#pragma once

#include <wx/panel.h>

class wxComboBox;

// "Delete" page of Subject Management: a subject no activity used.
class CDeleteSubjectDlg : public wxPanel
{
public:
    enum
    {
        IDD = 365,
        IDC_SUBJECT = 1527,
        IDC_DELETE = 1528,
        IDC_CANCEL = 1327,
    };
    explicit CDeleteSubjectDlg(wxWindow* parent);

    void Refill();
    void OnSelchangeSubject();
    void OnClickDelete();
    wxComboBox* GetSubjectCombo() const { return m_subjects; }

private:
    wxComboBox* m_subjects;
};
