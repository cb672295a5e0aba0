#include "authoring/CSlideWindow.h"

#include "app/CResponseApp.h"
#include "app/CommonUtils.h"
#include "authoring/COpenDeck.h"
#include "authoring/CSlideCanvas.h"
#include "authoring/CSlideThumbnails.h"
#include "office/package/TextCase.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptDocumentWindow.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlideShowWindow.h"
#include "office/pptx/CPptSlideShowWindows.h"
#include "res/StringTable.h"
#include "ui/CFormsButton.h"
#include "ui/CModalRuns.h"
#include "ui/CUiService.h"
#include "ui/CWorkArea.h"
#include "ui/ImageHandlers.h"

#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <map>

namespace
{

CSlideWindow* s_window = nullptr;

} // namespace

CSlideWindow* CSlideWindow::Open(wxWindow* parent, std::shared_ptr<CPptPresentation> presentation)
{
    if (!s_window)
    {
        s_window = new CSlideWindow(parent);
        // The main window stays on top of everything: the editor opens
        // beside or below it, where none of its buttons is hidden.
        const wxRect area = CWorkArea::Of(*s_window);
        const wxWindow* main = theApp.m_pMainWnd;
        s_window->SetSize(main && main->IsShown()
                              ? CWorkArea::Beside(main->GetScreenRect(), s_window->GetSize(), area)
                              : CWorkArea::Inside(s_window->GetRect(), area));
    }
    if (presentation && !presentation->HasWindow())
        presentation->MakeWindow();
    if (!presentation)
    {
        try
        {
            presentation = s_window->m_app->GetActivePresentation();
        }
        catch (const CPptError&)
        {
            // No presentation is open with a window: the window starts empty.
        }
    }
    s_window->ShowPresentation(presentation);
    s_window->Show();
    s_window->Raise();
    return s_window;
}

CSlideWindow* CSlideWindow::Get()
{
    return s_window;
}

void CSlideWindow::PresentationChanged(const CPptPresentation* presentation)
{
    if (s_window && s_window->m_presentation.get() == presentation)
        s_window->ContentChanged();
}

CSlideWindow::CSlideWindow(wxWindow* parent)
    // Kept over the main window, as the question-setting editor is: the
    // window manager holds a parentless dialog such as the main window above
    // every other window of the program, and the editor above that, so a
    // frame of its own could never come to the front over the editor. As
    // the editor's sibling it comes to the front when clicked.
    : wxFrame(parent, wxID_ANY, "Slide Editor", wxDefaultPosition, wxSize(960, 640),
              wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT),
      m_app(CPptApplication::Connect()), m_fileTimer(this)
{
    // Slides carry pictures in every format wxImage reads.
    EnsureImageHandlers();
    m_cookie = m_app->Advise(this);
    auto* panel = new wxPanel(this);
    m_thumbnails = new CSlideThumbnails(panel, ID_THUMBNAILS);
    CSlideCanvas::Callbacks callbacks;
    callbacks.changed = [this] { ContentChanged(); };
    callbacks.textChanged = [](const std::shared_ptr<CPptSlide>& slide)
    { COpenDeck::Typed(slide); };
    // Words still in the text box belong to the deck a save or a question
    // is about.
    COpenDeck::SetTypingSource(
        [](const CPptPresentation* presentation)
        {
            if (s_window && (!presentation || s_window->m_presentation.get() == presentation) &&
                s_window->m_canvas->IsEditingText())
                s_window->m_canvas->CommitTextEdit();
        });
    m_canvas = new CSlideCanvas(panel, ID_CANVAS, callbacks);
    // The commands a teacher needs most, also as buttons above the slide.
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    const std::pair<int, const char*> shortcuts[] = {{ID_SAVE, "Save"},
                                                     {ID_NEW_SLIDE, "New Slide"},
                                                     {ID_DELETE_SLIDE, "Delete Slide"},
                                                     {ID_MOVE_SLIDE_UP, "Move Up"},
                                                     {ID_MOVE_SLIDE_DOWN, "Move Down"},
                                                     {ID_ADD_TEXT_BOX, "Text Box"},
                                                     {ID_ADD_PICTURE, "Picture..."},
                                                     {ID_EDIT_TEXT, "Edit Text"},
                                                     {ID_DELETE_SHAPE, "Delete Shape"}};
    for (const auto& [id, caption] : shortcuts)
        buttons->Add(new CFormsButton(panel, id, caption), 0, wxALL, 3);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(m_thumbnails, 0, wxEXPAND);
    body->Add(m_canvas, 1, wxEXPAND);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(buttons, 0, wxEXPAND);
    sizer->Add(body, 1, wxEXPAND);
    panel->SetSizer(sizer);
    BuildMenus();
    Bind(wxEVT_MENU, &CSlideWindow::OnCommand, this);
    Bind(wxEVT_BUTTON, &CSlideWindow::OnCommand, this);
    Bind(wxEVT_UPDATE_UI, &CSlideWindow::OnUpdateUi, this);
    Bind(wxEVT_LISTBOX, &CSlideWindow::OnThumbnail, this, ID_THUMBNAILS);
    Bind(wxEVT_TIMER, &CSlideWindow::OnTimer, this);
    Bind(wxEVT_CLOSE_WINDOW, &CSlideWindow::OnClose, this);
}

CSlideWindow::~CSlideWindow()
{
    m_fileTimer.Stop();
    if (m_cookie && m_app->IsRunning())
        m_app->Unadvise(m_cookie);
    if (s_window == this)
        s_window = nullptr;
}

void CSlideWindow::BuildMenus()
{
    auto* file = new wxMenu;
    file->Append(ID_NEW_FROM_TEMPLATE, "&New From Template...");
    file->Append(ID_OPEN, "&Open...");
    file->AppendSeparator();
    file->Append(ID_SAVE, "&Save\tCtrl+S");
    file->Append(ID_SAVE_AS, "Save &As...");
    file->AppendSeparator();
    file->Append(ID_OPEN_IN_OFFICE, "Open In Office &Program");
    file->AppendSeparator();
    file->Append(ID_CLOSE, "&Close");
    auto* slide = new wxMenu;
    slide->Append(ID_NEW_SLIDE, "&New Slide");
    slide->Append(ID_DELETE_SLIDE, "&Delete Slide");
    slide->AppendSeparator();
    slide->Append(ID_MOVE_SLIDE_UP, "Move &Up");
    slide->Append(ID_MOVE_SLIDE_DOWN, "Move Do&wn");
    auto* insert = new wxMenu;
    insert->Append(ID_ADD_TEXT_BOX, "&Text Box");
    insert->Append(ID_ADD_PICTURE, "&Picture...");
    auto* edit = new wxMenu;
    edit->Append(ID_EDIT_TEXT, "&Edit Text\tF2");
    edit->Append(ID_DELETE_SHAPE, "&Delete Shape");
    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    bar->Append(edit, "&Edit");
    bar->Append(insert, "&Insert");
    bar->Append(slide, "&Slide");
    SetMenuBar(bar);
}

void CSlideWindow::ShowPresentation(std::shared_ptr<CPptPresentation> presentation)
{
    if (presentation && presentation->IsClosed())
        presentation.reset();
    if (m_canvas->IsEditingText())
        m_canvas->CommitTextEdit();
    m_presentation = std::move(presentation);
    m_canvas->ClearPictures();
    m_thumbnails->ShowPresentation(m_presentation);
    WatchFile();
    FollowSelection();
    UpdateTitle();
}

std::shared_ptr<CPptSlide> CSlideWindow::CurrentSlide() const
{
    if (!m_presentation || m_presentation->IsClosed())
        return nullptr;
    if (auto window = m_presentation->GetWindow())
    {
        auto selected = window->SelectedSlides();
        if (!selected.empty())
            return selected.front();
    }
    CPptSlides slides = m_presentation->GetSlides();
    return slides.GetCount() > 0 ? slides.Item(1) : nullptr;
}

void CSlideWindow::FollowSelection()
{
    std::shared_ptr<CPptSlide> slide = CurrentSlide();
    m_canvas->ShowSlide(slide);
    // A selection event can come from inside the engine's own slide insert,
    // before anyone told the thumbnails of the new slide.
    size_t count = m_presentation && !m_presentation->IsClosed()
                       ? static_cast<size_t>(m_presentation->GetSlides().GetCount())
                       : 0;
    if (m_thumbnails->GetItemCount() != count)
        m_thumbnails->SlidesChanged();
    m_following = true;
    if (slide)
        m_thumbnails->SetSelection(slide->GetSlideIndex() - 1);
    else
        m_thumbnails->SetSelection(wxNOT_FOUND);
    m_following = false;
    m_thumbnails->Refresh();
}

void CSlideWindow::ContentChanged()
{
    m_thumbnails->SlidesChanged();
    FollowSelection();
    UpdateTitle();
}

void CSlideWindow::UpdateTitle()
{
    wxString title = "Slide Editor";
    if (m_presentation && !m_presentation->IsClosed())
    {
        // A working copy goes by the name of the file it stands for.
        std::string name =
            std::filesystem::path(COpenDeck::ShownName(m_presentation)).filename().string();
        title =
            wxString::FromUTF8(name + (m_presentation->GetSaved() ? "" : " *") + " - Slide Editor");
    }
    SetTitle(title);
}

void CSlideWindow::WatchFile()
{
    // Another program may write any file shown here, not only one handed to
    // the office program.
    if (m_presentation && !m_presentation->GetPath().empty())
    {
        if (!m_fileTimer.IsRunning())
            m_fileTimer.Start(1000);
    }
    else
        m_fileTimer.Stop();
}

// Engine events -------------------------------------------------------------

void CSlideWindow::WindowSelectionChange(const CPptSelection&)
{
    if (!m_following)
        FollowSelection();
}

void CSlideWindow::SlideSelectionChanged(const CPptSlideRange&)
{
    if (!m_following)
        FollowSelection();
}

void CSlideWindow::PresentationOpen(const std::shared_ptr<CPptPresentation>& presentation)
{
    // Like the office program, the window shows what was opened last with a
    // window; presentations opened without one (templates) stay unseen.
    if (presentation->HasWindow())
        ShowPresentation(presentation);
}

void CSlideWindow::NewPresentation(const std::shared_ptr<CPptPresentation>& presentation)
{
    if (presentation->HasWindow())
        ShowPresentation(presentation);
}

void CSlideWindow::PresentationClose(const std::shared_ptr<CPptPresentation>& presentation)
{
    if (presentation != m_presentation)
        return;
    std::shared_ptr<CPptPresentation> next;
    for (const auto& other : m_app->Presentations())
        if (other != presentation && !other->IsClosed() && other->HasWindow())
            next = other;
    ShowPresentation(next);
}

// Commands ------------------------------------------------------------------

void CSlideWindow::OnThumbnail(wxCommandEvent& event)
{
    if (!m_following)
        SelectSlide(event.GetSelection() + 1);
}

void CSlideWindow::SelectSlide(int index)
{
    if (!m_presentation || index < 1 || index > m_presentation->GetSlides().GetCount())
        return;
    m_presentation->GetSlides().Item(index)->Select();
    FollowSelection();
}

std::shared_ptr<CPptShape> CSlideWindow::AddTextBox()
{
    std::shared_ptr<CPptSlide> slide = CurrentSlide();
    if (!slide)
        return nullptr;
    std::shared_ptr<CPptShape> box = slide->GetShapes().AddTextbox(1, 120, 120, 360, 60);
    box->Select(-1);
    ContentChanged();
    m_canvas->BeginTextEdit(box);
    return box;
}

std::shared_ptr<CPptShape> CSlideWindow::AddPicture(const std::string& path)
{
    std::shared_ptr<CPptSlide> slide = CurrentSlide();
    if (!slide)
        return nullptr;
    std::shared_ptr<CPptShape> picture;
    try
    {
        picture = slide->GetShapes().AddPicture(path, 0, -1, 60, 60);
    }
    catch (const CPptError& error)
    {
        CUiService::Message(error.what(), wxOK | wxICON_WARNING, this);
        return nullptr;
    }
    // A picture larger than the slide is scaled down to fit it.
    double width = m_presentation->GetSlideWidth() - 120;
    double height = m_presentation->GetSlideHeight() - 120;
    double scale = std::min({1.0, width / picture->GetWidth(), height / picture->GetHeight()});
    if (scale < 1.0)
    {
        picture->SetWidth(picture->GetWidth() * scale);
        picture->SetHeight(picture->GetHeight() * scale);
    }
    picture->Select(-1);
    ContentChanged();
    return picture;
}

void CSlideWindow::NewSlide()
{
    if (!m_presentation || COpenDeck::IsHeld())
        return;
    std::shared_ptr<CPptSlide> current = CurrentSlide();
    int at = current ? current->GetSlideIndex() + 1 : 1;
    std::shared_ptr<CPptSlide> slide = m_presentation->GetSlides().Add(at, 12);
    slide->Select();
    ContentChanged();
}

void CSlideWindow::DeleteSlide()
{
    if (COpenDeck::IsHeld())
        return;
    if (std::shared_ptr<CPptSlide> slide = CurrentSlide())
    {
        slide->Delete();
        ContentChanged();
    }
}

void CSlideWindow::MoveSlide(int delta)
{
    std::shared_ptr<CPptSlide> slide = CurrentSlide();
    if (!slide || COpenDeck::IsHeld())
        return;
    int to = slide->GetSlideIndex() + delta;
    if (to < 1 || to > m_presentation->GetSlides().GetCount())
        return;
    slide->MoveTo(to);
    slide->Select();
    ContentChanged();
}

bool CSlideWindow::Save()
{
    if (!m_presentation)
        return false;
    if (m_presentation->GetPath().empty() && !COpenDeck::HolderOf(m_presentation.get()))
        return SaveAs();
    const bool saved = COpenDeck::Save(m_presentation, {}, false, this);
    WatchFile();
    UpdateTitle();
    return saved;
}

bool CSlideWindow::SaveAs()
{
    if (!m_presentation)
        return false;
    // A working copy is saved under another name by its holder.
    if (const COpenDeck::Holder* holder = COpenDeck::HolderOf(m_presentation.get());
        holder && holder->saveAs)
    {
        COpenDeck::TakeInTyping(m_presentation.get());
        auto saveAs = holder->saveAs;
        const bool saved = saveAs();
        UpdateTitle();
        return saved;
    }
    CUiService::FileRequest request;
    request.save = true;
    request.title = "Save As";
    request.defaultDir = theApp.GetUserPaperDir();
    request.defaultFile = m_presentation->GetName();
    request.wildcard = "Presentations (*.pptx)|*.pptx";
    std::string path = CUiService::ChooseFile(request, this);
    return !path.empty() && SaveAs(path);
}

bool CSlideWindow::SaveAs(const std::string& path)
{
    if (!m_presentation)
        return false;
    const bool saved = COpenDeck::SaveAs(m_presentation, path, false, this);
    WatchFile();
    UpdateTitle();
    return saved;
}

bool CSlideWindow::OpenInOfficeProgram()
{
    if (!m_presentation || COpenDeck::IsHeld())
        return false;
    // The office program reads the file: it must hold what is on screen.
    if ((m_presentation->GetPath().empty() || !m_presentation->GetSaved()) && !Save())
        return false;
    if (!LaunchDocument(m_presentation->GetFullName()))
        return false;
    WatchFile();
    return true;
}

bool CSlideWindow::CheckExternalChange()
{
    // The question-setting editor holds the slides: its save asks instead.
    if (!m_presentation || m_presentation->IsClosed() || COpenDeck::IsHeld() || m_checking ||
        !m_presentation->FileChangedOutside())
        return false;
    m_checking = true;
    const int index = CurrentSlide() ? CurrentSlide()->GetSlideIndex() : 1;
    std::shared_ptr<CPptPresentation> old = m_presentation;
    std::shared_ptr<CPptPresentation> fresh = COpenDeck::ReadOutsideChange(old, this);
    const bool reloaded = fresh != nullptr;
    if (fresh)
    {
        old->Close();
        fresh->MakeWindow();
        ShowPresentation(fresh);
        SelectSlide(std::min(index, fresh->GetSlides().GetCount()));
    }
    m_checking = false;
    return reloaded;
}

void CSlideWindow::NewFromTemplate()
{
    CUiService::FileRequest request;
    request.title = "New From Template";
    request.defaultDir = theApp.GetTemplateDir();
    request.wildcard = "Templates (*.potx)|*.potx|Presentations (*.pptx)|*.pptx";
    // An untitled copy: the template itself is never written.
    OpenChosen(request, -1);
}

void CSlideWindow::OpenFile()
{
    CUiService::FileRequest request;
    request.title = "Open";
    request.defaultDir = theApp.GetUserPaperDir();
    request.wildcard = "Presentations (*.pptx)|*.pptx";
    OpenChosen(request, 0);
}

void CSlideWindow::OpenChosen(CUiService::FileRequest request, int untitled)
{
    request.overwritePrompt = false;
    std::string path = CUiService::ChooseFile(request, this);
    if (path.empty())
        return;
    // A deck already open is shown, not read a second time: two copies of
    // one file would overwrite each other's work.
    if (!untitled)
        for (const auto& open : m_app->Presentations())
            if (!open->IsClosed() && open->HasWindow() && EqualNoCase(open->GetFullName(), path))
            {
                ShowPresentation(open);
                return;
            }
    if (!LeavePresentation())
        return;
    std::shared_ptr<CPptPresentation> left = m_presentation;
    try
    {
        // Opened with a window: the window follows it (PresentationOpen).
        m_app->GetPresentations().Open(path, 0, untitled, -1);
    }
    catch (const CPptError& error)
    {
        CUiService::Message(error.what(), wxOK | wxICON_WARNING, this);
        return;
    }
    if (!untitled &&
        (left == nullptr || EqualNoCase(left->GetFullName(), theApp.GetOpenPresentation())))
        theApp.SetOpenPresentation(m_presentation ? m_presentation->GetFullName() : path);
    // Left behind unseen, the old deck would be no one's to save or close.
    if (left && left != m_presentation)
        CloseUnlessInUse(left);
}

bool CSlideWindow::LeavePresentation()
{
    const bool left = COpenDeck::Leave(m_presentation, CStringTable::Load(IDS_SAVE_CHANGES),
                                       wxYES_NO | wxCANCEL, this);
    UpdateTitle();
    return left;
}

void CSlideWindow::OnCommand(wxCommandEvent& event)
{
    try
    {
        switch (event.GetId())
        {
        case ID_NEW_FROM_TEMPLATE:
            NewFromTemplate();
            break;
        case ID_OPEN:
            OpenFile();
            break;
        case ID_SAVE:
            Save();
            break;
        case ID_SAVE_AS:
            SaveAs();
            break;
        case ID_OPEN_IN_OFFICE:
            OpenInOfficeProgram();
            break;
        case ID_CLOSE:
            Close();
            break;
        case ID_NEW_SLIDE:
            NewSlide();
            break;
        case ID_DELETE_SLIDE:
            DeleteSlide();
            break;
        case ID_MOVE_SLIDE_UP:
            MoveSlide(-1);
            break;
        case ID_MOVE_SLIDE_DOWN:
            MoveSlide(1);
            break;
        case ID_ADD_TEXT_BOX:
            AddTextBox();
            break;
        case ID_ADD_PICTURE:
        {
            CUiService::FileRequest request;
            request.title = "Insert Picture";
            request.wildcard =
                "Pictures (*.png;*.jpg;*.jpeg;*.bmp;*.gif)|*.png;*.jpg;*.jpeg;*.bmp;*.gif";
            std::string path = CUiService::ChooseFile(request, this);
            if (!path.empty())
                AddPicture(path);
            break;
        }
        case ID_EDIT_TEXT:
            if (auto selected = m_canvas->SelectedShapes(); !selected.empty())
                m_canvas->BeginTextEdit(selected.front());
            break;
        case ID_DELETE_SHAPE:
            m_canvas->DeleteSelectedShapes();
            break;
        default:
            event.Skip();
        }
    }
    catch (const CPptError& error)
    {
        CUiService::Message(error.what(), wxOK | wxICON_WARNING, this);
        ContentChanged();
    }
}

void CSlideWindow::OnUpdateUi(wxUpdateUIEvent& event)
{
    const bool open = m_presentation && !m_presentation->IsClosed();
    const bool slide = open && CurrentSlide() != nullptr;
    switch (event.GetId())
    {
    case ID_SAVE:
    case ID_SAVE_AS:
        event.Enable(open);
        break;
    case ID_OPEN_IN_OFFICE:
        event.Enable(open && !COpenDeck::IsHeld());
        break;
    // The question-setting editor keeps to the deck it was opened on.
    case ID_OPEN:
    case ID_NEW_FROM_TEMPLATE:
        event.Enable(!COpenDeck::IsHeld());
        break;
    case ID_NEW_SLIDE:
        event.Enable(open && !COpenDeck::IsHeld());
        break;
    case ID_DELETE_SLIDE:
    case ID_MOVE_SLIDE_UP:
    case ID_MOVE_SLIDE_DOWN:
        event.Enable(slide && !COpenDeck::IsHeld());
        break;
    case ID_ADD_TEXT_BOX:
    case ID_ADD_PICTURE:
        event.Enable(slide);
        break;
    case ID_EDIT_TEXT:
    case ID_DELETE_SHAPE:
        event.Enable(slide && !m_canvas->SelectedShapes().empty());
        break;
    default:
        event.Skip();
    }
}

void CSlideWindow::OnTimer(wxTimerEvent&)
{
    // A question runs its own loop: not inside the timer's handler. While
    // another run is up (this window's save asking about the same file) the
    // look waits for a later tick, so two questions never stack.
    if (m_checkPending || m_checking || CModalRuns::Innermost())
        return;
    m_checkPending = true;
    CallAfter(
        [this]
        {
            m_checkPending = false;
            CheckExternalChange();
        });
}

bool CSlideWindow::Destroy()
{
    return CModalRuns::PutOffDestroy(*this) || wxFrame::Destroy();
}

void CSlideWindow::OnClose(wxCloseEvent& event)
{
    // Asked again while the question is up: the one question answers both.
    if (m_askingToClose && event.CanVeto())
    {
        event.Veto();
        return;
    }
    if (m_presentation && !m_presentation->IsClosed() && event.CanVeto())
    {
        m_askingToClose = true;
        const bool left = LeavePresentation();
        m_askingToClose = false;
        if (!left)
        {
            event.Veto();
            return;
        }
    }
    m_fileTimer.Stop();
    if (m_app->IsRunning())
        m_app->Unadvise(m_cookie);
    m_cookie = 0;
    if (s_window == this)
        s_window = nullptr;
    // The teacher closed the presentation with its window, so opening the
    // file again reads the file, not changes just dropped. One that is forced
    // shut is left to whoever forces it.
    if (event.CanVeto())
        CloseUnlessInUse(m_presentation);
    Destroy();
}

void CSlideWindow::CloseUnlessInUse(const std::shared_ptr<CPptPresentation>& presentation)
{
    if (!presentation || presentation->IsClosed() || theApp.IsKeptOpen(presentation))
        return;
    try
    {
        // A running show goes on; it keeps its presentation.
        CPptSlideShowWindows shows = m_app->GetSlideShowWindows();
        for (int n = 1; n <= shows.GetCount(); ++n)
            if (shows.Item(n)->GetPresentation() == presentation)
                return;
        presentation->Close();
    }
    catch (const CPptError&)
    {
        // The engine has let go of it already.
    }
}
