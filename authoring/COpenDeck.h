#pragma once

#include "ui/CUiService.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class CPptPresentation;
class CPptSlide;
class wxWindow;

// The one owner of an open deck's life, whichever window works on it (the
// slide window, the Exam Editor and Template Design bars, the
// question-setting editor): the file it stands for, its saved state, the
// words still being typed into it, the question before it is left and what
// each answer does, save and save-as with the look at another program's
// save, what dropping its changes means, the look at outside changes, and
// the rule on a file another open deck holds. Windows ask it; none decides
// alone what an answer means.
class COpenDeck
{
public:
    // What a question about unsaved work comes to. Yes saves, No drops;
    // anything else (Cancel, the close box, Escape) keeps the work as it is.
    enum class Answer
    {
        Save,
        Drop,
        Keep,
    };
    static Answer Ask(const std::string& text, long buttons, wxWindow* parent);
    // `text` with the deck it is about on a line of its own.
    static std::string Naming(const std::string& text,
                              const std::shared_ptr<CPptPresentation>& presentation);

    // The question-setting editor, while it works on a deck: the deck may
    // be a working copy that stands for `file`, saved by the editor's own
    // commands; the editor reads the questions again when the deck's
    // changes are dropped, and follows the text typed into its slides. While
    // one is registered, slides keep their order (one question per slide).
    struct Holder
    {
        std::string file; // the file a working copy stands for; "" when edited in place
        std::function<bool()> save;
        std::function<bool()> saveAs;
        std::function<void()> dropped;
        std::function<void(const std::shared_ptr<CPptSlide>&)> typed;
    };
    static void Register(const std::shared_ptr<CPptPresentation>& presentation, Holder holder);
    static void Unregister();
    static bool IsHeld();
    // The holder of `presentation`, or null.
    static const Holder* HolderOf(const CPptPresentation* presentation);
    // The deck's name as the teacher knows it: the file a working copy
    // stands for, else its own.
    static std::string ShownName(const std::shared_ptr<CPptPresentation>& presentation);

    // Where words still being typed live (the slide window's text box):
    // taken in before any save or question, so they count as changes.
    using TypingSource = std::function<void(const CPptPresentation*)>;
    static void SetTypingSource(TypingSource source);
    static void TakeInTyping(const CPptPresentation* presentation = nullptr);
    // Text was typed into `slide`; its holder follows it.
    static void Typed(const std::shared_ptr<CPptSlide>& slide);

    // Saves into the deck's own file (asking first when another program
    // wrote it since); a deck without one, or read-only, is saved where the
    // teacher chooses with `request` (an empty wildcard: a presentation in
    // the user paper folder). recordOpen: that path becomes the deck open
    // for editing. A working copy is saved by its holder. True when written;
    // a failure is said with its cause.
    static bool Save(const std::shared_ptr<CPptPresentation>& presentation,
                     CUiService::FileRequest request, bool recordOpen, wxWindow* parent);
    // Saves under `path` unless another open deck holds it.
    static bool SaveAs(const std::shared_ptr<CPptPresentation>& presentation,
                       const std::string& path, bool recordOpen, wxWindow* parent);
    // Before the deck is left (closed, or another takes its window): when
    // it changed, asks `question` naming it. Save saves (false when that did
    // not happen), Drop drops the changes, Keep gives false and leaves all
    // as it was. `buttons` is wxYES_NO or wxYES_NO | wxCANCEL; `save`, when
    // given, is the caller's own save (its file dialog).
    static bool Leave(const std::shared_ptr<CPptPresentation>& presentation,
                      const std::string& question, long buttons, wxWindow* parent,
                      const std::function<bool()>& save = nullptr);
    // The changes are dropped: a deck with a holder goes to the holder,
    // which reads it again; one with a file goes back to what the file holds
    // (only marked saved while a show runs it, or when the file cannot be
    // read); one never saved is marked saved, as it is about to go.
    static void Drop(const std::shared_ptr<CPptPresentation>& presentation);

    // The one rule on a file that another open deck holds: true, with the
    // in-use message, when a deck other than `presentation` holds `path`.
    static bool HeldElsewhere(const std::string& path, const CPptPresentation* presentation,
                              wxWindow* parent);
    // When another program wrote the deck's own file since it was read or
    // written here, asks whether to replace it; true when it may be written.
    static bool MayWriteOwnFile(const std::shared_ptr<CPptPresentation>& presentation,
                                wxWindow* parent);
    // The same for `file`, last seen with time `seen` (a working copy's file).
    static bool MayWriteOver(const std::string& file, std::filesystem::file_time_type seen,
                             wxWindow* parent);
    // The modification time of `file`, or the epoch when it has none.
    static std::filesystem::file_time_type TimeOf(const std::string& file);
    // Writes the file `from` (a working copy) over `to` unless another open
    // deck holds `to`; a failure is said with its cause (a full disk is not
    // a file in use), and leaves `to` as it was.
    static bool CopyOver(const CPptPresentation* writer, const std::string& from,
                         const std::string& to, wxWindow* parent);
    // Runs a write; an engine failure is said with its cause and gives false.
    static bool Write(const std::function<void()>& write, wxWindow* parent);

    // Another program wrote the deck's file: when there are changes here the
    // teacher chooses (Save or Keep keeps the slides shown, Drop reads the
    // file); the file is read into a new deck that replaces this one, which
    // is returned. Null when the slides shown stay; a file that cannot be
    // read is said once.
    static std::shared_ptr<CPptPresentation>
    ReadOutsideChange(const std::shared_ptr<CPptPresentation>& presentation, wxWindow* parent);
};
