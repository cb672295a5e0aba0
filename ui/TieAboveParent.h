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
