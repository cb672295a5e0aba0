#pragma once

#include "reports/CQueryPageModel.h"

// The Query dialog's "By Class" page without its window: a subject, a class
// among those that have activities, a date range, and the class's tests
// with their average and total points.
class CClassQueryModel : public CQueryPageModel
{
public:
    explicit CClassQueryModel(CAdoDatabase& db) : CQueryPageModel(db) {}

    // The class grid's rows below its heading.
    std::vector<std::string> m_classes;
    int m_classRow = 0; // the clicked row, 0 for none
    std::string m_className;

    void OnInitDialog();
    void FillClassGrid();
    // A click on grid row `row` (0 is the heading: the first class is taken).
    void OnClickClassGrid(int row);
    void FillTestList() override;
    void OnSelchangeSubject(int subjectSel);
    void ReadDateRange();
};
