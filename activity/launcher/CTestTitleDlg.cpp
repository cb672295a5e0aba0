/*
 * Lets the user edit the test ID and memo of the current quiz, next to its teacher, subject and
 * title, which are read-only. OnInitDialog, called at the end of the constructor, loads the values
 * from the quiz presentation when m_quizKind is 1 and otherwise from a sheet file, through
 * CTestTitleStore. The values live in text members: ShowMembers copies them to the edits and
 * ReadMembers takes the editable ones back. OK writes them to the same kind of source and then to
 * g_quizSession, while Cancel empties them.
 */
#include "activity/launcher/CTestTitleDlg.h"

#include "activity/launcher/CAnswerSheetReader.h"
#include "activity/launcher/CExamTimeFields.h"
#include "activity/launcher/CTestTitleStore.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "app/CommonUtils.h"
#include "app/db/CAdoDatabase.h"
#include "office/package/TextCase.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptPresentations.h"
#include "res/StringTable.h"
#include "ui/CFormsButton.h"
#include "ui/CUiService.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <thread>

namespace
{

constexpr unsigned IDS_TITLE_TOO_LONG = 44;
constexpr unsigned IDS_SETUP_FAILED = 132;
// Counted in characters of the edit's text, not in UTF-8 bytes.
constexpr size_t kMemoLimit = 50;

// The name of row `no` of a teacher or subject table, "" when it has none.
std::string NameOf(const char* table, const char* key, const char* field, int no)
{
    CAdoDatabase* db = theApp.GetDatabase();
    if (!db)
        return "";
    // The table, key and field names are joined into the statement, so they must be constants from
    // the code; only the row number goes in as a parameter.
    if (!db->OpenSql(std::string("select * from [") + table + "] WHERE " + key + "=?", {no}))
    {
        CUiService::MessageId(IDS_CANNOT_OPEN_RECORDSET, wxOK | wxICON_INFORMATION);
        return "";
    }
    // The recordset is closed only after the name has been copied out. A number without a row
    // gives "" and no message.
    const std::string name = db->GetRecordCount() ? db->GetString(field) : "";
    db->CloseRecordset();
    return name;
}

void NoQuotes(wxTextCtrl* edit)
{
    edit->Bind(wxEVT_CHAR,
               [](wxKeyEvent& event)
               {
                   // Key codes from WXK_START up, such as the arrows, pass straight on; lower
                   // codes pass only when FilterNoQuote returns something other than 0.
                   if (event.GetKeyCode() >= WXK_START || FilterNoQuote(event.GetKeyCode()) != 0)
                       event.Skip();
               });
}

} // namespace

CTestTitleDlg::CTestTitleDlg(wxWindow* parent) : CIconDialog(IDD, parent, "Set Test Title")
{
    SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    struct Field
    {
        int id;
        const char* label;
        long style;
    };
    // The order fixes the meaning of m_edits: 0 ID, 1 teacher, 2 subject, 3 title, 4 memo.
    // ShowMembers, ReadMembers and OnInitDialog use these indexes, so a reordering must change
    // them all.
    const Field fields[5] = {{IDC_TEST_ID, "Test ID:", 0},
                             {IDC_TEACHER, "Teacher Name:", wxTE_READONLY},
                             {IDC_SUBJECT, "Subject Name:", wxTE_READONLY},
                             {IDC_TITLE, "Test Title:", wxTE_READONLY},
                             {IDC_MEMO, "Memo:", wxTE_MULTILINE}};
    auto* grid = new wxFlexGridSizer(2, 4, 8);
    grid->AddGrowableCol(1);
    for (int i = 0; i < 5; ++i)
    {
        grid->Add(new wxStaticText(this, wxID_ANY, fields[i].label), 0, wxALIGN_CENTRE_VERTICAL);
        m_edits[i] = new wxTextCtrl(this, fields[i].id, "", wxDefaultPosition,
                                    Dlu(150, i == 4 ? 36 : 12), fields[i].style);
        grid->Add(m_edits[i], 0, wxEXPAND);
    }
    CExamTimeFields::FilterDigits(m_edits[0]);
    NoQuotes(m_edits[3]);
    NoQuotes(m_edits[4]);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new CFormsButton(this, IDC_OK, "OK"), 0, wxRIGHT, 8);
    buttons->Add(new CFormsButton(this, IDC_CANCEL, "Cancel"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxEXPAND | wxALL, 8);
    sizer->Add(buttons, 0, wxALIGN_CENTRE | wxALL, 8);
    FinishLayout(sizer);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickOk(); }, IDC_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickCancel(); }, IDC_CANCEL);
    // Must follow the creation of the edits, which it fills and limits.
    OnInitDialog();
}

void CTestTitleDlg::ShowMembers()
{
    // The pointers stand in the order of m_edits, so that one index serves both arrays.
    const std::string* texts[5] = {&m_testIdText, &m_teacherNameText, &m_subjectNameText,
                                   &m_testTitleText, &m_memoText};
    for (int i = 0; i < 5; ++i)
        m_edits[i]->ChangeValue(wxString::FromUTF8(*texts[i]));
}

void CTestTitleDlg::ReadMembers()
{
    // The title is the quiz file's name, shown read-only (and cut to the
    // edit's length): the member keeps it whole.
    m_testIdText = m_edits[0]->GetValue().utf8_string();
    m_memoText = m_edits[4]->GetValue().utf8_string();
}

std::shared_ptr<CPptPresentation> CTestTitleDlg::QuizPresentation() const
{
    auto app = CPptApplication::Running();
    if (!app)
        return nullptr;
    // The quiz is recognised by its full name, ignoring case, whichever presentation is active.
    // The result is null when the engine is not running or the quiz is not open in it, and callers
    // must test for that.
    const std::string wanted = theApp.GetQuizPresentation();
    CPptPresentations presentations = app->GetPresentations();
    for (int i = 1; i <= presentations.GetCount(); ++i)
        if (EqualNoCase(presentations.Item(i)->GetFullName(), wanted))
            return presentations.Item(i);
    return nullptr;
}

void CTestTitleDlg::OnInitDialog()
{
    // Comes before the NameOf calls below, which query this database.
    if (CAdoDatabase* db = theApp.GetDatabase(); db && !db->IsOpened())
        db->Open();
    m_edits[3]->SetMaxLength(50);
    // A multi-line edit has no length limit of its own here.
    m_edits[4]->Bind(wxEVT_TEXT,
                     [edit = m_edits[4]](wxCommandEvent& event)
                     {
                         event.Skip();
                         // ChangeValue sends no wxEVT_TEXT, so cutting the text does not call this
                         // handler again; SetValue would. A paste of 60 characters is cut to the
                         // first 50.
                         if (edit->GetValue().length() > kMemoLimit)
                             edit->ChangeValue(edit->GetValue().Left(kMemoLimit));
                     });
    m_edits[0]->SetMaxLength(4);
    m_teacherNameText = NameOf("TEACHER", "TEACHER_NO", "TEACHER_NAME", g_quizSession.m_teacherNo);
    m_subjectNameText = NameOf("SUBJECT", "SUBJECT_NO", "SUBJECT_NAME", g_quizSession.m_subjectNo);
    // Shows the teacher and subject names already now, since the path for a quiz that is not
    // loaded returns without showing anything more.
    ShowMembers();
    // Remembered so that OnClickOk writes to the same kind of source that was read here, even if
    // the application's value changes meanwhile.
    m_quizKind = theApp.m_quizKind;
    if (m_quizKind == 1)
    {
        if (!theApp.m_quizLoaded)
            return;
        m_testTitleText = GetFileTitleOnly(theApp.GetQuizPresentation());
        // Only the quiz presentation is read: no other one is touched.
        if (auto presentation = QuizPresentation())
        {
            const CTestTitleStore::Values values = CTestTitleStore::ReadSlideBoxes(*presentation);
            m_testIdText = values.testId;
            m_memoText = values.memo;
        }
        ShowMembers();
        return;
    }
    // For any other kind the values come from the sheet file. After a failed read the user is
    // told, and the dialog still opens with the title taken from the file name.
    CTestTitleStore::Values values;
    if (!CTestTitleStore::ReadSheetCells(theApp.m_quizFileName, values))
        CUiService::Message("Can not open file: " + theApp.m_quizFileName + ".",
                            wxOK | wxICON_INFORMATION, this);
    m_testIdText = values.testId;
    m_testTitleText = GetFileTitleOnly(theApp.m_quizFileName);
    m_memoText = values.memo;
    ShowMembers();
}

void CTestTitleDlg::OnClickOk()
{
    ReadMembers();
    // Apostrophes are removed here as well, because the title comes from a file name and never
    // passed the key filter, and pasted text does not pass it either. ShowMembers then displays
    // what will be stored.
    m_testTitleText = CAnswerSheetReader::WithoutApostrophes(m_testTitleText);
    m_memoText = CAnswerSheetReader::WithoutApostrophes(m_memoText);
    ShowMembers();
    const CTestTitleStore::Values values{m_testIdText, m_testTitleText, m_memoText};
    // Checked before anything is written, so a refusal leaves the source and the session untouched
    // and the dialog open.
    if (CTestTitleStore::TooLong(values))
    {
        CUiService::MessageId(IDS_TITLE_TOO_LONG, wxOK | wxICON_INFORMATION, this);
        return;
    }
    if (m_quizKind == 1)
    {
        // The presentation is looked up again rather than kept from OnInitDialog, as it may have
        // been closed since.
        auto presentation = QuizPresentation();
        if (!presentation)
            CUiService::MessageId(IDS_SETUP_FAILED, wxOK | wxICON_INFORMATION, this);
        else
            CTestTitleStore::WriteSlideBoxes(*presentation, values);
    }
    else if (CTestTitleStore::WriteSheetCells(theApp.m_quizFileName, values))
        g_quizSession.m_titleText = m_testTitleText;
    // The session takes the ID and title whatever came of the write above; only m_titleText
    // depends on a successful sheet write.
    g_quizSession.m_testId = m_testIdText;
    g_quizSession.m_testTitle = m_testTitleText;
    g_quizSession.m_testTitleCopy = m_testTitleText;
    if (IsModal())
        EndModal(wxID_OK);
}

void CTestTitleDlg::OnClickCancel()
{
    // Code that reads the members after a cancel finds empty texts instead of half-edited ones.
    // The session and the quiz source are not touched.
    m_testIdText.clear();
    m_testTitleText.clear();
    m_memoText.clear();
    ShowMembers();
    if (IsModal())
        EndModal(wxID_CANCEL);
}
