#pragma once

#include "app/db/CDbValue.h"

#include <string>
#include <vector>

class CAdoDatabase;

// What the two pages of the Query dialog share: the subject list, the date
// range the pickers hold (kept as "YYYY-MM-DD"), the earliest and latest
// activity dates of the selection, and the tests found with their activity
// numbers. Only activities of the testing and gaming modes (mode 0 to 8)
// are listed.
class CQueryPageModel
{
public:
    static constexpr const char* kAllSubject = "All Subject";
    static constexpr int kMaxMode = 8;

    struct TestRow
    {
        int actNo = 0;
        std::vector<std::string> cells;
        bool checked = false;
    };

    explicit CQueryPageModel(CAdoDatabase& db, const char* allSubject = kAllSubject)
        : m_allSubject(allSubject), m_db(db)
    {
    }
    virtual ~CQueryPageModel() = default;

    std::vector<std::string> m_subjects;
    int m_subjectSel = 0;
    std::string m_from, m_to;         // the pickers' dates
    std::string m_earliest, m_latest; // activity dates as stored
    bool m_datesEnabled = false, m_previewEnabled = false;
    std::vector<TestRow> m_tests;

    // A picker's date from a stored date text: the year is its first four
    // characters, the month the number after the first '-', the day the
    // number after the next; "" when the text holds no date.
    static std::string PickerDate(const std::string& stored);
    static std::string TodayUtc();

    // The activity numbers of the checked tests, in list order.
    std::vector<int> CheckedActivities() const;

    // The pickers' reactions: From never passes the latest activity nor To,
    // To never falls before From nor the earliest activity; then the tests
    // are listed again.
    void OnFromDateChange(const std::string& from);
    void OnToDateChange(const std::string& to);

    virtual void FillTestList() = 0;

protected:
    void FillSubjectCombo();
    // The chosen subject's number; false with "All Subject".
    bool SubjectNo(int& subjectNo) const;
    // The number of the row named `name` in CLASS or SUBJECT (`table`, ours).
    bool NumberOf(const std::string& table, const std::string& name, int& number) const;
    // Sets both pickers from the earliest and latest ACT_DATE of `where`
    // (a condition on ACTION_TABLE A); false when no activity matches.
    bool ReadDates(const std::string& where, const std::vector<CDbValue>& params);
    // True, after saying so, when From lies after To: nothing is selected.
    bool RangeIsEmpty() const;

    const char* m_allSubject; // the subject list's first entry
    CAdoDatabase& m_db;
};
