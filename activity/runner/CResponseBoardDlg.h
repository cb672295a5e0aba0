#pragma once

#include "activity/runner/CResponseBoardLayout.h"
#include "ui/ColorRef.h"

#include <wx/bitmap.h>
#include <wx/frame.h>

#include <functional>
#include <string>
#include <vector>

class CColorStatic;
class wxTextCtrl;

// The full-screen board above the run window's bar during Homework and
// Paper Quiz: one coloured cell per participant under a header with the
// test's ID and title, so the class sees who has logged in, answered and
// finished. The device layout (MT310/MI150) pairs each remote's number with
// the question he is on; the seat layout (MT620) numbers the students in
// the order they log in. A press on it closes the open result window.
class CResponseBoardDlg : public wxFrame
{
public:
    enum
    {
        IDD = 358,
        IDC_TEST_ID = 1521,
        IDC_TEST_TITLE = 1522,
        IDC_TEST_ID_LABEL = 1537,
        IDC_TEST_TITLE_LABEL = 1538,
        FIRST_CELL_ID = 0x5100,
    };
    static constexpr COLORREF START_COLOR = 0x80C0FF;
    static constexpr COLORREF ANSWER_START_COLOR = 0xFFFFFF;

    explicit CResponseBoardDlg(wxWindow* parent);
    ~CResponseBoardDlg() override;

    // Set before OnInitDialog: the layout's participants.
    void SetDeviceNumbers(const std::vector<int>& devices);
    void SetSeatTotal(int n);
    void SetVisibleCount(int n);

    // Lays the board over the screen less the bar and builds the header
    // and the start-up cells of the layout `m_hostType` selects.
    void OnInitDialog();

    // Seat layout: the next cell, numbered one past the count, unless the
    // count has reached the total.
    void AppendSeatCell();
    // By participant (from 1); indices that name no cell are ignored.
    void SetCellColor(int n, COLORREF color);
    COLORREF GetCellColor(int n) const;
    void SetAnswerText(int n, const std::string& text);
    void SetDeviceCellColor(int n, COLORREF color);
    void ResetCellColors();
    // What a press on the board closes (the run window's result windows).
    void SetPopupCloser(std::function<void()> closer) { m_closePopups = std::move(closer); }

    int CellCount() const { return static_cast<int>(m_answerCells.size()); }
    CColorStatic* AnswerCell(int n) const;
    CColorStatic* DeviceCell(int n) const;
    const CResponseBoardLayout& Layout() const { return m_layout; }
    bool IsDeviceLayout() const;

    std::string m_testId;
    std::string m_testTitle;
    int m_hostType = 2;

private:
    CColorStatic* NewCell(const CResponseBoardLayout::Rect& r, int id, const wxString& text,
                          COLORREF back);
    void CreateSeatCell(int i);
    void CreateDeviceCells();
    // The array index of participant n's cells in the device layout.
    int DeviceIndex(int n) const;
    void OnPaint(wxPaintEvent& event);
    void OnPress(wxMouseEvent& event);

    CResponseBoardLayout m_layout;
    std::vector<int> m_deviceNumbers;
    std::vector<CColorStatic*> m_answerCells;
    std::vector<CColorStatic*> m_deviceCells;
    int m_visibleCount = 0;
    int m_total = 0;
    wxTextCtrl* m_testIdEdit = nullptr;
    wxTextCtrl* m_testTitleEdit = nullptr;
    CColorStatic* m_testIdLabel = nullptr;
    CColorStatic* m_testTitleLabel = nullptr;
    wxBitmap m_background;
    std::function<void()> m_closePopups;
};
