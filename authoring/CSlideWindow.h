#pragma once

#include "office/pptx/CPptEventSink.h"
#include "ui/CUiService.h"

#include <wx/frame.h>
#include <wx/timer.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class CPptApplication;
class CPptPresentation;
class CPptShape;
class CPptSlide;
class CSlideCanvas;
class CSlideThumbnails;

// The teacher's slide editor: the slides of the presentation being edited
// as thumbnails, the current slide drawn large, and the commands that
// change it (type into a text box, move and resize shapes, add a text box or
// a picture, delete a shape, insert, delete and reorder slides, save). It
// shows the presentation of the engine's active document window and drives
// that window's selection, so the selection events reach every listener
// (the question-setting editor follows the selected slide the same way).
class CSlideWindow : public wxFrame, public CPptEventSink
{
public:
    enum CommandId
    {
        ID_NEW_FROM_TEMPLATE = 16100,
        ID_OPEN,
        ID_SAVE,
        ID_SAVE_AS,
        ID_OPEN_IN_OFFICE,
        ID_CLOSE,
        ID_NEW_SLIDE,
        ID_DELETE_SLIDE,
        ID_MOVE_SLIDE_UP,
        ID_MOVE_SLIDE_DOWN,
        ID_ADD_TEXT_BOX,
        ID_ADD_PICTURE,
        ID_EDIT_TEXT,
        ID_DELETE_SHAPE,
        ID_THUMBNAILS,
        ID_CANVAS,
    };

    // Opens the slide window on `presentation` (given a document window
    // when it has none), or brings the open one to the front and shows it
    // there. Null presentation: the window shows the active presentation,
    // if any.
    static CSlideWindow* Open(wxWindow* parent,
                              std::shared_ptr<CPptPresentation> presentation = nullptr);
    // The slide window, or null when none is open.
    static CSlideWindow* Get();

    // Called with the slide whose text the teacher typed.
    using TextListener = std::function<void(const std::shared_ptr<CPptSlide>&)>;
    static int AddTextListener(TextListener listener);
    static void RemoveTextListener(int cookie);
    // Redraws whatever shows `presentation` (after a change made elsewhere).
    static void PresentationChanged(const CPptPresentation* presentation);
    // While locked, slides cannot be inserted, deleted or reordered here
    // (the question-setting editor keeps one question per slide).
    static void SetStructureLocked(bool locked);
    // A presentation edited as a working copy: the window shows it under
    // the name of the file it stands for, and its Save and Save As are the
    // owner's (they write that file, not the copy). Null functions end it.
    struct Stand
    {
        std::string name;
        std::function<void()> save;
        std::function<void()> saveAs;
    };
    static void SetStandIn(const CPptPresentation* presentation, Stand stand);
    // Text still being typed into `presentation` (any, when null) is put
    // into its slide, so a save or a question about changes counts it.
    static void CommitTyping(const CPptPresentation* presentation = nullptr);
    // Called when the teacher drops the changes of a presentation that
    // something else keeps open (the question-setting editor), which must
    // then let go of them too. A null function ends it.
    using DropListener = std::function<void(const std::shared_ptr<CPptPresentation>&)>;
    static void SetDropListener(DropListener listener);

    ~CSlideWindow() override;

    // A question this window asks returns to its code: closed meanwhile, it
    // goes once the question has been answered.
    bool Destroy() override;

    void ShowPresentation(std::shared_ptr<CPptPresentation> presentation);
    std::shared_ptr<CPptPresentation> GetPresentation() const { return m_presentation; }
    std::shared_ptr<CPptSlide> CurrentSlide() const;
    CSlideCanvas* GetCanvas() const { return m_canvas; }
    CSlideThumbnails* GetThumbnails() const { return m_thumbnails; }

    // The commands, as the menus run them.
    void SelectSlide(int index);
    std::shared_ptr<CPptShape> AddTextBox();
    std::shared_ptr<CPptShape> AddPicture(const std::string& path);
    void NewSlide();
    void DeleteSlide();
    void MoveSlide(int delta);
    // False when nothing was written (cancelled, refused or failed).
    bool Save();
    bool SaveAs();
    bool SaveAs(const std::string& path);
    bool OpenInOfficeProgram();
    // Reloads the file when another program changed it since it was last
    // read or written here (asking first when there are changes here); true
    // when it was reloaded. A file that cannot be read is said once, and the
    // slides shown stay.
    bool CheckExternalChange();
    // Before another presentation takes the window: asks about the changes
    // of the one shown; false when the teacher cancelled.
    bool LeavePresentation();
    // Closes `presentation` unless the question-setting editor or a running
    // show still works on it.
    void CloseUnlessInUse(const std::shared_ptr<CPptPresentation>& presentation);

private:
    explicit CSlideWindow(wxWindow* parent);

    // Engine events.
    void WindowSelectionChange(const CPptSelection& selection) override;
    void SlideSelectionChanged(const CPptSlideRange& range) override;
    void PresentationOpen(const std::shared_ptr<CPptPresentation>& presentation) override;
    void NewPresentation(const std::shared_ptr<CPptPresentation>& presentation) override;
    void PresentationClose(const std::shared_ptr<CPptPresentation>& presentation) override;

    void BuildMenus();
    void OnCommand(wxCommandEvent& event);
    void OnThumbnail(wxCommandEvent& event);
    void OnUpdateUi(wxUpdateUIEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnClose(wxCloseEvent& event);
    void FollowSelection();
    void ContentChanged();
    void UpdateTitle();
    // Watches the file of the presentation shown, when it has one.
    void WatchFile();
    // Runs a save; a failure is shown and gives false.
    bool Write(const std::function<void()>& write);
    void NewFromTemplate();
    void OpenFile();
    void OpenChosen(CUiService::FileRequest request, int untitled);

    std::shared_ptr<CPptApplication> m_app;
    int m_cookie = 0;
    std::shared_ptr<CPptPresentation> m_presentation;
    CSlideThumbnails* m_thumbnails = nullptr;
    CSlideCanvas* m_canvas = nullptr;
    wxTimer m_fileTimer;
    bool m_checkPending = false;  // a look at the file waits for the timer's return
    bool m_checking = false;      // a question about the file is up
    bool m_following = false;     // inside a selection change made here
    bool m_askingToClose = false; // the unsaved-work question is up
};
