/*
 * Decides what happens to an open deck's changes: whether they are saved, dropped or kept, and
 * which file may be written. Save, SaveAs, Leave and Drop first turn to a registered holder where
 * it supplies a callback for the step, and otherwise work on the presentation's own file. Text
 * still being typed is taken in before a deck is saved or its saved state is read. Writes pass
 * through Write, which turns an exception into a message and a false result, and the slide window
 * is told afterwards so that it shows the deck's current name.
 */
#include "authoring/COpenDeck.h"

#include "app/CResponseApp.h"
#include "authoring/CSlideWindow.h"
#include "office/package/TextCase.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptSlide.h"
#include "office/pptx/CPptSlideShowWindow.h"
#include "office/pptx/CPptSlideShowWindows.h"

#include <wx/defs.h>

namespace
{

// The weak pointer leaves the deck's lifetime to others. `registered` is separate from it, so a
// holder counts as registered until Unregister, even if its deck is gone.
struct Held
{
    std::weak_ptr<CPptPresentation> presentation;
    COpenDeck::Holder holder;
    bool registered = false;
};

// There is one slot: registering another deck replaces the holder before it.
Held& TheHolder()
{
    static Held held;
    return held;
}

COpenDeck::TypingSource& Typing()
{
    static COpenDeck::TypingSource source;
    return source;
}

// Compares by object, not by name, so a show of another deck with the same name does not count.
bool ShowRuns(const std::shared_ptr<CPptPresentation>& presentation)
{
    auto app = CPptApplication::Running();
    if (!app)
        return false;
    CPptSlideShowWindows shows = app->GetSlideShowWindows();
    for (int n = 1; n <= shows.GetCount(); ++n)
        if (shows.Item(n)->GetPresentation() == presentation)
            return true;
    return false;
}

} // namespace

// Yes becomes Save and No becomes Drop. Cancel or a closed box becomes Keep, so nothing is lost
// without an explicit answer.
COpenDeck::Answer COpenDeck::Ask(const std::string& text, long buttons, wxWindow* parent)
{
    // A question mark unless the caller chose the icon: a box takes one.
    const long icon = (buttons & wxICON_MASK) ? 0 : wxICON_QUESTION;
    switch (CUiService::Message(text, buttons | icon, parent))
    {
    case wxYES:
        return Answer::Save;
    case wxNO:
        return Answer::Drop;
    default:
        return Answer::Keep;
    }
}

std::string COpenDeck::Naming(const std::string& text,
                              const std::shared_ptr<CPptPresentation>& presentation)
{
    return text + "\n\n" + ShownName(presentation);
}

void COpenDeck::Register(const std::shared_ptr<CPptPresentation>& presentation, Holder holder)
{
    TheHolder() = {presentation, std::move(holder), true};
    // The deck's window shows the name it goes by now.
    CSlideWindow::PresentationChanged(presentation.get());
}

// The deck is locked before the slot is emptied, and the window is told after it, so that the
// title is drawn from the deck's own name again.
void COpenDeck::Unregister()
{
    std::shared_ptr<CPptPresentation> held = TheHolder().presentation.lock();
    TheHolder() = {};
    if (held && !held->IsClosed())
        CSlideWindow::PresentationChanged(held.get());
}

bool COpenDeck::IsHeld()
{
    return TheHolder().registered;
}

// The result points into the shared slot and changes with the next Register or Unregister. Callers
// therefore copy a callback out before running it.
const COpenDeck::Holder* COpenDeck::HolderOf(const CPptPresentation* presentation)
{
    const Held& held = TheHolder();
    if (!held.registered || !presentation || held.presentation.lock().get() != presentation)
        return nullptr;
    return &held.holder;
}

// A deck edited as a working copy goes by the file it stands for, not by the copy's own path.
std::string COpenDeck::ShownName(const std::shared_ptr<CPptPresentation>& presentation)
{
    if (const Holder* holder = HolderOf(presentation.get()); holder && !holder->file.empty())
        return holder->file;
    return presentation->GetFullName();
}

void COpenDeck::SetTypingSource(TypingSource source)
{
    Typing() = std::move(source);
}

// Does nothing until a source is set. Without this step, text in an open edit box would be missing
// from the file and from the saved state.
void COpenDeck::TakeInTyping(const CPptPresentation* presentation)
{
    if (Typing())
        Typing()(presentation);
}

void COpenDeck::Typed(const std::shared_ptr<CPptSlide>& slide)
{
    const Held& held = TheHolder();
    if (held.registered && held.holder.typed)
    {
        // The holder may end itself while it follows the text.
        auto typed = held.holder.typed;
        typed(slide);
    }
}

// Tries three ways in order: the holder's own save, the deck's existing file, then a file dialog.
// A deck without a path or opened read-only reaches the dialog. False means nothing was saved, be
// it by error, refusal or cancelling.
bool COpenDeck::Save(const std::shared_ptr<CPptPresentation>& presentation,
                     CUiService::FileRequest request, bool recordOpen, wxWindow* parent)
{
    if (!presentation || presentation->IsClosed())
        return false;
    TakeInTyping(presentation.get());
    if (const Holder* holder = HolderOf(presentation.get()); holder && holder->save)
    {
        // Copied first, because the callback may unregister its holder and so destroy the function
        // while it runs.
        auto save = holder->save;
        return save();
    }
    if (!presentation->GetPath().empty() && !presentation->GetReadOnly())
    {
        // If the teacher declines to replace a file changed outside, && stops here and nothing is
        // written.
        const bool saved =
            MayWriteOwnFile(presentation, parent) && Write([&] { presentation->Save(); }, parent);
        CSlideWindow::PresentationChanged(presentation.get());
        return saved;
    }
    request.save = true;
    request.overwritePrompt = true;
    // An empty wildcard marks a request the caller did not fill in, as from Leave; only then are
    // title, folder and name supplied.
    if (request.wildcard.empty())
    {
        request.title = "Save As";
        request.defaultDir = theApp.GetUserPaperDir();
        request.defaultFile = presentation->GetName();
        request.wildcard = "save files(*.pptx)|*.pptx";
    }
    const std::string path = CUiService::ChooseFile(request, parent);
    return !path.empty() && SaveAs(presentation, path, recordOpen, parent);
}

// "quiz" becomes "quiz.pptx" and "quiz.ppt" becomes "quiz.ppt.pptx", while "quiz.PPTX" and
// "quiz.potx" stay as chosen.
bool COpenDeck::SaveAs(const std::shared_ptr<CPptPresentation>& presentation,
                       const std::string& chosen, bool recordOpen, wxWindow* parent)
{
    if (!presentation || presentation->IsClosed())
        return false;
    TakeInTyping(presentation.get());
    std::string path = chosen;
    const std::string extension = std::filesystem::path(path).extension().string();
    if (!EqualNoCase(extension, ".pptx") && !EqualNoCase(extension, ".potx"))
        path += ".pptx";
    // Tested with the extension in place, as that is the file really written.
    if (HeldElsewhere(path, presentation.get(), parent))
        return false;
    // Taken before the write, since SaveAs gives the deck a new full name and the comparison below
    // needs the old one.
    const std::string before = presentation->GetFullName();
    const bool saved = Write([&] { presentation->SaveAs(path, 11, -2); }, parent);
    CSlideWindow::PresentationChanged(presentation.get());
    if (!saved)
        return false;
    // The deck open for editing goes by its new name now.
    if (recordOpen || EqualNoCase(before, theApp.GetOpenPresentation()))
        theApp.SetOpenPresentation(presentation->GetFullName());
    return true;
}

// True means the deck may go: it is closed already, has no changes, was saved, or its changes were
// dropped. A save that fails or is cancelled returns false, and the caller must keep the deck
// open.
bool COpenDeck::Leave(const std::shared_ptr<CPptPresentation>& presentation,
                      const std::string& question, long buttons, wxWindow* parent,
                      const std::function<bool()>& save)
{
    if (!presentation || presentation->IsClosed())
        return true;
    // Must come before GetSaved(): typed text may be the only change, and the deck would otherwise
    // pass as saved.
    TakeInTyping(presentation.get());
    if (presentation->GetSaved())
        return true;
    switch (Ask(Naming(question, presentation), buttons, parent))
    {
    case Answer::Save:
        return save ? save() : Save(presentation, {}, false, parent);
    case Answer::Drop:
        Drop(presentation);
        return true;
    case Answer::Keep:
        break;
    }
    return false;
}

// Drops the changes by the holder's callback, by reading the file back, or, for a deck without a
// file or with a running show, by marking it saved with its slides unchanged.
void COpenDeck::Drop(const std::shared_ptr<CPptPresentation>& presentation)
{
    if (!presentation || presentation->IsClosed())
        return;
    if (const Holder* holder = HolderOf(presentation.get()); holder && holder->dropped)
    {
        auto dropped = holder->dropped;
        dropped();
        return;
    }
    // A running show keeps the slides it shows; they go with it.
    if (!presentation->GetPath().empty() && !ShowRuns(presentation))
    {
        try
        {
            presentation->Revert();
            CSlideWindow::PresentationChanged(presentation.get());
            return;
        }
        catch (const CPptError&)
        {
            // The file cannot be read: the deck is marked saved and goes.
        }
    }
    // Marked saved, so Leave does not ask about the same changes again.
    presentation->SetSaved(-1);
}

// Tells whether another open deck, or a working copy's holder, has the file, and says so to the
// teacher. The deck being written is left out, so it may be saved over itself.
bool COpenDeck::HeldElsewhere(const std::string& path, const CPptPresentation* presentation,
                              wxWindow* parent)
{
    std::error_code error;
    // Both paths are resolved and compared without case, so "C:\quiz\x\..\a.pptx" and
    // "C:\Quiz\A.PPTX" count as one file.
    const auto same = [&error](const std::string& a, const std::string& b)
    {
        return EqualNoCase(std::filesystem::weakly_canonical(a, error).string(),
                           std::filesystem::weakly_canonical(b, error).string());
    };
    bool held = false;
    if (auto app = CPptApplication::Running())
        for (const auto& open : app->Presentations())
            if (open.get() != presentation && !open->IsClosed() && !open->GetPath().empty() &&
                same(open->GetFullName(), path))
                held = true;
    // A working copy holds the file it stands for.
    if (const Held& h = TheHolder(); h.registered && !h.holder.file.empty() &&
                                     h.presentation.lock().get() != presentation &&
                                     same(h.holder.file, path))
        held = true;
    if (held)
        CUiService::Message(CResponseApp::FileInUseText(path), wxOK | wxICON_INFORMATION, parent);
    return held;
}

namespace
{

// No is the default button, so Enter alone does not overwrite the other program's work.
bool AskToReplace(const std::string& file, wxWindow* parent)
{
    return CUiService::Message(file + " was changed by another program since it was opened here. "
                                      "Replace it with the slides shown here?",
                               wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, parent) == wxYES;
}

} // namespace

bool COpenDeck::MayWriteOwnFile(const std::shared_ptr<CPptPresentation>& presentation,
                                wxWindow* parent)
{
    if (!presentation->FileChangedOutside())
        return true;
    if (!AskToReplace(presentation->GetFullName(), parent))
        return false;
    // Records the teacher's consent, so the change just agreed to is not asked about again.
    presentation->AcceptFileAsIs();
    return true;
}

// `seen` is the file's time as the caller last knew it. A file that no longer exists can be
// written without a question; one with a different time needs consent.
bool COpenDeck::MayWriteOver(const std::string& file, std::filesystem::file_time_type seen,
                             wxWindow* parent)
{
    std::error_code error;
    if (!std::filesystem::exists(file, error) || TimeOf(file) == seen)
        return true;
    return AskToReplace(file, parent);
}

// A file whose time cannot be read gives the default time instead of throwing.
std::filesystem::file_time_type COpenDeck::TimeOf(const std::string& file)
{
    std::error_code error;
    auto time = std::filesystem::last_write_time(file, error);
    return error ? std::filesystem::file_time_type{} : time;
}

bool COpenDeck::CopyOver(const CPptPresentation* writer, const std::string& from,
                         const std::string& to, wxWindow* parent)
{
    if (HeldElsewhere(to, writer, parent))
        return false;
    // Write reports only that no exception came, so the copy's own result is carried out
    // separately; both must hold.
    bool copied = false;
    return Write([&] { copied = CPptApplication::CopyPresentationFile(from, to); }, parent) &&
           copied;
}

// Catches CPptError alone; an exception of another type passes on to the caller.
bool COpenDeck::Write(const std::function<void()>& write, wxWindow* parent)
{
    try
    {
        write();
    }
    catch (const CPptError& error)
    {
        CUiService::Message(error.what(), wxOK | wxICON_WARNING, parent);
        return false;
    }
    return true;
}

// Returns the file opened afresh, or null when the old presentation is to stay. Putting the new
// one in the old one's place is left to the caller.
std::shared_ptr<CPptPresentation>
COpenDeck::ReadOutsideChange(const std::shared_ptr<CPptPresentation>& presentation,
                             wxWindow* parent)
{
    const std::string path = presentation->GetFullName();
    // Text still being typed is a change made here: it is asked about, not
    // dropped with the old copy.
    TakeInTyping(presentation.get());
    // This question asks to read the file: Yes drops the changes here, and
    // anything else keeps them.
    if (!presentation->GetSaved() &&
        CUiService::Message("\"" + path +
                                "\" was changed by another program. Reload it and drop the "
                                "changes made here?",
                            wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, parent) != wxYES)
    {
        // Accepting the file's present state keeps the same outside change from being reported
        // again.
        presentation->AcceptFileAsIs();
        return nullptr;
    }
    try
    {
        return presentation->GetApplication()->GetPresentations().Open(path, 0, 0, 0);
    }
    catch (const CPptError& error)
    {
        // Said once; the slides shown stay, and a later write of the file is
        // looked at again.
        presentation->AcceptFileAsIs();
        CUiService::Message("\"" + path + "\" was changed by another program but cannot be read (" +
                                error.what() + "). The slides shown here are kept.",
                            wxOK | wxICON_WARNING, parent);
        return nullptr;
    }
}
