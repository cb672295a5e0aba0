/*
 * Gives the roster dialogs their common controls, input limits, messages and list handling. Name
 * lists are read through the shared connection, and their numbers go to g_rosterSelection, so that
 * a position in a combo box stands for a database number. Input limits work by event handlers that
 * either pass a key on with Skip or swallow it. Report lists own one heap record per row, which
 * the rows point to for sorting and which must outlive them.
 */
#include "roster/RosterUi.h"

#include "app/CAppMessageEvent.h"
#include "app/CQuizSession.h"
#include "app/CResponseApp.h"
#include "app/db/CAdoDatabase.h"
#include "host/HostConstants.h"
#include "res/StringTable.h"
#include "roster/CClassSettingsDlg.h"
#include "roster/CRosterDb.h"
#include "roster/CRosterSelection.h"
#include "roster/RosterDialogEnd.h"
#include "ui/CFormsButton.h"
#include "ui/CIconDialog.h"
#include "ui/CListRowRecord.h"
#include "ui/CUiService.h"

#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace RosterUi
{

CAdoDatabase* Db()
{
    CAdoDatabase* db = theApp.GetDatabase();
    if (db && !db->IsOpened())
        db->Open();
    // The state is asked again after Open, so a failed attempt gives null and the next call tries
    // anew.
    return db && db->IsOpened() ? db : nullptr;
}

void NotifyClassSettings(long wParam, long lParam, bool send)
{
    CClassSettingsDlg* settings = CClassSettingsDlg::FindOpen();
    if (!settings)
        return;
    if (send)
        SendAppMessage(settings, WM_ROSTER_COMMAND, wParam, lParam);
    else
        PostAppMessage(settings, WM_ROSTER_COMMAND, wParam, lParam);
}

bool FillNameCombo(wxComboBox* combo, CClassSettings::ListKind kind, wxWindow* parent)
{
    // Cleared before the read, so a failure leaves an empty list rather than old names.
    combo->Clear();
    CClassSettings::NameList list;
    CAdoDatabase* db = Db();
    if (!db || !CClassSettings::ReadList(*db, kind, list))
    {
        Tell(105, parent);
        return false;
    }
    // The numbers and the names come from the same read, so entry i of the combo box belongs to
    // number i. The index is fetched only after the new numbers are set.
    auto& s = g_rosterSelection;
    int index = -1;
    switch (kind)
    {
    case CClassSettings::ClassList:
        s.SetClassNumbers(list.numbers);
        index = s.GetClassIndex();
        break;
    case CClassSettings::SubjectList:
        s.SetSubjectNumbers(list.numbers);
        index = s.GetSubjectIndex();
        break;
    case CClassSettings::TeacherList:
        s.SetTeacherNumbers(list.numbers);
        index = s.GetTeacherIndex();
        break;
    }
    for (const std::string& name : list.names)
        combo->Append(Wx(name));
    // The default is stored in the selection as well as shown, so that both agree. An empty table
    // leaves the index negative.
    if (index < 0 && !list.names.empty())
    {
        index = 0;
        if (kind == CClassSettings::ClassList)
            s.SetClassIndex(0);
        else if (kind == CClassSettings::SubjectList)
            s.SetSubjectIndex(0);
        else
            s.SetTeacherIndex(0);
    }
    // A remembered index can exceed a list that has become shorter: index 5 with three names shows
    // no selection, and the stored index is not changed here.
    combo->SetSelection(index >= 0 && index < static_cast<int>(combo->GetCount()) ? index
                                                                                  : wxNOT_FOUND);
    return true;
}

void SelectClassAt(int position)
{
    // The index has to be set first, because the class number copied to the session is read back
    // from the selection.
    g_rosterSelection.SetClassIndex(position);
    g_quizSession.m_classNo = g_rosterSelection.GetClassNo();
    NotifyClassSettings(0, 0);
}

void Tell(unsigned id, wxWindow* parent)
{
    CUiService::MessageId(id, wxOK | wxICON_INFORMATION, parent);
}

void TellWith(unsigned id, const std::string& value, wxWindow* parent)
{
    std::string text = CStringTable::Load(id);
    const auto at = text.find("%s");
    // Only the first %s is replaced, and a %s inside `value` is not expanded. A string without the
    // mark is shown as it is.
    if (at != std::string::npos)
        text.replace(at, 2, value);
    CUiService::Message(text, wxOK | wxICON_INFORMATION, parent);
}

wxComboBox* AddNameList(wxWindow* parent, wxSizer* grid, const char* label, int id)
{
    grid->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    auto* list =
        new wxComboBox(parent, id, wxString(), wxDefaultPosition,
                       parent->ConvertDialogToPixels(wxSize(110, 12)), 0, nullptr, wxCB_READONLY);
    grid->Add(list);
    return list;
}

wxTextCtrl* AddEdit(wxWindow* parent, wxSizer* grid, const char* label, int id, int maxLength,
                    long style, int widthDlu)
{
    const wxSize size = (style & wxTE_MULTILINE)
                            ? parent->ConvertDialogToPixels(wxSize(widthDlu, 30))
                            : parent->ConvertDialogToPixels(wxSize(widthDlu, 12));
    grid->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    auto* edit = new wxTextCtrl(parent, id, wxString(), wxDefaultPosition, size, style);
    if (maxLength > 0 && (style & wxTE_MULTILINE))
    {
        // A multi-line box has no length limit of its own here: cut what
        // goes beyond it.
        edit->Bind(wxEVT_TEXT,
                   [edit, maxLength](wxCommandEvent& e)
                   {
                       // ChangeValue sends no text event, so the cut does not call this handler
                       // again.
                       if (edit->GetValue().length() > static_cast<std::size_t>(maxLength))
                           edit->ChangeValue(edit->GetValue().Left(maxLength));
                       e.Skip();
                   });
    }
    else if (maxLength > 0)
        edit->SetMaxLength(maxLength);
    grid->Add(edit, 0, wxEXPAND);
    return edit;
}

void FilterChars(wxTextCtrl* edit, int (*filter)(int))
{
    edit->Bind(wxEVT_CHAR,
               [filter](wxKeyEvent& event)
               {
                   const int ch = event.GetUnicodeKey();
                   // Skip lets the control handle the key; without it the character is dropped.
                   // Control codes, Delete and keys without a character go through before the
                   // filter is asked.
                   if (ch == WXK_NONE || ch < ' ' || ch == WXK_DELETE || filter(ch) != 0)
                       event.Skip();
               });
}

void LimitTyping(wxTextCtrl* edit, int limit)
{
    edit->Bind(wxEVT_CHAR,
               [edit, limit](wxKeyEvent& event)
               {
                   const int ch = event.GetUnicodeKey();
                   long from = 0, to = 0;
                   edit->GetSelection(&from, &to);
                   // A typed character replaces the selection, so selected text does not count.
                   // With limit 32, a full box with 5 characters selected keeps 27 and accepts the
                   // key.
                   const long kept = static_cast<long>(edit->GetValue().length()) - (to - from);
                   if (ch == WXK_NONE || ch < ' ' || ch == WXK_DELETE || kept < limit)
                       event.Skip();
               });
    // A paste keeps only what fits.
    edit->Bind(wxEVT_TEXT_PASTE,
               [edit, limit](wxClipboardTextEvent& event)
               {
                   const wxString before = edit->GetValue();
                   event.Skip();
                   // The paste has not happened yet when this event arrives, so the check is
                   // queued to run after it. A result that is too long puts the whole old text
                   // back: with limit 10, pasting 5 characters after 8 gives 13 and returns to the
                   // 8. If the old text was already over the limit, its own length is the bound.
                   edit->CallAfter(
                       [edit, limit, before]
                       {
                           if (edit->GetValue().length() >
                               std::max<std::size_t>(limit, before.length()))
                               edit->ChangeValue(before);
                       });
               });
}

void EnterAsTab(wxWindow* control)
{
    control->Bind(wxEVT_KEY_DOWN,
                  [control](wxKeyEvent& event)
                  {
                      // Enter is not skipped, so the control never acts on it itself.
                      if (event.GetKeyCode() == WXK_RETURN ||
                          event.GetKeyCode() == WXK_NUMPAD_ENTER)
                          control->Navigate();
                      else
                          event.Skip();
                  });
}

CFormsButton* MakeButton(wxWindow* parent, int id, const char* caption)
{
    return new CFormsButton(parent, id, caption, wxDefaultPosition,
                            parent->ConvertDialogToPixels(wxSize(40, 14)));
}

CFormsButton* FinishPage(wxWindow* page, wxSizer* fields, int commandId, const char* command,
                         int cancelId, bool disabled)
{
    CFormsButton* button = MakeButton(page, commandId, command);
    button->Enable(!disabled);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(button, 0, wxRIGHT, 5);
    buttons->Add(MakeButton(page, cancelId, "Cancel"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(fields, 0, wxALL, 8);
    sizer->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 8);
    page->SetSizerAndFit(sizer);
    // Bound on the page for the Cancel button's id only; the command button is left to the page's
    // own handlers.
    page->Bind(
        wxEVT_BUTTON, [page](wxCommandEvent&) { CloseToolDialog(page); }, cancelId);
    return button;
}

wxListCtrl* MakeList(wxWindow* parent, int id, const std::vector<const char*>& columns,
                     int widthDlu, int heightDlu, bool singleSelection)
{
    auto* list = new wxListCtrl(
        parent, id, wxDefaultPosition, parent->ConvertDialogToPixels(wxSize(widthDlu, heightDlu)),
        wxLC_REPORT | wxLC_HRULES | wxLC_VRULES | (singleSelection ? wxLC_SINGLE_SEL : 0));
    // The width is shared equally, less 2 pixels each: 300 pixels and three columns give 98 per
    // column. The lower bound of 1 avoids dividing by zero when there are no columns.
    const int width = parent->ConvertDialogToPixels(wxSize(widthDlu, 0)).x /
                      std::max<int>(1, static_cast<int>(columns.size()));
    for (std::size_t i = 0; i < columns.size(); ++i)
        list->InsertColumn(static_cast<long>(i), columns[i], wxLIST_FORMAT_LEFT, width - 2);
    return list;
}

void FillRows(wxListCtrl* list, std::vector<CListRowRecord*>& records,
              const std::vector<std::vector<std::string>>& rows)
{
    // The rows go first because their item data points into the records freed next.
    list->DeleteAllItems();
    FreeStringPtrArray(records);
    for (const auto& row : rows)
    {
        auto* record = new CListRowRecord();
        records.push_back(record);
        // An empty row still gets an item and a record, so list and records stay equal in number.
        const long item = list->InsertItem(list->GetItemCount(), Wx(row.empty() ? "" : row[0]));
        for (std::size_t c = 0; c < row.size(); ++c)
        {
            record->SetKey(static_cast<int>(c), row[c]);
            // Column 0 was set by InsertItem. Texts beyond the last column are kept in the record
            // but not shown.
            if (c > 0 && static_cast<int>(c) < list->GetColumnCount())
                list->SetItem(item, static_cast<int>(c), Wx(row[c]));
        }
        list->SetItemPtrData(item, reinterpret_cast<wxUIntPtr>(record));
    }
}

void SortByColumn(wxListCtrl* list, bool& descending, int column)
{
    // The flag flips before sorting, so a list that starts with false sorts descending on its
    // first click. The callback receives only the column as its extra argument, so the direction
    // travels in a global that must be set before SortItems.
    descending = !descending;
    g_sortDescending = descending;
    list->SortItems(CompareRowColumnsCallback, column);
}

std::vector<std::string> SelectedKeys(const wxListCtrl* list)
{
    std::vector<std::string> keys;
    // Starting from -1 includes the first row, and -1 is also the answer when no selected row is
    // left.
    for (long item = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
         item = list->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        keys.emplace_back(list->GetItemText(item, 0).utf8_str());
    return keys;
}

bool ShowsDeviceNumbers(int hostType)
{
    return hostType == HOST_MT310 || hostType == HOST_MT310_NONE || hostType == HOST_MI150 ||
           hostType == HOST_MI150_NONE;
}

std::string Text(const wxTextCtrl* edit)
{
    return std::string(edit->GetValue().utf8_str());
}

void SetText(wxTextCtrl* edit, const std::string& text)
{
    // Unlike SetValue, this sends no text event, so handlers for typing do not run on text set by
    // the program.
    edit->ChangeValue(Wx(text));
}

void FocusAll(wxTextCtrl* edit)
{
    edit->SetFocus();
    edit->SelectAll();
    edit->ShowPosition(edit->GetLastPosition());
}

bool HasText(const wxTextCtrl* edit)
{
    return !CRosterDb::TrimLeft(Text(edit)).empty();
}

void CloseToolDialog(wxWindow* window)
{
    // Pages call this with themselves, so the dialog is looked up from the top-level parent. If
    // that is not a dialog, nothing happens.
    if (auto* dialog = dynamic_cast<wxDialog*>(wxGetTopLevelParent(window)))
        EndRosterDialog(*dialog, wxID_CANCEL);
}

} // namespace RosterUi
