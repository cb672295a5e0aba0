/*
 * Lets the teacher type or browse to a question bank, then imports it and saves the result next to
 * it. The paths live both in public strings and in the edit controls; the two Transfer methods
 * copy between them, and an import reads the controls before it uses the path. CPaperImport does
 * the building, and saving is tried only after it returns Finished. An import does not close the
 * dialog, so another bank can follow.
 */
#include "import/CXmlImportDlg.h"

#include "app/CResponseApp.h"
#include "import/CPaperBuilder.h"
#include "import/CPaperImport.h"
#include "office/pptx/CPptApplication.h"
#include "ui/CFormsButton.h"
#include "ui/CUiService.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

CXmlImportDlg::CXmlImportDlg(wxWindow* parent) : CIconDialog(IDD, parent, "Test File Import")
{
    const int gap = Dlu(7, 0).x;
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "XML Paper Import");
    auto* fields = new wxFlexGridSizer(3, gap / 2, gap);
    fields->AddGrowableCol(1);
    fields->Add(new wxStaticText(group->GetStaticBox(), wxID_ANY, "XML Test File Path:"), 0,
                wxALIGN_CENTER_VERTICAL);
    m_xmlEdit = new wxTextCtrl(group->GetStaticBox(), IDC_XML_PATH, wxString(), wxDefaultPosition,
                               Dlu(170, 12));
    fields->Add(m_xmlEdit, 1, wxEXPAND);
    fields->Add(new CFormsButton(group->GetStaticBox(), IDC_BROWSE, "Browse"));
    // The export path is kept for the dialog's data but never shown.
    auto* exportLabel = new wxStaticText(group->GetStaticBox(), wxID_ANY, "Export Paper Path:");
    m_exportEdit = new wxTextCtrl(group->GetStaticBox(), IDC_EXPORT_PATH, wxString(),
                                  wxDefaultPosition, Dlu(170, 12));
    exportLabel->Hide();
    m_exportEdit->Hide();
    fields->Add(exportLabel, 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(m_exportEdit, 1, wxEXPAND);
    // The grid fills row by row, three cells each: label, field, button. The second row has no
    // button, so an empty spacer takes its third cell.
    fields->AddSpacer(0);
    group->Add(fields, 1, wxEXPAND | wxALL, gap / 2);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new CFormsButton(this, IDC_IMPORT, "Import"), 0, wxRIGHT, gap);
    buttons->Add(new CFormsButton(this, IDC_CLOSE, "Close"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(group, 0, wxEXPAND | wxALL, gap);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    FinishLayout(sizer);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickBrowse(); }, IDC_BROWSE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickImport(); }, IDC_IMPORT);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); }, IDC_CLOSE);
    Bind(wxEVT_CHAR_HOOK, &CXmlImportDlg::OnCharHook, this);
}

bool CXmlImportDlg::TransferDataToWindow()
{
    // ChangeValue, unlike SetValue, sends no text event, so filling the fields does not look like
    // typing.
    m_xmlEdit->ChangeValue(wxString::FromUTF8(m_xmlPath));
    m_exportEdit->ChangeValue(wxString::FromUTF8(m_exportPath));
    return true;
}

bool CXmlImportDlg::TransferDataFromWindow()
{
    m_xmlPath = m_xmlEdit->GetValue().utf8_str().data();
    m_exportPath = m_exportEdit->GetValue().utf8_str().data();
    return true;
}

void CXmlImportDlg::OnCharHook(wxKeyEvent& event)
{
    // Enter in a path field moves on, as Tab does, instead of closing.
    const int key = event.GetKeyCode();
    wxWindow* focus = FindFocus();
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) &&
        (focus == m_xmlEdit || focus == m_exportEdit))
    {
        focus->Navigate();
        return;
    }
    // Every other key has to be passed on here, or typing, Tab and Escape would stop working in
    // the dialog.
    event.Skip();
}

void CXmlImportDlg::OnClickBrowse()
{
    CUiService::FileRequest request;
    request.wildcard = "XML Files (*.xml)|*.xml";
    request.defaultFile = "*.xml";
    std::string path = CUiService::ChooseFile(request, this);
    // An empty result leaves the current path and the fields as they were.
    if (path.empty())
        return;
    m_xmlPath = path;
    TransferDataToWindow();
}

void CXmlImportDlg::OnClickImport()
{
    if (!CPaperImport::CheckTemplate(this))
        return;
    // A path typed by hand is only in the control until now; without this copy the check below
    // would see the old m_xmlPath.
    TransferDataFromWindow();
    g_pptApp->SetVisible(1);
    if (m_xmlPath.empty())
    {
        CUiService::Message("You need to input XML Paper Path", wxOK | wxICON_INFORMATION, this);
        return;
    }
    // Declared outside the block so that it outlives it: the block ends the busy cursor before
    // SaveBesideBank can ask about replacing a file.
    CPaperImport::Result result;
    {
        wxBusyCursor wait;
        result = CPaperImport::Build(m_xmlPath, this);
    }
    if (result == CPaperImport::Finished)
        SaveBesideBank();
}

void CXmlImportDlg::SaveBesideBank()
{
    // The new quiz is kept beside its bank, like the panel's import; an
    // existing presentation is replaced only when the teacher agrees, and
    // otherwise stays open unsaved.
    const std::string target = CPaperBuilder::PresentationPathFor(m_xmlPath);
    if (CPaperImport::MayReplace(target, this))
        CPaperImport::SaveBuilt(target, this);
}
