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

    // Redraws whatever shows `presentation` (after a change made elsewhere).
    static void PresentationChanged(const CPptPresentation* presentation);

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
    // read or written here (the open deck asks first when there are changes
    // here); true when it was reloaded.
    bool CheckExternalChange();
    // Before another presentation takes the window: the open deck asks
    // about the changes of the one shown; false when the work is kept.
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
