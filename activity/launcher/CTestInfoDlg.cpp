/*
 * Shows the totals of one presentation as captioned groups of label and value rows. The
 * constructor does all the work: it counts through m_counts, copies the figures into a local table
 * and builds the static texts from it. Each value text is also entered in m_labels under its
 * control id, which is how GetLabelText finds it later.
 */
#include "activity/launcher/CTestInfoDlg.h"

#include "office/pptx/CPptAppDriver.h"
#include "office/pptx/CPptPresentation.h"
#include "ui/CFormsButton.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

CTestInfoDlg::CTestInfoDlg(wxWindow* parent, std::shared_ptr<CPptPresentation> presentation)
    : CIconDialog(IDD, parent, "Test File Information")
{
    // Escape does not close it; OK does.
    SetKeyFilter(FilterEsc);
    if (!presentation)
        presentation = g_pptApp->GetActivePresentation();
    // Has to run before the table below is built, because the rows copy the figures as text. The
    // presentation is dereferenced unchecked, so one must be given or be active.
    m_counts.CountQuestions(*presentation);

    struct Row
    {
        int id;
        const char* label;
        std::string value;
    };
    auto number = [](int n) { return std::to_string(n); };
    // A new figure needs only a row here with an id of its own; a repeated id would replace the
    // earlier entry in m_labels.
    const std::pair<const char*, std::vector<Row>> groups[] = {
        {"Exam File",
         {{IDC_NAME, "Exam File Name:", m_counts.m_name},
          {IDC_PATH, "Exam File Path:", m_counts.m_path}}},
        {"Question Profiles",
         {{IDC_QUESTIONS, "Total Number of Questions:", number(m_counts.m_questionCount)},
          {IDC_SCORE, "Total Score:", number(m_counts.m_totalMark)},
          {IDC_TEACHING_PLANS,
           "Total Number of Teaching Plans:", number(m_counts.m_teachingPlanCount)},
          {IDC_TIME, "Time Limit:", number(m_counts.m_totalTime)}}},
        {"Group By Difficulty",
         {{IDC_OTHER, "Other:", number(m_counts.m_otherCount)},
          {IDC_EASY, "Easy:", number(m_counts.m_easyCount)},
          {IDC_NORMAL, "Normal:", number(m_counts.m_normalCount)},
          {IDC_HARD, "Hard:", number(m_counts.m_hardCount)}}},
        {"Grouping By Answers",
         {{IDC_ANSWERED, "With Correct Answer:", number(m_counts.m_answeredCount)},
          {IDC_NO_ANSWER, "With No Correct Answer:", number(m_counts.m_noAnswerCount)}}},
        {"Question Numbers Having No Correct Answer",
         {{IDC_NO_ANSWER_LIST, "", m_counts.NoAnswerList()}}},
    };
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    for (const auto& [caption, rows] : groups)
    {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, caption);
        auto* grid = new wxFlexGridSizer(2, 2, 8);
        for (const Row& row : rows)
        {
            grid->Add(new wxStaticText(this, wxID_ANY, row.label));
            auto* value = new wxStaticText(this, row.id, wxString::FromUTF8(row.value));
            // The map only refers to the text; the dialog, as its parent window, deletes it.
            m_labels[row.id] = value;
            grid->Add(value);
        }
        box->Add(grid, 0, wxALL, 4);
        sizer->Add(box, 0, wxEXPAND | wxALL, 4);
    }
    sizer->Add(new CFormsButton(this, IDC_OK, "OK"), 0, wxALIGN_CENTRE | wxALL, 8);
    FinishLayout(sizer);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&)
        {
            // EndModal is valid only during a modal run, so the button has no effect in a dialog
            // shown another way.
            if (IsModal())
                EndModal(wxID_OK);
        },
        IDC_OK);
}

wxString CTestInfoDlg::GetLabelText(int id) const
{
    // An id that has no row gives an empty string, the same as a row whose value is empty.
    auto it = m_labels.find(id);
    return it == m_labels.end() ? wxString() : it->second->GetLabel();
}
