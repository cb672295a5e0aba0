#pragma once

// Small helpers shared by many dialogs: key filters for edit fields, a random
// permutation, folder creation, opening files in their program, and closing
// the desktop's windows by title.

#include <cstddef>
#include <string>

class wxWindow;

// Key filters: return the character when the field accepts it, else 0 (the
// caller drops the key). Backspace (8) and Enter (13) pass every filter.
int FilterNoQuote(int ch);
int FilterAlnumChar(int ch);
int FilterAlnumSpaceChar(int ch);
int FilterNameChar(int ch);
int FilterDecimalChar(int ch);
int FilterDigitChar(int ch);

// Fills values[0..count) with 1..count in a random order (the program's one
// random engine). Does nothing for count <= 0.
void RandomPermutation(int* values, int count);

// Difference of the first characters (a sort comparison).
int CompareFirstChar(const char* a, const char* b);

// Creates one folder level; true when it was created or already exists.
bool MakeDirectory(const std::string& path);

// The file name without folder and extension.
std::string GetFileTitleOnly(const std::string& path);

// The longest start of UTF-8 `text` that fits in `maxBytes` without splitting
// a character (fixed fields and remote displays count bytes).
std::string CutUtf8(const std::string& text, std::size_t maxBytes);

// Starts the desktop's program for `path` with an argument vector (never a
// shell); the program is the config value "DocumentOpener", by default
// xdg-open. Does not wait. False when the path is empty or nothing started.
bool LaunchDocument(const std::string& path);

// Opens a written workbook in the spreadsheet program.
bool OpenInExcel(const std::string& path);

// Asks `window` to close (a queued close request, as a window would get from
// its close box) when it is one of this program's top-level windows and its
// title contains `text`. Always returns true so an enumeration goes on.
bool CloseWindowByTitleProc(wxWindow* window, const std::string& text);

// Asks every top-level window of the desktop whose title contains `text` to
// close: this program's own through CloseWindowByTitleProc, other programs'
// through the window manager (CDesktopWindows). Returns how many were asked.
int CloseWindowsByTitle(const std::string& text);
