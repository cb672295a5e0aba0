/*
 * Runs the teacher's commands on the active presentation from a row of buttons beside a list of
 * template slides. The constructor builds the controls, and OnInitDialog has to follow before the
 * list and the folders hold anything. A click finds its handler through the table in Commands(),
 * which also carries the add-in codes. The handlers leave opening, closing and saving to
 * CPresentationCommands and COpenDeck, and tell CSlideWindow when they have changed slides
 * themselves. m_templatePath and m_templateCombo belong together: an entry's position in the list
 * gives its slide number in that file.
 */
#include "authoring/CExamEditorBar.h"

#include "activity/launcher/CLoadPromptDlg.h"
#include "activity/launcher/CTestInfoDlg.h"
#include "app/CAddinCommandTable.h"
#include "app/CAppMessageEvent.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "authoring/COpenDeck.h"
#include "authoring/CPresentationCommands.h"
#include "authoring/CQuestionSettingDlg.h"
#include "authoring/CSlideWindow.h"
#include "import/CPaperBuilder.h"
#include "office/package/TextCase.h"
#include "office/pptx/CPptAppDriver.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptDocumentWindow.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptSlide.h"
#include "res/StringTable.h"
#include "ui/CFormsButton.h"
#include "ui/CSystemSetupRules.h"
#include "ui/CUiService.h"
#include "ui/ColorRef.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <filesystem>

namespace
{

// Appended directly to GetTemplateDir(), so that folder has to come with its trailing separator.
constexpr char kQuestionTemplate[] = "Morva_model2.potx";
// Description and pattern alternate, and the first pair is preselected. The extensions offered
// here are the ones OnClickOpen tells apart, so a new one needs a branch there too.
constexpr char kOpenFilter[] = "open files(*.ppt;*.pptx;*.xml)|*.ppt;*.pptx;*.xml|"
                               "open files(*.ppt;*.pptx)|*.ppt;*.pptx|open files(*.xml)|*.xml";
constexpr char kSaveFilter[] = "save files(*.pptx)|*.pptx";
constexpr char kTemplateFilter[] = "Template file(*.potx)|*.potx";
constexpr char kMediaFilter[] =
    "Windows Video Files (*.avi;*.wmv)|*.avi;*.wmv|Windows Media Files (*.asf;*.wm)|*.asf;*.wm|"
    "Windows Audio Files (*.wav;*.snd;*.au)|*.wav;*.snd;*.au|"
    "Film Files (*.mpeg;*.mpg;*.mlv;*.mp2)|*.mpeg;*.mpg;*.mlv;*.mp2|"
    "MIDI Files (*.mid;*.rmi;*.midi)|*.mid;*.rmi;*.midi|Matroska Files (*.mkv;*.mka)|*.mkv;*.mka|"
    "True Audio Files (*.tta)|*.tta|All Files (*.*)|*.*";

struct ButtonSpec
{
    // Serves as the window id and as the key RunCommand looks up in Commands(); a button without
    // an entry there does nothing.
    int id;
    const char* caption;
    const char* toolTip;
};

// The visible buttons, left to right; Media and Info are reached by the
// add-in only.
const ButtonSpec kButtons[] = {
    {CExamEditorBar::IDC_OPEN, "Open", "Open"},
    {CExamEditorBar::IDC_NEW, "New", "New"},
    {CExamEditorBar::IDC_SAVE, "Save", "Save"},
    {CExamEditorBar::IDC_CLOSE, "Close", "Close"},
    {CExamEditorBar::IDC_ADD, "Add", "Add"},
    {CExamEditorBar::IDC_DELETE, "Del", "Delete"},
    {CExamEditorBar::IDC_QUESTION_SETUP, "Setup", "Powerpoint Setup"},
    {CExamEditorBar::IDC_SHEET_SETUP, "Setup", "Answersheet Setup"},
};

using BusyMark = CSystemSetupRules::BusyScope;

} // namespace

// The controls must be built first: SetTabOnEnter copies the pointer, and m_templateCombo is null
// until BuildControls has run.
CExamEditorBar::CExamEditorBar(wxWindow* parent) : CAuthoringPage(parent, IDD)
{
    BuildControls();
    SetTabOnEnter({m_templateCombo});
    Bind(wxEVT_APP_MESSAGE, &CExamEditorBar::OnAppMessage, this, WM_HOST_CHANGED);
}

void CExamEditorBar::BuildControls()
{
    // The page shares the main window's fixed width: short buttons, and the
    // template list under its label.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Sizes are in dialog units, so gaps and buttons grow with the page's font.
    const int gap = ConvertDialogToPixels(wxSize(3, 0)).x;
    const wxSize buttonSize = ConvertDialogToPixels(wxSize(22, 16));
    auto addButton = [&](const ButtonSpec& spec)
    {
        auto* button = new CFormsButton(this, spec.id, spec.caption, wxDefaultPosition, buttonSize);
        button->SetToolTip(spec.toolTip);
        row->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
    };
    // Entries 0 to 5 stand left of the template list and 6 and 7 right of it. The split goes by
    // position, so inserting a row in kButtons means adjusting these indexes.
    for (int i = 0; i < 6; ++i)
        addButton(kButtons[i]);
    auto* list = new wxBoxSizer(wxVERTICAL);
    list->Add(new wxStaticText(this, wxID_ANY, "Templates"));
    m_templateCombo = new wxChoice(this, IDC_TEMPLATE_SLIDES, wxDefaultPosition,
                                   wxSize(ConvertDialogToPixels(wxSize(75, 0)).x, -1));
    list->Add(m_templateCombo);
    row->Add(list, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2 * gap);
    auto* more = new CFormsButton(this, IDC_LOAD_TEMPLATE, "more >>", wxDefaultPosition,
                                  ConvertDialogToPixels(wxSize(30, 16)));
    more->SetToolTip("Load Template");
    row->Add(more, 0, wxALIGN_BOTTOM | wxLEFT, gap);
    row->AddSpacer(gap);
    addButton(kButtons[6]);
    addButton(kButtons[7]);
    row->AddSpacer(gap);

    // The two hidden buttons are not added to a sizer and so take no room in the row.
    auto* media = new wxButton(this, IDC_MEDIA, "Media");
    media->SetToolTip("Add Media");
    media->Hide();
    auto* info = new wxButton(this, IDC_INFO, "Info");
    info->SetToolTip("Exam Information");
    info->Hide();

    // Equal stretch above and below keeps the row in the vertical middle when the page is taller
    // than the buttons.
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->AddStretchSpacer();
    outer->Add(row, 0, wxEXPAND);
    outer->AddStretchSpacer();
    SetSizerAndFit(outer);
}

void CExamEditorBar::OnInitDialog()
{
    m_isPowerPoint12 = EqualNoCase(g_pptApp->GetVersion(), "12.0");
    m_templatePath = theApp.GetTemplateFilePath();
    // The template is closed again after its names are read. A failed read is not reported here:
    // the combo stays empty and the next line selects nothing.
    ListTemplateSlides(m_templatePath, false);
    m_templateCombo->SetSelection(m_templateCombo->IsEmpty() ? wxNOT_FOUND : 0);
    m_templateSlide = 1;
    OnRefreshPaths();
}

// Collects the names before touching the combo, so a file that fails half-way leaves the old list
// whole. Slides count from 1 and list entries from 0: entry 0 is slide 1, which
// InsertTemplateSlide relies on.
bool CExamEditorBar::ListTemplateSlides(const std::string& path, bool keepOpen)
{
    wxArrayString names;
    try
    {
        std::shared_ptr<CPptPresentation> model = g_pptApp->GetPresentations().Open(path, 0, 1, 0);
        CPptSlides slides = model->GetSlides();
        for (int n = 1; n <= slides.GetCount(); ++n)
            names.Add(wxString::FromUTF8(slides.Item(n)->GetName()));
        if (!keepOpen)
            model->Close();
    }
    catch (const CPptError&)
    {
        // The list stays as it was; Add reports a template that is missing.
        return false;
    }
    // Set() replaces the entries and drops the selection, so both callers select the first entry
    // afterwards.
    m_templateCombo->Set(names);
    m_templateCombo->Enable();
    return true;
}

// Runs at start-up and again on WM_HOST_CHANGED. The folders are copies, so a change of host shows
// in the file dialogs only after this call; the 0 becomes the message's result.
long CExamEditorBar::OnRefreshPaths()
{
    m_moduleDir = theApp.GetUserModuleDir();
    m_paperDir = theApp.GetUserPaperDir();
    m_mediaDir = theApp.GetUserMediaDir();
    return 0;
}

void CExamEditorBar::OnAppMessage(CAppMessageEvent& event)
{
    event.SetResult(OnRefreshPaths());
}

// Built once, on the first call. An add-in code of 0 marks a command the add-in cannot press, as
// for Close and the template loader.
const std::vector<CExamEditorBar::Command>& CExamEditorBar::Commands()
{
    static const std::vector<Command> commands = {
        {IDC_OPEN, PPA_EDITOR_OPEN, &CExamEditorBar::OnClickOpen},
        {IDC_NEW, PPA_EDITOR_NEW, &CExamEditorBar::OnClickNew},
        {IDC_SAVE, PPA_EDITOR_SAVE, &CExamEditorBar::OnClickSave},
        {IDC_CLOSE, 0, &CExamEditorBar::OnClickClose},
        {IDC_ADD, PPA_EDITOR_ADD, &CExamEditorBar::OnClickAdd},
        {IDC_DELETE, PPA_EDITOR_DELETE, &CExamEditorBar::OnClickDelete},
        {IDC_QUESTION_SETUP, PPA_EDITOR_QUESTION_SETUP, &CExamEditorBar::OnClickPowerPointSetup},
        {IDC_SHEET_SETUP, PPA_EDITOR_SHEET_SETUP, &CExamEditorBar::OnClickAnswerSheetSetup},
        {IDC_LOAD_TEMPLATE, 0, &CExamEditorBar::OnClickLoadTemplate},
        {IDC_MEDIA, PPA_EDITOR_MEDIA, &CExamEditorBar::OnAddMedia},
        {IDC_INFO, PPA_EDITOR_INFO, &CExamEditorBar::OnClickInfo},
    };
    return commands;
}

// Takes one of two routes by extension: a presentation is opened for editing, an XML paper is
// built into slides on the question template. A cancelled dialog changes nothing.
void CExamEditorBar::OnClickOpen()
{
    const std::string path = CPresentationCommands::ChooseOpenFile(m_paperDir, kOpenFilter, this);
    if (path.empty())
        return;
    g_pptApp->SetVisible(-1);
    // Lower-cased so that "Quiz.PPTX" takes the same branch as "quiz.pptx".
    const std::string extension = ToLowerAscii(std::filesystem::path(path).extension().string());
    if (extension == ".ppt" || extension == ".pptx")
    {
        // The presentation already loaded as the quiz is not opened a second time for editing.
        if (EqualNoCase(path, theApp.GetQuizPresentation()))
            return;
        if (!CPresentationCommands::OpenForEditing(path, this))
            return;
        // Recorded only after the opening succeeded, so a refused or failed one leaves the earlier
        // record standing.
        theApp.m_editPresentationOpen = 1;
        theApp.SetOpenPresentation(path);
        return;
    }
    if (extension != ".xml")
        return;

    wxBusyCursor wait;
    const std::string templatePath = theApp.GetTemplateDir() + kQuestionTemplate;
    // Checked before the paper is read, since the build cannot start without the template.
    if (!theApp.CheckFileOpens(templatePath))
        return;
    CPaperBuilder builder;
    builder.SetPresentation(g_pptApp);
    if (!builder.LoadPaper(path))
    {
        CUiService::MessageId(IDS_XML_INVALID, wxOK | wxICON_INFORMATION, this);
        return;
    }
    // A build that stopped half-way is no finished import.
    if (builder.BuildPresentation(CResponseApp::GetTempDir(), templatePath) != 0)
    {
        // The slides built so far are still shown, but m_quizLoaded stays as it was, so the
        // partial result does not count as a loaded quiz.
        CUiService::MessageId(IDS_XML_INVALID, wxOK | wxICON_INFORMATION, this);
        CPresentationCommands::ShowInSlideWindow(this);
        return;
    }
    CUiService::MessageId(IDS_IMPORT_FINISHED, wxOK | wxICON_INFORMATION, this);
    theApp.m_quizLoaded = 1;
    CPresentationCommands::ShowInSlideWindow(this);
}

void CExamEditorBar::OnClickNew()
{
    if (!g_pptApp.Connect())
    {
        CUiService::MessageId(IDS_PPT_CANNOT_START, wxOK | wxICON_INFORMATION, this);
        return;
    }
    std::shared_ptr<CPptPresentation> presentation = CPresentationCommands::NewPresentation(this);
    if (!presentation)
        return;
    // Set after the creation, because CMyPPTEventsHandler::NewPresentation clears the flag and
    // both records when it handles the event of a new presentation.
    theApp.m_editPresentationOpen = 1;
    theApp.SetOpenPresentation(presentation->GetFullName());
    // A new presentation asks to be saved when it is closed.
    presentation->SetSaved(0);
}

// The request matters only when COpenDeck::Save has to ask for a name; a deck with a writable file
// of its own is saved there without a dialog. Passing true makes a newly chosen name the recorded
// open presentation. The busy mark lasts until the save returns, dialogs included.
bool CExamEditorBar::SaveActive(const std::shared_ptr<CPptPresentation>& presentation)
{
    BusyMark busy(g_quizSession);
    CUiService::FileRequest request;
    request.defaultDir = m_paperDir;
    request.defaultFile = presentation->GetName();
    request.wildcard = kSaveFilter;
    return COpenDeck::Save(presentation, request, true, this);
}

void CExamEditorBar::OnClickSave()
{
    if (std::shared_ptr<CPptPresentation> presentation =
            CPresentationCommands::ActivePresentation())
        SaveActive(presentation);
}

// CloseActive gets SaveActive as its way to save, so closing asks for a file name just as the Save
// button does. The refresh is posted only when CloseActive reports success.
void CExamEditorBar::OnClickClose()
{
    if (CPresentationCommands::CloseActive(
            [this](const auto& presentation) { return SaveActive(presentation); }, this))
        PostAppMessage(wxGetTopLevelParent(this), WM_TEMPLATE_REFRESH);
}

// Returns false only when no presentation is active. A failed insertion shows its message and
// still returns true; otherwise OnClickAdd would answer the error by creating a new presentation.
bool CExamEditorBar::InsertTemplateSlide()
{
    std::shared_ptr<CPptPresentation> presentation = CPresentationCommands::ActivePresentation();
    if (!presentation)
        return false;
    m_templateSlide = m_templateCombo->GetSelection() + 1;
    try
    {
        CPptSlides slides = presentation->GetSlides();
        // Always after the last slide, whatever is selected, and in that
        // slide's design.
        const int last = slides.GetCount();
        // With five slides in the deck, the template slide goes in after slide 5, becomes slide 6
        // and takes the design of slide 5. In an empty deck `last` is 0 and there is no design to
        // follow.
        slides.InsertFromFile(m_templatePath, last, m_templateSlide, m_templateSlide);
        if (last >= 1)
            slides.Item(last + 1)->FollowDesignOf(*slides.Item(last));
        slides.Item(slides.GetCount())->Select();
    }
    catch (const CPptError& error)
    {
        CUiService::Message(error.what(), wxOK | wxICON_WARNING, this);
    }
    // Told after an error as well, because the slide may already be in when a later step fails.
    CSlideWindow::PresentationChanged(presentation.get());
    return true;
}

// The second try needs the presentation OnClickNew makes active. If none could be created, it
// finds none and adds nothing.
void CExamEditorBar::OnClickAdd()
{
    if (InsertTemplateSlide())
        return;
    OnClickNew();
    InsertTemplateSlide();
}

void CExamEditorBar::OnClickDelete()
{
    BusyMark busy(g_quizSession);
    CPresentationCommands::DeleteSelectedSlides(this);
}

// Without an active presentation there is no information to show, so the load prompt appears
// instead; the busy mark covers either dialog.
void CExamEditorBar::OnClickInfo()
{
    std::shared_ptr<CPptPresentation> presentation = CPresentationCommands::ActivePresentation();
    BusyMark busy(g_quizSession);
    if (!presentation)
    {
        CPresentationCommands::RunLoadPrompt(this);
        return;
    }
    CTestInfoDlg info(this, presentation);
    CUiService::RunModal(info);
}

// Mode 1 comes from the PowerPoint setup button and mode 2 from the answer sheet one. The template
// is checked first, so the editor does not open without it.
void CExamEditorBar::OpenSetup(int mode)
{
    if (!theApp.CheckFileOpens(theApp.GetTemplateDir() + kQuestionTemplate))
        return;
    // The add-in's commands wait while the editor is open.
    BusyMark busy(g_quizSession);
    CQuestionSettingDlg::RunEditor(wxGetTopLevelParent(this), mode);
}

void CExamEditorBar::OnClickPowerPointSetup()
{
    OpenSetup(1);
}

void CExamEditorBar::OnClickAnswerSheetSetup()
{
    OpenSetup(2);
}

// The new path is taken over only after its slides are listed, so path and list keep describing
// the same file. The template stays open here, unlike at start-up.
void CExamEditorBar::OnClickLoadTemplate()
{
    const std::string path =
        CPresentationCommands::ChooseOpenFile(m_moduleDir, kTemplateFilter, this);
    // A file that is no template keeps the current one.
    if (!path.empty() && ListTemplateSlides(path, true))
        m_templatePath = path;
    else if (!path.empty())
        CUiService::Message(path + ": cannot be read as a template", wxOK | wxICON_WARNING, this);
    // Reached after a cancelled dialog too: the choice then returns to the first slide of the
    // current template.
    m_templateCombo->SetSelection(m_templateCombo->IsEmpty() ? wxNOT_FOUND : 0);
    m_templateSlide = 1;
    theApp.SetTemplateFilePath(m_templatePath);
}

// Stores the media path as text on the selected slide, in a hidden box found by its name. Choosing
// another file for the same slide overwrites the text, so a slide keeps one box and one picture
// however often this runs.
void CExamEditorBar::OnAddMedia()
{
    std::shared_ptr<CPptPresentation> presentation = CPresentationCommands::ActivePresentation();
    if (!presentation)
    {
        CPresentationCommands::RunLoadPrompt(this);
        return;
    }
    const std::string path = CPresentationCommands::ChooseOpenFile(m_mediaDir, kMediaFilter, this);
    if (path.empty())
        return;
    try
    {
        // Throws when there is no window or slide selection to ask; the handler then ends in the
        // load prompt.
        const int index =
            g_pptApp->GetActiveWindow()->GetSelection().GetSlideRange().GetSlideIndex();
        CPptShapes shapes = presentation->GetSlides().Item(index)->GetShapes();
        // The run window plays the file named in "Video" when the slide with
        // the "PicturesVideo" picture is shown.
        std::shared_ptr<CPptShape> video = shapes.Find("Video");
        if (!video)
        {
            video = shapes.AddTextbox(1, 10, 10, 100, 36);
            video->SetName("Video");
            // Hidden, because the box only carries the path and is not meant to be read on the
            // slide.
            video->SetVisible(0);
        }
        video->GetTextFrame().GetTextRange().SetText(path);
        if (!shapes.Find("PicturesVideo"))
            shapes.AddPicture(theApp.GetPicturesDir() + "Video.jpg", 0, -1, 20, 20, 73, 73)
                ->SetName("PicturesVideo");
    }
    catch (const CPptError&)
    {
        CPresentationCommands::RunLoadPrompt(this);
    }
    CSlideWindow::PresentationChanged(presentation.get());
}
