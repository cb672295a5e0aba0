#pragma once

#include <string>
#include <vector>

// The rules of the picture list of a free-style activity, below its window:
// the question pictures numbered 1, 2, 3 ... ("pic_%d.bmp" in the capture
// folder), the four thumbnails over a scroll position, the selection, the
// Modify/Add choice, and the notices each move sends to the run window, the
// preview panel and the question screen. The window draws from it and
// delivers the notices.
class CPictureListModel
{
public:
    enum
    {
        IDC_THUMB_FIRST = 1010, // thumbnails 1010 .. 1013, one under the other
        IDC_THUMB_LAST = 1013,
        THUMBS = 4,
        MODE_MODIFY = 0,
        MODE_ADD = 1,
    };
    static constexpr int WM_FREESTYLE_PREV = 0x4DA;
    static constexpr int WM_FREESTYLE_GOTO = 0x4DB;
    static constexpr const char* PLACEHOLDER = "velm_Empty_Picture.bmp";
    // Questions index the session's 200 question slots from 1.
    static constexpr int MAX_PICTURES = 199;

    // A message that a move sends, in the order sent.
    struct Notice
    {
        enum Target
        {
            RUN_WINDOW,
            NUMBER_WINDOW,
            QUESTION_SCREEN,
        };
        Target target;
        int message;
        int number;
        bool operator==(const Notice&) const = default;
    };

    void Reset();

    // The question shown in thumbnail k (1..4), 0 when it holds none.
    int ThumbnailQuestion(int k) const;
    // The selected question, 0 when nothing is selected.
    int SelectedQuestion() const;
    int PictureCount() const { return m_pictureCount; }
    int ScrollPosition() const { return m_scroll; }
    int SelectedId() const { return m_selectedId; }
    // The scroll bar is on with more than four pictures; its range is
    // 0 .. count - 4.
    bool ScrollEnabled() const { return m_pictureCount > THUMBS; }
    int ScrollMax() const { return ScrollEnabled() ? m_pictureCount - THUMBS : 0; }
    // The Modify/Add radios are on once a picture exists.
    bool ModeEnabled() const { return m_pictureCount > 0; }

    // The number the picker saves under: the selected question in Modify
    // mode, the next question in Add mode. The picture list numbers the files
    // itself, so that a number the picker used up without saving never puts
    // a file and its question apart.
    int PickerNumber() const;
    // No further question fits the session's question slots: Add and a
    // blank question after the last are refused.
    bool Full() const { return m_pictureCount >= MAX_PICTURES; }
    bool AddsPicture() const { return m_mode == MODE_ADD || m_selectedId == 0; }
    // A picture the picker saved. `cut`: taken by the run window's Cut
    // Picture (the question screen is told as well), else by Create Picture.
    // `currentQuestion` is the run's current question.
    std::vector<Notice> PictureTaken(bool cut, int currentQuestion);

    // Next: the next picture, or a blank question (the placeholder copied to
    // the next number) after the last. Nothing happens with pictures but no
    // selection, or at the end of the list when the placeholder cannot be
    // read or copied, or the list is full. `captureCount` is the application's capture counter.
    std::vector<Notice> ShowNext(const std::string& picturesDir, const std::string& captureDir,
                                 int& captureCount);
    // Previous: the previous picture, unless the first is selected; the run
    // window is always told to go back.
    std::vector<Notice> ShowPrevious();
    // A click on thumbnail k (1..4) that holds a picture selects it.
    std::vector<Notice> ClickThumbnail(int k);
    // The scroll bar's line or page up / down: the selection stays on its
    // picture while that is in view, else it is cleared.
    void ScrollUp();
    void ScrollDown();

    int m_mode = MODE_ADD;

private:
    void SelectNewest();

    int m_pictureCount = 0;
    int m_scroll = 0;
    int m_selectedId = 0;
};
