#pragma once

#include "activity/runner/CSurvey.h"
#include "ui/CIconDialog.h"
#include "ui/ColorRef.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class CColorStatic;
class CFormsButton;
class wxStaticText;
class wxTextCtrl;

// How many participants chose each option of the current question, as bars
// over a percentage scale, with the question's total points, the attendance
// and the average. A last bar holds those who chose none ("Give Up"; in the
// answer histogram "Other", with the right option's bar green).
class CSurveyResultDlg : public CIconDialog
{
public:
    enum
    {
        IDD = 411,
        IDC_OK = 1027,
        IDC_TITLE = 1596,
        IDC_TOTAL = 1597,
        IDC_AVERAGE = 1598,
        IDC_ATTENDANCE = 1599,
        IDC_SCALE = 1096,
        IDC_AXIS = 1610,
        IDC_DETAILS = 1160,
    };
    static constexpr int COLUMNS = CQuizSession::OPTION_COUNT + 1; // options and the rest
    static constexpr COLORREF BAR_COLOR = 0xB52EC1;
    static constexpr COLORREF RIGHT_COLOR = 0x208546;
    // Control ids by column (options A..J, then the rest).
    static const std::array<int, COLUMNS> kBarIds, kPercentIds, kCountIds, kLetterIds;
    static const std::array<int, CQuizSession::OPTION_COUNT> kTextIds;

    // One column: where its bar stands across, and whether it is shown.
    struct Column
    {
        int x = 0, width = 0;
        bool shown = false;
    };
    // The shown columns spread evenly over the span of eleven bars `barWidth`
    // wide `gap` apart from `left`: n option columns, then the rest column
    // keeping its right edge.
    static std::array<Column, COLUMNS> LayoutColumns(int n, int left, int barWidth, int gap);
    // Percent and count per column: each option's count over the
    // participants, the rest column those who chose none; all 0 without
    // participants.
    struct Bars
    {
        std::array<double, COLUMNS> percent{};
        std::array<int, COLUMNS> count{};
    };
    static Bars ComputeBars(int optionCount,
                            const std::array<int, CQuizSession::OPTION_COUNT>& counts,
                            int participants);

    CSurveyResultDlg(wxWindow* parent, const CSurveyResultData& data, bool freeStyle = false);

    void OnInitDialog();
    // Opens the answer details of the question (the run window's); the
    // answer histogram then offers them on F1, as the histogram does.
    void SetDetailsOpener(std::function<void()> opener) { m_openDetails = std::move(opener); }
    wxString ValueText(int id) const;
    // Where column `c`'s bar stands, and its colour.
    wxRect GetBarRect(int c) const;
    COLORREF GetBarColor(int c) const;

    std::string m_title;
    int m_optionCount = 0;
    std::array<int, CQuizSession::OPTION_COUNT> m_optionCounts{};
    float m_totalPoints = 0.0f;
    int m_participants = 0;
    int m_correctOption = -1;
    std::array<std::string, CQuizSession::OPTION_COUNT> m_optionTexts;
    int m_surveyMode = 1;

private:
    void DrawBar(int column, double percent, int count);

    bool m_freeStyle = false;
    std::function<void()> m_openDetails;
    CFormsButton* m_details = nullptr;
    wxTextCtrl* m_titleEdit = nullptr;
    std::array<CColorStatic*, COLUMNS> m_bars{};
    std::array<wxStaticText*, COLUMNS> m_percents{}, m_counts{}, m_letters{};
    std::array<wxTextCtrl*, CQuizSession::OPTION_COUNT> m_texts{};
    CColorStatic* m_total = nullptr;
    CColorStatic* m_attendance = nullptr;
    CColorStatic* m_average = nullptr;
};
