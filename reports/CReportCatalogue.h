#pragma once

#include "reports/CWorkbookTemplates.h"

#include <string>
#include <vector>

// Which report kinds suit an activity, which writer serves a pair of
// activity-mode text and report kind, and which preview picture shows it.
// Modes and kinds are compared as texts without regard to case.
class CReportCatalogue
{
public:
    // The writers the dispatch can reach.
    enum class Writer
    {
        None,
        GroupReport,
        QuestionReport,
        QuestionReportNoGraphics,
        QuestionTypeChart,
        ResponsesReport,
        ScoresReport,
        RushReport,
        EliminationReport,
        SurveyReport,
        VoteReport,
        HandRaiseReport,
        RollCallReport,
        ClassHistoryReport,
        StudentHistoryReport,
        OralQuizReport,
        LibQuizReport,
    };
    enum QueryMode
    {
        kByActivity = 0,
        kByClass = 1,
        kByStudent = 2,
    };
    struct ModeEntry
    {
        const char* text;
        int actMode;
    };

    static constexpr const char* kAllModes = "All Activity Modes";
    static constexpr const char* kAllClasses = "All Classes";
    static constexpr const char* kAllSubjects = "All Subjects";
    static constexpr const char* kResultByClass = "Result by class";
    static constexpr const char* kResultByStudent = "Result by student";
    static constexpr const char* kDefaultPicture = "Default.JPG";

    // 1 for host types 1 and 5, 7 for 7 and 8, 2 for every other.
    static int HostFamily(int hostType);
    // The activity-mode filter's entries after "All Activity Modes".
    static const std::vector<ModeEntry>& ModeFilter(int hostFamily);
    // The report kinds offered for an activity, in order.
    static std::vector<std::string> KindsForActivity(int actMode, bool isGroup, int hostFamily);
    static std::vector<std::string> KindsForMode(QueryMode mode);
    static Writer Dispatch(const std::string& modeText, const std::string& kind, bool isGroup);
    // The picture file (in the pictures folder) for a mode and kind; empty
    // when the pair has none, so the shown picture stays.
    static std::string PreviewPicture(const std::string& modeText, const std::string& kind,
                                      bool useXlsx);
    // Every preview picture name the table can give, and the default.
    static std::vector<std::string> AllPreviewPictures();
    // The 17 templates checked before any report, as full paths below `installDir`.
    static std::vector<std::string> TemplatePaths(const std::string& templateDir);
};
