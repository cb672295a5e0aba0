/*
 * Answers, from two fixed tables and a few switches, which report kinds an activity can have,
 * which writer builds the chosen one and which preview picture goes with it. The kind texts link
 * the parts: the lists hand them out, and Dispatch and PreviewPicture find them again by comparing
 * text. Both search their table from the top through ModeMatches and take the first row that fits.
 * No call leaves state behind for the next; the tables and mode lists are only read.
 */
#include "reports/CReportCatalogue.h"

#include "office/package/TextCase.h"

#include <algorithm>

namespace
{

// KindsForActivity returns these same texts and the tables are searched by them, so both follow a
// change made here. ReadTemplateColours in CReportContext.cpp spells out four of them itself and
// has to be changed along.
const char* const kGroup = "Results by question in group mode";
const char* const kGraphics = "Results by question report(Graphics)";
const char* const kNoGraphics = "Results by question report(No Graphics)";
const char* const kByType = "Graphical result by question type";
const char* const kResponses = "Results by participants' responses";
const char* const kScores = "Results by participants' scores";
const char* const kRush = "Results by question and scores in rush";
const char* const kElimination = "Results of elimination";
const char* const kOral = "Results of oral quiz";
const char* const kLib = "Results of lib quiz";
const char* const kHandRaise = "Results of hand raise";
const char* const kSurvey = "Results of survey";
const char* const kRollCall = "Results by roll call";
const char* const kVote = "Results of vote";

const char* const kNormal = "Testing ---> Normal Quiz";
const char* const kPaper = "Testing ---> Paper Quiz";
const char* const kHomework = "Testing ---> Homework";
const char* const kRushMode = "Gaming ---> Rush Quiz";
const char* const kEliminationMode = "Gaming ---> Elimination";
const char* const kMultiple = "Gaming ---> Multiple Mode";
const char* const kSurveyMode = "Ad-hoc ---> Survey";
const char* const kGradeMode = "Ad-hoc ---> Grade(2)";
const char* const kVoteMode = "Ad-hoc ---> Vote";
const char* const kHandRaiseMode = "Ad-hoc ---> Hand-raise";
const char* const kRollCallMode = "Ad-hoc ---> Roll Call";
const char* const kOralMode = "Ad-hoc ---> Ad Oral Quiz";
const char* const kLibMode = "Ad-hoc ---> Ad Lib Quiz";

bool IsTestingMode(const std::string& mode)
{
    // Multiple Mode counts as testing although its text begins with "Gaming": it has the report
    // kinds of the three quiz modes, just as case 5 stands beside 0, 1 and 2 in KindsForActivity.
    for (const char* m : {kNormal, kPaper, kHomework, kMultiple})
        if (EqualNoCase(mode, m))
            return true;
    return false;
}

// One way to a writer. A row whose group condition fails is passed over and the search goes on, so
// such a kind can end at Writer::None.
struct Route
{
    const char* mode; // nullptr: the four testing modes
    const char* kind;
    CReportCatalogue::Writer writer;
    bool needsGroup;
};

// No pair of mode and kind occurs twice, so the order of the rows does not change the outcome.
// Each kind KindsForActivity offers for a mode needs its row here.
const Route kRoutes[] = {
    {nullptr, kGroup, CReportCatalogue::Writer::GroupReport, true},
    {nullptr, kGraphics, CReportCatalogue::Writer::QuestionReport, false},
    {nullptr, kNoGraphics, CReportCatalogue::Writer::QuestionReportNoGraphics, false},
    {nullptr, kByType, CReportCatalogue::Writer::QuestionTypeChart, false},
    {nullptr, kResponses, CReportCatalogue::Writer::ResponsesReport, false},
    {nullptr, kScores, CReportCatalogue::Writer::ScoresReport, false},
    {kRushMode, kGroup, CReportCatalogue::Writer::GroupReport, true},
    {kRushMode, kRush, CReportCatalogue::Writer::RushReport, false},
    {kRushMode, kScores, CReportCatalogue::Writer::ScoresReport, false},
    {kEliminationMode, kGroup, CReportCatalogue::Writer::GroupReport, true},
    {kEliminationMode, kElimination, CReportCatalogue::Writer::EliminationReport, false},
    {kSurveyMode, kSurvey, CReportCatalogue::Writer::SurveyReport, false},
    {kGradeMode, kSurvey, CReportCatalogue::Writer::SurveyReport, false},
    {kVoteMode, kVote, CReportCatalogue::Writer::VoteReport, false},
    {kHandRaiseMode, kHandRaise, CReportCatalogue::Writer::HandRaiseReport, false},
    {kRollCallMode, kRollCall, CReportCatalogue::Writer::RollCallReport, false},
    // Every kind the list offers writes its report: the oral and lib quiz
    // points tables too, and an oral quiz run by groups has its group report.
    {kOralMode, kGroup, CReportCatalogue::Writer::GroupReport, true},
    {kOralMode, kOral, CReportCatalogue::Writer::OralQuizReport, false},
    {kLibMode, kLib, CReportCatalogue::Writer::LibQuizReport, false},
};

// Unlike a Route, a row has no group condition: the group report's picture is found whether or not
// the activity was run by groups.
struct Picture
{
    const char* mode; // nullptr: the four testing modes
    const char* kind;
    const char* file;
    const char* file2007; // when reports are .xlsx, if different
};

// One file may stand in several rows, as the group-mode picture does in three. The oral and lib
// quiz modes have no row, so PreviewPicture gives an empty text for them.
const Picture kPictures[] = {
    {nullptr, kGroup, "Results by question in group mode.JPG", nullptr},
    {nullptr, kGraphics, "Results by question report.JPG", "Results by question report2007.JPG"},
    {nullptr, kNoGraphics, "Results by question report(no graphics).jpg", nullptr},
    {nullptr, kByType, "Results by question type.jpg", "Results by question type2007.jpg"},
    {nullptr, kResponses, "Results By Participants' Responses.jpg", nullptr},
    {nullptr, kScores, "Results By Participants' Scores.jpg", nullptr},
    {kRushMode, kGroup, "Results by question in group mode.JPG", nullptr},
    {kRushMode, kRush, "Results by question in rush.jpg", nullptr},
    {kRushMode, kScores, "Results By Participants' Scores.jpg", nullptr},
    {kEliminationMode, kGroup, "Results by question in group mode.JPG", nullptr},
    {kEliminationMode, kElimination, "Results of elimination.jpg", nullptr},
    {kSurveyMode, kSurvey, "Results of Grade.jpg", nullptr},
    {kGradeMode, kSurvey, "Results of Grade.jpg", nullptr},
    {kVoteMode, kVote, "Results of vote.jpg", nullptr},
    {kHandRaiseMode, kHandRaise, "Results of handraise.jpg", nullptr},
    {kRollCallMode, kRollCall, "Results by roll call.jpg", nullptr},
};

bool ModeMatches(const char* tableMode, const std::string& mode)
{
    return tableMode ? EqualNoCase(mode, tableMode) : IsTestingMode(mode);
}

} // namespace

// ModeFilter expects this result and not the raw host type: a raw 5 or 8 would get the list of
// family 2 there.
int CReportCatalogue::HostFamily(int hostType)
{
    if (hostType == 1 || hostType == 5)
        return 1;
    if (hostType == 7 || hostType == 8)
        return 7;
    return 2;
}

// The lists are function statics, so the returned reference stays valid and needs no copy. A
// position in a list is not an activity mode: in family 2, index 6 holds mode 9.
const std::vector<CReportCatalogue::ModeEntry>& CReportCatalogue::ModeFilter(int hostFamily)
{
    static const std::vector<ModeEntry> family2 = {
        {kNormal, 0},     {kPaper, 1},           {kHomework, 2},
        {kRushMode, 3},   {kEliminationMode, 4}, {kMultiple, 5},
        {kSurveyMode, 9}, {kVoteMode, 14},       {kRollCallMode, 12},
    };
    static const std::vector<ModeEntry> family1 = {
        {kNormal, 0},     {kPaper, 1},
        {kRushMode, 3},   {kEliminationMode, 4},
        {kMultiple, 5},   {kHandRaiseMode, 8},
        {kVoteMode, 14},  {kRollCallMode, 12},
        {kSurveyMode, 9}, {"Ad-hoc ---> Quick Grouping", 13},
    };
    return (hostFamily == 1 || hostFamily == 7) ? family1 : family2;
}

// A group activity of mode 0 in family 2 gets six kinds: group, graphics, no graphics, by type,
// responses and scores. Without groups and in family 1 it gets four. A mode without a case, such
// as 13, gets an empty list.
std::vector<std::string> CReportCatalogue::KindsForActivity(int actMode, bool isGroup,
                                                            int hostFamily)
{
    std::vector<std::string> kinds;
    auto group = [&]
    {
        // Called first in its cases, which puts the group report at the head of the list. The
        // cases that call it must agree with the group rows of kRoutes, or Dispatch would answer
        // None for a kind that was offered.
        if (isGroup)
            kinds.push_back(kGroup);
    };
    switch (actMode)
    {
    case 0:
    case 1:
    case 2:
    case 5:
        group();
        kinds.insert(kinds.end(), {kGraphics, kNoGraphics});
        // The row of this chart in kRoutes does not ask for a host family, so this test alone
        // keeps the kind from the others.
        if (hostFamily == 2)
            kinds.push_back(kByType);
        kinds.insert(kinds.end(), {kResponses, kScores});
        break;
    case 3:
        group();
        kinds.insert(kinds.end(), {kRush, kScores});
        break;
    case 4:
        group();
        kinds.push_back(kElimination);
        break;
    case 6:
        group();
        kinds.push_back(kOral);
        break;
    case 7:
        kinds.push_back(kLib);
        break;
    case 8:
        kinds.push_back(kHandRaise);
        break;
    case 9:
    case 10:
    case 11:
        kinds.push_back(kSurvey);
        break;
    case 12:
        kinds.push_back(kRollCall);
        break;
    case 14:
        kinds.push_back(kVote);
        break;
    default:
        break;
    }
    return kinds;
}

std::vector<std::string> CReportCatalogue::KindsForMode(QueryMode mode)
{
    if (mode == kByClass)
        return {kResultByClass};
    if (mode == kByStudent)
        return {kResultByStudent};
    // The kinds of a single activity depend on more than the query mode and come from
    // KindsForActivity.
    return {};
}

CReportCatalogue::Writer CReportCatalogue::Dispatch(const std::string& modeText,
                                                    const std::string& kind, bool isGroup)
{
    // The two history kinds belong to no activity mode, so they are settled before the table and
    // whatever modeText holds.
    if (EqualNoCase(kind, kResultByClass))
        return Writer::ClassHistoryReport;
    if (EqualNoCase(kind, kResultByStudent))
        return Writer::StudentHistoryReport;
    for (const Route& r : kRoutes)
        if (ModeMatches(r.mode, modeText) && EqualNoCase(kind, r.kind) &&
            (!r.needsGroup || isGroup))
            return r.writer;
    return Writer::None;
}

std::string CReportCatalogue::PreviewPicture(const std::string& modeText, const std::string& kind,
                                             bool useXlsx)
{
    // For the type chart of a normal quiz, .xlsx reports give "Results by question type2007.jpg".
    // The roll call has no second name and gives the same picture either way.
    for (const Picture& p : kPictures)
        if (ModeMatches(p.mode, modeText) && EqualNoCase(kind, p.kind))
            return (useXlsx && p.file2007) ? p.file2007 : p.file;
    return "";
}

std::vector<std::string> CReportCatalogue::AllPreviewPictures()
{
    // No table row names the default picture, so it has to be put in here.
    std::vector<std::string> names{kDefaultPicture};
    for (const Picture& p : kPictures)
        for (const char* f : {p.file, p.file2007})
            if (f && std::find(names.begin(), names.end(), f) == names.end())
                names.push_back(f);
    return names;
}

std::vector<std::string> CReportCatalogue::TemplatePaths(const std::string& templateDir)
{
    std::vector<std::string> paths;
    // Folder and name are joined without a separator, so one of the two must bring it.
    // CheckTemplates opens the files in this order and stops at the first that fails.
    for (CWorkbookTemplates::Id id : CWorkbookTemplates::ReportTemplates())
        paths.push_back(templateDir + CWorkbookTemplates::FileName(id));
    return paths;
}
