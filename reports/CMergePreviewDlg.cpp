/*
 * Shows the student marks of the classes checked in the merge model, together with their total and
 * the test's name. Everything is read once, while the window is constructed, and the list does not
 * follow later changes to the model. The model is held by reference and must outlive the window.
 * Export goes back to the model, which reads the rows again instead of using the list.
 */
#include "reports/CMergePreviewDlg.h"

#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "reports/CMergeModel.h"
#include "ui/CFormsButton.h"
#include "ui/DialogParts.h"

#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

CMergePreviewDlg::CMergePreviewDlg(wxWindow* parent, CMergeModel& merge)
    : CIconDialog(IDD, parent, "Merge Preview"), m_merge(merge)
{
    SetKeyFilter(FilterEsc);
    auto* fields = new wxFlexGridSizer(2, 4, 6);
    fields->Add(new wxStaticText(this, wxID_ANY, "Total Score after Merge:"), 0,
                wxALIGN_CENTER_VERTICAL);
    m_totalScore =
        new wxTextCtrl(this, IDC_TOTAL, "0", wxDefaultPosition, wxSize(120, -1), wxTE_READONLY);
    fields->Add(m_totalScore);
    fields->Add(new wxStaticText(this, wxID_ANY, "Test Title after Merge:"), 0,
                wxALIGN_CENTER_VERTICAL);
    m_mergedTitle =
        new wxTextCtrl(this, IDC_TITLE, "", wxDefaultPosition, wxSize(300, -1), wxTE_READONLY);
    fields->Add(m_mergedTitle);
    m_previewList = new wxListCtrl(this, IDC_LIST, wxDefaultPosition, wxSize(760, 320),
                                   wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    AddColumns(m_previewList, {{"Class Name", 190},
                               {"Test Mode", 200},
                               {"Student ID", 100},
                               {"Student Name", 100},
                               {"Points", 80},
                               {"Group No", 80}});
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new CFormsButton(this, IDC_EXPORT, "Export", wxDefaultPosition, wxSize(90, 26)), 0,
                 wxRIGHT, 12);
    buttons->Add(new CFormsButton(this, IDC_CANCEL, "Cancel", wxDefaultPosition, wxSize(90, 26)));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(fields, 0, wxALL, 8);
    sizer->Add(m_previewList, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 8);
    // Button events travel up from the buttons to the dialog, so one handler serves both and tells
    // them apart by id.
    Bind(wxEVT_BUTTON,
         [this](wxCommandEvent& e)
         {
             if (e.GetId() == IDC_EXPORT)
                 OnClickExport();
             else if (e.GetId() == IDC_CANCEL)
                 EndDialog(wxID_CANCEL);
         });

    const int total = m_merge.PreviewTotal();
    std::vector<CMergeModel::PreviewRow> rows;
    // False means a checked class had no marks. The rows of the classes before it are in the
    // vector all the same and are listed below.
    const bool whole = m_merge.PreviewRows(rows);
    for (const auto& row : rows)
    {
        // Inserting fills column 0 with the class name and returns the index that the other cells
        // need.
        const long item = m_previewList->InsertItem(m_previewList->GetItemCount(),
                                                    wxString::FromUTF8(row.className));
        const std::string cells[] = {row.mode, row.studentId, row.studentName,
                                     std::to_string(row.mark), std::to_string(row.group)};
        // Column 0 is already filled, so each cell goes one column further right: the mode (c = 0)
        // to column 1 and the group (c = 4) to column 5. The order of `cells` must match the
        // columns added above.
        for (int c = 0; c < 5; ++c)
            m_previewList->SetItem(item, c + 1, wxString::FromUTF8(cells[c]));
    }
    // At a class without marks the two fields keep what they showed at first.
    if (whole)
    {
        m_totalScore->SetValue(std::to_string(total));
        m_mergedTitle->SetValue(wxString::FromUTF8(g_quizSession.m_mergeTestName));
    }
    FinishLayout(sizer);
}

// The result is not used: the preview stays open whether or not a file was written.
void CMergePreviewDlg::OnClickExport()
{
    m_merge.ExportPreview(theApp.GetPaperDir(), theApp.GetReportsDir());
}
