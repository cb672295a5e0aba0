/*
 * Shows the statistics of a question as a chart with a footer of figures. The constructor only
 * builds and binds the controls; the figures arrive with the init-dialog event, when OnInitDialog
 * has the model build a view, gives it to the chart and fills the footer from the chart's copy.
 * The Details button runs an opener supplied from outside.
 */
#include "activity/runner/CHistogramDlg.h"

#include "activity/runner/CHistogramChart.h"
#include "activity/runner/CHistogramModel.h"
#include "activity/runner/ResultValue.h"
#include "app/CQuizSession.h"
#include "roster/RosterDialogEnd.h"
#include "ui/CColorStatic.h"
#include "ui/CFormsButton.h"
#include "ui/ShownText.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// The input is copied, but the session is held by reference and must outlive the dialog. Without a
// session pointer the global quiz session is used.
CHistogramDlg::CHistogramDlg(wxWindow* parent, const CRunResultsInput& input, CQuizSession* session)
    : CIconDialog(IDD, parent, "Histogram"), m_input(input),
      m_session(session ? *session : g_quizSession)
{
    m_title = new wxTextCtrl(this, IDC_TITLE, wxEmptyString, wxDefaultPosition,
                             wxSize(Dlu(480, 0).x, -1), wxTE_READONLY | wxTE_CENTRE);
    m_title->SetFont(wxFont(wxFontInfo(16).Bold().Family(wxFONTFAMILY_SWISS).FaceName("Arial")));
    m_chart = new CHistogramChart(this, IDC_CHART, Dlu(480, 230));

    auto value = [this](int id) { return NewResultValue(this, id, Dlu(40, 10)); };
    m_averageTime = value(IDC_AVERAGE_TIME);
    m_attendants = value(IDC_ATTENDANTS);
    m_absentees = value(IDC_ABSENTEES);
    m_retained = value(IDC_RETAINED);
    m_eliminated = value(IDC_ELIMINATED);
    m_retainedLabel = new wxStaticText(this, IDC_RETAINED_LABEL, "Retained:");
    m_eliminatedLabel = new wxStaticText(this, IDC_ELIMINATED_LABEL, "Eliminated:");
    auto* details = new CFormsButton(this, IDC_DETAILS, "\"F1\" Details");
    auto* ok = new CFormsButton(this, IDC_OK, "\"F2\" OK");

    const int gap = Dlu(6, 0).x;
    // Six columns form two sets of label, value and unit. The empty spacers fill the unit column
    // where a figure has none; without them the following labels would slide into the wrong
    // columns.
    auto* footer = new wxFlexGridSizer(6, gap / 2, gap);
    footer->Add(new wxStaticText(this, wxID_ANY, "Average Answer Time:"), 0,
                wxALIGN_CENTRE_VERTICAL);
    footer->Add(m_averageTime, 0, wxALIGN_CENTRE_VERTICAL);
    footer->Add(new wxStaticText(this, wxID_ANY, "Seconds"), 0, wxALIGN_CENTRE_VERTICAL);
    footer->Add(new wxStaticText(this, wxID_ANY, "Attendants:"), 0, wxALIGN_CENTRE_VERTICAL);
    footer->Add(m_attendants, 0, wxALIGN_CENTRE_VERTICAL);
    footer->AddSpacer(0);
    footer->Add(m_retainedLabel, 0, wxALIGN_CENTRE_VERTICAL);
    footer->Add(m_retained, 0, wxALIGN_CENTRE_VERTICAL);
    footer->AddSpacer(0);
    footer->Add(new wxStaticText(this, wxID_ANY, "Absentees:"), 0, wxALIGN_CENTRE_VERTICAL);
    footer->Add(m_absentees, 0, wxALIGN_CENTRE_VERTICAL);
    footer->AddSpacer(0);
    footer->Add(m_eliminatedLabel, 0, wxALIGN_CENTRE_VERTICAL);
    footer->Add(m_eliminated, 0, wxALIGN_CENTRE_VERTICAL);
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(footer, 1, wxALIGN_CENTRE_VERTICAL);
    bottom->Add(details, 0, wxALIGN_CENTRE_VERTICAL | wxRIGHT, gap);
    bottom->Add(ok, 0, wxALIGN_CENTRE_VERTICAL);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_title, 0, wxEXPAND | wxALL, gap);
    // Only the chart has a stretch factor, so it takes the extra height when the window grows.
    sizer->Add(m_chart, 1, wxEXPAND | wxLEFT | wxRIGHT, gap);
    sizer->Add(bottom, 0, wxEXPAND | wxALL, gap);
    FinishLayout(sizer);
    CentreOnScreen();

    ClickOnKey(WXK_F1, IDC_DETAILS);
    ClickOnKey(WXK_F2, IDC_OK);

    // Filling waits for this event, which comes when the dialog is shown, after the layout above
    // has given the chart its size.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { OnInitDialog(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnClickDetails(); }, IDC_DETAILS);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndRosterDialog(*this, wxID_OK); }, IDC_OK);
}

void CHistogramDlg::ComputeQuestionStatistics(CQuizSession& session, const CRunResultsInput& input)
{
    CHistogramModel::ComputeQuestionStatistics(session, input);
}

void CHistogramDlg::OnInitDialog()
{
    m_hostFamily = m_input.m_hostFamily;
    // The model gets the chart's pixel height for 100 %, so the chart must already be laid out
    // here.
    auto view = CHistogramModel::Build(m_session, m_input, m_chart->GetFullScale());
    // ChangeValue sets the text without sending a text event, unlike SetValue.
    m_title->ChangeValue(ShownText(view.title));
    m_attendants->SetLabel(view.attendants);
    m_absentees->SetLabel(view.absentees);
    // The view must reach the chart before FillFooter runs, since the footer reads its texts back
    // from there.
    m_chart->SetView(view);
    FillFooter();
    DrawBars();
    // The retained and eliminated labels and values appear or vanish together, as the view
    // decides.
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_retainedLabel, m_retained,
                                                        m_eliminatedLabel, m_eliminated})
        w->Show(view.showElimination);
    // Hidden windows take no room in a sizer, so the layout is done again after showing or hiding
    // them.
    Layout();
}

void CHistogramDlg::FillFooter()
{
    const auto& view = m_chart->GetView();
    m_averageTime->SetLabel(view.averageTime);
    m_retained->SetLabel(view.retained);
    m_eliminated->SetLabel(view.eliminated);
}

void CHistogramDlg::DrawBars()
{
    m_chart->Refresh();
}

void CHistogramDlg::OnClickDetails()
{
    // Without an opener the button does nothing; calling an empty std::function would throw.
    if (m_openDetails)
        m_openDetails();
}

// An id that matches no control gives an empty text.
wxString CHistogramDlg::ValueText(int id) const
{
    auto* w = FindWindow(id);
    return w ? w->GetLabel() : wxString();
}
