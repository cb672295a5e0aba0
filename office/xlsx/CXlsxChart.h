#pragma once

#include "office/xlsx/CXlsxAddress.h"
#include "office/xlsx/CXlsxChartArea.h"
#include "office/xlsx/CXlsxChartGroup.h"
#include "office/xlsx/CXlsxVariant.h"

#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

class CXlsxSeries;
class CXlsxWorksheet;

// One embedded chart: its chart part (kept as loaded, edited in place) and
// where it sits on the sheet. The chart kinds the reports use are column,
// bar, line and pie charts, flat or in 3-D.
class CXlsxChart
{
public:
    // Chart types by their object-model numbers.
    enum Type
    {
        kColumnClustered = 51,
        kColumnStacked = 52,
        kColumn3DClustered = 54,
        kBarClustered = 57,
        kLine = 4,
        kPie = 5,
    };
    // Where the chart sits: the cells of its top-left and bottom-right
    // corners (0-based, as drawings count) with offsets in EMU.
    struct Anchor
    {
        int fromCol = 0, fromRow = 0, toCol = 7, toRow = 14;
        long long fromColOff = 0, fromRowOff = 0, toColOff = 0, toRowOff = 0;
    };
    // Reads the values of a reference ("'Sheet 1'!$A$1:$A$4") and the
    // number format of its cells for the series caches; false when the
    // reference cannot be resolved.
    using Resolver = std::function<bool(
        const std::string& formula, std::vector<CXlsxVariant>& values, std::string& formatCode)>;

    // A part the chart itself refers to (its style and colour parts, an
    // embedded data workbook), kept as read and written back beside it.
    struct OwnPart
    {
        std::string relId, type;
        bool external = false;
        std::string target;            // external targets only
        std::string folder, stem, ext; // where and how it was named ("xl/charts/", "style", ".xml")
        std::string contentType;       // its override, or empty
        std::string bytes, rels;       // the part and its own relationships part
    };

    // An empty chart of a type, with its axes.
    explicit CXlsxChart(int type = kColumnClustered);
    CXlsxChart(const CXlsxChart& other);
    CXlsxChart& operator=(const CXlsxChart&) = delete;

    void Load(const std::string& xml, const std::string& part);
    // The chart part, with every series cache refreshed through `resolve`;
    // value axes linked to their source take the first series' format.
    std::string Save(const Resolver& resolve);

    Anchor& GetAnchor() { return m_anchor; }
    const Anchor& GetAnchor() const { return m_anchor; }
    // Moves the chart so its top-left corner is at a cell (1-based), keeping its size.
    void MoveTo(int row, int column);
    const std::string& Name() const { return m_name; }
    std::vector<OwnPart>& OwnParts() { return m_ownParts; }
    const std::vector<OwnPart>& OwnParts() const { return m_ownParts; }
    void SetName(const std::string& name) { m_name = name; }

    int ChartType() const;
    void SetChartType(int type);
    bool HasTitle() const;
    void SetHasTitle(bool has);
    void SetTitle(const std::string& text);
    bool HasLegend() const;
    void SetHasLegend(bool has);
    // One series per column (plotBy 2) or per row (plotBy 1) of `rect` on
    // `sheet`, values only; series formatting of the chart is kept.
    void SetSourceData(const std::string& sheet, const CXlsxRect& rect, int plotBy = 2);
    int SeriesCount() const;
    // 1-based, as the object model counts; throws CXlsxError when out of range.
    CXlsxSeries SeriesCollection(int index);
    void SetVaryByCategories(bool vary);
    bool VaryByCategories() const;
    CXlsxChartArea ChartArea();
    // 1-based; throws CXlsxError for any group but the first.
    CXlsxChartGroup ChartGroups(int index);
    // The sheet the chart sits on (none for a chart not yet placed or copied).
    CXlsxWorksheet* Parent() const { return m_sheet; }
    void SetParent(CXlsxWorksheet* sheet) { m_sheet = sheet; }

    // Series access for CXlsxSeries (index from 0).
    std::string SeriesFormula(int index, const char* what) const;
    void SetSeriesFormula(int index, const char* what, const std::string& formula);
    bool SeriesHasDataLabels(int index) const;
    void SetSeriesHasDataLabels(int index, bool has);

private:
    pugi::xml_node PlotArea() const;
    pugi::xml_node TypeNode() const;
    std::vector<pugi::xml_node> SeriesNodes() const;
    // The series at a 0-based index, or an empty node.
    pugi::xml_node SeriesAt(int index) const;
    void EnsureAxes(pugi::xml_node typeNode);

    pugi::xml_document m_doc;
    Anchor m_anchor;
    std::string m_name = "Chart";
    CXlsxWorksheet* m_sheet = nullptr;
    std::vector<OwnPart> m_ownParts;
};
