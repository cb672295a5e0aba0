#pragma once

#include "ui/CIconDialog.h"

class wxChoice;
class CFormsButton;

// "Select A System": the user picks the host model when a search found none
// or several. The rules of the choice are CHostSelection's; this dialog reads
// the list and applies the outcome to the application object.
class CSelectSystemDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 321,
        IDC_MODEL = 1514,
        IDC_ACCEPT = 1205,
    };

    explicit CSelectSystemDlg(wxWindow* parent = nullptr);

    // Accepting: applies the chosen model and ends the dialog with wxID_OK.
    void OnAccept();
    wxChoice* GetModelList() const { return m_modelList; }

private:
    void OnClose(wxCloseEvent& event);
    void OnCharHook(wxKeyEvent& event);

    wxChoice* m_modelList = nullptr;
    CFormsButton* m_acceptButton = nullptr;
};
