/*
 * Lets the user give one slide a new name and keeps asking until the name is accepted or the
 * dialog is closed. The constructor copies the slide's present name into a read-only edit, and
 * OnOK hands the typed name to CTemplateNaming::RenameSlide, whose result decides between a
 * message and closing. The shared pointer keeps the slide object alive as long as the dialog.
 */
#include "authoring/CTemplateNameDlg.h"

#include "authoring/CTemplateNaming.h"
#include "office/pptx/CPptSlide.h"
#include "res/StringTable.h"
#include "ui/CFormsButton.h"
#include "ui/CUiService.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

CTemplateNameDlg::CTemplateNameDlg(wxWindow* parent, std::shared_ptr<CPptSlide> slide)
    : CIconDialog(IDD, parent, "Template Name Modification"), m_slide(std::move(slide))
{
    m_currentName = wxString::FromUTF8(m_slide->GetName());
    m_currentEdit = new wxTextCtrl(this, IDC_CURRENT_NAME, m_currentName, wxDefaultPosition,
                                   Dlu(120, 12), wxTE_READONLY);
    m_newEdit = new wxTextCtrl(this, IDC_NEW_NAME, wxEmptyString, wxDefaultPosition, Dlu(120, 12));
    // The limit counts characters, so the UTF-8 text passed on in OnOK can be longer than 50
    // bytes.
    m_newEdit->SetMaxLength(kMaxName);

    auto* grid = new wxFlexGridSizer(2, Dlu(4, 0).x, Dlu(0, 4).y);
    grid->Add(new wxStaticText(this, wxID_ANY, "Current Name:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_currentEdit);
    grid->Add(new wxStaticText(this, wxID_ANY, "New Name:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_newEdit);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new CFormsButton(this, IDC_OK, "OK", wxDefaultPosition, Dlu(40, 14)), 0, wxRIGHT,
                 Dlu(6, 0).x);
    buttons->Add(new CFormsButton(this, IDC_CLOSE, "Close", wxDefaultPosition, Dlu(40, 14)));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxALL, Dlu(7, 0).x);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, Dlu(7, 0).x);
    FinishLayout(sizer);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, IDC_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndDialog(wxID_CANCEL); }, IDC_CLOSE);
}

void CTemplateNameDlg::OnOK()
{
    m_newName = m_newEdit->GetValue();
    // Trimmed at both ends before the rename, so a name of blanks alone becomes empty and is
    // answered with RenameEmpty.
    m_newName.Trim(true).Trim(false);
    const std::string name = m_newName.ToStdString(wxConvUTF8);
    // The two refusals return before EndDialog, which leaves the typed text in place to be
    // corrected.
    switch (CTemplateNaming::RenameSlide(*m_slide, name))
    {
    case CTemplateNaming::RenameEmpty:
        CUiService::MessageId(IDS_ENTER_MODEL_NAME, wxOK | wxICON_INFORMATION, this);
        return;
    case CTemplateNaming::RenameUsed:
        // The slide-name edit reports a used name the same way.
        CUiService::Message(CTemplateNaming::NameUsedText(name), wxOK, this);
        return;
    case CTemplateNaming::RenameDone:
        break;
    }
    EndDialog(wxID_OK);
}
