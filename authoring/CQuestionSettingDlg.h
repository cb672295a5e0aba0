#pragma once

#include "authoring/CQuestionSettingModel.h"
#include "ui/CIconDialog.h"

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

class CFormsButton;
class CPptApplication;
class CPptDocumentWindow;
class CPptPresentation;
class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;

// The question-setting editor (dialog 143, "Question Setting"): question by
// question the teacher sets type, answer, points, times, difficulty and
// activity mode. Setup mode 1 edits the slides of a presentation (the one
// active at start, or a working copy of a file it opens); mode 2 edits an
// answer-sheet file. The rules live in CQuestionSettingModel; this class
// holds the controls and the files.
class CQuestionSettingDlg : public CIconDialog
{
public:
    enum MenuId
    {
        ID_FILE_MENU = 1999, // the button that opens the "&File" menu
        ID_FILE_EXIT = 32781,
        ID_FILE_OPEN_OLD = 32850, // an older Open, routed to the same command
        ID_FILE_ADD = 32857,
        ID_FILE_IMPORT = 32851,
        ID_FILE_EXPORT = 32852,
        ID_FILE_SAVE = 32853,
        ID_FILE_SAVE_AS = 32854,
        ID_FILE_NEW = 32859,
        ID_FILE_NEW_SHEET = 32862,
        ID_FILE_OPEN = 32863,
        ID_FILE_OPEN_SHEET = 32864,
    };

    // Runs the editor modally over `parent` (the main window) and returns
    // its end code (wxID_OK after a save on Exit, else wxID_CANCEL). Mode 1
    // also opens the slide window on the edited presentation; only `parent`
    // is locked meanwhile, so the teacher can still type into the slides.
    static int RunEditor(wxWindow* parent, int setupMode);
    // Opens the same editor without a modal run and returns it; it destroys
    // itself when it closes. `onFinish` runs with the end code then.
    static CQuestionSettingDlg* OpenEditor(wxWindow* parent, int setupMode,
                                           std::function<void(int)> onFinish = nullptr);

    explicit CQuestionSettingDlg(wxWindow* parent);
    ~CQuestionSettingDlg() override;

    // The start of the dialog (run once, also by the init-dialog event).
    bool OnInitDialog();

    // Handlers, as the controls and menus call them.
    void OnClickPrevQuestion();
    void OnClickNextQuestion();
    void OnSelchangeQuestionNo();
    void OnSelchangeQuestionMode();
    void OnSelchangeActivityMode();
    void OnDifficulty(int id);
    void OnCorrectAnswer(int id);
    void OnAnswerLetter(int id);
    void OnNumberChanged(int id);
    void OnAllSameSettings();
    void OnSameLevelSettings();
    void OnSameRushSettings();
    void OnClickAddOption();
    void OnClickDeleteOption();
    void OnClickAddQuestion();
    void OnClickDeleteQuestion();
    void OnClickSaveSetting();
    void OnClickExit();
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void NewAnswerSheet();
    void OnFileOpenSheet();
    void OnFileImport();
    void OnFileExport();
    // Open (kind 1, an answer-sheet file) and Import (kind 2, a workbook).
    void OpenAnswerSheet(int kind);
    // Save As and Export of the answer sheet: the sheet is written under
    // `path`, which becomes its name only when the write succeeded.
    void SaveSheetAs(const std::string& path);
    // The save dialog for a presentation, answer sheet or workbook; the
    // chosen path with that extension, or "" when cancelled.
    std::string AskSavePath(const std::string& extension, const char* title = "Save As");

    // Steps other commands use.
    bool ValidateRequiredFields();
    bool SaveSettingsToSlides();
    bool SaveSettingsToSheet();
    bool SaveAnswerSheet();
    int LoadAnswerSheet(const std::string& path);
    bool MakeWorkingCopy(const std::string& path);
    // Loads the questions of `path`, opened here, or of `open` when the
    // deck is open already.
    void LoadQuestionFile(const std::string& path,
                          std::shared_ptr<CPptPresentation> open = nullptr);
    bool NewQuestionFile();
    bool EnsurePresentationPath();
    bool InsertTemplateSlide();
    void UpdateTitle(const std::string& name);
    void UpdateLayout();
    void SelectQuestion(int question);

    // Controls by id (null when the dialog has none).
    wxWindow* Item(int id) const { return FindWindow(id); }
    wxTextCtrl* Edit(int id) const;
    wxChoice* Choice(int id) const;
    wxCheckBox* Check(int id) const;
    wxRadioButton* Radio(int id) const;
    CFormsButton* Button(int id) const;

    // Members named as the editor's design names them.
    int m_setupMode = 1;
    int m_isPowerPoint12 = 0;
    std::string m_userPaperDir;
    int m_hostFamily = 2;
    int m_maxOptions = 10;
    int m_notLoaded = 1;
    int m_initializing = 1;
    int m_navigating = 0;
    int m_loaded = 0;
    int m_saveCancelled = 0;
    // The last save did not write (the teacher keeps the editor open).
    int m_saveFailed = 0;
    std::string m_templateFilePath;
    std::string m_presentationPath;
    std::string m_testId;
    std::string m_testTitle;
    std::string m_workingCopyPath;
    std::string m_answerSheetPath;
    int m_copyCounter = 1;
    int m_modelReplacedByNew = 0;
    int m_modelReplacedByOpen = 0;
    std::shared_ptr<CPptApplication> m_pptApp;
    std::shared_ptr<CPptPresentation> m_presentation;
    std::shared_ptr<CPptPresentation> m_startPresentation;
    std::shared_ptr<CPptPresentation> m_templatePresentation;
    std::shared_ptr<CPptPresentation> m_modelPresentation;
    std::unique_ptr<CQuestionSettingModel> m_model;
    std::function<void(int)> m_onFinish;

    // Shorthands for the model's state.
    int CurrentQuestion() const { return m_model->m_currentQuestion; }
    int QuestionCount() const { return m_model->m_questions.m_questionCount; }
    bool IsModified() const { return m_model->m_modified; }

private:
    // Builds, starts and places the editor (and the slide window) unshown.
    static CQuestionSettingDlg* StartEditor(wxWindow* parent, int setupMode,
                                            std::function<void(int)> onFinish);
    void BuildControls();
    void InitControls();
    void EnableEditControls(int state);
    void SetModified(bool modified);
    void RefillActivityModeCombo();
    void RefillQuestionList();
    void ShowQuestionFields(int question);
    void ShowActivityMode(int question);
    void ShowOptions(int question);
    void ShowAnswer(int question);
    void ShowSurveyWeights(int question);
    void ShowTestIdControls(bool show);
    // Copies an edit the teacher changed into `text`; false when unchanged.
    bool TakeEdit(int id, std::string& text);
    void CommitOptions();
    void CommitTitle();
    void CommitNumbers();
    void CommitAnswerText();
    void CommitSurveyWeights();
    void CommitAll();
    void MoveTo(int question);
    // The save-first question of New, Open and Import: false ends the
    // command; `declined` is set when the teacher said No.
    bool AskSaveFirst(bool* declined = nullptr);
    void CommitSlideTyping();
    // "All Questions In Same Settings": the box became checked and the
    // teacher said Yes; else the box is unchecked.
    bool ConfirmSameSettings(int boxId, unsigned question);
    // The edits the setting copies are filled; else their message, and the
    // box is unchecked.
    bool SameSettingsFilled(int boxId, std::initializer_list<std::pair<int, unsigned>> edits);
    void SelectSlideOf(int question);
    // With no question left only adding one makes sense: the controls of a
    // question (and the answer controls of the last one's type) go off.
    void ShowNoQuestion(int type);
    void ReleasePresentations(bool keepStart);
    // While the editor works on its presentations, the main window opening
    // a quiz leaves them open.
    void KeepPresentationsOpen(bool keep);
    void FinishEditor(int code);
    // Before the editor moves to another file: the changes of the
    // presentation it was opened on are asked about (saved, or dropped by
    // reading the file again), so none is left unseen; `declined` drops them
    // unasked, after a No to the editor's own question. False when the
    // teacher cancelled.
    bool LeaveStartPresentation(bool declined = false);
    // The teacher dropped the slides' changes in the slide window: the
    // questions are read again from the file.
    void OnSlidesDropped(const std::shared_ptr<CPptPresentation>& dropped);
    // Builds the questions from the slides of m_presentation and shows the
    // first one, unchanged.
    void ReadQuestions();
    // The deck edited becomes the open deck's holder: its saves, drops and
    // typing come here.
    void RegisterDeck();
    void OnSlideText(const std::shared_ptr<class CPptSlide>& slide);
    void OnButton(wxCommandEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnText(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void EnableDlgItem(int id, bool enable);
    void ShowDlgItem(int id, bool show);
    void SetDlgItemTextOf(int id, const std::string& text);
    std::string TextOf(int id) const;

    bool m_started = false;
    bool m_finished = false;
    bool m_declinedOnExit = false; // Exit's "save and exit?" was answered No
    // When the file a working copy stands for was last read or written here.
    std::filesystem::file_time_type m_fileSeen{};
};
