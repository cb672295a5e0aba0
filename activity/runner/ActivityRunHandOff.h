#pragma once

// The one place the activity panel hands a prepared activity to the run
// window: g_quizSession holds the questions, class and mode when it is called.

class CActivityPanelDlg;
class wxWindow;

// Shows the activity-run window modally over `parent` and returns when the
// activity has ended; returns the window's end code, or -1 when it could not
// be shown.
int ShowActivityRunWindow(wxWindow* parent);

// Connects the runner to the panel: the save dialog after a run, and the
// presentation event sink that follows the slide show and the panel's Load
// button. Called once when the main window builds its pages.
void RegisterActivityRunner(CActivityPanelDlg* panel);
