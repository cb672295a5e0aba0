/*
 * Runs a dialog that asks for an exam time and can also take a test number and title from an
 * answer sheet. The constructor creates the controls, binds the handlers and then calls
 * OnInitDialog itself, so the fields are filled before the dialog is shown. OK puts the time
 * through m_fields.CommitExamTime and closes only when that succeeds, while Browse reads a sheet
 * with g_quizSession and copies the outcome into the edits and members. OnSourceChoice and
 * EnableSheetControls decide which controls are usable.
 */
#include "activity/launcher/CStandardAnswerImportDlg.h"

#include "activity/launcher/CAnswerSheetReader.h"
#include "activity/launcher/CExamTime.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "app/CommonUtils.h"
#include "ui/CFormsButton.h"
#include "ui/CUiService.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>

CStandardAnswerImportDlg::CStandardAnswerImportDlg(wxWindow* parent)
    : CIconDialog(IDD, parent, "Standard Exam Answer Import")
{
    SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    // Neither Enter nor Esc closes it; Close and the close box do.
    SetKeyFilter(FilterEnterAndEsc);

    auto* timeBox = new wxStaticBoxSizer(wxVERTICAL, this, "Set Time");
    timeBox->Add(m_fields.Create(this), 0, wxALL, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* okColumn = new wxBoxSizer(wxVERTICAL);
    m_okButton = new CFormsButton(this, IDC_OK, "OK");
    okColumn->Add(m_okButton);
    auto* small = new wxBoxSizer(wxHORIZONTAL);
    m_browseButton = new CFormsButton(this, IDC_BROWSE, "Browse");
    small->Add(m_browseButton);
    small->Add(new CFormsButton(this, IDC_CREATE, "Create"));
    okColumn->Add(small);
    buttons->Add(okColumn, 0, wxRIGHT, 8);
    buttons->Add(new CFormsButton(this, IDC_CLOSE, "Close"));
    timeBox->Add(buttons, 0, wxALIGN_CENTRE | wxALL, 8);

    auto* sheet = new wxBoxSizer(wxVERTICAL);
    auto* switchBox = new wxStaticBoxSizer(wxVERTICAL, this, "Switch");
    m_radios[0] = new wxRadioButton(this, IDC_USE_LOADED, "Use a loaded PPT file",
                                    wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_radios[1] = new wxRadioButton(this, IDC_LOAD_SHEET, "Load an answer sheet");
    switchBox->Add(m_radios[0]);
    switchBox->Add(m_radios[1]);
    sheet->Add(switchBox, 0, wxEXPAND);
    auto* pathBox = new wxStaticBoxSizer(wxVERTICAL, this, "File path");
    pathBox->Add(new wxStaticText(this, wxID_ANY, "File Path:"));
    m_pathEdit = new wxTextCtrl(this, IDC_SHEET_PATH);
    pathBox->Add(m_pathEdit, 0, wxEXPAND);
    sheet->Add(pathBox, 0, wxEXPAND);
    auto* titleBox = new wxStaticBoxSizer(wxVERTICAL, this, "Set Test Title");
    m_testId = new wxTextCtrl(this, IDC_TEST_ID);
    m_testTitle = new wxTextCtrl(this, IDC_TEST_TITLE);
    m_memoEdit = new wxTextCtrl(this, IDC_MEMO);
    for (auto [label, edit] : {std::pair<const char*, wxTextCtrl*>{"Test ID:", m_testId},
                               {"Test Title:", m_testTitle},
                               {"Memo:", m_memoEdit}})
    {
        titleBox->Add(new wxStaticText(this, wxID_ANY, label));
        titleBox->Add(edit, 0, wxEXPAND);
    }
    sheet->Add(titleBox, 0, wxEXPAND);
    // Kept so that OnInitDialog can hide the whole column in one call; the outer sizer owns it
    // once it is added below.
    m_sheetPart = sheet;
    CExamTimeFields::FilterDigits(m_testId);
    m_testTitle->Bind(wxEVT_CHAR,
                      [](wxKeyEvent& event)
                      {
                          // Skip lets the key reach the edit, and without it the key is swallowed.
                          // Codes from WXK_START up are keys such as the arrows, not characters,
                          // so they bypass the character filter.
                          if (event.GetKeyCode() >= WXK_START ||
                              FilterNoQuote(event.GetKeyCode()) != 0)
                              event.Skip();
                      });

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(timeBox, 0, wxALL, 8);
    sizer->Add(sheet, 0, wxALL, 8);
    FinishLayout(sizer);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickOk(); }, IDC_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickBrowse(); }, IDC_BROWSE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickCreate(); }, IDC_CREATE);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&)
        {
            // EndModal may only be called while the dialog runs modally, so the button does
            // nothing otherwise.
            if (IsModal())
                EndModal(wxID_CANCEL);
        },
        IDC_CLOSE);
    // One range binding serves both radio buttons, which relies on their ids, 1415 and 1416,
    // staying adjacent.
    Bind(
        wxEVT_RADIOBUTTON, [this](wxCommandEvent& e) { OnSourceChoice(e.GetId()); }, IDC_USE_LOADED,
        IDC_LOAD_SHEET);
    // Must stay after the controls are created, since it uses the edits, the radio buttons,
    // m_browseButton and m_sheetPart.
    OnInitDialog();
}

void CStandardAnswerImportDlg::OnInitDialog()
{
    m_testId->SetMaxLength(4);
    m_testTitle->SetMaxLength(50);
    // Hours and seconds still hold their initial 0, so the fields open at 0 h 30 min 0 s.
    m_minutes = 30;
    m_source = 0;
    m_fields.Set(m_hours, m_minutes, m_seconds);
    m_radios[0]->SetValue(true);
    // As shipped only the time part is offered.
    m_sheetPart->ShowItems(false);
    for (wxWindow* w : {static_cast<wxWindow*>(m_radios[0]), static_cast<wxWindow*>(m_radios[1]),
                        static_cast<wxWindow*>(m_pathEdit), static_cast<wxWindow*>(m_memoEdit)})
        w->Enable(false);
    EnableSheetControls(false);
    // FinishLayout ran while the sheet column was still visible, so the dialog is laid out and
    // shrunk again after hiding it.
    Layout();
    Fit();
}

void CStandardAnswerImportDlg::EnableSheetControls(bool enable)
{
    // Disabling also discards the entries: the ID returns to "0", which OnClickBrowse treats as no
    // test number. Enabling leaves the texts as they are.
    if (!enable)
    {
        m_testId->ChangeValue("0");
        m_testTitle->ChangeValue("");
    }
    m_browseButton->Enable(enable);
    m_testId->Enable(enable);
    m_testTitle->Enable(enable);
}

void CStandardAnswerImportDlg::OnClickOk()
{
    // The members are taken before the time is checked. When CommitExamTime refuses it they hold
    // the refused entry, and the dialog stays open for another try.
    m_hours = m_fields.Hours();
    m_minutes = m_fields.Minutes();
    m_seconds = m_fields.Seconds();
    if (!m_fields.CommitExamTime(this))
        return;
    if (IsModal())
        EndModal(wxID_OK);
}

void CStandardAnswerImportDlg::OnSourceChoice(int id)
{
    // Choosing the sheet blocks OK until OnClickBrowse finds a usable test ID; going back to the
    // loaded PPT allows it at once and clears the ID and title.
    m_source = id == IDC_LOAD_SHEET ? 1 : 0;
    EnableSheetControls(m_source == 1);
    m_okButton->Enable(m_source == 0);
}

void CStandardAnswerImportDlg::OnClickBrowse()
{
    CUiService::FileRequest request;
    request.wildcard = "Answer sheet file(*.sep)|*.sep";
    request.overwritePrompt = false;
    // An empty path means no file was chosen, and the handler leaves before anything is changed.
    const std::string path = CUiService::ChooseFile(request, this);
    if (path.empty())
        return;
    // From here on the choice of a loaded PPT can no longer be picked in this dialog.
    m_radios[0]->Enable(false);
    m_sheetPath = path;
    m_pathEdit->ChangeValue(wxString::FromUTF8(path));
    const CAnswerSheetReader::Result result = CAnswerSheetReader::Read(
        path, CAnswerSheetReader::StandardAnswer, theApp.GetHostType(), g_quizSession, nullptr);
    // Without a title in the result the edits keep what they showed before.
    if (result.hasTitle)
    {
        m_testId->ChangeValue(wxString::FromUTF8(result.testId));
        m_testTitle->ChangeValue(wxString::FromUTF8(result.testTitle));
    }
    // The dialog takes the exam time and refreshes its fields whatever the
    // reading gave.
    g_quizSession.m_examHours = m_fields.Hours();
    g_quizSession.m_examMinutes = m_fields.Minutes();
    g_quizSession.m_examSeconds = m_fields.Seconds();
    m_sheetTitle = g_quizSession.m_testTitle;
    // atoi drops leading zeros and gives 0 for an empty text: "0012" becomes 12.
    m_testNumber = std::atoi(g_quizSession.m_testId.c_str());
    const wxString id = m_testId->GetValue();
    // The text in the edit decides, not m_testNumber: "12" enables OK, while an empty text or "0"
    // keeps it disabled.
    m_okButton->Enable(!id.empty() && id != "0");
}

void CStandardAnswerImportDlg::OnClickCreate()
{
    CExamTime::OpenPaperTemplate(theApp.GetTemplateDir(), theApp.GetUserPaperDir());
}
