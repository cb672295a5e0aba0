#pragma once

#include "ui/CUiService.h"

#include <exception>
#include <string>
#include <vector>

class CAdoDatabase;
class CXlsxApplication;
class CXlsxWorkbook;

// "Weighted Average" without its window: a class, its tests (activities of
// modes 0 to 8) with a weight in per cent each, and the export of every
// student's weighted total. The weights must add up to 100.
class CWeightedAverageModel
{
public:
    struct Test
    {
        int actNo = 0;
        std::string name, date;
        std::string weight = "0";
    };
    static constexpr int kWeightChars = 5; // "33.3", "100", "66.75"

    explicit CWeightedAverageModel(CAdoDatabase& db) : m_db(db) {}

    std::vector<std::string> m_classes;
    int m_classSel = -1;
    int m_classNo = 0;
    std::vector<Test> m_tests;
    bool m_needsExport = false;
    std::vector<int> m_studentTotals; // of the last export

    // Fills the classes and the first class's tests; false (after string
    // 105) when a query did not open.
    bool OnInitDialog();
    bool OnSelchangeClass(int classSel);
    // A weight typed for test `row` (0-based): a whole part above 100 is 100.
    void CommitWeight(int row, const std::string& text);
    static std::string LimitWeight(const std::string& text);
    double SumWeights() const;
    std::string WeightHeader() const; // "Weight(0.0%)"
    bool CanExport() const { return !m_tests.empty(); }

    // Each student's total: the sum over the tests of the whole part of
    // weight x mark / 100 (a mark missing counts 0), in STUDENT_ID order.
    struct StudentTotal
    {
        std::string id, name;
        int total = 0;
    };
    std::vector<StudentTotal> ComputeTotals();
    CXlsxWorkbook& BuildExport(CXlsxApplication& app, const std::string& templatePath,
                               const std::vector<StudentTotal>& totals) const;
    // The Save As dialog of the export.
    static CUiService::FileRequest SaveRequest(const std::string& reportsDir);
    // A failed export: the engine's description of the error, else
    // "Export failed!".
    static void TellExportFailure(const std::exception& error);
    // The whole export: checks, Save As, the workbook, and opening it.
    bool OnClickExport(const std::string& paperDir, const std::string& reportsDir);
    // Whether closing should ask before the weights are lost unexported.
    bool AsksOnClose() const;

private:
    bool LoadTests();

    CAdoDatabase& m_db;
};
