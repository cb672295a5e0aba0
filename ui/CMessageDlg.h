#pragma once

// The question shown when the teacher leaves the activity results without
// saving them: wxID_OK to leave anyway, wxID_CANCEL (or Esc) to go back.

#include "ui/CIconDialog.h"

class CFormsButton;
class wxStaticText;

class CMessageDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 425,
        IDC_LABEL = 1108,
        IDC_OK = 1236,
        IDC_CANCEL = 1240,
    };

    explicit CMessageDlg(wxWindow* parent);

    wxStaticText* m_label;
    CFormsButton* m_okButton;
    CFormsButton* m_cancelButton;
};
