#pragma once

class wxWindow;

// Ties the top-level `popup` to its parent again for the window manager,
// which keeps a window above the one it belongs to, in that window's layer.
// A manager reads the tie when the pop-up is mapped; a pop-up shown before
// its parent was on the screen stays loose (and sinks under a full-screen
// window that gets the focus) until it is tied again.
void TieAboveParent(wxWindow& popup);
// The same tie to another top-level window than the parent; it goes when
// `below` is destroyed.
void TieAbove(wxWindow& window, wxWindow& below);
// Asks the window manager never to give the top-level `window` the keyboard,
// when it is shown, raised or clicked: a pop-up that only shows (or is only
// dragged) leaves the keys with the window the teacher is using.
void KeepOffKeyboard(wxWindow& window);
// Asks the window manager not to give the top-level `window` the keyboard
// when it is shown; a click on it still does.
void ShowWithoutFocus(wxWindow& window);
// Puts the top-level `window` over the others without giving it the
// keyboard (a toolkit's raise also activates the window).
void RaiseWithoutFocus(wxWindow& window);
// Whether the toolkit has the top-level `window` on the screen (mapped); a
// window shown before its parent was may be shown without being mapped.
bool IsMappedNow(wxWindow& window);
