#pragma once

// The one place the activity panel hands a prepared activity to the run
// window: g_quizSession holds the questions, class and mode when it is called.

class wxWindow;

// Shows the activity-run window modally over `parent` and returns when the
// activity has ended; returns the window's end code, or -1 when it could not
// be shown.
int ShowActivityRunWindow(wxWindow* parent);
