#pragma once

#include <string>

// Whether a workbook chosen by the user is an answer-sheet file the program
// can import. Both return 0 when the file passes and 1 when it does not and
// show no message; the callers show "Incorrect format!".

// The header row of the two sheets, by position, for the layout of the host
// type (23 names for host types 1, 5, 7, 8; 33 otherwise). Throws CXlsxError
// when the file cannot be read as a workbook.
int CheckAnswerSheetWorkbook(const std::string& path, int hostType);
// The same for the program's current host type.
int CheckAnswerSheetWorkbook(const std::string& path);

// Every question row of the "AnswerSheet" sheet, read as a table, against the
// ranges the question editor enforces. A workbook that cannot be opened or
// queried gives 0 (the caller's own reading then fails the same way).
int ValidateAnswerSheetRows(int hostType, bool office12, const std::string& path);
