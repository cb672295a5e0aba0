#pragma once

#include "ui/CUiService.h"

#include <functional>
#include <memory>
#include <string>

class CPptApplication;
class CPptPresentation;
class wxWindow;

// The presentation commands both authoring tool bars share: save (into the
// file, or under a chosen name that no other open presentation holds),
// close with the save question, delete the selected slides, and the engine's
// restart once no presentation is left. Messages and file dialogs go through
// the ui service.
class CPresentationCommands
{
public:
    // The active presentation of the shared driver, or null when none is
    // open with a window.
    static std::shared_ptr<CPptPresentation> ActivePresentation();

    // Saves into the presentation's own file when it has one; otherwise asks
    // for a path with `request` and saves there. recordOpen: the chosen path becomes the
    // presentation open for editing. True when written; engine failures are
    // shown.
    static bool Save(const std::shared_ptr<CPptPresentation>& presentation,
                     CUiService::FileRequest request, bool recordOpen, wxWindow* parent);
    // Saves under `path` unless another open presentation holds it (then
    // the in-use message is shown). True when written.
    static bool SaveAs(const std::shared_ptr<CPptPresentation>& presentation,
                       const std::string& path, bool recordOpen, wxWindow* parent);

    // Asks `question` about the unsaved changes of `presentation`, naming
    // it: Yes saves it (asking where for one never saved), No drops the
    // changes (and sets `dropped`). False when the teacher cancelled or the
    // save did not happen; the presentation is then as it was. True at once
    // when nothing changed.
    static bool AskToSave(const std::shared_ptr<CPptPresentation>& presentation,
                          const std::string& question, long buttons, wxWindow* parent,
                          bool* dropped = nullptr);
    // `text` with the presentation it is about on a line of its own.
    static std::string Naming(const std::string& text,
                              const std::shared_ptr<CPptPresentation>& presentation);
    // Before writing the presentation's own file: when another program wrote
    // it since, asks whether to replace that program's file. True when the
    // file may be written.
    static bool MayWriteOwnFile(const std::shared_ptr<CPptPresentation>& presentation,
                                wxWindow* parent);

    // Closes `presentation`, asking first when it changed: No drops the
    // changes, Yes runs `save`, and a save that was cancelled or failed
    // keeps the presentation open. True when closed.
    static bool Close(const std::shared_ptr<CPptPresentation>& presentation,
                      const std::function<bool()>& save, wxWindow* parent);
    // Close of the tool bars: closes the active presentation as above and
    // restarts the engine when none is left. True when it restarted, so the
    // event sink must be connected to the new one.
    static bool
    CloseActive(const std::function<bool(const std::shared_ptr<CPptPresentation>&)>& save,
                wxWindow* parent);

    enum DeleteResult
    {
        DeleteNoPresentation,
        DeleteNoSlide, // nothing selected (string 131 shown)
        DeleteCancelled,
        DeleteDone,
    };
    // Deletes every selected slide of the active window after asking.
    static DeleteResult DeleteSelectedSlides(wxWindow* parent);

    // An Open dialog run with the session marked busy; "" when cancelled.
    static std::string ChooseOpenFile(const std::string& dir, const std::string& wildcard,
                                      wxWindow* parent);
    // Opens `path` as the one presentation open for editing and shows it in
    // the slide window; engine failures are shown. True when it opened.
    static bool OpenForEditing(const std::string& path, wxWindow* parent);
    // A new presentation with a window, shown in the slide window; null
    // (and the failure shown) when the engine refuses.
    static std::shared_ptr<CPptPresentation> NewPresentation(wxWindow* parent);
    // Shows `presentation` (the active one when null) in the slide window.
    static void ShowInSlideWindow(wxWindow* page,
                                  const std::shared_ptr<CPptPresentation>& presentation = nullptr);
    // The notice asking the teacher to load a file first.
    static void RunLoadPrompt(wxWindow* parent);

    // When no presentation is active any more, starts the presentation
    // engine afresh (the slide window, bound to the old one, is closed).
    // True when it was restarted.
    static bool RestartWhenNoneActive();
};
