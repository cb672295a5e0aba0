#pragma once

#include "reports/CReportCatalogue.h"
#include "reports/CReportQueries.h"

#include <string>
#include <vector>

class CAdoDatabase;

// What the reports dialog shows and how it reacts, without a window: the
// query mode and the three filters (Step 1), the activity grid, the class
// test list and the student grid with the student's tests (Step 2), and the
// report kinds with their preview picture (Step 3). The dialog copies these
// lists into its controls and passes the user's choices back.
class CReportsModel
{
public:
    // Positions of the query-mode list.
    enum QueryMode
    {
        kNone = -1,
        kByActivity = 0,
        kByClass = 1,
        kByStudent = 2,
    };

    struct ActivityRow
    {
        std::string name, date; // the stored name split in two
    };
    struct ClassTestRow
    {
        int actNo = 0;
        std::string className, testTitle, date, average, fullPoints, count, activityName;
        bool checked = false;
    };
    struct StudentRow
    {
        std::string id, name;
    };
    struct StudentTestRow
    {
        int actNo = 0;
        std::string title, points, classAverage;
        bool checked = false;
    };

    CReportsModel(CAdoDatabase& db, int hostType, bool useXlsx, std::string picturesDir);

    CReportQueries& Queries() { return m_queries; }
    int HostFamily() const { return m_hostFamily; }
    bool UseXlsx() const { return m_useXlsx; }

    // Step 1. Entries of the four lists and their selections (-1: none).
    std::vector<std::string> m_queryModes, m_classes, m_subjects, m_modes;
    int m_queryMode = kNone, m_classSel = -1, m_subjectSel = -1, m_modeSel = -1;
    std::vector<int> m_classNumbers, m_subjectNumbers;
    void FillQueryCombos(int stage);

    // Step 2. Row 0 of a grid is its header, so the selected row counts from 1.
    std::vector<ActivityRow> m_activities;
    int m_activityRow = 0;
    std::vector<ClassTestRow> m_classTests;
    std::vector<StudentRow> m_students;
    int m_studentRow = 0;
    std::vector<StudentTestRow> m_studentTests;
    void QueryActivities();
    void FillStudentGrid();
    // The full stored name of the selected activity, the selected student's
    // ID, or (By Class) whether a test is checked.
    bool GetSelection(std::string& selection);

    // Step 3.
    std::vector<std::string> m_reports;
    int m_reportSel = -1;
    bool m_canGenerate = false;
    void FillReportList();
    // The preview picture's file name; empty keeps the picture shown.
    std::string PreviewPictureName();
    // The full path of the picture to show now.
    std::string PreviewPicturePath();

    // Reactions to the user.
    void OnFilterChanged(int queryMode, int classSel, int subjectSel, int modeSel);
    void OnReportSelected(int index);
    void OnActivityClicked(int row);
    void OnStudentClicked(int row);

    // The writer for the selected report kind; Writer::None when none serves it.
    // Reads the activity row into the queries' free-style and host fields.
    CReportCatalogue::Writer ChooseWriter();

private:
    void OnSelchangeQueryMode();
    bool ClassFilter(int& classNo, bool withAllEntry) const;
    bool SubjectFilter(int& subjectNo, bool withAllEntry) const;
    void QueryByActivity();
    void QueryByClass();
    void QueryByStudent();

    CAdoDatabase& m_db;
    CReportQueries m_queries;
    int m_hostFamily;
    bool m_useXlsx;
    std::string m_picturesDir;
    std::string m_picture;
};
