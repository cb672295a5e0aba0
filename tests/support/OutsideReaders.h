#pragma once

#include "tests/support/TestEnvironment.h"

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support
{

// Runs a program with an argument vector (no shell); its standard output
// goes to `out`. Returns its exit status, -1 when it did not exit normally.
int RunProgram(const std::vector<std::string>& args, std::string& out);

bool HasLibreOffice();

// Converts files with LibreOffice in one run, with a profile of its own under
// `dir` (two conversions sharing a profile lose files). The results, each
// empty where that file was not converted.
std::vector<std::filesystem::path>
ConvertWithLibreOffice(const std::vector<std::filesystem::path>& files, const std::string& format,
                       const TempDir& dir);

// The number of pages of a PDF file (its page objects).
size_t PdfPageCount(const std::filesystem::path& pdf);

} // namespace testing_support
