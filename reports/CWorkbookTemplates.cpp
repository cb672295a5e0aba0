/*
 * Maps template ids to workbook file names and folders. One table holds the names in their older
 * .xlt and .xls form, and NewerFormatName turns them into .xltx and .xlsx when a name is given
 * out, so lookups by id and by name agree on the file.
 */
#include "reports/CWorkbookTemplates.h"

#include <strings.h>

// Built on the first call and kept for the rest of the program, so references to it stay valid.
// File names are derived from the spelling here: kWeight leads to Weigth.xlsx, so an entry and its
// file must be renamed together.
const std::vector<CWorkbookTemplates::Entry>& CWorkbookTemplates::All()
{
    static const std::vector<Entry> entries = {
        {kParticipantsResponses, "Results By Participants' Responses.xlt", kModule},
        {kParticipantsScores, "Results By Participants' Scores.xlt", kModule},
        {kQuestionReportNGNS, "Results by question report_NGNS.xlt", kModule},
        {kQuestionReportNGS, "Results by question report_NGS.xlt", kModule},
        {kQuestionReportNS, "Results by question report_NS.xlt", kModule},
        {kQuestionReportS, "Results by question report_S.xlt", kModule},
        {kElimination, "Results of elimination.xlt", kModule},
        {kGrade, "Results of Grade.xlt", kModule},
        {kHandRaise, "Results of handraise.xlt", kModule},
        {kRushScores, "Results of rush(scores).xlt", kModule},
        {kRush, "Results of rush.xlt", kModule},
        {kVote, "Results of vote.xlt", kModule},
        {kGroupMode, "Results by question in group mode.xlt", kModule},
        {kRollCall, "Results by roll call.xlt", kModule},
        {kClass, "Results of class.xlt", kModule},
        {kStudents, "Results of Students.xlt", kModule},
        {kSurvey, "Results of Survey.xlt", kModule},
        {kOralQuiz, "Results of Oral Quiz.xlt", kModule},
        {kExam310, "Exam_310.xlt", kModule},
        {kExam620, "Exam_620.xlt", kModule},
        {kExamStandard, "Exam_Standard.xlt", kModule},
        {kWeight, "Weigth.xls", kPaperBase},
        {kMergeNewClass, "mergenewclass.xls", kPaperBase},
        {kMerge, "Merge.xls", kPaperBase},
        {kByClass, "byclass.xls", kPaperBase},
        {kByStudent, "bystudent.xls", kPaperBase},
        {kStudentRoster, "Student.xls", kPaperBase},
        {kTeacherRoster, "Teacher.xls", kPaperBase},
    };
    return entries;
}

// Looks at the last extension regardless of case: Merge.XLS gives Merge.xlsx. A name with no dot
// or another extension, .xlsx included, comes back unchanged, so converting twice does no harm.
std::string CWorkbookTemplates::NewerFormatName(const std::string& name)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return name;
    const std::string ext = name.substr(dot);
    if (strcasecmp(ext.c_str(), ".xlt") == 0)
        return name.substr(0, dot) + ".xltx";
    if (strcasecmp(ext.c_str(), ".xls") == 0)
        return name.substr(0, dot) + ".xlsx";
    return name;
}

std::string CWorkbookTemplates::FileName(Id id)
{
    for (const Entry& e : All())
        if (e.id == id)
            return NewerFormatName(e.legacyName);
    return "";
}

CWorkbookTemplates::Folder CWorkbookTemplates::FolderOf(Id id)
{
    for (const Entry& e : All())
        if (e.id == id)
            return e.folder;
    // An id outside the table gets the module folder, whereas FileName gives an empty name for it.
    return kModule;
}

std::string CWorkbookTemplates::FolderName(Folder folder)
{
    // Both end in a slash, so a file name can be appended directly.
    return folder == kPaperBase ? "Systems/paper_base/" : "Systems/module/";
}

const std::vector<CWorkbookTemplates::Id>& CWorkbookTemplates::ReportTemplates()
{
    // The report templates lead the list of ids, up to the survey's.
    static const std::vector<Id> ids = []
    {
        std::vector<Id> list;
        // Relies on the ids from kParticipantsResponses to kSurvey being consecutive; an id
        // inserted between them joins the list.
        for (int id = kParticipantsResponses; id <= kSurvey; ++id)
            list.push_back(static_cast<Id>(id));
        return list;
    }();
    return ids;
}

// Accepts either format in any letter case and returns the table's own spelling: merge.XLS gives
// Merge.xlsx, which matters on file systems that tell cases apart. A name not in the table gives
// an empty string.
std::string CWorkbookTemplates::ShippedName(const std::string& legacyName)
{
    const std::string wanted = NewerFormatName(legacyName);
    for (const Entry& e : All())
    {
        const std::string shipped = NewerFormatName(e.legacyName);
        if (strcasecmp(shipped.c_str(), wanted.c_str()) == 0)
            return shipped;
    }
    return "";
}
