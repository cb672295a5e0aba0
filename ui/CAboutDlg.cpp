/*
 * Builds the About box in its constructor: an icon, the version line over the notice, and an OK
 * button in one row. The version line is put together by a static method, so the same text can be
 * had without opening the dialog. The button and the Enter key are both given wxID_OK as the
 * result.
 */
#include "ui/CAboutDlg.h"

#include "res/StringTable.h"
#include "ui/CFormsButton.h"
#include "ui/CResBitmaps.h"

#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

CAboutDlg::CAboutDlg(wxWindow* parent) : CIconDialog(IDD, parent, "About Ravona")
{
    // Set before the controls are made, since children take over the parent's font when they are
    // created.
    SetFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS));
    m_version = VersionText();

    auto* icon = new wxStaticBitmap(this, wxID_ANY, CResBitmaps::Load(IDI_APPLICATION_ICON));
    m_versionText = new wxStaticText(this, IDC_VERSION, wxString::FromUTF8(m_version));
    auto* notice = new wxStaticText(this, IDC_NOTICE, "Copyright (C) Velm. All rights reserved.");
    m_okButton = new CFormsButton(this, IDC_OK, "OK");
    m_okButton->SetPicture(CResBitmaps::Load(IDB_BUTTON_OK));

    const int gap = Dlu(7, 0).x;
    auto* texts = new wxBoxSizer(wxVERTICAL);
    texts->Add(m_versionText, 0, wxBOTTOM, gap);
    texts->Add(notice);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(icon, 0, wxRIGHT, gap);
    // The texts take the spare width, which keeps the OK button at the right edge.
    row->Add(texts, 1, wxALIGN_CENTRE_VERTICAL | wxRIGHT, gap);
    row->Add(m_okButton, 0, wxALIGN_TOP);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(row, 1, wxEXPAND | wxALL, gap);
    FinishLayout(sizer);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndDialog(wxID_OK); }, IDC_OK);
    EndOnEnter(wxID_OK);
}

std::string CAboutDlg::VersionText()
{
    return CStringTable::Load(IDS_APP_TITLE_CAPTION) + " " + kVersion;
}
