#pragma once

#include <string>

class wxWindow;

// The steps every command that turns a question bank into a presentation
// takes around the paper builder: the question template must open, the
// presentation application is made visible, the bank is loaded and built,
// and the outcome is reported with strings 113 and 157. The built
// presentation is then the application's active presentation, not saved.
class CPaperImport
{
public:
    enum Result
    {
        TemplateMissing, // the template check has shown the file error
        NotABank,        // string 113 shown; nothing built
        BuildFailed,     // string 113 shown; the slides made so far stay
        Finished,        // string 157 shown
    };

    // The question template of the install folder.
    static std::string TemplatePath();
    // False (after the file error) when the template cannot be opened.
    static bool CheckTemplate(wxWindow* parent = nullptr);
    // Loads and builds `xmlPath` with the template (the template check is
    // the caller's), reporting the outcome.
    static Result Build(const std::string& xmlPath, wxWindow* parent = nullptr);
    // True when `target` does not exist yet or the teacher agrees to replace
    // it (string 57413).
    static bool MayReplace(const std::string& target, wxWindow* parent = nullptr);
    // Saves the built presentation (the active one) as `target`; false after
    // telling the teacher the file is in use.
    static bool SaveBuilt(const std::string& target, wxWindow* parent = nullptr);
};
