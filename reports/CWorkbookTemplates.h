#pragma once

#include <string>
#include <vector>

// Every workbook template the program ships, in one table read by the
// template check and by every writer. The older names the program used
// (".xlt", ".XLT", ".xls") map to the files actually shipped, which hold the
// same workbook in the newer format; file names are case-sensitive here.
class CWorkbookTemplates
{
public:
    // The report templates come first and end with kSurvey: ReportTemplates
    // is that run of ids.
    enum Id
    {
        kParticipantsResponses,
        kParticipantsScores,
        kQuestionReportNGNS,
        kQuestionReportNGS,
        kQuestionReportNS,
        kQuestionReportS,
        kElimination,
        kGrade,
        kHandRaise,
        kRushScores,
        kRush,
        kVote,
        kGroupMode,
        kRollCall,
        kClass,
        kStudents,
        kSurvey,
        kOralQuiz,
        kExam310,
        kExam620,
        kExamStandard,
        kWeight,
        kMergeNewClass,
        kMerge,
        kByClass,
        kByStudent,
        // Roster export and import.
        kStudentRoster,
        kTeacherRoster,
        kCount
    };
    enum Folder
    {
        kModule,    // "Systems/module/"
        kPaperBase, // "Systems/paper_base/"
    };
    struct Entry
    {
        Id id;
        const char* legacyName; // as the program always called it
        Folder folder;
    };

    static const std::vector<Entry>& All();
    // The shipped file name ("Results of Survey.xltx").
    static std::string FileName(Id id);
    static Folder FolderOf(Id id);
    // The folder below the install folder, with its trailing '/'.
    static std::string FolderName(Folder folder);
    // The 17 report templates the reports check before writing, in order.
    static const std::vector<Id>& ReportTemplates();
    // The shipped name for any spelling of a legacy name, matched without
    // regard to case; empty when the table has no such template.
    static std::string ShippedName(const std::string& legacyName);
    // A legacy file name in the newer format: ".xlt" -> ".xltx", ".xls" -> ".xlsx".
    static std::string NewerFormatName(const std::string& name);
};
