/*
 * The shared body of the query pages: filters, a grid to choose from and a list of tests to check.
 * BuildControls must run once before ShowModel, which copies the model into the controls. User
 * events go the other way: they change the model or call a page's own handler, and most then call
 * ShowState to bring the controls up to date. The m_showing flag separates the two directions, so
 * that filling a control is not taken for user input.
 */
#include "reports/CQueryPageDlg.h"

#include "ui/CFormsButton.h"
#include "ui/ColorRef.h"
#include "ui/DialogParts.h"
#include "ui/FillChoice.h"

#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{

// A COLORREF keeps blue in its high byte and red in its low one, so this is red 0x90, green 0xA3,
// blue 0xE4.
constexpr COLORREF kHeadingColor = 0xE4A390;
constexpr COLORREF kClickedColor = 0x808080;

// Empty or unreadable text becomes today, so a picker is given a valid date even when the model
// has none.
wxDateTime ToDate(const std::string& text)
{
    wxDateTime date;
    if (text.empty() || !date.ParseISODate(text))
        return wxDateTime::Today();
    return date;
}

// The reverse of ToDate, in the year-month-day form it parses; an invalid date becomes empty text.
std::string FromDate(const wxDateTime& date)
{
    return date.IsValid() ? date.FormatISODate().ToStdString() : "";
}

// The first column is made wider for a name. BuildControls then changes that width for both of its
// lists.
void Columns(wxListCtrl* list, const std::vector<const char*>& headers)
{
    for (size_t i = 0; i < headers.size(); ++i)
    {
        list->InsertColumn(long(i), wxString::FromUTF8(headers[i]));
        list->SetColumnWidth(long(i), i == 0 ? 150 : 90);
    }
}

} // namespace

// Only keeps a reference to the model, which must outlive the page. The controls are made later by
// BuildControls.
CQueryPageDlg::CQueryPageDlg(wxWindow* parent, int id, CQueryPageModel& model)
    : wxPanel(parent, id), m_model(model)
{
    SetBackgroundColour(ColorFromRef(kDialogBackColor));
}

// The class filter is made only when `withClass` is set. `grid` and `tests` are the column
// headers, and the grid's first one stands over the row number that ShowModel writes.
void CQueryPageDlg::BuildControls(bool withClass, const std::vector<const char*>& grid,
                                  const std::vector<const char*>& tests)
{
    auto* filters = new wxFlexGridSizer(2, 4, 4);
    if (withClass)
    {
        filters->Add(new wxStaticText(this, wxID_ANY, "Class:"), 0, wxALIGN_CENTER_VERTICAL);
        m_classCombo = new wxChoice(this, IDC_CLASS);
        filters->Add(m_classCombo, 1, wxEXPAND);
    }
    filters->Add(new wxStaticText(this, wxID_ANY, "Subject:"), 0, wxALIGN_CENTER_VERTICAL);
    m_subjectCombo = new wxChoice(this, IDC_SUBJECT);
    filters->Add(m_subjectCombo, 1, wxEXPAND);
    filters->Add(new wxStaticText(this, wxID_ANY, "From:"), 0, wxALIGN_CENTER_VERTICAL);
    m_from = new wxDatePickerCtrl(this, IDC_FROM, wxDefaultDateTime, wxDefaultPosition,
                                  wxDefaultSize, wxDP_DROPDOWN | wxDP_SHOWCENTURY);
    filters->Add(m_from);
    filters->Add(new wxStaticText(this, wxID_ANY, "To:"), 0, wxALIGN_CENTER_VERTICAL);
    m_to = new wxDatePickerCtrl(this, IDC_TO, wxDefaultDateTime, wxDefaultPosition, wxDefaultSize,
                                wxDP_DROPDOWN | wxDP_SHOWCENTURY);
    filters->Add(m_to);
    // Lets the column of fields, not that of labels, take up extra width.
    filters->AddGrowableCol(1);

    const long style = wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES;
    m_grid = new wxListCtrl(this, IDC_GRID, wxDefaultPosition, wxSize(260, 220), style);
    Columns(m_grid, grid);
    m_grid->SetColumnWidth(0, 40);
    m_testList = new wxListCtrl(this, IDC_TESTS, wxDefaultPosition, wxSize(360, 220), style);
    m_testList->EnableCheckBoxes();
    Columns(m_testList, tests);
    m_testList->SetColumnWidth(0, 190);

    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    lists->Add(m_grid, 1, wxEXPAND | wxRIGHT, 6);
    lists->Add(m_testList, 1, wxEXPAND);
    m_preview = new CFormsButton(this, IDC_PREVIEW, "Preview", wxDefaultPosition, wxSize(90, 26));
    wxSizer* buttons = ActionCancelRow(this, m_preview, IDC_CANCEL);

    auto* page = new wxBoxSizer(wxVERTICAL);
    page->Add(filters, 0, wxEXPAND | wxALL, 6);
    page->Add(lists, 1, wxEXPAND | wxLEFT | wxRIGHT, 6);
    page->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(page);

    // Bound without an id for both pickers; OnDate tells them apart.
    Bind(wxEVT_DATE_CHANGED, &CQueryPageDlg::OnDate, this);
    Bind(wxEVT_LIST_ITEM_CHECKED, &CQueryPageDlg::OnListChecked, this, IDC_TESTS);
    Bind(wxEVT_LIST_ITEM_UNCHECKED, &CQueryPageDlg::OnListChecked, this, IDC_TESTS);
    Bind(wxEVT_LIST_ITEM_SELECTED, &CQueryPageDlg::OnGridSelected, this, IDC_GRID);
    // Any choice other than the class one is treated as the subject, so a further choice control
    // on the page would need its own branch.
    Bind(wxEVT_CHOICE,
         [this](wxCommandEvent& e)
         {
             if (m_showing)
                 return;
             if (e.GetId() == IDC_CLASS)
                 OnClassChanged(e.GetSelection());
             else
                 OnSubjectChanged(e.GetSelection());
             ShowState();
         });
    Bind(wxEVT_BUTTON,
         [this](wxCommandEvent& e)
         {
             if (e.GetId() == IDC_PREVIEW)
                 OnClickPreview();
             else if (e.GetId() == IDC_CANCEL)
                 OnClickCancel();
         });
    // This event climbs from the focused control through its parents, so the page sees Enter
    // before the dialog can act on it.
    Bind(wxEVT_CHAR_HOOK, &CQueryPageDlg::OnKey, this);
}

// Rebuilds both lists from scratch. `rows` holds the cells to the right of the row number, and
// `selectedRow` counts from 1, so 0 marks none.
void CQueryPageDlg::ShowModel(const std::vector<std::vector<std::string>>& rows, int selectedRow)
{
    // Checking items below raises the same events as a user's click; without the flag they would
    // be written back to the model in the middle of the redraw.
    m_showing = true;
    FillChoice(m_subjectCombo, m_model.m_subjects, m_model.m_subjectSel);
    m_from->SetValue(ToDate(m_model.m_from));
    m_to->SetValue(ToDate(m_model.m_to));
    m_from->Enable(m_model.m_datesEnabled);
    m_to->Enable(m_model.m_datesEnabled);
    m_preview->Enable(m_model.m_previewEnabled);

    m_grid->DeleteAllItems();
    for (size_t r = 0; r < rows.size(); ++r)
    {
        const long item = m_grid->InsertItem(long(r), std::to_string(r + 1));
        for (size_t c = 0; c < rows[r].size(); ++c)
            m_grid->SetItem(item, long(c + 1), wxString::FromUTF8(rows[r][c]));
        const bool clicked = int(r) + 1 == selectedRow;
        // Even rows on the heading colour, odd ones white; the clicked one grey.
        m_grid->SetItemBackgroundColour(item, ColorFromRef(clicked       ? kClickedColor
                                                           : (r + 1) % 2 ? 0xFFFFFF
                                                                         : kHeadingColor));
        m_grid->SetItemTextColour(item, clicked ? *wxWHITE : *wxBLACK);
    }
    m_testList->DeleteAllItems();
    for (size_t r = 0; r < m_model.m_tests.size(); ++r)
    {
        const auto& test = m_model.m_tests[r];
        // The first cell becomes the item itself and the rest follow from column 1, so each test
        // needs at least one cell.
        const long item = m_testList->InsertItem(long(r), wxString::FromUTF8(test.cells[0]));
        for (size_t c = 1; c < test.cells.size(); ++c)
            m_testList->SetItem(item, long(c), wxString::FromUTF8(test.cells[c]));
        m_testList->CheckItem(item, test.checked);
    }
    m_showing = false;
}

void CQueryPageDlg::SetFrom(const std::string& date)
{
    m_model.OnFromDateChange(date);
    ShowState();
}

void CQueryPageDlg::SetTo(const std::string& date)
{
    m_model.OnToDateChange(date);
    ShowState();
}

// Serves both a click and a call from code. The model is set first; the box is touched only if it
// differs, which after a click it does not, and the flag keeps that change from calling back here.
// An index outside the list is ignored.
void CQueryPageDlg::CheckTest(int index, bool checked)
{
    if (index < 0 || index >= int(m_model.m_tests.size()))
        return;
    m_model.m_tests[index].checked = checked;
    if (m_testList->IsItemChecked(index) != checked)
    {
        m_showing = true;
        m_testList->CheckItem(index, checked);
        m_showing = false;
    }
}

// `row` counts from 1. The redraw afterwards moves the grey mark to the clicked row.
void CQueryPageDlg::ClickGrid(int row)
{
    OnGridClicked(row);
    ShowState();
}

// The page is only a panel inside a tab, so it closes the window that holds it.
void CQueryPageDlg::OnClickCancel()
{
    if (wxWindow* top = wxGetTopLevelParent(this))
        top->Close();
}

void CQueryPageDlg::OnDate(wxDateEvent& event)
{
    if (m_showing)
        return;
    if (event.GetId() == IDC_FROM)
        SetFrom(FromDate(event.GetDate()));
    else if (event.GetId() == IDC_TO)
        SetTo(FromDate(event.GetDate()));
}

void CQueryPageDlg::OnListChecked(wxListEvent& event)
{
    // Only the checked and unchecked events are bound here, so anything that is not the first
    // means unchecked.
    if (!m_showing)
        CheckTest(int(event.GetIndex()), event.GetEventType() == wxEVT_LIST_ITEM_CHECKED);
}

void CQueryPageDlg::OnGridSelected(wxListEvent& event)
{
    // List items count from 0 and grid rows from 1, so the first item is row 1.
    if (!m_showing)
        ClickGrid(int(event.GetIndex()) + 1);
}

void CQueryPageDlg::OnKey(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const wxWindow* focus = FindFocus();
    // Enter moves on from a list or a picker instead of ending the dialog.
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) &&
        (focus == m_classCombo || focus == m_subjectCombo || focus == m_from || focus == m_to))
    {
        Navigate();
        return;
    }
    // Other keys, and Enter elsewhere, go on to their usual handling.
    event.Skip();
}
