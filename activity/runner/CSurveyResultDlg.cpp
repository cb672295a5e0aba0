#include "activity/runner/CSurveyResultDlg.h"

#include "activity/runner/CSurveyResultModel.h"
#include "activity/runner/ResultValue.h"
#include "roster/RosterDialogEnd.h"
#include "ui/CColorStatic.h"
#include "ui/CFormsButton.h"
#include "ui/CVelmHistogram.h"
#include "ui/ShownText.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

CSurveyResultDlg::CSurveyResultDlg(wxWindow* parent)
    : CIconDialog(IDD, parent, "Survey Result", wxCAPTION | wxSTAY_ON_TOP)
{
    // Only OK closes it.
    SetKeyFilter(FilterEnterAndEsc);
    const wxFont big(wxFontInfo(14).Bold().Family(wxFONTFAMILY_SWISS).FaceName("Arial"));
    m_titleText = new wxTextCtrl(this, IDC_TITLE, wxEmptyString, wxDefaultPosition,
                                 wxSize(Dlu(420, 0).x, -1), wxTE_READONLY | wxTE_CENTRE);
    m_titleText->SetFont(big);
    m_chart = new CVelmHistogram(this, IDC_CHART, Dlu(420, 180));
    m_options = new wxBoxSizer(wxVERTICAL);
    auto value = [this](int id) { return NewResultValue(this, id, Dlu(40, 10)); };
    m_total = value(IDC_TOTAL);
    m_attendance = value(IDC_ATTENDANCE);
    m_average = value(IDC_AVERAGE);
    auto* ok = new CFormsButton(this, IDC_OK, "\"F2\" OK", wxDefaultPosition, Dlu(60, 16));

    const int gap = Dlu(6, 0).x;
    auto* footer = new wxBoxSizer(wxHORIZONTAL);
    for (auto [label, v] : {std::pair<const char*, CColorStatic*>{"Total Point:", m_total},
                            {"Attendance Persons:", m_attendance},
                            {"Average Point:", m_average}})
    {
        footer->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTRE_VERTICAL | wxRIGHT,
                    gap / 2);
        footer->Add(v, 0, wxALIGN_CENTRE_VERTICAL | wxRIGHT, gap * 2);
    }
    footer->AddStretchSpacer();
    footer->Add(ok, 0, wxALIGN_CENTRE_VERTICAL);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_titleText, 0, wxEXPAND | wxALL, gap);
    sizer->Add(m_chart, 1, wxEXPAND | wxLEFT | wxRIGHT, gap);
    sizer->Add(m_options, 0, wxEXPAND | wxALL, gap);
    sizer->Add(footer, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    FinishLayout(sizer);
    CentreOnScreen();

    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { OnInitDialog(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndRosterDialog(*this, wxID_OK); }, IDC_OK);
}

void CSurveyResultDlg::OnInitDialog()
{
    const CSurveyResultModel::View view =
        CSurveyResultModel::Build(m_optionCount, m_optionCounts, m_totalPoints, m_participants,
                                  m_correctOption, m_surveyMode != 0);
    SetTitle(view.caption);
    m_titleText->ChangeValue(ShownText(m_title));
    m_titleText->Show(!m_title.empty());
    m_chart->SetBackColor(kDialogBackColor);
    m_chart->SetProperty1(true);
    m_chart->SetBarCount(static_cast<int>(view.columns.size()));
    for (int i = 0; i < static_cast<int>(view.columns.size()); ++i)
    {
        const auto& c = view.columns[static_cast<std::size_t>(i)];
        m_chart->SetBarLabel(i, c.letter);
        m_chart->SetBarText(i, c.percent + " " + c.count);
        m_chart->SetBarValue(i, c.value);
        m_chart->SetBarColor(i, c.color);
    }
    // The options' texts under the chart (their letters are their own).
    m_options->Clear(true);
    for (int k = 0; k + 1 < static_cast<int>(view.columns.size()); ++k)
        if (const std::string& text = m_optionTexts[static_cast<std::size_t>(k)]; !text.empty())
            m_options->Add(new wxStaticText(this, wxID_ANY, ShownText(text)));
    m_total->SetLabel(view.total);
    m_attendance->SetLabel(view.attendance);
    m_average->SetLabel(view.average);
    Layout();
    GetSizer()->Fit(this);
    CentreOnScreen();
}

wxString CSurveyResultDlg::ValueText(int id) const
{
    auto* w = FindWindow(id);
    return w ? w->GetLabel() : wxString();
}
