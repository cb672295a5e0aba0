#pragma once

// The "Exam Editor" tab page: the teacher's tool bar for quiz
// presentations. Open (a presentation, or an XML question bank built into
// question slides), New, Save, Close, Add a slide of the current template
// file, Delete the selected slides, insert a media file, show the test
// information, and open the question-setting editor in its two modes. Every
// command acts on the engine's active presentation, which the slide window
// shows; the add-in reaches the same handlers.

#include "authoring/CAuthoringPage.h"

#include <memory>
#include <string>
#include <vector>

class CAppMessageEvent;
class CPptPresentation;
class wxChoice;

class CExamEditorBar : public CAuthoringPage
{
public:
    enum
    {
        IDD = 131,
        IDC_OPEN = 1004,
        IDC_NEW = 1007,
        IDC_SAVE = 1042,
        IDC_CLOSE = 1036,
        IDC_ADD = 1011,
        IDC_DELETE = 1013,
        IDC_QUESTION_SETUP = 1010,
        IDC_SHEET_SETUP = 1016,
        IDC_LOAD_TEMPLATE = 1172,
        IDC_MEDIA = 1278,
        IDC_INFO = 1009,
        IDC_TEMPLATE_SLIDES = 1045,
    };

    using Command = CAuthoringPage::Command<CExamEditorBar>;
    static const std::vector<Command>& Commands();

    explicit CExamEditorBar(wxWindow* parent);

    // Lists the current template file's slides and reads the folders.
    void OnInitDialog();

    void OnClickOpen();
    void OnClickNew();
    void OnClickSave();
    void OnClickClose();
    void OnClickAdd();
    void OnClickDelete();
    void OnClickPowerPointSetup();
    void OnClickAnswerSheetSetup();
    void OnClickLoadTemplate();
    void OnAddMedia();
    void OnClickInfo();
    // The host model changed: the user folders follow it.
    long OnRefreshPaths();

    wxChoice* GetTemplateCombo() const { return m_templateCombo; }
    const std::string& GetTemplatePath() const { return m_templatePath; }
    int GetTemplateSlide() const { return m_templateSlide; }
    const std::string& GetPaperDir() const { return m_paperDir; }
    const std::string& GetModuleDir() const { return m_moduleDir; }
    const std::string& GetMediaDir() const { return m_mediaDir; }

private:
    void BuildControls();
    bool RunButton(int id) override { return RunCommand(*this, id); }
    void OnAppMessage(CAppMessageEvent& event);
    // Lists the slide names of `path` in the combo; false when it cannot be
    // read. keepOpen: the template stays open without a window.
    bool ListTemplateSlides(const std::string& path, bool keepOpen);
    bool SaveActive(const std::shared_ptr<CPptPresentation>& presentation);
    bool InsertTemplateSlide();
    void OpenSetup(int mode);

    std::string m_mediaDir;
    std::string m_paperDir;
    std::string m_moduleDir;
    wxChoice* m_templateCombo = nullptr;
    int m_templateSlide = 1;
    std::string m_templatePath;
    bool m_isPowerPoint12 = true;
};
