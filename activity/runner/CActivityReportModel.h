#pragma once

#include <array>
#include <string>
#include <vector>

class CAdoDatabase;
class CQuizSession;
struct CRunResultsInput;

// The class table of the activity report (per student: remote or login
// number, ID, name, group, the current question's points and time, the
// running total) in one of four layouts, the class average, whether the
// answer histogram may open, and what that histogram counts. No window code.
class CActivityReportModel
{
public:
    enum class Layout
    {
        TestByDevice,
        TestByLogin,
        QuestionByDevice,
        QuestionByLogin,
    };
    struct Column
    {
        std::string heading;
        int twips = 2000;
    };
    struct Grid
    {
        Layout layout = Layout::QuestionByDevice;
        std::vector<Column> columns;
        std::vector<std::vector<std::string>> rows; // data rows, without the heading
        std::string average = "0.00";
    };

    CActivityReportModel(CAdoDatabase& db, CQuizSession& session, const CRunResultsInput& input);

    static Layout LayoutFor(const std::string& mode, int hostType, int hostFamily);
    bool HistogramEnabled() const;
    // The item whose points and times the question layouts show.
    int CurrentItem() const;

    // GROUP_NO of each logged-in student, one entry per login position (0
    // when the student has none or the row could not be read); false when a
    // read failed.
    bool BuildLoginGroups(std::vector<int>& groups, std::string& error) const;
    // Fills the table and sets the session's class total to the total of
    // the rows shown; false when the class list could not be read.
    bool BuildGrid(const std::vector<int>& loginGroups, Grid& grid, std::string& error);

    // What the answer histogram of the current question shows.
    struct AnswerHistogram
    {
        int optionCount = 0;
        std::array<int, 10> optionCounts{};
        std::string title;
        std::array<std::string, 10> optionTexts;
        int totalPoints = 0;
        int participants = 0;
        int correctOption = 0; // 1 = A ... 10 = J; 0 none
    };
    AnswerHistogram BuildAnswerHistogram() const;

private:
    struct Member
    {
        int deviceNo = 0;
        int groupNo = 0;
        std::string id, name;
    };
    bool ReadClass(std::vector<Member>& members, std::string& error) const;
    int QuestionOnSlide() const;

    CAdoDatabase& m_db;
    CQuizSession& m_session;
    const CRunResultsInput& m_input;
};
