#pragma once

#include "activity/runner/CPictureListModel.h"

#include <string>
#include <vector>

class CActivityRunCore;
class CAdoDatabase;
class CQuizSession;

// A free-style activity's rules below the window: a quiz without prepared
// questions, whose questions are pictures the teacher cuts from the screen.
// It keeps the activity's picture folder, the question counter that the
// page turns and the picture list move, and the Start and the end of a
// question on both host families: on MT620 a question sent from the
// teacher's remote (worth 5 points) or started from the menu (worth
// nothing); on MT310/MI150 a question asked aloud, whose answer and points
// the teacher sets in the oral setting window after it stops. The core
// calls it where a mode's command branches off; the run window lays out
// its bar with Bar().
class CFreeStyle
{
public:
    static constexpr int TEACHER_POINTS = 5; // a question sent from the teacher's remote
    static constexpr int BAR_LIFT = 85;      // the bar stands this far above the screen's bottom
    static constexpr unsigned STR_CREATE_FOLDER_ERROR = 61204;

    explicit CFreeStyle(CActivityRunCore& core) : m_core(core) {}

    // The number the results writer gives the activity when it is saved:
    // one more than the highest ACT_NO, 1 for an empty table or a failing
    // query.
    static int PictureFolderNumber(CAdoDatabase* db);
    // The reports folder followed by "FreeStyle_PicFolder" and the number.
    static std::string PictureFolder(const std::string& reportsDir, int number);
    // Makes the folder (and the reports folder when it is missing); one left
    // by an activity that was never saved is emptied first. False when it cannot be made or
    // emptied.
    static bool PreparePictureFolder(const std::string& folder);

    // Where the bar's parts go (window coordinates; the bar in screen
    // coordinates), from the widths of the labels at that moment.
    struct Rect
    {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Rect&) const = default;
    };
    struct BarLayout
    {
        Rect bar, command, frame, answeredCaption, answered, counter;
        // MT620: the registration counter, outside the bar until a device
        // registers and the bar widens to m_wideBarWidth.
        Rect registerFrame, registerCaption, registerCount;
        int wideBarWidth = 0;
        // The bar once a device registered: 20 wider than that, and never
        // too narrow for the count and the Command arrow beyond it.
        int widenedWidth = 0;
        Rect widenedCommand;
    };
    struct BarWidths
    {
        int answeredCaption = 0; // label 1112
        int answered = 0;        // label 1183
        int counter = 0;         // label 1113
        int registerFrame = 0;   // frame 1114
        int registerCaption = 0; // label 1115
        int answeredHeight = 0, counterHeight = 0, captionHeight = 0, countWidth = 0,
            countHeight = 0;
    };
    static BarLayout Bar(const BarWidths& w, bool mt620, int screenHeight);

    // The screen builders' part: the counter at 0, question 1 current, the
    // picture list empty and the mode's title. False when the picture
    // folder cannot be made: the teacher is told and the activity ends.
    bool Begin(CAdoDatabase* db);

    // Commands of the mode's menu (menus 163, 172 and 173).
    void Start();
    void TimeUp();
    void Next();
    void Prev();
    // The picture list's notices to the run window.
    void OnPrevNotice();
    void OnGoto(int number);
    // Delivers a picture-list move's notices in their order: those to the
    // run window here, the others to the window's panels.
    void Deliver(const std::vector<CPictureListModel::Notice>& notices);

    // MT620: a question sent from the teacher's remote with its answer.
    void AskFromTeacher(const std::string& answer);
    // MT620: a student's answer frame.
    void RecordAnswerMT620(int device, const std::string& keys);
    // MT310/MI150: a student's key "A" to "F" to the question asked aloud;
    // it is scored when the teacher sets the answer.
    void RecordOralAnswer(int index, char key);

    // The session of the run.
    CQuizSession& Session() const;

    CPictureListModel m_pictures;
    int m_freeStyleQuestionCount = 0; // highest question number reached
    std::string m_adLibAnswer;        // answer of the question sent from the remote
    std::string m_pictureFolder;

private:
    // Label 1113 and the status line of the question shown.
    void WriteCounter();
    void ShowStatus();
    void Raise(int number);
    bool Refuse(int number);
    void StartMT620();
    void StartOral();
    void StopOral();

    CActivityRunCore& m_core;
};
