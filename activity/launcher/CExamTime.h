#pragma once

#include <string>

// The exam time of a paper quiz as the two time dialogs check it, and the
// paper template they offer to open.
class CExamTime
{
public:
    // 0 when hours, minutes and seconds make a valid exam time, else the
    // number of the message that says what is wrong (35, 38, 109 or 173).
    static unsigned Check(int hours, int minutes, int seconds);

    // Opens the paper template "Exam_Standard" as a new workbook: a copy in
    // `folder` ("Exam_Standard1.xlsx", the first free number) opened in the
    // desktop's spreadsheet program. A missing template is reported (the
    // file check, then "Missing Template"). Returns the copy's path, or "".
    static std::string OpenPaperTemplate(const std::string& templateDir, const std::string& folder);
};
