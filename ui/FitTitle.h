#pragma once

class wxTopLevelWindow;

// The width a window needs to show its whole title in the title bar: the
// text in the bold system font, plus room for the window manager's icon and
// buttons.
int TitleWidth(const wxTopLevelWindow& window);
// Widens the window (and its minimum size) to TitleWidth when it is narrower,
// and keeps a later fit to its sizer from narrowing it again.
void FitTitle(wxTopLevelWindow& window);
