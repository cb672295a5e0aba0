/*
 * Builds the merge dialog and passes input between its controls and m_model, which holds the state
 * and does the work. Most handlers follow one path: change the model, then call ShowState to
 * redraw all controls from it. Ticks and result names live in the controls until TakeChecks copies
 * them to the model, so the button handlers call it before the model acts. While ShowState runs,
 * m_showing is set, and handlers that would change the model because of the refill return without
 * acting.
 */
#include "reports/CMergeDlg.h"

#include "app/CResponseApp.h"
#include "reports/CMergePreviewDlg.h"
#include "ui/CDatePicker.h"
#include "ui/CFormsButton.h"
#include "ui/CRenameListCtrl.h"
#include "ui/CUiService.h"
#include "ui/ColorRef.h"
#include "ui/DialogParts.h"
#include "ui/FillChoice.h"

#include <algorithm>
#include <wx/checklst.h>
#include <wx/dateevt.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace
{

// The test grid's colours: the header and the number column on the cell
// colour, the names striped with white, the chosen test grey.
constexpr COLORREF kCellColor = 0xE4A390;
constexpr COLORREF kStripeWhite = 0xFFFFFF;
constexpr COLORREF kChosenColor = 0x808080;

// Empty or unreadable text becomes today, so the date pickers always get a valid date.
wxDateTime ToDate(const std::string& text)
{
    wxDateTime date;
    if (text.empty() || !date.ParseISODate(text))
        return wxDateTime::Today();
    return date;
}
} // namespace

// The application's database pointer is dereferenced for the model, so a database must exist
// before the dialog is created. Controls come first, then the handlers, then the first fill from
// the model.
CMergeDlg::CMergeDlg(wxWindow* parent)
    : CIconDialog(IDD, parent, "Merge"), m_model(*theApp.GetDatabase())
{
    SetKeyFilter(FilterEsc);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* subject = new wxStaticBoxSizer(wxHORIZONTAL, this);
    // Controls inside a group are children of its static box rather than of the dialog, as
    // wxWidgets advises for a wxStaticBoxSizer.
    subject->Add(new wxStaticText(subject->GetStaticBox(), wxID_ANY, "Subject Name:"), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_subjectCombo = new wxChoice(subject->GetStaticBox(), IDC_SUBJECT);
    subject->Add(m_subjectCombo, 1);
    auto* dates = new wxStaticBoxSizer(wxHORIZONTAL, this);
    dates->Add(new wxStaticText(dates->GetStaticBox(), wxID_ANY, "Activity Date:  From"), 0,
               wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_dateFrom = new CDatePicker(dates->GetStaticBox(), IDC_FROM);
    dates->Add(m_dateFrom, 0, wxRIGHT, 6);
    dates->Add(new wxStaticText(dates->GetStaticBox(), wxID_ANY, "To"), 0,
               wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_dateTo = new CDatePicker(dates->GetStaticBox(), IDC_TO);
    dates->Add(m_dateTo);
    m_export = new CFormsButton(this, IDC_EXPORT, "Export", wxDefaultPosition, wxSize(80, 26));
    top->Add(subject, 1, wxRIGHT, 6);
    top->Add(dates, 0, wxRIGHT, 6);
    top->Add(m_export, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    top->Add(new CFormsButton(this, IDC_CANCEL, "Cancel", wxDefaultPosition, wxSize(80, 26)), 0,
             wxALIGN_CENTER_VERTICAL);

    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    auto* tests = new wxStaticBoxSizer(wxVERTICAL, this,
                                       "Please select a test paper which you want to merge");
    m_testGrid = new wxGrid(tests->GetStaticBox(), IDC_TESTS, wxDefaultPosition, wxSize(330, 200));
    // Starts without rows; ShowState adds one per test.
    m_testGrid->CreateGrid(0, 2, wxGrid::wxGridSelectRows);
    m_testGrid->SetColLabelValue(0, "Test No");
    m_testGrid->SetColLabelValue(1, "Activity Name");
    m_testGrid->SetColSize(0, 70);
    m_testGrid->SetColSize(1, 250);
    m_testGrid->SetRowLabelSize(0);
    m_testGrid->EnableEditing(false);
    m_testGrid->EnableDragGridSize(false);
    // Hides the frame around the grid's current cell, which would otherwise look like a second
    // selection beside the grey row.
    m_testGrid->SetCellHighlightPenWidth(0);
    m_testGrid->SetColLabelAlignment(wxALIGN_CENTRE, wxALIGN_TOP);
    m_testGrid->SetDefaultCellAlignment(wxALIGN_CENTRE, wxALIGN_TOP);
    m_testGrid->SetLabelBackgroundColour(ColorFromRef(kCellColor));
    // Around the cells, the dialog's own colour.
    m_testGrid->SetDefaultCellBackgroundColour(ColorFromRef(kDialogBackColor));
    tests->Add(m_testGrid, 1, wxEXPAND);
    const wxString classesTitle = "Please select  classes which you want to merge";
    auto* classes = new wxStaticBoxSizer(wxVERTICAL, this, classesTitle);
    // As wide as the box's title, which would be cut otherwise.
    m_classList =
        new wxCheckListBox(classes->GetStaticBox(), IDC_CLASSES, wxDefaultPosition,
                           wxSize(std::max(220, GetTextExtent(classesTitle).x + 16), 200));
    classes->Add(m_classList, 1, wxEXPAND);
    lists->Add(tests, 1, wxEXPAND | wxRIGHT, 6);
    lists->Add(classes, 0, wxEXPAND);
    m_merge = new CFormsButton(this, IDC_MERGE, "Merge", wxDefaultPosition, wxSize(90, 26));

    auto* results = new wxStaticBoxSizer(wxVERTICAL, this, "Merge Results");
    // wxLC_EDIT_LABELS lets the user rename a result in place; this works on the first column
    // only, which is the one holding the result names.
    m_resultList = new CRenameListCtrl(results->GetStaticBox(), IDC_RESULTS, wxDefaultPosition,
                                       wxSize(660, 160), wxLC_REPORT | wxLC_EDIT_LABELS);
    m_resultList->EnableCheckBoxes();
    // The column order is relied on by ShowState, which fills titles, students and average by
    // index 1 to 3.
    AddColumns(m_resultList, {{"Result Name(s)", 245},
                              {"Test Title(s)", 180},
                              {"Num of Student", 150},
                              {"Average", 70}});
    m_mergeResults = new CFormsButton(results->GetStaticBox(), IDC_MERGE_RESULTS, "Merge",
                                      wxDefaultPosition, wxSize(90, 26));
    results->Add(m_resultList, 1, wxEXPAND);
    results->Add(m_mergeResults, 0, wxALIGN_RIGHT | wxTOP | wxRIGHT | wxBOTTOM, 4);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 0, wxEXPAND | wxALL, 8);
    sizer->Add(lists, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    sizer->Add(m_merge, 0, wxALIGN_RIGHT | wxALL, 6);
    sizer->Add(results, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);

    m_subjectCombo->Bind(wxEVT_CHOICE,
                         [this](wxCommandEvent& e)
                         {
                             // An event raised while ShowState fills the controls is no choice of
                             // the user and must not start another model change and redraw.
                             if (m_showing)
                                 return;
                             m_model.OnSubjectChange(e.GetSelection());
                             ShowState();
                         });
    // Date events travel up from the pickers to the dialog, so one handler serves both and tells
    // them apart by ID.
    Bind(wxEVT_DATE_CHANGED,
         [this](wxDateEvent& e)
         {
             if (m_showing)
                 return;
             const std::string date = e.GetDate().FormatISODate().ToStdString();
             if (e.GetId() == IDC_FROM)
                 m_model.OnFromDateChange(date);
             else
                 m_model.OnToDateChange(date);
             ShowState();
         });
    // A click chooses the test of its row (the header row none); the grid
    // keeps no selection of its own, the chosen row shows in grey.
    m_testGrid->Bind(wxEVT_GRID_CELL_LEFT_CLICK,
                     [this](wxGridEvent& e)
                     {
                         // The model counts tests from 1 and the grid from 0, so a click on the
                         // grid's first row selects test row 1.
                         if (!m_showing)
                             SelectTest(e.GetRow() + 1);
                     });
    m_testGrid->Bind(wxEVT_GRID_LABEL_LEFT_CLICK,
                     [this](wxGridEvent& e)
                     {
                         // Column labels report row -1; that click passes 0, which matches no test
                         // row.
                         if (!m_showing && e.GetRow() < 0)
                             SelectTest(0);
                     });
    m_resultList->Bind(wxEVT_LIST_END_LABEL_EDIT,
                       [this](wxListEvent& e)
                       {
                           // An edited name goes into the model at once, so a later ShowState
                           // redraws the list with it. A cancelled edit changes nothing.
                           const long row = e.GetIndex();
                           if (!e.IsEditCancelled() && row >= 0 &&
                               row < long(m_model.m_results.size()))
                               m_model.m_results[row].names = e.GetLabel().ToStdString();
                       });
    // A row deleted from the list's menu is gone from the results too, so
    // neither the next merge nor the export brings it back.
    m_resultList->Bind(wxEVT_LIST_DELETE_ITEM,
                       [this](wxListEvent& e)
                       {
                           const long row = e.GetIndex();
                           // The m_showing check matters here: a delete event raised while
                           // ShowState empties the list would otherwise erase results from the
                           // model. List rows and m_results share their indices, so the row can be
                           // used directly.
                           if (!m_showing && row >= 0 && row < long(m_model.m_results.size()))
                               m_model.m_results.erase(m_model.m_results.begin() + row);
                           e.Skip();
                       });
    // Button clicks travel up to the dialog too, including that of the merge button inside the
    // results box. Unknown IDs are skipped on so that other handlers can take them.
    Bind(wxEVT_BUTTON,
         [this](wxCommandEvent& e)
         {
             switch (e.GetId())
             {
             case IDC_MERGE:
                 OnClickMerge();
                 break;
             case IDC_MERGE_RESULTS:
                 OnClickMergeResults();
                 break;
             case IDC_EXPORT:
                 OnClickExport();
                 break;
             case IDC_CANCEL:
                 EndDialog(wxID_CANCEL);
                 break;
             default:
                 e.Skip();
             }
         });

    // The model must be initialised before ShowState reads its lists, dates and enabled flags.
    m_model.OnInitDialog();
    ShowState();
    FinishLayout(sizer);
}

// Rebuilds all controls from the model instead of updating single ones. Whatever was ticked but
// not yet taken over by TakeChecks is replaced by the model's state.
void CMergeDlg::ShowState()
{
    m_showing = true;
    FillChoice(m_subjectCombo, m_model.m_subjects, m_model.m_subjectSel);
    m_dateFrom->SetDate(ToDate(m_model.m_from));
    m_dateTo->SetDate(ToDate(m_model.m_to));
    m_dateFrom->Enable(m_model.m_datesEnabled);
    m_dateTo->Enable(m_model.m_datesEnabled);
    // The batch holds back repainting until EndBatch, so the grid doesn't flicker while its rows
    // are removed and added again.
    m_testGrid->BeginBatch();
    if (m_testGrid->GetNumberRows() > 0)
        m_testGrid->DeleteRows(0, m_testGrid->GetNumberRows());
    m_testGrid->AppendRows(int(m_model.m_testRows.size()));
    for (int r = 0; r < int(m_model.m_testRows.size()); ++r)
    {
        const int row = r + 1; // under the header row
        const bool chosen = row == m_model.m_testRow;
        m_testGrid->SetCellValue(r, 0, std::to_string(m_model.m_testRows[r].testNo));
        m_testGrid->SetCellValue(r, 1, wxString::FromUTF8(m_model.m_testRows[r].name));
        for (int c = 0; c < 2; ++c)
        {
            // The chosen row is grey in both columns. Otherwise the number column has the cell
            // colour throughout and the names alternate: row 1 white, row 2 the cell colour, row 3
            // white.
            const COLORREF back = chosen                   ? kChosenColor
                                  : c == 0 || row % 2 == 0 ? kCellColor
                                                           : kStripeWhite;
            m_testGrid->SetCellBackgroundColour(r, c, ColorFromRef(back));
            m_testGrid->SetCellTextColour(r, c, chosen ? *wxWHITE : *wxBLACK);
        }
    }
    m_testGrid->EndBatch();
    m_classList->Clear();
    for (const auto& row : m_model.m_classRows)
        m_classList->Check(m_classList->Append(wxString::FromUTF8(row.name)), row.checked);
    m_resultList->DeleteAllItems();
    // Inserting in model order keeps list row r equal to m_results[r], on which the rename and
    // delete handlers and TakeChecks depend.
    for (size_t r = 0; r < m_model.m_results.size(); ++r)
    {
        const auto& row = m_model.m_results[r];
        const long item = m_resultList->InsertItem(long(r), wxString::FromUTF8(row.names));
        m_resultList->SetItem(item, 1, wxString::FromUTF8(row.titles));
        m_resultList->SetItem(item, 2, row.students);
        m_resultList->SetItem(item, 3, row.average);
        m_resultList->CheckItem(item, row.checked);
    }
    m_merge->Enable(m_model.m_mergeEnabled);
    // Merging results and exporting them hang on the same flag.
    m_mergeResults->Enable(m_model.m_resultsEnabled);
    m_export->Enable(m_model.m_resultsEnabled);
    // Cleared last, after all controls are filled; if it stayed set, the dialog would ignore
    // subject, date and test choices.
    m_showing = false;
}

// Copies the ticks of both lists and the result names into the model. It has to run before
// ShowState, which would overwrite them with the model's older values. Both loops stop at the
// shorter of control and model.
void CMergeDlg::TakeChecks()
{
    for (size_t i = 0; i < m_model.m_classRows.size() && i < m_classList->GetCount(); ++i)
        m_model.m_classRows[i].checked = m_classList->IsChecked(unsigned(i));
    for (size_t i = 0; i < m_model.m_results.size(); ++i)
        if (long(i) < m_resultList->GetItemCount())
        {
            m_model.m_results[i].checked = m_resultList->IsItemChecked(long(i));
            m_model.m_results[i].names = m_resultList->GetItemText(long(i)).ToStdString();
        }
}

// Takes the model's row number, counted from 1, with 0 for the header; the redraw moves the grey
// row.
void CMergeDlg::SelectTest(int row)
{
    m_model.SelectTest(row);
    ShowState();
}

void CMergeDlg::OnClickMerge()
{
    TakeChecks();
    // The return value tells whether a result was added; the redraw happens either way, the
    // preview only if one was.
    const bool added = m_model.OnClickMerge();
    ShowState();
    if (!added)
        return;
    // The preview works on this dialog's model by reference, and the modal call keeps both alive
    // until it is closed.
    CMergePreviewDlg preview(this, m_model);
    CUiService::RunModal(preview);
}

void CMergeDlg::OnClickMergeResults()
{
    TakeChecks();
    m_model.OnClickMergeResults();
    ShowState();
}

void CMergeDlg::OnClickExport()
{
    // The export reads the model, so the current ticks and names must be taken first. No redraw
    // follows, and the dialog stays open.
    TakeChecks();
    m_model.ExportResults(theApp.GetPaperDir(), theApp.GetReportsDir());
}
