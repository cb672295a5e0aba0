/*
 * Runs the reports dialog as a thin layer over a model that holds the filters, lists, selections
 * and check marks. Event handlers pass a control's position to the Select, Click and Check
 * methods, which change the model, and the Show methods then copy the model back into the
 * controls. Filling a control can raise the same events as a user does, so m_showing is set
 * meanwhile and the handlers for choices, lists and reports ignore what arrives. GenerateReport
 * goes from the model's selection to a writer, an output path, a saved workbook and its opening.
 * Activity and student rows count from 1 in the model, control items from 0.
 */
#include "reports/CReportsDlg.h"

#include "app/CResponseApp.h"
#include "app/CommonUtils.h"
#include "office/xlsx/CXlsxApplication.h"
#include "reports/CReportOutput.h"
#include "reports/CReportWriters.h"
#include "ui/CFormsButton.h"
#include "ui/CPictureCtrl.h"
#include "ui/FillChoice.h"
#include "ui/KeyPressInHand.h"

#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace
{

// Replaces whatever columns and rows the list had, so it has to run before rows are added.
void SetColumns(wxListCtrl* list, const std::vector<const char*>& headers)
{
    list->ClearAll();
    for (size_t i = 0; i < headers.size(); ++i)
        list->InsertColumn(long(i), wxString::FromUTF8(headers[i]));
    // Widths are set in a second pass because on Windows the header width of the last column
    // stretches to fill the list; sized while being inserted, every column would be the last one
    // for a moment.
    for (size_t i = 0; i < headers.size(); ++i)
        list->SetColumnWidth(long(i), wxLIST_AUTOSIZE_USEHEADER);
}

// Appends at the end, so item i of a list refilled from empty shows element i of the model's
// vector. The cells follow the column order given to SetColumns, and there must be at least one,
// since the first is read unchecked.
void AddRow(wxListCtrl* list, const std::vector<std::string>& cells)
{
    const long item = list->InsertItem(list->GetItemCount(), wxString::FromUTF8(cells[0]));
    for (size_t c = 1; c < cells.size(); ++c)
        list->SetItem(item, long(c), wxString::FromUTF8(cells[c]));
}

} // namespace

// The order matters: the model must exist before BuildControls, which asks it for the preview
// picture, and the controls must exist before the Show methods fill them. The model gets the
// connection while it is still closed.
CReportsDlg::CReportsDlg(wxWindow* parent)
    : CIconDialog(IDD, parent, "Reports"), m_templateDir(theApp.GetTemplateDir()),
      m_reportsDir(theApp.GetReportsDir()), m_useXlsx(CXlsxApplication::Version() == "12.0")
{
    m_model = std::make_unique<CReportsModel>(m_db, theApp.GetHostType(), m_useXlsx,
                                              theApp.GetPicturesDir());
    BuildControls();
    // The dialog's own connection; without it the filters stay empty.
    if (m_db.OpenFile(theApp.GetDatabasePath()))
        m_model->FillQueryCombos(0);
    // Passes the model its own current selections, so the lists are worked out once for the
    // starting filters as if the user had just chosen them. This runs even when the database did
    // not open.
    m_model->OnFilterChanged(m_model->m_queryMode, m_model->m_classSel, m_model->m_subjectSel,
                             m_model->m_modeSel);
    m_model->OnReportSelected(m_model->m_reportSel);
    // Set after the report selection, so Generate starts enabled whatever that call left here;
    // ShowReports below carries the value to the button.
    m_model->m_canGenerate = true;
    ShowCombos();
    ShowViews();
    ShowReports();
    ShowPreview();
}

CReportsDlg::~CReportsDlg()
{
    // Opening may have failed in the constructor, so the connection is closed only if it is open.
    if (m_db.IsOpened())
        m_db.Close();
}

// Creates the controls as children of the dialog, which destroys them with itself; the member
// pointers do not own them. The font is set first so that children created afterwards inherit it.
void CReportsDlg::BuildControls()
{
    SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                   "Microsoft Sans Serif"));
    SetClientSize(Dlu(472, 288));
    new wxStaticBox(this, wxID_ANY, "Step1:  Query the activities", DluPoint(10, 6), Dlu(240, 86));
    new wxStaticBox(this, wxID_ANY, "Step2: Select an activity to generate report",
                    DluPoint(10, 94), Dlu(240, 186));
    new wxStaticBox(this, wxID_ANY, "Step3: Select one report to create", DluPoint(254, 6),
                    Dlu(208, 274));
    const char* labels[] = {"Query By:", "Class Name:", "Subject Name:", "Activity Mode:"};
    const int ids[] = {IDC_QUERY_MODE, IDC_CLASS, IDC_SUBJECT, IDC_ACTIVITY_MODE};
    wxChoice** combos[] = {&m_queryModeCombo, &m_classCombo, &m_subjectCombo, &m_activityModeCombo};
    // The three arrays go together by position. Rows are 16 units apart: labels at 22, 38, 54 and
    // 70, with each combo 2 units higher, at 20, 36, 52 and 68.
    for (int i = 0; i < 4; ++i)
    {
        new wxStaticText(this, wxID_ANY, labels[i], DluPoint(16, 22 + 16 * i), Dlu(54, 10));
        *combos[i] = new wxChoice(this, ids[i], DluPoint(71, 20 + 16 * i), Dlu(170, 14));
    }
    const long gridStyle = wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES;
    // The activity grid, the class test list and the two student lists occupy the same area;
    // ShowViews shows just those of the current query mode.
    m_activityGrid =
        new wxListCtrl(this, IDC_ACTIVITY_GRID, DluPoint(21, 107), Dlu(222, 166), gridStyle);
    SetColumns(m_activityGrid, {"NO.", "Activity Name", "Activity Date"});
    // These widths replace the header widths SetColumns has just set, so they must come after it.
    m_activityGrid->SetColumnWidth(1, Dlu(110, 0).x);
    m_activityGrid->SetColumnWidth(2, Dlu(80, 0).x);
    m_classTestList =
        new wxListCtrl(this, IDC_CLASS_TESTS, DluPoint(21, 107), Dlu(222, 166), gridStyle);
    // Check boxes have to be enabled before ShowViews can check an item.
    m_classTestList->EnableCheckBoxes();
    SetColumns(m_classTestList, {"Class Name", "Test Title", "Date", "Average Points",
                                 "Full Points", "Count", "Activity name"});
    m_studentGrid =
        new wxListCtrl(this, IDC_STUDENT_GRID, DluPoint(21, 107), Dlu(103, 166), gridStyle);
    SetColumns(m_studentGrid, {"NO.", "Student ID", "Student name"});
    m_studentTestList =
        new wxListCtrl(this, IDC_STUDENT_TESTS, DluPoint(128, 107), Dlu(115, 166), gridStyle);
    m_studentTestList->EnableCheckBoxes();
    SetColumns(m_studentTestList, {"Test Title", "Points", "Class Average Points"});
    m_reportList = new wxListBox(this, IDC_REPORT_LIST, DluPoint(258, 20), Dlu(193, 52));
    new wxStaticText(this, wxID_ANY, "Preview:", DluPoint(259, 75), Dlu(56, 8));
    m_previewPicture = new CPictureCtrl(this, IDC_PREVIEW, m_model->PreviewPicturePath(),
                                        DluPoint(258, 90), Dlu(194, 134));
    m_progress = new wxGauge(this, IDC_PROGRESS, 100, DluPoint(258, 235), Dlu(193, 7));
    m_generate = new CFormsButton(this, IDC_GENERATE, "Generate", DluPoint(285, 253), Dlu(52, 13));
    new CFormsButton(this, IDC_CANCEL, "Cancel", DluPoint(386, 253), Dlu(52, 13));

    // Command and list events travel up from the controls, so they are bound on the dialog and
    // told apart by control id.
    Bind(wxEVT_CHOICE, &CReportsDlg::OnChoice, this);
    Bind(wxEVT_LIST_ITEM_SELECTED, &CReportsDlg::OnListSelected, this);
    Bind(wxEVT_LIST_ITEM_CHECKED, &CReportsDlg::OnListChecked, this);
    Bind(wxEVT_LIST_ITEM_UNCHECKED, &CReportsDlg::OnListChecked, this);
    Bind(wxEVT_LISTBOX, &CReportsDlg::OnReportList, this, IDC_REPORT_LIST);
    Bind(wxEVT_LISTBOX_DCLICK, &CReportsDlg::OnReportDoubleClick, this, IDC_REPORT_LIST);
    // Mouse events do not travel up to the parent, so this one is bound on the list itself.
    m_reportList->Bind(wxEVT_LEFT_UP, &CReportsDlg::OnReportClick, this);
    Bind(wxEVT_BUTTON, &CReportsDlg::OnButton, this);
    // The dialog sees this event before the focused control handles the key, which lets OnKey take
    // Enter first.
    Bind(wxEVT_CHAR_HOOK, &CReportsDlg::OnKey, this);
    CentreOnScreen();
}

void CReportsDlg::ShowCombos()
{
    m_showing = true;
    const CReportsModel& m = *m_model;
    FillChoice(m_queryModeCombo, m.m_queryModes, m.m_queryMode);
    FillChoice(m_classCombo, m.m_classes, m.m_classSel);
    FillChoice(m_subjectCombo, m.m_subjects, m.m_subjectSel);
    FillChoice(m_activityModeCombo, m.m_modes, m.m_modeSel);
    m_showing = false;
}

// Refills all four lists from the model, hidden ones included, so switching the mode cannot bring
// up old rows.
void CReportsDlg::ShowViews()
{
    m_showing = true;
    const CReportsModel& m = *m_model;
    const int mode = m.m_queryMode;
    m_activityGrid->Show(mode == CReportsModel::kByActivity);
    m_classTestList->Show(mode == CReportsModel::kByClass);
    m_studentGrid->Show(mode == CReportsModel::kByStudent);
    m_studentTestList->Show(mode == CReportsModel::kByStudent);
    m_activityModeCombo->Enable(mode != CReportsModel::kByClass &&
                                mode != CReportsModel::kByStudent);

    m_activityGrid->DeleteAllItems();
    for (size_t i = 0; i < m.m_activities.size(); ++i)
        AddRow(m_activityGrid,
               {std::to_string(i + 1), m.m_activities[i].name, m.m_activities[i].date});
    // The model's row counts from 1, so row 3 selects item 2. Row 0, or a row beyond the refilled
    // grid, selects nothing.
    if (m.m_activityRow >= 1 && m.m_activityRow <= m_activityGrid->GetItemCount())
        m_activityGrid->SetItemState(m.m_activityRow - 1, wxLIST_STATE_SELECTED,
                                     wxLIST_STATE_SELECTED);
    m_classTestList->DeleteAllItems();
    for (const auto& row : m.m_classTests)
    {
        // The cells must stay in the order of the headings set in BuildControls.
        AddRow(m_classTestList, {row.className, row.testTitle, row.date, row.average,
                                 row.fullPoints, row.count, row.activityName});
        m_classTestList->SetItemData(m_classTestList->GetItemCount() - 1, row.actNo);
        // Checking an item raises the event a user's click does; m_showing keeps OnListChecked
        // from acting on it.
        m_classTestList->CheckItem(m_classTestList->GetItemCount() - 1, row.checked);
    }
    m_studentGrid->DeleteAllItems();
    for (size_t i = 0; i < m.m_students.size(); ++i)
        AddRow(m_studentGrid, {std::to_string(i + 1), m.m_students[i].id, m.m_students[i].name});
    if (m.m_studentRow >= 1 && m.m_studentRow <= m_studentGrid->GetItemCount())
        m_studentGrid->SetItemState(m.m_studentRow - 1, wxLIST_STATE_SELECTED,
                                    wxLIST_STATE_SELECTED);
    m_studentTestList->DeleteAllItems();
    for (const auto& row : m.m_studentTests)
    {
        AddRow(m_studentTestList, {row.title, row.points, row.classAverage});
        m_studentTestList->SetItemData(m_studentTestList->GetItemCount() - 1, row.actNo);
        m_studentTestList->CheckItem(m_studentTestList->GetItemCount() - 1, row.checked);
    }
    m_showing = false;
}

void CReportsDlg::ShowReports()
{
    m_showing = true;
    m_reportList->Clear();
    for (const std::string& kind : m_model->m_reports)
        m_reportList->Append(wxString::FromUTF8(kind));
    // A negative selection leaves the list with no line selected.
    if (m_model->m_reportSel >= 0)
        m_reportList->SetSelection(m_model->m_reportSel);
    m_generate->Enable(m_model->m_canGenerate);
    m_showing = false;
}

void CReportsDlg::ShowPreview()
{
    m_previewPicture->SetPicturePath(m_model->PreviewPicturePath());
}

void CReportsDlg::ResetProgress()
{
    m_progress->SetValue(0);
}

// Starts from the model's four current positions and replaces the one whose combo changed:
// position 2 in the class combo passes mode, 2, subject and activity mode. A new filter can change
// everything that depends on it, so all the views are redrawn.
void CReportsDlg::SelectFilter(int control, int position)
{
    CReportsModel& m = *m_model;
    int mode = m.m_queryMode, cls = m.m_classSel, subject = m.m_subjectSel, act = m.m_modeSel;
    switch (control)
    {
    case IDC_QUERY_MODE:
        mode = position;
        break;
    case IDC_CLASS:
        cls = position;
        break;
    case IDC_SUBJECT:
        subject = position;
        break;
    default:
        act = position;
        break;
    }
    m.OnFilterChanged(mode, cls, subject, act);
    ResetProgress();
    ShowCombos();
    ShowViews();
    ShowReports();
    ShowPreview();
}

// Rows count from 1, so an item index of -1 arrives as 0 and is ignored. The grid is not refilled
// and keeps the user's selection.
void CReportsDlg::ClickActivityRow(int row)
{
    if (row < 1)
        return;
    ResetProgress();
    m_model->OnActivityClicked(row);
    ShowReports();
    ShowPreview();
}

// Unlike an activity click, this refills the views, because the test list beside the grid depends
// on the student. The grid is rebuilt too and its row selected again; without m_showing that would
// lead back here through OnListSelected.
void CReportsDlg::ClickStudentRow(int row)
{
    if (row < 1)
        return;
    ResetProgress();
    m_model->OnStudentClicked(row);
    ShowViews();
    ShowReports();
}

namespace
{

// Brings the model's row and the list's check box to the same state. After a user's click the box
// is already right and just the model changes; for a direct call the box is set as well, with the
// flag up so that the resulting event is ignored. An index outside the rows changes nothing.
template <class Rows>
void CheckRow(Rows& rows, wxListCtrl* list, int index, bool checked, bool& showing)
{
    if (index >= 0 && index < int(rows.size()))
        rows[index].checked = checked;
    if (index >= 0 && index < list->GetItemCount() && list->IsItemChecked(index) != checked)
    {
        showing = true;
        list->CheckItem(index, checked);
        showing = false;
    }
}

} // namespace

void CReportsDlg::CheckClassTest(int index, bool checked)
{
    CheckRow(m_model->m_classTests, m_classTestList, index, checked, m_showing);
}

void CReportsDlg::CheckStudentTest(int index, bool checked)
{
    CheckRow(m_model->m_studentTests, m_studentTestList, index, checked, m_showing);
}

// Updates the button and preview without refilling the list, which is in the middle of handling
// the user's click. An index of -1, for no selection, is ignored.
void CReportsDlg::ClickReport(int index)
{
    if (index < 0 || index >= int(m_model->m_reports.size()))
        return;
    m_model->OnReportSelected(index);
    ResetProgress();
    m_generate->Enable(m_model->m_canGenerate);
    ShowPreview();
}

// Selects by position and refills the list, so the highlighted line follows the model's selection.
void CReportsDlg::SelectReport(int index)
{
    m_model->OnReportSelected(index);
    ResetProgress();
    ShowReports();
    ShowPreview();
}

// Tests the flag itself because Enter also leads here, through OnKey and OnReportDoubleClick,
// where a disabled button would not stop it.
void CReportsDlg::OnClickGenerate()
{
    if (!m_model->m_canGenerate)
        return;
    ResetProgress();
    m_isPreview = false;
    GenerateReport();
}

void CReportsDlg::OnDblclkReportList()
{
    ResetProgress();
    // GenerateReport hands this flag to ChooseOutputPath, which is where a preview and a normal
    // report part ways.
    m_isPreview = true;
    GenerateReport();
}

void CReportsDlg::OnClickCancel()
{
    EndModal(wxID_CANCEL);
}

// Everything that can stop the report is checked before the output path is chosen, so the user is
// not asked for a file that cannot be written. Each early return leaves m_lastReport as it was.
void CReportsDlg::GenerateReport()
{
    if (!CReportOutput::CheckTemplates(m_templateDir))
        return;
    std::string selection;
    if (!m_model->GetSelection(selection))
        return;
    const CReportsModel::QueryMode mode = CReportsModel::QueryMode(m_model->m_queryMode);
    const auto write = CReportWriters::Find(m_model->ChooseWriter());
    if (!write)
        return; // a kind no writer serves: nothing happens
    // By activity, a row must be selected; rows count from 1, so 0 means none.
    if (mode == CReportsModel::kByActivity && m_model->m_activityRow < 1)
        return;
    const std::string path = CReportOutput::ChooseOutputPath(m_isPreview, m_reportsDir, m_useXlsx);
    if (path.empty())
        return;
    bool saved = false;
    {
        // The inner block ends the busy cursor before a failure is handled or the report is
        // opened.
        wxBusyCursor wait;
        saved = CReportOutput::Run(
            [&](CXlsxApplication& app) -> CXlsxWorkbook&
            {
                // The context is made here because it needs the application that Run supplies. It
                // lasts until the writer returns, and its progress callback moves the gauge, whose
                // range is 0 to 100.
                CReportContext context{m_model->Queries(),
                                       app,
                                       m_templateDir,
                                       m_useXlsx,
                                       [this](int percent) { m_progress->SetValue(percent); },
                                       m_model.get()};
                return write(context);
            },
            path);
    }
    // After a failed save the bar goes back to 0 and nothing is opened.
    if (!saved)
    {
        ResetProgress();
        return;
    }
    m_lastReport = path;
    OpenInExcel(path);
}

void CReportsDlg::OnChoice(wxCommandEvent& event)
{
    if (!m_showing)
        SelectFilter(event.GetId(), event.GetSelection());
}

void CReportsDlg::OnListSelected(wxListEvent& event)
{
    if (m_showing)
        return;
    // List items count from 0 and the model's rows from 1, so item 0 becomes row 1.
    if (event.GetId() == IDC_ACTIVITY_GRID)
        ClickActivityRow(int(event.GetIndex()) + 1);
    else if (event.GetId() == IDC_STUDENT_GRID)
        ClickStudentRow(int(event.GetIndex()) + 1);
}

void CReportsDlg::OnListChecked(wxListEvent& event)
{
    if (m_showing)
        return;
    // Both the checked and the unchecked event are bound to this handler; the event type gives the
    // new state.
    const bool checked = event.GetEventType() == wxEVT_LIST_ITEM_CHECKED;
    if (event.GetId() == IDC_CLASS_TESTS)
        CheckClassTest(int(event.GetIndex()), checked);
    else if (event.GetId() == IDC_STUDENT_TESTS)
        CheckStudentTest(int(event.GetIndex()), checked);
}

void CReportsDlg::OnReportList(wxCommandEvent& event)
{
    if (!m_showing)
        SelectReport(event.GetSelection());
}

void CReportsDlg::OnReportDoubleClick(wxCommandEvent& event)
{
    // The list reports Enter on a line as it reports a double-click, before
    // the dialog sees the key: Enter asks for the output file as Generate does.
    if (KeyPressInHand())
    {
        OnClickGenerate();
        return;
    }
    m_model->m_reportSel = event.GetSelection();
    OnDblclkReportList();
}

void CReportsDlg::OnReportClick(wxMouseEvent& event)
{
    // Lets the list handle the click itself; without this it would not finish its own selection.
    event.Skip();
    // After the list has moved its selection to the clicked line.
    CallAfter(
        [this]
        {
            // Tested when the deferred call runs, not when the mouse was released, since the list
            // may be being refilled by then.
            if (!m_showing)
                ClickReport(m_reportList->GetSelection());
        });
}

void CReportsDlg::OnButton(wxCommandEvent& event)
{
    if (event.GetId() == IDC_GENERATE)
        OnClickGenerate();
    else if (event.GetId() == IDC_CANCEL)
        OnClickCancel();
    else
        event.Skip();
}

// Leaving the event unskipped consumes Enter, so it triggers no default button or control action;
// other keys pass on unchanged.
void CReportsDlg::OnKey(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER)
    {
        event.Skip();
        return;
    }
    // Enter in the report list writes the report; elsewhere it moves on.
    if (FindFocus() == m_reportList)
        OnClickGenerate();
    else
        Navigate();
}
