/*
 * Asks at the end of an activity whether to save it, and under which name. Buttons, keyboard and
 * the teacher's remote, polled by a timer, all lead to OnClickOk or OnClickCancel. Saving hands
 * the session and the input to a results writer; leaving first needs a confirmation.
 * m_confirmState links that question with the polling: 0 when none is open, 1 while it is open, 2
 * once the remote has confirmed it. Both ways out clear the session's title and counts and finish
 * through End.
 */
#include "activity/runner/CSaveActivityDlg.h"

#include "activity/runner/CActivityResultsWriter.h"
#include "activity/runner/CPictureExport.h"
#include "activity/runner/CSaveActivityModel.h"
#include "activity/runner/RunModes.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "host/CRemoteInputEmulator.h"
#include "host/CSerialPort.h"
#include "res/StringTable.h"
#include "roster/RosterDialogEnd.h"
#include "ui/CFormsButton.h"
#include "ui/CMessageDlg.h"
#include "ui/CResBitmaps.h"
#include "ui/CUiService.h"

#include <filesystem>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace
{
constexpr unsigned kIdsSaveFailed = 61401;
constexpr unsigned kIdsExportFailed = 61402;

// The detail is passed as an argument and never as the format, so a percent sign in an error text
// is printed as it is.
std::string Format(unsigned id, const std::string& detail)
{
    return wxString::Format(wxString::FromUTF8(LoadResString(id)), wxString::FromUTF8(detail))
        .utf8_string();
}
} // namespace

// A null database, session or port means the application's own. Database and port can still be
// null after that: OnClickOk then reports an error, and StartPolling leaves the timer off.
CSaveActivityDlg::CSaveActivityDlg(wxWindow* parent, const CRunResultsInput& input,
                                   CAdoDatabase* database, CQuizSession* session, CHostPort* port)
    : CIconDialog(IDD, parent, "Save Activity Name"), m_input(input),
      m_database(database ? database : theApp.GetDatabase()),
      m_session(session ? *session : g_quizSession),
      m_port(port ? port : static_cast<CHostPort*>(theApp.GetHostPort())), m_timer(this),
      m_pointerKey([](int code) { g_remoteInput.HandleKey(static_cast<unsigned>(code)); })
{
    auto* prompt =
        new wxStaticText(this, IDC_PROMPT, "This activity has finished, do you want to save it?");
    auto* nameLabel = new wxStaticText(this, IDC_NAME_LABEL, "Activity Name To Be Saved:");
    m_nameEdit =
        new wxTextCtrl(this, IDC_NAME, wxEmptyString, wxDefaultPosition, wxSize(Dlu(180, 0).x, -1));
    // Limits what can be typed; TransferDataFromWindow cuts to the same number of characters once
    // more when the name is read.
    m_nameEdit->SetMaxLength(CSaveActivityModel::kNameChars);
    m_okButton = new CFormsButton(this, IDC_OK, "\"F1\"OK");
    m_okButton->SetPicture(CResBitmaps::Load(IDB_BUTTON_OK));
    m_exportButton = new CFormsButton(this, IDC_EXPORT_PICTURES, "Export Pictures");
    m_cancelButton = new CFormsButton(this, IDC_CANCEL, "\"F2\"Cancel");
    m_cancelButton->SetPicture(CResBitmaps::Load(IDB_BUTTON_CANCEL));
    auto* separator = new wxStaticLine(this, IDC_SEPARATOR);

    const int gap = Dlu(7, 0).x;
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_okButton, 1, wxRIGHT, gap);
    buttons->Add(m_exportButton, 1, wxRIGHT, gap);
    buttons->Add(m_cancelButton, 1);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(prompt, 0, wxALL, gap);
    sizer->Add(nameLabel, 0, wxLEFT | wxRIGHT, gap);
    sizer->Add(m_nameEdit, 0, wxEXPAND | wxALL, gap);
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    sizer->Add(separator, 0, wxEXPAND);
    FinishLayout(sizer);
    CentreOnScreen();

    ClickOnKey(WXK_F1, IDC_OK);
    ClickOnKey(WXK_F2, IDC_CANCEL);

    Bind(wxEVT_INIT_DIALOG,
         [this](wxInitDialogEvent&)
         {
             OnInitDialog();
             m_nameEdit->SetFocus();
         });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickOk(); }, IDC_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickCancel(); }, IDC_CANCEL);
    // Esc asks too: leaving without the question would lose the results.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickCancel(); }, wxID_CANCEL);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickExportPictures(); }, IDC_EXPORT_PICTURES);
    Bind(wxEVT_CLOSE_WINDOW, &CSaveActivityDlg::OnClose, this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTimer(); });
    // The hook sees Enter before the focused control does and does not pass it on, so Enter saves
    // even when the Cancel button has the focus.
    Bind(wxEVT_CHAR_HOOK,
         [this](wxKeyEvent& event)
         {
             if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER)
                 OnClickOk();
             else
                 event.Skip();
         });
}

CSaveActivityDlg::~CSaveActivityDlg()
{
    m_timer.Stop();
}

// Pictures can be exported only after a free-style activity. The proposed name depends on mode,
// host and quiz, and the proposal also decides whether the teacher may edit it. Polling starts
// last, when state and name are set.
void CSaveActivityDlg::OnInitDialog()
{
    m_confirmState = 0;
    m_hostFamily = m_input.m_hostFamily;
    m_exportButton->Enable(m_input.m_freeStyle != 0);
    auto proposal = CSaveActivityModel::ProposeName(m_session.m_activityMode, m_input.m_groupMode,
                                                    m_input.m_hostType, m_input.m_quizKind,
                                                    m_input.m_quizFilePath, m_session.m_titleText);
    m_nameFromTitle = proposal.nameFromTitle;
    m_name = proposal.name;
    m_nameEdit->ChangeValue(wxString::FromUTF8(m_name));
    m_nameEdit->Enable(proposal.nameEnabled);
    StartPolling();
}

// Also called to resume after a failed save or a refused leave. Without a port the dialog works by
// mouse and keyboard alone.
void CSaveActivityDlg::StartPolling()
{
    m_timerId = m_hostFamily == 2 ? TIMER_MT620 : TIMER_MT310;
    if (m_port)
        m_timer.Start(POLL_MS);
}

bool CSaveActivityDlg::TransferDataFromWindow()
{
    m_name = CActivityResultsWriter::CutChars(m_nameEdit->GetValue().utf8_string(),
                                              CSaveActivityModel::kNameChars);
    return true;
}

void CSaveActivityDlg::ClearActivityTitle()
{
    m_session.m_titleText.clear();
}

// The timer stops first, so that no tick handles a remote key while the dialog is closing.
void CSaveActivityDlg::End(int code)
{
    m_timer.Stop();
    EndRosterDialog(*this, code);
}

void CSaveActivityDlg::OnClickOk()
{
    // Checked before anything changes, so the dialog stays open with its timer still running.
    if (!m_database)
    {
        CUiService::Message(Format(kIdsSaveFailed, "The database is not open."),
                            wxOK | wxICON_ERROR, this);
        return;
    }
    TransferDataFromWindow();
    // No remote key may start a second save or a leave while this one runs; a failed save starts
    // the polling again.
    m_timer.Stop();
    // The name flag goes into a copy, so m_input stays as it was given for another try.
    CRunResultsInput input = m_input;
    input.m_nameFromTitle = m_nameFromTitle;
    CActivityResultsWriter writer(*m_database, m_session, input);
    bool saved;
    {
        wxBusyCursor wait;
        const std::string& mode = m_session.m_activityMode;
        // A grouping is saved without the name; roll call and all other modes take it.
        if (RunModes::Is(mode, RunModes::QuickGrouping))
            saved = writer.SaveGrouping();
        else if (RunModes::Is(mode, RunModes::RollCall))
            saved = writer.SaveRollCall(m_name);
        else
            saved = writer.SaveResults(m_name);
    }
    if (!saved)
    {
        // Everything stays as it was, so the teacher can try again.
        CUiService::Message(Format(kIdsSaveFailed, writer.GetError()), wxOK | wxICON_ERROR, this);
        StartPolling();
        return;
    }
    // Reached only after a successful save. Clearing the title and counts any earlier would leave
    // a second try without them.
    ClearActivityTitle();
    m_session.m_itemCount = 0;
    m_session.m_questionCount = 0;
    End(wxID_OK);
}

// The polling timer goes on ticking inside the modal question, and OnTimer may answer it. State 1
// must therefore be set before the question opens, as that is how OnTimer knows where a key
// belongs. An OK by mouse arrives as the return code; one from the remote also leaves state 2.
bool CSaveActivityDlg::ConfirmLeave()
{
    m_confirmState = 1;
    CMessageDlg question(this);
    m_confirmDlg = &question;
    int answer = CUiService::RunModal(question);
    // The question lives on this method's stack, so the pointer must be gone before OnTimer can
    // use it again.
    m_confirmDlg = nullptr;
    bool confirmed = answer == wxID_OK || m_confirmState == 2;
    m_confirmState = 0;
    return confirmed;
}

void CSaveActivityDlg::OnClickCancel()
{
    if (!ConfirmLeave())
    {
        // Staying in the dialog needs the remote again, but a timer that still runs is left alone.
        if (!m_timer.IsRunning())
            StartPolling();
        return;
    }
    ClearActivityTitle();
    m_nameFromTitle = 0;
    m_session.m_itemCount = 0;
    m_session.m_questionCount = 0;
    End(wxID_CANCEL);
}

void CSaveActivityDlg::OnClose(wxCloseEvent& event)
{
    // Closing the window is leaving without saving: the same question.
    if (event.CanVeto())
        event.Veto();
    if (m_confirmState == 0)
        OnClickCancel();
}

void CSaveActivityDlg::OnTimer()
{
    // A key read while the question waits to open is the question's.
    if (!m_port || m_opener.Waiting())
        return;
    CPutOffOpener::HandlerScope handler(m_opener);
    auto key =
        CSaveActivityModel::PollKeys(*m_port, m_hostFamily, m_session.m_sessionByte, m_pointerKey);
    if (key == CSaveActivityModel::Key::None)
        return;
    // No question is open, so the key is a command to the dialog itself: Ok saves, and any other
    // key asks to leave.
    if (m_confirmState != 1)
    {
        // Saving may show its failure and leaving asks first: both once the
        // tick has returned, so the keys keep being read meanwhile.
        if (key == CSaveActivityModel::Key::Ok)
        {
            // Stopped at once, so that no further key is read between this tick and the put-off
            // save.
            m_timer.Stop();
            m_opener.Run([this] { OnClickOk(); });
        }
        else
            m_opener.Run([this] { OnClickCancel(); });
        return;
    }
    // The keys answer the open question.
    if (key == CSaveActivityModel::Key::Ok)
    {
        m_confirmState = 2;
        if (m_hostFamily == 2)
            m_timer.Stop();
    }
    else
        m_confirmState = 0;
    // The pointer is null until the question exists and after it has returned.
    if (m_confirmDlg)
        EndRosterDialog(*m_confirmDlg, m_confirmState == 2 ? wxID_OK : wxID_CANCEL);
}

// Builds a presentation from the blank template and the captured pictures, without ending the
// dialog. It has to happen before saving or leaving, because both set the item count it passes on
// to 0.
void CSaveActivityDlg::OnClickExportPictures()
{
    const std::string blank = theApp.GetTemplateDir() + "blank_file.pptx";
    // Without the template the button does nothing, and no file is asked for.
    if (!std::filesystem::is_regular_file(blank))
        return;
    CUiService::FileRequest request;
    request.save = true;
    request.title = "Export Pictures";
    request.defaultDir = theApp.GetReportsDir();
    request.defaultFile = "Pictures.pptx";
    request.wildcard = "Presentations (*.pptx)|*.pptx";
    const std::string target = CUiService::ChooseFile(request, this);
    // An empty path means that no file was chosen.
    if (target.empty())
        return;
    std::string error;
    switch (
        CPictureExport::Export(blank, target, theApp.GetCaptureDir(), m_session.m_itemCount, error))
    {
    case CPictureExport::Result::InUse:
        CUiService::Message("File is in use.", wxOK, this);
        break;
    case CPictureExport::Result::Failed:
        CUiService::Message(Format(kIdsExportFailed, error), wxOK | wxICON_ERROR, this);
        break;
    // Success is silent as well; only a file in use or a failed export brings up a message.
    case CPictureExport::Result::NoTemplate:
    case CPictureExport::Result::Done:
        break;
    }
}
