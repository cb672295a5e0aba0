/*
 * Asks for the time a whole paper may take and, on OK, puts a valid time into the session. The
 * constructor builds the time edits, the source switch and the title part, then ends in
 * OnInitDialog, which resets the state and hides the last two. m_source steers OK: 0 commits the
 * time, 1 first writes the title into the loaded answer sheet, 2 first opens a paper template.
 * These paths meet in OnOK, which leaves the dialog open when the time is refused.
 */
#include "activity/launcher/CExamTimeDlg.h"

#include "activity/launcher/CAnswerSheetReader.h"
#include "activity/launcher/CExamTime.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "app/db/CAdoDatabase.h"
#include "ui/CFormsButton.h"
#include "ui/CUiService.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

CExamTimeDlg::CExamTimeDlg(wxWindow* parent) : CIconDialog(IDD, parent, "Exam Time Setting")
{
    SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    // Enter neither closes the dialog nor presses OK.
    SetKeyFilter(FilterEnter);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(m_fields.Create(this), 0, wxALL, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_okButton = new CFormsButton(this, IDC_OK, "OK");
    buttons->Add(m_okButton, 0, wxRIGHT, 8);
    buttons->Add(new CFormsButton(this, IDC_CANCEL, "Cancel"));
    left->Add(buttons, 0, wxALIGN_CENTRE | wxALL, 8);

    m_switchPart = new wxStaticBoxSizer(wxVERTICAL, this, "Switch");
    const char* choices[3] = {"Use a loaded PPT file", "Load an answer sheet",
                              "Create an excel paper"};
    for (int i = 0; i < 3; ++i)
    {
        // The IDs count up from IDC_USE_LOADED, so i = 2 gives 1417, IDC_CREATE_PAPER. The range
        // binding below needs the three values to stay consecutive. wxRB_GROUP on the first button
        // alone puts all three into one exclusive group.
        m_radios[i] = new wxRadioButton(this, IDC_USE_LOADED + i, choices[i], wxDefaultPosition,
                                        wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        m_switchPart->Add(m_radios[i], 0, wxALL, 2);
    }
    left->Add(m_switchPart, 0, wxEXPAND | wxALL, 4);

    auto* titleBox = new wxStaticBoxSizer(wxVERTICAL, this, "Set Test Title");
    auto addRow = [this, titleBox](const char* label, wxTextCtrl* edit)
    {
        titleBox->Add(new wxStaticText(this, wxID_ANY, label), 0, wxTOP, 4);
        titleBox->Add(edit, 0, wxEXPAND);
    };
    m_testId = new wxTextCtrl(this, IDC_TEST_ID);
    m_testTitle = new wxTextCtrl(this, IDC_TEST_TITLE);
    m_pathEdit = new wxTextCtrl(this, IDC_SHEET_PATH, "", wxDefaultPosition, Dlu(120, 24),
                                wxTE_MULTILINE | wxTE_READONLY);
    addRow("Test ID", m_testId);
    addRow("Test Title", m_testTitle);
    addRow("File Path", m_pathEdit);
    CExamTimeFields::FilterDigits(m_testId);
    m_titlePart = titleBox;

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(left);
    sizer->Add(titleBox, 0, wxEXPAND | wxALL, 8);
    FinishLayout(sizer);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickOk(); }, IDC_OK);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&)
        {
            // EndModal is valid only while the modal loop runs, so the guard covers a dialog that
            // is not shown modally.
            if (IsModal())
                EndModal(wxID_CANCEL);
        },
        IDC_CANCEL);
    Bind(
        wxEVT_RADIOBUTTON, [this](wxCommandEvent& e) { OnSourceChoice(e.GetId()); }, IDC_USE_LOADED,
        IDC_CREATE_PAPER);
    Bind(
        wxEVT_TEXT, [this](wxCommandEvent&) { UpdateOkFromTitle(); }, IDC_TEST_ID);
    Bind(
        wxEVT_TEXT, [this](wxCommandEvent&) { UpdateOkFromTitle(); }, IDC_TEST_TITLE);
    Bind(wxEVT_INIT_DIALOG,
         [this](wxInitDialogEvent& event)
         {
             OnInitDialog();
             event.Skip();
         });
    // The setup runs here so that the dialog is usable before it is shown. Showing it modally
    // sends wxEVT_INIT_DIALOG and runs the setup again, so it must bear being repeated.
    OnInitDialog();
}

// Resets the minutes to 30 and the source to the loaded quiz. m_hours and m_seconds keep what they
// hold, so a fresh dialog shows 0:30:0.
void CExamTimeDlg::OnInitDialog()
{
    m_minutes = 30;
    m_source = 0;
    m_fields.Set(m_hours, m_minutes, m_seconds);
    m_fields.Edit(CExamTimeFields::IDC_HOURS)->SelectAll();
    m_okButton->Enable(true);
    m_testId->SetMaxLength(4);
    m_testTitle->SetMaxLength(50);
    m_radios[0]->SetValue(true);
    // As shipped the switch is hidden and the window cut down to its time part.
    m_switchPart->ShowItems(false);
    ShowTitlePart(false);
}

void CExamTimeDlg::ShowTitlePart(bool show)
{
    // The order matters: hidden items must give up their space before Fit sizes the window, and
    // Centre depends on the new size.
    m_titlePart->ShowItems(show);
    m_cutDown = !show;
    Layout();
    Fit();
    Centre();
}

// Runs on wxEVT_TEXT from the two title edits, so once either is typed in, OK needs both an ID and
// a title.
void CExamTimeDlg::UpdateOkFromTitle()
{
    m_okButton->Enable(!m_testId->GetValue().empty() && !m_testTitle->GetValue().empty());
}

void CExamTimeDlg::OnClickOk()
{
    if (m_source == 2)
        CreateExcelPaper();
    else
        OnOK();
}

void CExamTimeDlg::OnOK()
{
    m_hours = m_fields.Hours();
    m_minutes = m_fields.Minutes();
    m_seconds = m_fields.Seconds();
    // The workbook is opened like a database and the title goes into the first record of Main. A
    // sheet that does not open or has no records is passed over without a message, and the time is
    // still committed.
    if (m_source == 1 && !m_sheetPath.empty())
    {
        CAdoDatabase sheet;
        sheet.SetDatabasePath(m_sheetPath + ";Extended Properties='Excel 8.0;HDR=Yes'");
        if (sheet.Open())
        {
            if (sheet.OpenSql("SELECT * FROM [Main$];") && sheet.GetRecordCount() > 0)
            {
                sheet.MoveFirst();
                sheet.SetString("TestID", m_testId->GetValue().utf8_string());
                sheet.SetString("TestTitle", m_testTitle->GetValue().utf8_string());
                sheet.Update();
                sheet.CloseRecordset();
            }
            sheet.Close();
        }
    }
    if (!m_fields.CommitExamTime(this))
        return;
    if (IsModal())
        EndModal(wxID_OK);
}

void CExamTimeDlg::CreateExcelPaper()
{
    // An empty path means that no paper was made; the dialog then stays open with its choice
    // unchanged.
    if (CExamTime::OpenPaperTemplate(theApp.GetTemplateDir(), theApp.GetUserPaperDir()).empty())
        return;
    OnOK();
}

void CExamTimeDlg::OnSourceChoice(int id)
{
    switch (id)
    {
    case IDC_USE_LOADED:
    case IDC_CREATE_PAPER:
        m_source = id == IDC_USE_LOADED ? 0 : 2;
        m_okButton->Enable(true);
        if (!m_cutDown)
            ShowTitlePart(false);
        break;
    case IDC_LOAD_SHEET:
        m_source = 1;
        // OK stays off until the sheet supplies a title or the user types both an ID and a title.
        // Choosing another source turns it on again.
        m_okButton->Enable(false);
        if (LoadAnswerSheet() == 1)
        {
            m_radios[0]->Enable(false);
            if (m_cutDown)
                ShowTitlePart(true);
        }
        break;
    default:
        break;
    }
}

int CExamTimeDlg::LoadAnswerSheet()
{
    CUiService::FileRequest request;
    request.wildcard = "Answer sheet file(*.sep)|*.sep";
    request.defaultFile = "*.sep";
    request.overwritePrompt = false;
    const std::string path = CUiService::ChooseFile(request, this);
    if (path.empty())
        return 0;
    m_sheetPath = path;
    m_pathEdit->ChangeValue(wxString::FromUTF8(path));
    const CAnswerSheetReader::Result result = CAnswerSheetReader::Read(
        path, CAnswerSheetReader::ExamTime, theApp.GetHostType(), g_quizSession, nullptr);
    if (result.hasTitle)
    {
        // ChangeValue sends no wxEVT_TEXT, so UpdateOkFromTitle does not run and OK has to be
        // enabled here directly.
        m_testId->ChangeValue(wxString::FromUTF8(result.testId));
        m_testTitle->ChangeValue(wxString::FromUTF8(result.testTitle));
        m_okButton->Enable(true);
    }
    return result.read ? 1 : 0;
}
