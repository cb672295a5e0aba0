#pragma once

// Small pieces every roster tool dialog builds with: the shared connection,
// the message to Class Settings, labelled edits with their typed-character
// filters, report lists, and the end of a tool dialog from one of its pages.

#include "roster/CClassSettings.h"

#include <wx/string.h>

#include <string>
#include <vector>

class CAdoDatabase;
class CListRowRecord;
class CFormsButton;
class wxListCtrl;
class wxSizer;
class wxComboBox;
class wxTextCtrl;
class wxWindow;

namespace RosterUi
{

// The shared connection, opened when it is closed; null when it cannot be
// (the connection has shown why).
CAdoDatabase* Db();

// WM_ROSTER_COMMAND to the open Class Settings window: posted, or handled
// at once when `send`.
void NotifyClassSettings(long wParam, long lParam, bool send = false);

// Fills a list of class, subject or teacher names in table order, gives the
// roster selection their numbers and selects its entry (the first when none
// was). false, after string 105, when the table cannot be read.
bool FillNameCombo(wxComboBox* combo, CClassSettings::ListKind kind, wxWindow* parent);
// The class at `position` becomes current here and for the running program.
void SelectClassAt(int position);

// String `id` (caption string 58, information icon).
void Tell(unsigned id, wxWindow* parent);
// String `id` with %s filled.
void TellWith(unsigned id, const std::string& value, wxWindow* parent);

// A label and a drop-down list of names (no typing) in a two-column grid.
wxComboBox* AddNameList(wxWindow* parent, wxSizer* grid, const char* label, int id);
// A label and an edit in a two-column grid.
wxTextCtrl* AddEdit(wxWindow* parent, wxSizer* grid, const char* label, int id, int maxLength,
                    long style = 0, int widthDlu = 110);
// Typed characters pass `filter` (0 drops the character); editing keys always pass.
void FilterChars(wxTextCtrl* edit, int (*filter)(int));
// Typed characters stop at `limit`, while a longer value the program shows
// stays whole: a toolkit length limit would drop such a value altogether.
void LimitTyping(wxTextCtrl* edit, int limit);
// Enter moves the focus on, as Tab does.
void EnterAsTab(wxWindow* control);
CFormsButton* MakeButton(wxWindow* parent, int id, const char* caption);
// Lays a tool page out: `fields` above, the command button and Cancel
// (which closes the tool dialog) below at the right. Returns the command
// button, disabled when `disabled`.
CFormsButton* FinishPage(wxWindow* page, wxSizer* fields, int commandId, const char* command,
                         int cancelId, bool disabled);
wxListCtrl* MakeList(wxWindow* parent, int id, const std::vector<const char*>& columns,
                     int widthDlu, int heightDlu, bool singleSelection);

// Replaces the rows of a sortable list: each row keeps a record of its texts
// as item data, freed with the next fill.
void FillRows(wxListCtrl* list, std::vector<CListRowRecord*>& records,
              const std::vector<std::vector<std::string>>& rows);
// A header click: flips `descending` and sorts by the column.
void SortByColumn(wxListCtrl* list, bool& descending, int column);
// The texts of column 0 of the selected rows, in list order.
std::vector<std::string> SelectedKeys(const wxListCtrl* list);
// MT310 and MI150 hosts number their remotes by hand.
bool ShowsDeviceNumbers(int hostType);

std::string Text(const wxTextCtrl* edit);
void SetText(wxTextCtrl* edit, const std::string& text);
// Focus with the whole text selected.
void FocusAll(wxTextCtrl* edit);
// The text without leading blanks is not empty.
bool HasText(const wxTextCtrl* edit);
// Ends the tool dialog that holds `window` as Cancel.
void CloseToolDialog(wxWindow* window);

inline wxString Wx(const std::string& text)
{
    return wxString::FromUTF8(text);
}

} // namespace RosterUi
