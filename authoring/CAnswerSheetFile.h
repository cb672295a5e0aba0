#pragma once

#include <string>

class CQuestionSlideModel;

// Reading and writing the questions of an answer-sheet workbook (".sep",
// also an Export under ".xls"): sheet "MAIN" with the test ID and title,
// sheet "AnswerSheet" with one row per question in the layout of the host
// family. No window: the editor shows the outcome.
class CAnswerSheetFile
{
public:
    enum LoadResult
    {
        kRead = 0,        // read, or nothing readable in it (questions unchanged)
        kRowRejected = 1, // a row breaks a rule; nothing changed
    };

    // Reads `path` into `questions` (family from the model) and the test ID
    // and title. The questions change only when every row passes the rules
    // and there is at least one; `rowsRead` says whether that happened.
    static int Load(const std::string& path, bool office12, CQuestionSlideModel& questions,
                    std::string& testId, std::string& testTitle, bool& rowsRead);

    // Writes the questions from the family's template to `path`, replacing
    // it through a temporary file. False (nothing written) when the
    // template cannot be read or the file cannot be written.
    static bool Save(const std::string& path, const std::string& templatePath,
                     const CQuestionSlideModel& questions, const std::string& testId,
                     const std::string& testTitle);

    // The family's template in the install folder.
    static std::string TemplatePath(int hostFamily);

    // The file's word for a difficulty ("Other" for "Uncertain"); empty for
    // a text that is none of the four.
    static std::string FileLevel(const std::string& level);
    // The file's word for a type ("Cloze Test" for the editor's "Colze Test").
    static std::string FileQuestionType(const std::string& mode);
};
