/*
 * Shows who answered what to a question as a paged table of ID, name and response, with the right
 * answer revealed on demand. The constructor builds a fixed grid of empty labels, and OnInitDialog
 * then loads the model from the session, the run's results and a device roster. ShowPage copies
 * the model's current page into the labels, so paging and the correct-answer toggle both end
 * there. A hidden check box holds the toggle's state. Key messages posted to the window take the
 * same paths as the buttons, and their result tells whether the key did anything.
 */
#include "activity/runner/CAnswerDetailsDlg.h"

#include "app/CAppMessageEvent.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "host/CSerialPort.h"
#include "roster/RosterDialogEnd.h"
#include "ui/CColorStatic.h"
#include "ui/CFormsButton.h"
#include "ui/CUiService.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{
// COLORREF keeps blue in its high byte, so both row colours are light blues, the even one deeper.
constexpr COLORREF kOddRow = 0xFFE8E8;
constexpr COLORREF kEvenRow = 0xFFC0C0;
// Rows in one block; the two blocks side by side give 50 rows a page.
constexpr int kBlockRows = 25;
} // namespace

// A null database or session falls back to the application's own. The database can still be null
// after that, which OnInitDialog checks before it reads the roster.
CAnswerDetailsDlg::CAnswerDetailsDlg(wxWindow* parent, const CRunResultsInput& input,
                                     CAdoDatabase* database, CQuizSession* session)
    : CIconDialog(IDD, parent, "Details"), m_input(input),
      m_database(database ? database : theApp.GetDatabase()),
      m_session(session ? *session : g_quizSession)
{
    auto* title = new wxStaticText(this, IDC_TITLE, "Answer Details");
    title->SetFont(GetFont().Bold().Scaled(1.4f));

    const wxSize idSize = Dlu(60, 9), nameSize = Dlu(90, 9), responseSize = Dlu(90, 9);
    auto header = [this](int id, const char* text, wxSize size) {
        return new wxStaticText(this, id, text, wxDefaultPosition, size, wxALIGN_CENTRE_HORIZONTAL);
    };
    // wxST_NO_AUTORESIZE keeps a cell at its column width when ShowPage later sets a shorter or
    // longer text.
    auto cell = [this](wxSize size)
    {
        auto* c =
            new CColorStatic(this, wxID_ANY, "", wxDefaultPosition, size,
                             wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE | wxBORDER_SIMPLE);
        c->SetTextColor(kBlackColor);
        return c;
    };
    auto* blocks = new wxBoxSizer(wxHORIZONTAL);
    const int headerIds[2][3] = {{IDC_ID_HEADER, IDC_NAME_HEADER, IDC_RESPONSE_HEADER},
                                 {IDC_ID_HEADER2, IDC_NAME_HEADER2, IDC_RESPONSE_HEADER2}};
    // The label vectors fill block by block, left before right, and ShowPage relies on that order:
    // index 24 is the last row on the left, 25 the first on the right.
    for (int b = 0; b < 2; ++b)
    {
        auto* grid = new wxFlexGridSizer(3, 2, 0);
        m_idHeaders[b] = header(headerIds[b][0], "Device No:", idSize);
        grid->Add(m_idHeaders[b]);
        grid->Add(header(headerIds[b][1], "Name", nameSize));
        grid->Add(header(headerIds[b][2], "Response", responseSize));
        for (int j = 1; j <= kBlockRows; ++j)
        {
            COLORREF back = j % 2 == 1 ? kOddRow : kEvenRow;
            CColorStatic* row[3] = {cell(idSize), cell(nameSize), cell(responseSize)};
            for (CColorStatic* c : row)
            {
                c->SetBkColor(back);
                grid->Add(c);
            }
            row[2]->SetTextColor(CAnswerDetailsModel::COLOR_RIGHT);
            m_idLabels.push_back(row[0]);
            m_nameLabels.push_back(row[1]);
            m_responseLabels.push_back(row[2]);
        }
        blocks->Add(grid, 0, wxALL, Dlu(4, 0).x);
    }

    m_showCorrect = new CFormsButton(this, IDC_SHOW_CORRECT, "\"F1\"   Display Correct Answer(s)");
    auto* ok = new CFormsButton(this, IDC_OK, "\"F2\" O K");
    m_prev = new CFormsButton(this, IDC_PREV, "<<");
    m_next = new CFormsButton(this, IDC_NEXT, ">>");
    // Never shown to the user: it stores whether the correct answer is on display, and ColoursOn
    // reads it back.
    m_showCorrectFlag = new wxCheckBox(this, IDC_CORRECT_FLAG, "");
    m_showCorrectFlag->Hide();
    m_correctCaption = new wxStaticText(this, IDC_CORRECT_CAPTION, "Correct Answer:");
    m_correctAnswer = new wxStaticText(this, IDC_CORRECT_ANSWER, "");
    m_correctAnswer->SetForegroundColour(*wxRED);
    m_correctAnswer->SetFont(GetFont().Bold());

    const int gap = Dlu(6, 0).x;
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(title, 0, wxALIGN_CENTRE_VERTICAL);
    top->AddStretchSpacer();
    top->Add(m_correctCaption, 0, wxALIGN_CENTRE_VERTICAL | wxRIGHT, gap / 2);
    top->Add(m_correctAnswer, 0, wxALIGN_CENTRE_VERTICAL);
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(m_prev, 0, wxALIGN_CENTRE_VERTICAL | wxRIGHT, gap);
    bottom->Add(m_next, 0, wxALIGN_CENTRE_VERTICAL);
    bottom->AddStretchSpacer();
    bottom->Add(m_showCorrect, 0, wxALIGN_CENTRE_VERTICAL | wxRIGHT, gap);
    bottom->Add(ok, 0, wxALIGN_CENTRE_VERTICAL);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 0, wxEXPAND | wxALL, gap);
    sizer->Add(blocks, 1, wxEXPAND);
    sizer->Add(bottom, 0, wxEXPAND | wxALL, gap);
    FinishLayout(sizer);
    CentreOnScreen();

    ClickOnKey(WXK_F1, IDC_SHOW_CORRECT);
    ClickOnKey(WXK_F2, IDC_OK);

    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { OnInitDialog(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndRosterDialog(*this, wxID_OK); }, IDC_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnPrevPage(); }, IDC_PREV);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnNextPage(); }, IDC_NEXT);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnShowCorrect(); }, IDC_SHOW_CORRECT);
    // Binds the whole id range from KEY1 to KEY3, so KEY2 arrives here as long as its number lies
    // between them.
    Bind(wxEVT_APP_MESSAGE, &CAnswerDetailsDlg::OnAppMessage, this, WM_DETAILS_KEY1,
         WM_DETAILS_KEY3);
}

void CAnswerDetailsDlg::OnInitDialog()
{
    CentreOnScreen();
    // The flag and the two labels start off together, because OnShowCorrect flips all three from
    // the flag's value.
    m_showCorrectFlag->SetValue(false);
    m_correctCaption->Hide();
    m_correctAnswer->Hide();
    // The host line is used again as soon as the window closes.
    if (auto* port = theApp.GetHostPort(); port && !port->IsOpen() && !port->Reopen())
        port->Reopen();
    CAnswerDetailsModel::DeviceRoster roster;
    // For host family 2 the roster stays empty and the ID column is headed as student IDs further
    // down. A failed read is reported, but the window still opens with what the roster holds.
    if (m_input.m_hostFamily != 2 && m_database)
    {
        std::string error;
        if (!CAnswerDetailsModel::ReadDeviceRoster(*m_database, m_session.m_classNo, roster, error))
            CUiService::Message("Description   =   '" + error + "'\n", wxOK, this);
    }
    // Load comes before the lines below, which read the right answer, the no-answer flag and the
    // first page from the model.
    m_model.Load(m_session, m_input, roster);
    m_correctAnswer->SetLabel(wxString::FromUTF8(m_model.m_rightAnswer));
    const char* idHeader = m_input.m_hostFamily == 2 ? "Student ID:" : "Device No:";
    for (wxStaticText* h : m_idHeaders)
        h->SetLabel(idHeader);
    m_showCorrect->Enable(!m_model.m_noRightAnswer);
    ShowPage();
    // Labels take no focus: without a focused button the keys would reach
    // no window of the dialog.
    if (wxWindow* ok = FindWindow(IDC_OK))
        ok->SetFocus();
}

bool CAnswerDetailsDlg::ColoursOn() const
{
    return m_showCorrectFlag->GetValue();
}

void CAnswerDetailsDlg::ShowPage()
{
    // The flag goes to the model, which returns each row's text and response colour. The second
    // loop bound stops a longer page from running past the 50 labels. Row 30, for example, lands
    // in the right block as its sixth line (30 - 25 = 5, counted from 0).
    auto rows = m_model.PageRows(ColoursOn());
    for (size_t r = 0; r < rows.size() && r < m_idLabels.size(); ++r)
    {
        m_idLabels[r]->SetLabel(wxString::FromUTF8(rows[r].id));
        m_nameLabels[r]->SetLabel(wxString::FromUTF8(rows[r].name));
        m_responseLabels[r]->SetLabel(wxString::FromUTF8(rows[r].response));
        m_responseLabels[r]->SetTextColor(rows[r].color);
    }
    m_prev->Enable(m_model.CanGoPrev());
    m_next->Enable(m_model.CanGoNext());
}

void CAnswerDetailsDlg::OnNextPage()
{
    // Redraws only when the model reports that it moved, so a call on the last page changes
    // nothing.
    if (m_model.NextPage())
        ShowPage();
}

void CAnswerDetailsDlg::OnPrevPage()
{
    if (m_model.PrevPage())
        ShowPage();
}

void CAnswerDetailsDlg::OnShowCorrect()
{
    // The new state is stored before ShowPage runs, since that reads it through ColoursOn. Layout
    // is needed because a sizer gives hidden labels no room, so showing them shifts the top row.
    bool on = !ColoursOn();
    m_showCorrectFlag->SetValue(on);
    m_correctCaption->Show(on);
    m_correctAnswer->Show(on);
    Layout();
    ShowPage();
}

long CAnswerDetailsDlg::OnDetailsKey(int message)
{
    switch (message)
    {
    case WM_DETAILS_KEY1:
        // The comma expression turns the page and then yields 1; with no earlier page nothing
        // happens and the result is 0.
        return m_model.CanGoPrev() ? (OnPrevPage(), 1) : 0;
    case WM_DETAILS_KEY2:
        return m_model.CanGoNext() ? (OnNextPage(), 1) : 0;
    case WM_DETAILS_KEY3:
        OnShowCorrect();
        return 1;
    default:
        return 0;
    }
}

void CAnswerDetailsDlg::OnAppMessage(CAppMessageEvent& event)
{
    // Hands the handled or ignored result back through the event, where its sender can read it.
    event.SetResult(OnDetailsKey(event.GetMessage()));
}
