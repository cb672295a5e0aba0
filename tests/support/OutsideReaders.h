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

// A test that needs an outside program fails when it is missing: dev.sh
// installs every one, so a quiet skip would only hide a broken set-up.
inline constexpr const char* kNoLibreOffice =
    "LibreOffice is missing (bash dev.sh test installs it)";
inline constexpr const char* kNoOpenpyxl =
    "python3-openpyxl is missing (bash dev.sh test installs it)";

bool HasLibreOffice();
bool HasOpenpyxl();

// Converts files with LibreOffice in one run, with a profile of its own under
// `dir` (two conversions sharing a profile lose files). The results, each
// empty where that file was not converted.
std::vector<std::filesystem::path>
ConvertWithLibreOffice(const std::vector<std::filesystem::path>& files, const std::string& format,
                       const TempDir& dir);

// The number of pages of a PDF file (its page objects).
size_t PdfPageCount(const std::filesystem::path& pdf);

} // namespace testing_support
