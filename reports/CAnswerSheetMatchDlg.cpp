/*
 * Builds the import window and passes user input to the model, which holds the data and does the
 * database work. A changed filter is stored in the model as a list index, the model queries again,
 * and ShowActivities copies its rows into the list control. Browsing loads a sheet into the model
 * and shows its question count and total. Importing hands over the activity number stored with the
 * selected row, and the list is redrawn if the model reports success.
 */
#include "reports/CAnswerSheetMatchDlg.h"

#include "app/CResponseApp.h"
#include "office/xlsx/CXlsxApplication.h"
#include "ui/CFormsButton.h"
#include "ui/CUiService.h"
#include "ui/FillChoice.h"

#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// The model is created on m_db before that connection is opened; the file is opened near the end,
// and OnInitDialog must come after that because it queries at once. The choices are filled last,
// from the lists and selections the model then holds.
CAnswerSheetMatchDlg::CAnswerSheetMatchDlg(wxWindow* parent)
    : CIconDialog(IDD, parent, "Match An Answer Sheet And Import ")
{
    m_model = std::make_unique<CAnswerSheetMatchModel>(m_db, theApp.GetHostType());
    auto* query = new wxStaticBoxSizer(wxVERTICAL, this, "Query the activities");
    auto* filters = new wxFlexGridSizer(2, 4, 6);
    const char* labels[] = {"Class Name:", "Subject Name:", "Activity Mode:"};
    const int ids[] = {IDC_CLASS, IDC_SUBJECT, IDC_MODE};
    // Pointers to the members let the loop store each new control in its own field. The three
    // arrays run in parallel, so a change of order must be made in all of them.
    wxChoice** combos[] = {&m_cbClass, &m_cbSubject, &m_cbMode};
    for (int i = 0; i < 3; ++i)
    {
        filters->Add(new wxStaticText(query->GetStaticBox(), wxID_ANY, labels[i]), 0,
                     wxALIGN_CENTER_VERTICAL);
        *combos[i] = new wxChoice(query->GetStaticBox(), ids[i]);
        filters->Add(*combos[i], 1, wxEXPAND);
    }
    filters->AddGrowableCol(1);
    query->Add(filters, 0, wxEXPAND | wxALL, 4);

    auto* select =
        new wxStaticBoxSizer(wxVERTICAL, this, "Select an activity to import an answer sheet");
    // Single selection matters to OnClickImport, which takes the first selected row and looks no
    // further.
    m_list = new wxListCtrl(select->GetStaticBox(), IDC_LIST, wxDefaultPosition, wxSize(640, 180),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    // ShowActivities fills the cells by position, so this order must match the one used there.
    const char* columns[] = {"Date",        "Question Amount", "Average Points",
                             "Full Points", "Student Count",   "Activity name"};
    for (int c = 0; c < 6; ++c)
    {
        m_list->InsertColumn(c, columns[c]);
        m_list->SetColumnWidth(c, wxLIST_AUTOSIZE_USEHEADER);
    }
    select->Add(m_list, 1, wxEXPAND | wxALL, 4);

    auto* import = new wxStaticBoxSizer(wxVERTICAL, this, "Import an answer sheet");
    wxWindow* box = import->GetStaticBox();
    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    m_file = new wxTextCtrl(box, IDC_FILE, "", wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    fileRow->Add(m_file, 1, wxRIGHT, 4);
    fileRow->Add(new CFormsButton(box, IDC_BROWSE, "...", wxDefaultPosition, wxSize(32, 24)));
    auto* counts = new wxBoxSizer(wxHORIZONTAL);
    counts->Add(new wxStaticText(box, wxID_ANY, "Question Amount:"), 0, wxALIGN_CENTER_VERTICAL);
    m_questionAmount =
        new wxTextCtrl(box, IDC_AMOUNT, "0", wxDefaultPosition, wxSize(60, -1), wxTE_READONLY);
    counts->Add(m_questionAmount, 0, wxLEFT | wxRIGHT, 6);
    counts->Add(new wxStaticText(box, wxID_ANY, "Total Point:"), 0, wxALIGN_CENTER_VERTICAL);
    m_totalPoint =
        new wxTextCtrl(box, IDC_TOTAL, "0", wxDefaultPosition, wxSize(60, -1), wxTE_READONLY);
    counts->Add(m_totalPoint, 0, wxLEFT, 6);
    counts->AddStretchSpacer();
    counts->Add(new CFormsButton(box, IDC_IMPORT, "  Import", wxDefaultPosition, wxSize(90, 26)), 0,
                wxRIGHT, 8);
    counts->Add(new CFormsButton(box, IDC_CLOSE, "Close", wxDefaultPosition, wxSize(90, 26)));
    import->Add(fileRow, 0, wxEXPAND | wxALL, 4);
    import->Add(counts, 0, wxEXPAND | wxALL, 4);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(query, 0, wxEXPAND | wxALL, 8);
    sizer->Add(select, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    sizer->Add(import, 0, wxEXPAND | wxALL, 8);

    // Command events travel up from the choices to the dialog, so one handler serves the three and
    // tells them apart by id. The other two selections stay in the model, so the new query
    // combines all three filters.
    Bind(wxEVT_CHOICE,
         [this](wxCommandEvent& e)
         {
             CAnswerSheetMatchModel& m = *m_model;
             if (e.GetId() == IDC_CLASS)
                 m.m_classSel = e.GetSelection();
             else if (e.GetId() == IDC_SUBJECT)
                 m.m_subjectSel = e.GetSelection();
             else
                 m.m_modeSel = e.GetSelection();
             m.ListActivities();
             ShowActivities();
         });
    Bind(wxEVT_BUTTON,
         [this](wxCommandEvent& e)
         {
             if (e.GetId() == IDC_BROWSE)
                 OnClickBrowse();
             else if (e.GetId() == IDC_IMPORT)
                 OnClickImport();
             else if (e.GetId() == IDC_CLOSE)
                 EndDialog(wxID_CANCEL);
         });

    if (m_db.OpenFile(theApp.GetDatabasePath()))
        m_model->OnInitDialog();
    else
        m_model->m_classes.clear();
    const CAnswerSheetMatchModel& m = *m_model;
    FillChoice(m_cbClass, m.m_classes, m.m_classSel);
    FillChoice(m_cbSubject, m.m_subjects, m.m_subjectSel);
    FillChoice(m_cbMode, m.m_modes, m.m_modeSel);
    ShowActivities();
    FinishLayout(sizer);
}

// Runs before the members are destroyed. m_model is declared after m_db, so it is destroyed first
// and does not outlive the connection it was given.
CAnswerSheetMatchDlg::~CAnswerSheetMatchDlg()
{
    if (m_db.IsOpened())
        m_db.Close();
}

// Rebuilds the list from m_activities, so a selection made before the call is gone afterwards.
void CAnswerSheetMatchDlg::ShowActivities()
{
    m_list->DeleteAllItems();
    for (const auto& row : m_model->m_activities)
    {
        const long item = m_list->InsertItem(m_list->GetItemCount(), wxString::FromUTF8(row.date));
        // The activity number travels with the row, so an import does not depend on the row's
        // position.
        m_list->SetItemData(item, row.actNo);
        // The date is already in column 0 as the item's label; these five go to columns 1 to 5.
        const std::string cells[] = {row.questionAmount, row.average, row.fullPoints,
                                     row.studentCount, row.name};
        for (int c = 0; c < 5; ++c)
            m_list->SetItem(item, c + 1, wxString::FromUTF8(cells[c]));
    }
    // Each column as wide as its header or its widest text, whichever is
    // wider: a date sized to its header alone shows cut.
    for (int c = 0; c < m_list->GetColumnCount() && m_list->GetItemCount() > 0; ++c)
    {
        // Setting the header width overwrites the content width, so the latter is measured first.
        // With content at 140 and a header at 60, the column ends at 140.
        m_list->SetColumnWidth(c, wxLIST_AUTOSIZE);
        const int content = m_list->GetColumnWidth(c);
        m_list->SetColumnWidth(c, wxLIST_AUTOSIZE_USEHEADER);
        if (m_list->GetColumnWidth(c) < content)
            m_list->SetColumnWidth(c, content);
    }
}

void CAnswerSheetMatchDlg::OnClickBrowse()
{
    CUiService::FileRequest request;
    request.title = "Open";
    request.defaultFile = "";
    request.wildcard = "Answer sheet file(*.sep)|*.sep";
    const std::string path = CUiService::ChooseFile(request, this);
    if (path.empty())
        return;
    CAnswerSheetMatchModel& m = *m_model;
    // The version picks the connection string the model reads the sheet with: Excel 12.0 or Excel
    // 8.0.
    if (!m.LoadSheet(path, CXlsxApplication::Version() == "12.0"))
        return; // the sheet loaded before, if any, stays
    m_file->SetValue(wxString::FromUTF8(path));
    m_questionAmount->SetValue(std::to_string(m.m_sheetQuestionCount));
    m_totalPoint->SetValue(std::to_string(m.m_sheetTotalPoints));
}

void CAnswerSheetMatchDlg::OnClickImport()
{
    // The search gives -1 when no row is selected, and the click then does nothing.
    const long item = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (item < 0)
        return;
    // A successful import has already refreshed m_activities, so redrawing is enough to show the
    // new figures.
    if (m_model->OnClickImport(int(m_list->GetItemData(item))))
        ShowActivities();
}
