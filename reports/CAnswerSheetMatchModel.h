#pragma once

#include "app/db/CDbValue.h"
#include "authoring/CAnswerSheetItem.h"

#include <string>
#include <vector>

class CAdoDatabase;

// "Match An Answer Sheet And Import" without its window: the free-style
// activities found by class, subject and mode, an answer sheet loaded from a
// file, and its import into one activity: answers marked again against the
// sheet's key, the students' marks, the class statistics, the test's full
// mark and the question rows rewritten in one transaction, and the activity
// flagged as matched.
class CAnswerSheetMatchModel
{
public:
    struct ActivityRow
    {
        int actNo = 0;
        std::string date, questionAmount, average, fullPoints, studentCount, name;
    };

    CAnswerSheetMatchModel(CAdoDatabase& db, int hostType);

    // Step 1: the filters ("All ..." first) and their numbers.
    std::vector<std::string> m_classes, m_subjects, m_modes;
    std::vector<int> m_classNos, m_subjectNos;
    int m_classSel = -1, m_subjectSel = -1, m_modeSel = 0;
    std::vector<ActivityRow> m_activities;

    void OnInitDialog();
    void ListActivities();

    // The loaded sheet.
    bool m_bSheetLoaded = false;
    int m_sheetQuestionCount = 0, m_sheetTotalPoints = 0;
    std::vector<CAnswerSheetItem> m_items;
    // Reads the sheet at `path`; a file that fails the checks is refused
    // with "Incorrect format!" and the earlier sheet stays. False when no
    // sheet was loaded from it.
    bool LoadSheet(const std::string& path, bool office12);

    // Imports the loaded sheet into activity `actNo`; false when nothing
    // was written (no sheet, a count that does not match, a failed write).
    bool OnClickImport(int actNo);
    int GetQuestionCount(int actNo);
    int GetStudentCount(int actNo);

    // The last import's class figures.
    int m_classTotal = 0, m_classAverage = 0;

private:
    bool RemarkAnswers(int actNo, std::vector<std::pair<int, int>>& studentTotals);
    bool Exec(const std::string& sql, const std::vector<CDbValue>& params);

    CAdoDatabase& m_db;
    int m_hostType;
    int m_hostFamily;
};
