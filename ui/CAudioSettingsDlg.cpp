/*
 * Shows the three event sounds as rows of check box, path and Browse button, and keeps the edits
 * in the controls until Save. The rows are loaded into the controls and also kept in m_saved;
 * Close reads the controls back and compares them with that copy to decide whether to ask. The
 * index of a row is the CAudioSettings event throughout, which ties together the control arrays,
 * the ids and the stored rows.
 */
#include "ui/CAudioSettingsDlg.h"

#include "app/CResponseApp.h"
#include "app/db/CAdoDatabase.h"
#include "ui/CFormsButton.h"
#include "ui/CUiService.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

namespace
{

constexpr unsigned IDS_SAVE_CHANGE = 21;

// Control ids by event. The entries must stand in the order of CAudioSettings::Event, since the
// index alone decides which row a control edits.
const struct
{
    int check;
    int path;
    int browse;
} kIds[CAudioSettings::kShown] = {
    {CAudioSettingsDlg::IDC_CHECK_ENTER, CAudioSettingsDlg::IDC_PATH_ENTER,
     CAudioSettingsDlg::IDC_BROWSE_ENTER},
    {CAudioSettingsDlg::IDC_CHECK_START, CAudioSettingsDlg::IDC_PATH_START,
     CAudioSettingsDlg::IDC_BROWSE_START},
    {CAudioSettingsDlg::IDC_CHECK_STOP, CAudioSettingsDlg::IDC_PATH_STOP,
     CAudioSettingsDlg::IDC_BROWSE_STOP},
};

} // namespace

CAudioSettingsDlg::CAudioSettingsDlg(wxWindow* parent)
    : CIconDialog(IDD, parent, "System Audio Settings")
{
    const int gap = Dlu(7, 0).x;
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "Quiz Tandry Music Setting");
    // The row controls are children of the static box, not of the dialog, as wxWidgets advises for
    // a wxStaticBoxSizer.
    wxWindow* box = group->GetStaticBox();
    auto* rows = new wxFlexGridSizer(3, gap / 2, gap);
    rows->AddGrowableCol(1);
    for (int i = 0; i < CAudioSettings::kShown; ++i)
    {
        m_checks[i] = new wxCheckBox(box, kIds[i].check, CAudioSettings::ItemName(i));
        m_paths[i] = new wxTextCtrl(box, kIds[i].path, wxString(), wxDefaultPosition, Dlu(170, 12),
                                    wxTE_READONLY);
        m_browse[i] = new CFormsButton(box, kIds[i].browse, "Browse...");
        rows->Add(m_checks[i], 0, wxALIGN_CENTER_VERTICAL);
        rows->Add(m_paths[i], 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
        rows->Add(m_browse[i]);
        // The index is captured by value, because the loop variable is gone by the time the
        // handler runs.
        m_checks[i]->Bind(wxEVT_CHECKBOX, [this, i](wxCommandEvent&) { OnCheck(i); });
        m_browse[i]->Bind(wxEVT_BUTTON, [this, i](wxCommandEvent&) { OnBrowse(i); });
    }
    group->Add(rows, 1, wxEXPAND | wxALL, gap / 2);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new CFormsButton(this, IDC_SAVE, "Save"), 0, wxRIGHT, gap);
    buttons->Add(new CFormsButton(this, IDC_CLOSE, "Close"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(group, 1, wxEXPAND | wxALL, gap);
    sizer->Add(buttons, 0, wxALIGN_CENTRE | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    FinishLayout(sizer);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickSave(); }, IDC_SAVE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickClose(); }, IDC_CLOSE);
    // Closing from the window frame takes the same way as the Close button, so unsaved changes are
    // asked about there too.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnClickClose(); });
    Bind(wxEVT_CHAR_HOOK, &CAudioSettingsDlg::OnCharHook, this);
    // Must come last: it fills the controls created above.
    OnInitDialog();
}

void CAudioSettingsDlg::OnInitDialog()
{
    // Without a database the rows keep their defaults: switched on, with empty paths.
    CAudioSettings::Rows rows;
    if (CAdoDatabase* db = theApp.GetDatabase())
        rows = CAudioSettings::Load(*db, theApp.GetMusicDir());
    ShowValues(rows);
    // Copied after loading, so a default path filled in for an empty stored value does not count
    // as a change on closing.
    m_saved = rows;
}

void CAudioSettingsDlg::ShowValues(const CAudioSettings::Rows& rows)
{
    for (int i = 0; i < CAudioSettings::kShown; ++i)
    {
        m_checks[i]->SetValue(rows[static_cast<size_t>(i)].on);
        // ChangeValue sets the text without raising a text event, unlike SetValue.
        m_paths[i]->ChangeValue(wxString::FromUTF8(rows[static_cast<size_t>(i)].path));
        m_browse[i]->Enable(rows[static_cast<size_t>(i)].on);
    }
}

CAudioSettings::Rows CAudioSettingsDlg::TakeValues() const
{
    CAudioSettings::Rows rows;
    for (int i = 0; i < CAudioSettings::kShown; ++i)
    {
        rows[static_cast<size_t>(i)].on = m_checks[i]->GetValue();
        // Turned back to UTF-8, the form in which ShowValues received the path, so an untouched
        // row compares equal to m_saved.
        rows[static_cast<size_t>(i)].path = std::string(m_paths[i]->GetValue().utf8_str());
    }
    return rows;
}

void CAudioSettingsDlg::OnCheck(int event)
{
    m_browse[event]->Enable(m_checks[event]->GetValue());
}

void CAudioSettingsDlg::OnBrowse(int event)
{
    CUiService::FileRequest request;
    request.title = "Open";
    request.defaultDir = theApp.GetMusicDir();
    request.defaultFile = "*.wav";
    request.wildcard = "(*.wav)|*.wav";
    const std::string path = CUiService::ChooseFile(request, this);
    // An empty path means nothing was chosen, and the old one stays. A new one is only in the text
    // box until Save stores it.
    if (!path.empty())
        m_paths[event]->ChangeValue(wxString::FromUTF8(path));
}

void CAudioSettingsDlg::OnClickSave()
{
    const CAudioSettings::Rows rows = TakeValues();
    CAdoDatabase* db = theApp.GetDatabase();
    // A failed write is reported by the database; the copies stay as they
    // were, so Close still asks.
    if (db && CAudioSettings::Save(*db, rows))
        m_saved = rows;
}

void CAudioSettingsDlg::OnClickClose()
{
    // The comparison comes first, so unchanged values close without a question. Switching a check
    // box off and on again counts as unchanged. An answer other than OK drops the edits.
    if (TakeValues() != m_saved &&
        CUiService::MessageId(IDS_SAVE_CHANGE, wxOK | wxCANCEL | wxICON_INFORMATION, this) == wxOK)
        OnClickSave();
    EndDialog(wxID_CANCEL);
}

// Sees keys before the focused control does; a key that is not skipped goes no further.
void CAudioSettingsDlg::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // Swallowed, so Escape does not close the dialog.
    if (key == WXK_ESCAPE)
        return;
    wxWindow* focus = FindFocus();
    // In a check box or path field Enter moves on to the next control; on a button it is passed on
    // below. A null focus gives false in both casts.
    const bool inRow = dynamic_cast<wxCheckBox*>(focus) || dynamic_cast<wxTextCtrl*>(focus);
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && inRow)
    {
        focus->Navigate();
        return;
    }
    event.Skip();
}
