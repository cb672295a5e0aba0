#pragma once

#include "ui/CUiService.h"

#include <functional>
#include <memory>
#include <string>

class CPptApplication;
class CPptPresentation;
class wxWindow;

// The presentation commands both authoring tool bars share: close with the
// open deck's question, delete the selected slides, and the engine's restart
// once no presentation is left. Saving and its questions are the open
// deck's (COpenDeck). Messages and file dialogs go through the ui service.
class CPresentationCommands
{
public:
    // The active presentation of the shared driver, or null when none is
    // open with a window.
    static std::shared_ptr<CPptPresentation> ActivePresentation();

    // Closes `presentation` once the open deck has asked about its changes:
    // Yes runs `save`, No drops them, and the close box, or a save that was
    // cancelled or failed, keeps it open. True when closed.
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
