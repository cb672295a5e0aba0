/*
 * Shows how one question's options were chosen as a bar chart on a fixed pixel grid. The
 * constructor copies the data and creates the controls with placeholder contents; OnInitDialog
 * later places, colours and fills them. LayoutColumns and ComputeBars are plain arithmetic without
 * window access, and DrawBar brings their results to the screen. The per-column arrays share one
 * index: options from 0, the rest column at COLUMNS - 1.
 */
#include "activity/runner/CSurveyResultDlg.h"

#include "roster/RosterDialogEnd.h"
#include "ui/CColorStatic.h"
#include "ui/CFormsButton.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace
{
// The chart: eleven bars of kBar pixels kGap apart from kLeft; the axis at
// kAxis and 100 % at kTop100 (three pixels a percent).
constexpr int kLeft = 110, kBar = 40, kGap = 20, kTop100 = 130, kAxis = 430;
// 11 * 40 + 10 * 20 = 640 pixels, so the last bar ends at x = 110 + 640 = 750.
constexpr int kSpan = CSurveyResultDlg::COLUMNS * kBar + (CSurveyResultDlg::COLUMNS - 1) * kGap;
constexpr double kPixelsPerPercent = (kAxis - kTop100) * 0.01;
constexpr COLORREF kValueBack = 0x80C0FF;

// Built on each call, so no wxFont is created before wxWidgets has started, as a namespace
// constant would be.
wxFont LetterFont()
{
    return wxFont(wxFontInfo(11).Bold().FaceName("Arial"));
}
} // namespace

// The ids in these tables follow no formula, so a control's id has to be looked up by its column;
// the eleventh entry belongs to the rest column.
const std::array<int, CSurveyResultDlg::COLUMNS> CSurveyResultDlg::kBarIds = {
    1561, 1562, 1563, 1564, 1566, 1567, 1568, 1569, 1570, 1571, 1594};
const std::array<int, CSurveyResultDlg::COLUMNS> CSurveyResultDlg::kPercentIds = {
    1582, 1583, 1584, 1585, 1586, 1587, 1588, 1589, 1590, 1591, 1593};
const std::array<int, CSurveyResultDlg::COLUMNS> CSurveyResultDlg::kCountIds = {
    1572, 1573, 1574, 1575, 1576, 1577, 1578, 1579, 1580, 1581, 1592};
const std::array<int, CSurveyResultDlg::COLUMNS> CSurveyResultDlg::kLetterIds = {
    1550, 1549, 1548, 1061, 1060, 1062, 1063, 1064, 1065, 1066, 1067};
// Ten entries only: the rest column has no option text.
const std::array<int, CQuizSession::OPTION_COUNT> CSurveyResultDlg::kTextIds = {
    1469, 1470, 1471, 1472, 1473, 1474, 1138, 1139, 1140, 1141};

// Shares the room of the unshown options among the shown bars as extra width and leaves the gap as
// it is. With n = 4, left 110, bars of 40 and gaps of 20, extra = (640 - 200 - 80) / 5 = 72: the
// options start at 110, 242, 374 and 506, each 112 wide, and the rest column starts at 638.
std::array<CSurveyResultDlg::Column, CSurveyResultDlg::COLUMNS>
CSurveyResultDlg::LayoutColumns(int n, int left, int barWidth, int gap)
{
    // With n = 0 the divisor n + 1 is still 1, and the rest column takes the whole span.
    n = std::clamp(n, 0, COLUMNS - 1);
    int span = COLUMNS * barWidth + (COLUMNS - 1) * gap;
    int extra = (span - (n + 1) * barWidth - n * gap) / (n + 1);
    std::array<Column, COLUMNS> columns{};
    for (int k = 0; k < COLUMNS - 1; ++k)
        columns[static_cast<size_t>(k)] = {left + k * (barWidth + gap) + k * extra,
                                           barWidth + extra, k < n};
    // Placed from the right edge, so the pixels lost in the integer division widen the last gap: n
    // = 6 gives extra = 240 / 7 = 34 and a last gap of 22 instead of 20.
    columns[COLUMNS - 1] = {left + span - barWidth - extra, barWidth + extra, true};
    return columns;
}

// For 10 participants and the counts 5, 3 and 1 the result is 50, 30 and 10 %, with a rest of 1
// (10 %). The rest is found by subtraction, so it means "chose none" only where a participant is
// counted for at most one option.
CSurveyResultDlg::Bars CSurveyResultDlg::ComputeBars(
    int optionCount, const std::array<int, CQuizSession::OPTION_COUNT>& counts, int participants)
{
    Bars bars;
    if (participants <= 0)
        return bars;
    // Counts beyond optionCount are ignored, and whoever they stand for ends up in the rest.
    int n = std::clamp(optionCount, 0, CQuizSession::OPTION_COUNT);
    int chosen = 0;
    for (int k = 0; k < n; ++k)
    {
        int c = counts[static_cast<size_t>(k)];
        bars.count[static_cast<size_t>(k)] = c;
        bars.percent[static_cast<size_t>(k)] = c * 100.0 / participants;
        chosen += c;
    }
    bars.count[COLUMNS - 1] = participants - chosen;
    bars.percent[COLUMNS - 1] = (participants - chosen) * 100.0 / participants;
    return bars;
}

CSurveyResultDlg::CSurveyResultDlg(wxWindow* parent, const CSurveyResultData& data, bool freeStyle)
    : CIconDialog(IDD, parent, "Survey Result", wxCAPTION | wxSTAY_ON_TOP), m_title(data.title),
      m_optionCount(data.optionCount), m_optionCounts(data.counts), m_totalPoints(data.totalPoints),
      m_participants(data.participants), m_optionTexts(data.optionTexts), m_freeStyle(freeStyle)
{
    SetKeyFilter(FilterEnterAndEsc);
    SetClientSize(kLeft + kSpan + 40, 660);
    m_titleEdit = new wxTextCtrl(this, IDC_TITLE, {}, wxPoint(20, 12), wxSize(kLeft + kSpan, 60),
                                 wxTE_MULTILINE | wxTE_READONLY | wxTE_NO_VSCROLL);
    // The scale: "100%+" at the top, then every ten down to "10%".
    for (int p = 100; p >= 10; p -= 10)
    {
        // 100 % lands at y = 130 and 10 % at y = 400. The label ids rise with the percentage (1115
        // to 1124) while the tick ids fall (1609 to 1600).
        int y = kAxis - static_cast<int>(p * kPixelsPerPercent);
        new wxStaticText(this, 1115 + (p / 10 - 1),
                         p == 100 ? "100%+" : wxString::Format("%d%%", p), wxPoint(20, y - 8),
                         wxSize(60, 16), wxALIGN_RIGHT);
        auto* tick = new CColorStatic(this, 1609 - (p / 10 - 1), {}, wxPoint(84, y), wxSize(10, 1));
        tick->SetBkColor(0);
    }
    auto* scale = new CColorStatic(this, IDC_SCALE, {}, wxPoint(94, kTop100 - 10),
                                   wxSize(2, kAxis - kTop100 + 10));
    scale->SetBkColor(0);
    auto* axis = new CColorStatic(this, IDC_AXIS, {}, wxPoint(94, kAxis), wxSize(kSpan + 26, 2));
    axis->SetBkColor(0);
    for (int c = 0; c < COLUMNS; ++c)
    {
        auto at = static_cast<size_t>(c);
        // Flat on the axis at first; x and width depend on the option count and are set in
        // OnInitDialog.
        m_bars[at] = new CColorStatic(this, kBarIds[at], {}, wxPoint(0, kAxis), wxSize(kBar, 0));
        m_percents[at] =
            new wxStaticText(this, kPercentIds[at], "0%", wxDefaultPosition, wxDefaultSize,
                             wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
        m_counts[at] =
            new wxStaticText(this, kCountIds[at], "(0)", wxDefaultPosition, wxDefaultSize,
                             wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
        wxString letter = c < COLUMNS - 1 ? wxString(wxUniChar('A' + c)) : wxString("Give Up");
        m_letters[at] =
            new wxStaticText(this, kLetterIds[at], letter, wxDefaultPosition, wxDefaultSize,
                             wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
        m_letters[at]->SetFont(LetterFont());
        // m_texts is one element shorter than the other arrays, so the rest column must not index
        // it.
        if (c < COLUMNS - 1)
            m_texts[at] = new wxTextCtrl(this, kTextIds[at], {}, wxDefaultPosition, wxDefaultSize,
                                         wxTE_MULTILINE | wxTE_READONLY | wxTE_NO_VSCROLL);
    }
    // The caption is right-aligned and ends at x + 140; the value box starts six pixels further
    // on.
    auto value = [this](int id, const char* caption, int x)
    {
        new wxStaticText(this, wxID_ANY, caption, wxPoint(x, 584), wxSize(140, 20), wxALIGN_RIGHT);
        auto* v = new CColorStatic(this, id, "0", wxPoint(x + 146, 580), wxSize(80, 24),
                                   wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
        v->SetBkColor(kValueBack);
        v->SetTextColor(0);
        return v;
    };
    m_total = value(IDC_TOTAL, "Total Point:", 10);
    m_attendance = value(IDC_ATTENDANCE, "Attendance Persons:", 250);
    m_average = value(IDC_AVERAGE, "Average Point:", 490);
    new CFormsButton(this, IDC_OK, "OK", wxPoint(kLeft + kSpan - 80, 620), wxSize(100, 30));
    m_details = new CFormsButton(this, IDC_DETAILS, "\"F1\" Details",
                                 wxPoint(kLeft + kSpan - 200, 620), wxSize(110, 30));
    m_details->Hide();
    ClickOnKey(WXK_F1, IDC_DETAILS);
    // The event comes after the constructor has returned, so a caller can still set
    // m_correctOption, m_surveyMode and the details opener before they are read.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { OnInitDialog(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndRosterDialog(*this, wxID_OK); }, IDC_OK);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&)
        {
            // Calling an empty std::function throws, so the opener is tested first.
            if (m_openDetails)
                m_openDetails();
        },
        IDC_DETAILS);
}

void CSurveyResultDlg::OnInitDialog()
{
    CentreOnScreen();
    // Only 0 switches to the histogram's wording; the title and the last letter set by the
    // constructor are those of a survey.
    if (m_surveyMode == 0)
    {
        SetTitle("Answer Histogram");
        m_letters[COLUMNS - 1]->SetLabel("Other");
    }
    m_details->Show(static_cast<bool>(m_openDetails));
    auto columns = LayoutColumns(m_optionCount, kLeft, kBar, kGap);
    for (int c = 0; c < COLUMNS; ++c)
    {
        auto at = static_cast<size_t>(c);
        const Column& col = columns[at];
        // m_correctOption counts from 1 and c from 0; the default -1 matches no column.
        m_bars[at]->SetBkColor(c + 1 == m_correctOption ? RIGHT_COLOR : BAR_COLOR);
        // A bar of height 0 with its two labels just above the axis is the resting position from
        // which DrawBar raises them.
        m_bars[at]->SetSize(col.x, kAxis, col.width, 0);
        m_percents[at]->SetSize(col.x - 5, kAxis - 36, col.width + 10, 16);
        m_counts[at]->SetSize(col.x, kAxis - 18, col.width, 16);
        m_letters[at]->SetSize(col.x, kAxis + 8, std::max(col.width, kBar), 20);
        for (wxWindow* w :
             {static_cast<wxWindow*>(m_bars[at]), static_cast<wxWindow*>(m_percents[at]),
              static_cast<wxWindow*>(m_counts[at]), static_cast<wxWindow*>(m_letters[at])})
            w->Show(col.shown);
        if (c < COLUMNS - 1)
        {
            m_texts[at]->SetSize(col.x, kAxis + 32, col.width, 110);
            m_texts[at]->SetFont(LetterFont());
            m_texts[at]->SetValue(wxString::FromUTF8(m_optionTexts[at]));
            m_texts[at]->Show(col.shown);
        }
    }
    m_total->SetLabel(wxString::Format("%.2f", static_cast<double>(m_totalPoints)));
    m_attendance->SetLabel(wxString::Format("%d", m_participants));
    // The average is taken over the participants, 45 points among 10 giving "4.50"; without
    // participants it is "0.00" rather than a division by zero.
    m_average->SetLabel(wxString::Format(
        "%.2f", m_participants > 0 ? static_cast<double>(m_totalPoints) / m_participants : 0.0));
    m_titleEdit->SetFont(LetterFont());
    m_titleEdit->SetValue(wxString::FromUTF8(m_title));
    m_titleEdit->Show(!m_freeStyle);
    Bars bars = ComputeBars(m_optionCount, m_optionCounts, m_participants);
    // Must follow the layout above, because DrawBar keeps the x and width it finds.
    for (int c = 0; c < COLUMNS; ++c)
        if (columns[static_cast<size_t>(c)].shown)
            DrawBar(c, bars.percent[static_cast<size_t>(c)], bars.count[static_cast<size_t>(c)]);
}

// For 37.5 % the height is 112 pixels (112.5 cut off): the bar's top is at y = 318, the count
// label at 300 and the percentage at 282. Only the height is clamped, at 0 below and 315 pixels
// above; the labels show the values as passed.
void CSurveyResultDlg::DrawBar(int column, double percent, int count)
{
    auto at = static_cast<size_t>(column);
    // The bar rises from the axis; its labels ride on it. Beyond 100 % it
    // stops at the top of the scale ("100%+").
    int height = static_cast<int>(std::clamp(percent, 0.0, 105.0) * kPixelsPerPercent);
    wxRect bar = m_bars[at]->GetRect();
    m_bars[at]->SetSize(bar.x, kAxis - height, bar.width, height);
    m_percents[at]->SetLabel(wxString::Format("%.2f%%", percent));
    m_percents[at]->Move(m_percents[at]->GetPosition().x, kAxis - 36 - height);
    m_counts[at]->SetLabel(wxString::Format("(%d)", count));
    m_counts[at]->Move(m_counts[at]->GetPosition().x, kAxis - 18 - height);
}

wxString CSurveyResultDlg::ValueText(int id) const
{
    // An id without a control gives an empty string.
    wxWindow* w = FindWindow(id);
    return w ? w->GetLabel() : wxString();
}

wxRect CSurveyResultDlg::GetBarRect(int c) const
{
    // An index outside the columns gives an empty rectangle, and in GetBarColor the colour 0.
    return c >= 0 && c < COLUMNS ? m_bars[static_cast<size_t>(c)]->GetRect() : wxRect();
}

COLORREF CSurveyResultDlg::GetBarColor(int c) const
{
    return c >= 0 && c < COLUMNS ? m_bars[static_cast<size_t>(c)]->GetBkColor() : 0;
}
