#pragma once

#include "office/pptx/CPptEventSink.h"

#include <memory>

class CActivityPanelDlg;
class CPptApplication;
class wxWindow;

// The program's receiver of the presentation application's events: it keeps
// the template page's shape and slide names in step with the selection,
// follows the slide show for the running activity, closes the run window
// when the show ends, and keeps the records of the open presentations and
// the panel's Load button right when presentations are created or closed.
class CMyPPTEventsHandler : public CPptEventSink
{
public:
    explicit CMyPPTEventsHandler(CActivityPanelDlg* panel = nullptr);
    ~CMyPPTEventsHandler() override;
    CMyPPTEventsHandler(const CMyPPTEventsHandler&) = delete;
    CMyPPTEventsHandler& operator=(const CMyPPTEventsHandler&) = delete;

    // Advises the running application (again after a restart); false when
    // none runs.
    bool Connect();
    void Disconnect();
    bool IsConnected() const;

    // The program's one sink, created for the activity panel.
    static void Install(CActivityPanelDlg* panel);
    static CMyPPTEventsHandler* Get();
    static void Uninstall();

    void WindowSelectionChange(const CPptSelection& selection) override;
    void SlideSelectionChanged(const CPptSlideRange& range) override;
    void SlideShowNextSlide(const std::shared_ptr<CPptSlideShowWindow>& window) override;
    void SlideShowEnd(const std::shared_ptr<CPptPresentation>& presentation) override;
    void PresentationOpen(const std::shared_ptr<CPptPresentation>& presentation) override;
    void NewPresentation(const std::shared_ptr<CPptPresentation>& presentation) override;
    void PresentationClose(const std::shared_ptr<CPptPresentation>& presentation) override;

    int m_cookie = 0;
    // The template design page's shape-name choice (1026), slide-name list
    // (1030) and slide-name edit (1637); null until the page sets them.
    wxWindow* m_shapeNameCombo = nullptr;
    wxWindow* m_slideNameList = nullptr;
    wxWindow* m_slideNameEdit = nullptr;
    CActivityPanelDlg* m_owner = nullptr;

private:
    void SetLoadButton(bool loaded);
    void ClearRecords();

    std::weak_ptr<CPptApplication> m_app;
};
