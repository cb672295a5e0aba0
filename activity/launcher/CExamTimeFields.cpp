/*
 * Builds the row of time edits, reads them back as numbers and commits them to the session. Create
 * must run first, as it fills m_edits: until then the getters give 0, Set does nothing and Edit
 * returns null. The text is turned into a number at each reading, so the edits themselves are the
 * one store of the typed time.
 */
#include "activity/launcher/CExamTimeFields.h"

#include "activity/launcher/CExamTime.h"
#include "app/CQuizSession.h"
#include "app/CommonUtils.h"
#include "ui/CUiService.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>

namespace
{

int ValueOf(const wxTextCtrl* edit)
{
    return edit ? std::atoi(edit->GetValue().utf8_str()) : 0;
}

} // namespace

void CExamTimeFields::FilterDigits(wxTextCtrl* edit)
{
    edit->Bind(wxEVT_CHAR,
               [](wxKeyEvent& event)
               {
                   // Skip passes the key on to the edit; a key that is not skipped is swallowed.
                   // Backspace (8) and Ctrl+letter codes fall below 32, arrows and Home lie above
                   // WXK_START, and the remaining characters are left to FilterDigitChar.
                   const int key = event.GetKeyCode();
                   // Navigation and editing keys are no characters.
                   if (key >= WXK_START || key < 32 || key == WXK_DELETE ||
                       FilterDigitChar(key) != 0)
                       event.Skip();
               });
}

wxSizer* CExamTimeFields::Create(wxWindow* parent)
{
    const int ids[3] = {IDC_HOURS, IDC_MINUTES, IDC_SECONDS};
    const char* labels[3] = {"(H)", "(M)", "(S)"};
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (int i = 0; i < 3; ++i)
    {
        if (i > 0)
            row->Add(new wxStaticText(parent, wxID_ANY, ":"), 0, wxALIGN_TOP | wxALL, 4);
        auto* edit = new wxTextCtrl(parent, ids[i], "0", wxDefaultPosition,
                                    parent->ConvertDialogToPixels(wxSize(24, 12)));
        edit->SetMaxLength(2);
        FilterDigits(edit);
        edit->Bind(wxEVT_TEXT,
                   [edit](wxCommandEvent& event)
                   {
                       event.Skip();
                       if (edit->GetValue().empty())
                       {
                           // ChangeValue sends no wxEVT_TEXT, so this handler does not call
                           // itself. Selecting the 0 lets the next digit replace it; otherwise
                           // typing 5 would give 05 or 50.
                           edit->ChangeValue("0");
                           edit->SelectAll();
                       }
                   });
        m_edits[i] = edit;
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(edit, 0, wxALIGN_CENTRE);
        column->Add(new wxStaticText(parent, wxID_ANY, labels[i]), 0, wxALIGN_CENTRE);
        row->Add(column);
    }
    return row;
}

void CExamTimeFields::Set(int hours, int minutes, int seconds)
{
    const int values[3] = {hours, minutes, seconds};
    for (int i = 0; i < 3; ++i)
        if (m_edits[i])
            m_edits[i]->ChangeValue(wxString::Format("%d", values[i]));
}

int CExamTimeFields::Hours() const
{
    return ValueOf(m_edits[0]);
}

int CExamTimeFields::Minutes() const
{
    return ValueOf(m_edits[1]);
}

int CExamTimeFields::Seconds() const
{
    return ValueOf(m_edits[2]);
}

wxTextCtrl* CExamTimeFields::Edit(int id) const
{
    for (wxTextCtrl* edit : m_edits)
        if (edit && edit->GetId() == id)
            return edit;
    return nullptr;
}

bool CExamTimeFields::CommitExamTime(wxWindow* parent) const
{
    const int hours = Hours(), minutes = Minutes(), seconds = Seconds();
    // The session is written only after the check passes, and then with all three values, so a
    // refused time leaves the earlier exam time whole.
    if (const unsigned message = CExamTime::Check(hours, minutes, seconds))
    {
        CUiService::MessageId(message, wxOK | wxICON_INFORMATION, parent);
        return false;
    }
    g_quizSession.m_examHours = hours;
    g_quizSession.m_examMinutes = minutes;
    g_quizSession.m_examSeconds = seconds;
    return true;
}
