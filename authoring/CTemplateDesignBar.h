#pragma once

// The "Template Design" tab page: the teacher builds template files whose
// slides carry the named shapes of a question slide and a slide name under
// which the exam editor offers them. It opens, creates, saves and closes
// templates, appends model slides chosen in Add Template, deletes slides,
// names the selected shape (combo 1026) and the current slide (edit 1637).
// It connects the application's event sink, which keeps the shape list and
// the slide name in step with the selection: when the page starts and again
// after the engine was restarted.

#include "authoring/CAuthoringPage.h"

#include <memory>
#include <string>
#include <vector>

class CAppMessageEvent;
class CPptPresentation;
class wxChoice;
class wxListBox;
class wxTextCtrl;

class CTemplateDesignBar : public CAuthoringPage
{
public:
    enum
    {
        IDD = 130,
        IDC_OPEN = 1004,
        IDC_NEW = 1005,
        IDC_SAVE = 1006,
        IDC_CLOSE = 1009,
        IDC_ADD = 1011,
        IDC_DELETE = 1013,
        IDC_MODIFY = 1233,
        IDC_SHAPE_NAME = 1026,
        IDC_SLIDE_NAME = 1637,
        IDC_SLIDE_NAME_LIST = 1030,
        IDC_SLIDE_NAME_MODIFY = 1019, // a command only; no control bears it
    };

    using Command = CAuthoringPage::Command<CTemplateDesignBar>;
    static const std::vector<Command>& Commands();

    explicit CTemplateDesignBar(wxWindow* parent);
    ~CTemplateDesignBar() override;

    // Fills the shape-name list and connects the event sink.
    void OnInitDialog();

    void OnClickOpen();
    void OnClickNew();
    void OnClickSave();
    void OnClickClose();
    void OnClickAdd();
    void OnClickDelete();
    void OnClickModify();
    void OnSelchangeShapeName();
    // Enter in the slide-name edit.
    void OnSlideNameEnter();
    // WM_HOST_CHANGED: the shape-name list follows the host model.
    long OnRefreshShapeNames();
    // WM_RECONNECT_POWERPOINT, and this page's Close after a restart.
    long OnReconnectEvents();

    wxChoice* GetShapeNameCombo() const { return m_shapeNameCombo; }
    wxTextCtrl* GetSlideNameEdit() const { return m_slideNameEdit; }
    wxListBox* GetSlideNameList() const { return m_slideNameList; }
    int GetLastTemplateChoice() const { return m_lastTemplateChoice; }
    const std::string& GetModuleDir() const { return m_moduleDir; }

private:
    void BuildControls();
    bool RunButton(int id) override { return RunCommand(*this, id); }
    bool OnEnterKey(wxWindow* focus) override;
    void OnAppMessage(CAppMessageEvent& event);
    void ConnectEventSink();
    void FillShapeNames(const std::vector<std::string>& names);
    bool SaveActive(const std::shared_ptr<CPptPresentation>& presentation);

    std::string m_moduleDir;
    int m_lastTemplateChoice = 0;
    wxChoice* m_shapeNameCombo = nullptr;
    wxTextCtrl* m_slideNameEdit = nullptr;
    wxListBox* m_slideNameList = nullptr;
    std::string m_slideName;
    bool m_isPowerPoint12 = true;
};
