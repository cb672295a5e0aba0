#pragma once

#include "office/package/CZipPackage.h"
#include "office/xlsx/CXlsxAddress.h"
#include "office/xlsx/CXlsxChart.h"
#include "office/xlsx/CXlsxChartObject.h"
#include "office/xlsx/CXlsxDrawing.h"
#include "office/xlsx/CXlsxStringPool.h"
#include "office/xlsx/CXlsxVariant.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class CXlsxPageSetup;
class CXlsxRange;
class CXlsxSharedStrings;
class CXlsxWorkbook;

// One worksheet: its cells by row and column, row heights, column widths,
// merged areas and charts. The loaded sheet part is kept and only the parts
// the engine owns (cells, columns, merges, drawing link) are rewritten, so
// page setup, views and the like survive a save.
class CXlsxWorksheet
{
public:
    // One cell in 12 bytes: its format number, the kind of its value and the
    // value itself, a number or a text of the workbook's string pool. A cell
    // with a formula (few have one) keeps formula and value in a block of
    // its own. A report holds a million cells, and first writing the memory
    // they took was most of its time.
    class Cell
    {
    public:
        Cell() = default;
        Cell(const Cell& other);
        Cell(Cell&& other) noexcept;
        Cell& operator=(const Cell& other);
        Cell& operator=(Cell&& other) noexcept;
        ~Cell();

        // Empty, Number, Text, Bool or Error (never Date: a date is a number
        // whose format is a date's).
        CXlsxVariant::Kind Kind() const;
        bool IsEmpty() const { return Kind() == CXlsxVariant::Kind::Empty; }
        // The number of a number or a truth value; 0 otherwise.
        double Number() const;
        // The text of a text or an error value; empty otherwise.
        const std::string& Text() const;
        // The pooled text of a text or an error value; null otherwise.
        const CXlsxStringPool::Entry* TextEntry() const;
        CXlsxVariant Value() const;
        // Sets the value (a date as its number); a formula stays. Texts are
        // taken into `pool`, the one of the cell's workbook.
        void SetValue(const CXlsxVariant& value, CXlsxStringPool& pool);
        // Sets a text value from the cell's own workbook's pool.
        void SetText(const CXlsxStringPool::Entry& entry, bool error = false);
        // The value goes; the formula and the format stay.
        void ClearValue();
        // The value and the formula go; the format stays.
        void Clear();

        int Style() const { return int(m_style); }
        void SetStyle(int style);

        bool HasFormula() const { return (m_flags & kFormula) != 0; }
        // The formula as written, without "="; the value is its cached result.
        const std::string& Formula() const;
        // An empty text drops the formula; the value stays.
        void SetFormula(std::string formula);

        // Neither value nor format nor formula: nothing to write.
        bool IsBlank() const { return m_style == 0 && m_flags == 0; }
        // Becomes a copy of a cell of another workbook, its text taken into
        // this cell's workbook's pool.
        void Assign(const Cell& other, CXlsxStringPool& pool);

    private:
        struct FormulaBlock;
        static constexpr uint32_t kFormula = 0x80;
        static constexpr uint32_t kKindMask = 0x7F;

        const uint32_t* Bits() const;
        uint32_t* Bits();
        FormulaBlock* Block() const;
        void SetStored(CXlsxVariant::Kind kind, const void* bits);

        uint32_t m_style : 24 = 0;
        // The value's kind, or kFormula when the value is in the block.
        uint32_t m_flags : 8 = 0;
        // A double, a pool entry's address, or the formula block's.
        uint32_t m_bits[2] = {0, 0};
    };
    // The cells of one row by column, in one sorted block: a report holds
    // hundreds of thousands of cells, and a tree node for each made building,
    // writing and freeing a report cost more than its content. References to
    // a row's cells hold until a cell is added to or removed from that row.
    class CellList
    {
    public:
        using value_type = std::pair<int, Cell>;
        using iterator = std::vector<value_type>::iterator;
        using const_iterator = std::vector<value_type>::const_iterator;

        iterator begin() { return m_cells.begin(); }
        iterator end() { return m_cells.end(); }
        const_iterator begin() const { return m_cells.begin(); }
        const_iterator end() const { return m_cells.end(); }
        bool empty() const { return m_cells.empty(); }
        size_t size() const { return m_cells.size(); }
        // The first cell at or right of `column`.
        iterator lower_bound(int column);
        const_iterator lower_bound(int column) const;
        iterator find(int column);
        const_iterator find(int column) const;
        // The cell at `column`, made empty when missing.
        Cell& operator[](int column);
        void erase(int column);
        // Room for `more` cells beyond those held, so a row filled by a
        // block copy is allocated once (the growth stays geometric).
        void reserve_more(size_t more);

    private:
        std::vector<value_type> m_cells;
    };
    struct Row
    {
        double height = 0; // 0: the sheet's default
        int style = 0;     // format of the row's empty cells, 0: none
        bool hidden = false;
        CellList cells;
    };
    // The rows by number, each found by its number at once: a report of a
    // million cells has some 80,000 rows, and looking each up in a tree for
    // every cell written cost more than writing it. Iterates the rows held in
    // order. References to a row hold until it is erased, and iterators while
    // rows are added (a block is copied row by row within one sheet).
    class RowList
    {
    public:
        using value_type = std::pair<const int, Row>;
        template <bool Const> class Iterator
        {
        public:
            using value_type = RowList::value_type;
            using reference = std::conditional_t<Const, const value_type&, value_type&>;
            using pointer = std::conditional_t<Const, const value_type*, value_type*>;
            using difference_type = std::ptrdiff_t;
            using iterator_category = std::forward_iterator_tag;

            Iterator() = default;
            Iterator(const RowList* list, size_t at) : m_list(list), m_at(list->NextHeld(at)) {}
            operator Iterator<true>() const requires(!Const) { return {m_list, m_at}; }
            reference operator*() const { return *m_list->m_slots[m_at]; }
            pointer operator->() const { return m_list->m_slots[m_at].get(); }
            Iterator& operator++()
            {
                m_at = m_list->NextHeld(m_at + 1);
                return *this;
            }
            Iterator operator++(int)
            {
                Iterator was = *this;
                ++*this;
                return was;
            }
            // Every position past the last row is the end, however many
            // rows were added since.
            bool operator==(const Iterator& other) const { return Position() == other.Position(); }

        private:
            friend class RowList;
            size_t Position() const { return m_list ? std::min(m_at, m_list->m_slots.size()) : 0; }
            const RowList* m_list = nullptr;
            size_t m_at = 0;
        };
        using iterator = Iterator<false>;
        using const_iterator = Iterator<true>;

        iterator begin() { return {this, 1}; }
        iterator end() { return {this, m_slots.size()}; }
        const_iterator begin() const { return {this, 1}; }
        const_iterator end() const { return {this, m_slots.size()}; }
        bool empty() const { return m_count == 0; }
        size_t size() const { return m_count; }
        // The first row numbered `row` or more.
        iterator lower_bound(int row) { return {this, size_t(std::max(row, 1))}; }
        const_iterator lower_bound(int row) const { return {this, size_t(std::max(row, 1))}; }
        iterator find(int row);
        const_iterator find(int row) const;
        // The row numbered `row` (1 to the sheet's last), made when missing.
        Row& operator[](int row);
        iterator erase(iterator at);
        void clear();

    private:
        bool Holds(int row) const
        {
            return row >= 1 && size_t(row) < m_slots.size() && m_slots[size_t(row)];
        }
        // The first slot at or after `at` that holds a row; the slot count
        // when none does. Found by the bits, so a gap of many rows is passed
        // 64 at a time.
        size_t NextHeld(size_t at) const;

        // Slot n holds row n; slot 0 stays empty. A bit per slot tells
        // whether it holds a row.
        std::vector<std::unique_ptr<value_type>> m_slots;
        std::vector<uint64_t> m_held;
        size_t m_count = 0;
    };
    struct ColumnRange
    {
        int min = 1, max = 1;
        double width = 0; // 0: the sheet's default
        int style = 0;
        bool hidden = false;
    };

    static constexpr double kDefaultRowHeight = 15.0;
    static constexpr double kDefaultColumnWidth = 8.43;

    CXlsxWorksheet(CXlsxWorkbook& workbook, const std::string& name);
    ~CXlsxWorksheet();

    CXlsxWorkbook& Parent() const { return *m_workbook; }
    const std::string& Name() const { return m_name; }
    // Renames the sheet; throws CXlsxError for a name that is empty, longer
    // than 31 characters, holds one of []:*?/\ or is taken by another sheet.
    void SetName(const std::string& name);
    static bool IsValidName(const std::string& name);

    // Cells (1-based).
    const Cell* FindCell(int row, int column) const;
    Cell& CellAt(int row, int column);
    // Makes room in a row for `more` cells about to be added.
    void ReserveCells(int row, size_t more);
    void EraseCell(int row, int column);
    // The stored value; a number whose format is a date comes back as a Date
    // from Value, as a Number from Value2.
    CXlsxVariant Value(int row, int column) const;
    CXlsxVariant Value2(int row, int column) const;
    // Sets a value and drops any formula; a Date also gets a date format when
    // the cell has none.
    void SetValue(int row, int column, const CXlsxVariant& value);
    int StyleAt(int row, int column) const;
    void SetStyleAt(int row, int column, int style);
    const RowList& Rows() const { return m_rows; }

    double RowHeight(int row) const;
    void SetRowHeight(int row, double points);
    double ColumnWidth(int column) const;
    void SetColumnWidth(int column, double width);
    // The height or width given to the row or column, 0 where it has the default.
    double OwnRowHeight(int row) const;
    double OwnColumnWidth(int column) const;

    const std::vector<CXlsxRect>& MergedAreas() const { return m_merges; }
    // Merges a block; merged areas it overlaps are dropped first.
    void Merge(const CXlsxRect& rect);
    void UnmergeOverlapping(const CXlsxRect& rect);
    // Copies the conditional formats that cover `from` to the same cells
    // moved by (rows, columns) on `target`, whose formats on those cells they
    // replace; formulas move as cell formulas do.
    void CopyConditionalFormats(const CXlsxRect& from, CXlsxWorksheet& target, int rows,
                                int columns) const;
    // Gives the rows and columns of `from` moved by (rows, columns) on
    // `target` the heights and widths this sheet gave them, where the
    // target's are smaller, so a copied block shows as it did here.
    void CopyLayout(const CXlsxRect& from, CXlsxWorksheet& target, int rows, int columns) const;
    // The blocks of the sheet's conditional formats, in sheet order.
    std::vector<std::string> ConditionalFormatRanges() const;
    // The merged area holding a cell, or the cell itself.
    CXlsxRect MergeAreaOf(int row, int column) const;

    // The block from the first to the last cell that holds a value or a
    // format; A1 alone for an empty sheet.
    CXlsxRect UsedRect() const;

    // Object model.
    CXlsxRange Range(const std::string& address);
    CXlsxRange Range(const std::string& from, const std::string& to);
    CXlsxRange Cells();
    CXlsxRange Cells(int row, int column);
    CXlsxRange UsedRange();
    void Activate();
    void SetSelection(const CXlsxRect& rect) { m_selection = rect; }
    const CXlsxRect& Selection() const { return m_selection; }
    // Pastes the application's copied chart at the selected cell.
    void Paste();

    // Charts, numbered from 1 in the order they were added.
    int ChartCount() const { return int(m_charts.size()); }
    CXlsxChartObject ChartObjects(int index);
    CXlsxChart& AddChart(std::unique_ptr<CXlsxChart> chart);
    // Pictures and shapes of the loaded drawing, written back beside the charts.
    CXlsxDrawing::Kept& DrawingKept() { return m_drawingKept; }

    // How the sheet prints.
    CXlsxPageSetup PageSetup();
    // Where the page set-up keeps what the file holds as workbook names.
    struct PrintNames
    {
        bool hasArea = false;
        CXlsxRect area;
        int titleRow1 = 0, titleRow2 = 0; // 0: no title rows
    };
    PrintNames& Print() { return m_print; }
    // The sheet part's element `name`, made in its place when missing.
    pugi::xml_node XmlChild(const char* name);
    pugi::xml_node Xml() const { return m_doc.child("worksheet"); }

    // Package I/O for the workbook.
    void Load(const std::string& xml, const std::string& part, const CXlsxSharedStrings& strings);
    // Writes the sheet part into `out`.
    void Save(CZipPackage::StreamedPart& out, CXlsxSharedStrings& strings, bool selected,
              const std::string& drawingRelId);
    pugi::xml_document& Relationships() { return m_rels; }
    std::string m_partName;

private:
    void LoadCells(const pugi::xml_node& sheetData, const CXlsxSharedStrings& strings,
                   const std::string& part);
    void AppendCellsText(CZipPackage::StreamedPart& part, CXlsxSharedStrings& strings) const;
    // The first column range that ends at or right of `column`.
    std::vector<ColumnRange>::const_iterator FirstColumnRange(int column) const;

    CXlsxWorkbook* m_workbook;
    std::string m_name;
    pugi::xml_document m_doc;
    pugi::xml_document m_rels;
    RowList m_rows;
    // Sorted by column and apart from each other.
    using ColumnRanges = std::vector<ColumnRange>;
    ColumnRanges m_columns;
    std::vector<CXlsxRect> m_merges;
    std::vector<std::unique_ptr<CXlsxChart>> m_charts;
    CXlsxDrawing::Kept m_drawingKept;
    double m_defaultRowHeight = kDefaultRowHeight;
    double m_defaultColumnWidth = kDefaultColumnWidth;
    CXlsxRect m_selection;
    PrintNames m_print;
};
