#pragma once

#include <cstdint>
#include <functional>
#include <string>

// What the activity-run core asks of the run window. The window implements it
// on the user-interface thread: it shows the labels, the strip, the pop-ups
// and the message boxes, and keeps its own registry of the pop-ups it opened
// (found by their state number, never by caption). Every call returns at once
// except ConfirmExit, which runs the exit confirmation modally.
class CRunWindowUi
{
public:
    virtual ~CRunWindowUi() = default;

    // Label 1183 ("answered/total"), label 1169 ("slide/count").
    virtual void SetAnsweredLabel(const std::string& /*text*/) {}
    virtual void SetPageLabel(const std::string& /*text*/) {}
    // Static 1543; `shown` false hides it.
    virtual void SetStatusLine(const std::string& /*text*/, bool /*shown*/) {}
    // The answer timer's title button (mode title, "Teaching Plan").
    virtual void SetModeTitle(const std::string& /*title*/) {}
    // Gives the Command button the menu resource `menuId` (163, 170, ...).
    virtual void SetCommandMenu(int /*menuId*/) {}
    // Labels 1114, 1115 and 1184: the count of devices waiting to be named;
    // `alert` paints them red, else they take their start-up colour.
    virtual void SetRegistrationLabel(int /*count*/, bool /*alert*/) {}

    // The device strip: shown or hidden, and repainted from the strip model.
    virtual void ShowDeviceStrip(bool /*show*/) {}
    virtual void RefreshDeviceStrip() {}
    // The strip docked by label mode (1 top, 0 left, -1 right), the answer
    // timer in the upper corner away from it.
    virtual void DockDeviceStrip(int /*labelMode*/) {}
    // The answer timer window (its state and seconds are the timer model's).
    virtual void ShowAnswerTimer(bool /*show*/) {}
    virtual void RefreshAnswerTimer() {}

    // An information box (caption string 58) that the core closes itself after
    // three seconds or on a teacher key (pop-up state 12).
    virtual void ShowTimedInfo(const std::string& /*text*/) {}
    // A plain message box (caption string 58), e.g. a slide without its boxes.
    virtual void ShowMessage(const std::string& /*text*/) {}
    // The exit confirmation, modal; true on OK. Pop-up state 14 meanwhile.
    virtual bool ConfirmExit() { return true; }

    // Pop-ups by their state number (1 Report, 3 Histogram, 6 Details, ...).
    virtual bool IsPopupOpen(int /*state*/) { return false; }
    virtual void ClosePopup(int /*state*/) {}
    // Posts a window message (WM_DETAILS_KEY1, WM_EXIT_CONFIRM_KEY, ...).
    virtual void PostToPopup(int /*state*/, int /*message*/, int /*wParam*/) {}
    // Opens the pop-up of `state` modally (Report, Histogram, Details ...).
    virtual void OpenPopup(int /*state*/) {}

    // The response board of the paper quiz: a student's answer cell (text
    // and back colour) and device cell colour, by roster position.
    virtual void SetBoardAnswerCell(int /*index*/, const std::string& /*text*/, uint32_t /*color*/)
    {
    }
    virtual void SetBoardDeviceColor(int /*index*/, uint32_t /*color*/) {}

    // The exam screens: the backdrop and its notice (text and back colour),
    // the exam clock (its time is the core's exam clock model), and the
    // board's cell colours back to their start.
    virtual void ShowBackdrop(bool /*show*/) {}
    virtual void SetBackdropNotice(const std::string& /*text*/, uint32_t /*color*/) {}
    virtual void ShowExamClock(bool /*show*/) {}
    virtual void RefreshExamClock() {}
    virtual void ResetBoard() {}

    // The oral prompt of a hand: the student's name, the line under it and
    // the countdown (empty: none shown); then its countdown's new text.
    virtual void ShowOralPrompt(const std::string& /*name*/, const std::string& /*message*/,
                                const std::string& /*countdown*/)
    {
    }
    virtual void SetOralPromptText(const std::string& /*countdown*/) {}
    virtual void SetOralPromptMessage(const std::string& /*message*/) {}
    virtual void HideOralPrompt() {}
    // The Command button, off while the teacher marks a hand.
    virtual void EnableCommandButton(bool /*enable*/) {}
    // Runs `step` once the host read under way has returned, at once when
    // none is: a window that takes the remote's keys must not wait inside
    // the read that brought them.
    virtual void AfterHostRead(std::function<void()> step) { step(); }
    // Whether a step put off by AfterHostRead still waits: the host is not
    // read meanwhile, so that the keys after the one that asked for a window
    // reach that window once it is open.
    virtual bool IsHostReadHeld() { return false; }
    // A pointer key of the teacher's remote: the remote as mouse and keyboard.
    virtual void HandlePointerKey(int /*key*/) {}
    // The media player dialog of a slide's video.
    virtual void CloseMediaPlayer() {}
    // The link to the host failed: the strip says "host link lost" until
    // `lost` is false again.
    virtual void ShowHostLinkLost(bool /*lost*/) {}
    // Free style: label 1113 (the question counter); the question screen put
    // away; a picture-list notice to the preview panel (1) or the question
    // screen (2) with its question number, after which the list redraws.
    virtual void SetStatusCaption(const std::string& /*text*/) {}
    virtual void HideQuestionScreen() {}
    virtual void PictureNotice(int /*target*/, int /*number*/) {}
    // Cut Picture: the teacher cuts the question's picture from the screen.
    virtual void CutPicture() {}
    // Ends the modal run of the window (after the end-of-activity frames).
    virtual void EndActivity() {}
};
