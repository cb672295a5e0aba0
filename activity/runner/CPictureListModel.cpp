/*
 * Keeps the arithmetic of a list in which four thumbnails slide over pictures numbered from 1. The
 * state is the picture count, the scroll offset and the control id of the selected thumbnail; the
 * selected question is derived from the last two, so whatever scrolls must adjust them together.
 * The moves that return notices change this state first and leave the sending to the caller, and
 * an empty result means there is nothing to send.
 */
#include "activity/runner/CPictureListModel.h"

#include "activity/runner/CPictureExport.h"
#include "ui/LoadBitmapFile.h"

#include <filesystem>

namespace
{
using Notice = CPictureListModel::Notice;
} // namespace

void CPictureListModel::Reset()
{
    m_pictureCount = 0;
    m_scroll = 0;
    m_selectedId = 0;
    m_mode = MODE_ADD;
}

int CPictureListModel::ThumbnailQuestion(int k) const
{
    // With 3 pictures and no scroll, thumbnail 4 would be question 4, which is past the count and
    // gives 0.
    int q = m_scroll + k;
    return k >= 1 && k <= THUMBS && q <= m_pictureCount ? q : 0;
}

int CPictureListModel::SelectedQuestion() const
{
    // With scroll 2 and id 1012 this is 2 + 1012 - 1009 = question 5.
    return m_selectedId == 0 ? 0 : m_scroll + m_selectedId - (IDC_THUMB_FIRST - 1);
}

int CPictureListModel::PickerNumber() const
{
    return AddsPicture() ? m_pictureCount + 1 : SelectedQuestion();
}

void CPictureListModel::SelectNewest()
{
    // With 6 pictures the scroll becomes 2 and id 1013 stands for question 6. Up to four pictures
    // the scroll is still 0, since nothing raises it before a fifth exists.
    if (m_pictureCount > THUMBS)
    {
        m_scroll = m_pictureCount - THUMBS;
        m_selectedId = IDC_THUMB_LAST;
    }
    else
        m_selectedId = IDC_THUMB_FIRST - 1 + m_pictureCount;
}

std::vector<Notice> CPictureListModel::PictureTaken(bool cut, int currentQuestion)
{
    std::vector<Notice> notices;
    // Modify replaces the selected picture (the picker wrote over its file);
    // without a selection there is nothing to replace, and the picture is
    // added.
    if (!AddsPicture())
    {
        // A replacement leaves count and selection alone, and the question screen gets the run's
        // current question, not the selected one.
        if (cut)
            notices.push_back({Notice::QUESTION_SCREEN, WM_FREESTYLE_GOTO, currentQuestion});
        return notices;
    }
    ++m_pictureCount;
    SelectNewest();
    notices.push_back({Notice::RUN_WINDOW, WM_FREESTYLE_GOTO, m_pictureCount});
    notices.push_back({Notice::NUMBER_WINDOW, WM_FREESTYLE_GOTO, m_pictureCount});
    if (cut)
        notices.push_back({Notice::QUESTION_SCREEN, WM_FREESTYLE_GOTO, m_pictureCount});
    return notices;
}

std::vector<Notice> CPictureListModel::ShowNext(const std::string& picturesDir,
                                                const std::string& captureDir, int& captureCount)
{
    // An empty list passes this test: count and selection are both 0, so the next test is true and
    // Next creates question 1.
    if (m_pictureCount > 0 && m_selectedId == 0)
        return {};
    if (SelectedQuestion() == m_pictureCount)
    {
        if (Full())
            return {};
        // A blank question after the last: the placeholder picture under the
        // next number.
        std::filesystem::path placeholder = std::filesystem::path(picturesDir) / PLACEHOLDER;
        BitmapSize size;
        if (!ReadBitmapFileSize(placeholder, size))
            return {};
        std::error_code ec;
        // The error code keeps a failed copy from throwing. The counters go up only after the copy
        // has succeeded, so a failure leaves the list as it was.
        std::filesystem::copy_file(placeholder,
                                   CPictureExport::PicturePath(captureDir, m_pictureCount + 1),
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (ec)
            return {};
        ++captureCount;
        ++m_pictureCount;
        SelectNewest();
    }
    else if (m_selectedId == IDC_THUMB_LAST)
        ++m_scroll;
    else
        ++m_selectedId;
    // Read after the move: from scroll 0 and id 1013 (question 4 of 6) the scroll becomes 1 and
    // this gives 5.
    int q = SelectedQuestion();
    return {{Notice::RUN_WINDOW, WM_FREESTYLE_GOTO, q},
            {Notice::NUMBER_WINDOW, WM_FREESTYLE_GOTO, q}};
}

std::vector<Notice> CPictureListModel::ShowPrevious()
{
    if (m_selectedId != 0 && SelectedQuestion() > 1)
    {
        // Question above 1 in the first thumbnail means the scroll is at least 1, so it cannot go
        // below 0 here.
        if (m_selectedId == IDC_THUMB_FIRST)
            --m_scroll;
        else
            --m_selectedId;
    }
    return {{Notice::RUN_WINDOW, WM_FREESTYLE_PREV, 0},
            {Notice::NUMBER_WINDOW, WM_FREESTYLE_GOTO, SelectedQuestion()}};
}

std::vector<Notice> CPictureListModel::ClickThumbnail(int k)
{
    int q = ThumbnailQuestion(k);
    if (q == 0)
        return {};
    m_selectedId = IDC_THUMB_FIRST - 1 + k;
    return {{Notice::NUMBER_WINDOW, WM_FREESTYLE_GOTO, q},
            {Notice::RUN_WINDOW, WM_FREESTYLE_GOTO, q}};
}

void CPictureListModel::ScrollUp()
{
    if (m_scroll <= 0)
        return;
    --m_scroll;
    // The pictures move down one thumbnail, and the id follows: scroll 2 with id 1011 becomes
    // scroll 1 with id 1012, both question 4. A picture in the last thumbnail leaves the view.
    if (m_selectedId == IDC_THUMB_LAST)
        m_selectedId = 0;
    else if (m_selectedId != 0)
        ++m_selectedId;
}

void CPictureListModel::ScrollDown()
{
    if (m_scroll + THUMBS >= m_pictureCount)
        return;
    ++m_scroll;
    if (m_selectedId == IDC_THUMB_FIRST)
        m_selectedId = 0;
    else if (m_selectedId != 0)
        --m_selectedId;
}
