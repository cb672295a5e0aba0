#pragma once

#include <filesystem>
#include <string>

// Makes the presentations and templates the program ships: the option
// layout template with its numbered layout slides, the template files of the
// two tool bars, the blank question file and the three presentations the
// activities need. The build runs this into the install folder.
class CShippedPresentations
{
public:
    // Writes every file under `installDir` ("Systems/module/...",
    // "Systems/paper_base/...").
    static void WriteAll(const std::filesystem::path& installDir);

    // The option layout template: slide n (1-10) lays out n options, slide 11
    // none; slides 12-21 and 22-31 the same with room for a picture or table
    // in the question text and for tall option pictures; slide 32 a Teaching
    // Plan slide.
    static void WriteOptionLayouts(const std::filesystem::path& file);
    static void WriteSystemTemplate(const std::filesystem::path& file);
    static void WriteSpecialModel(const std::filesystem::path& file);
    static void WriteStandardModel(const std::filesystem::path& file);
    static void WriteMorvaModel(const std::filesystem::path& file);
    static void WriteBlankFile(const std::filesystem::path& file);
    static void WriteTitledFile(const std::filesystem::path& file, const std::string& title);
};
