#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <unordered_map>
#include <vector>

// The style sheet of a workbook (xl/styles.xml): fonts, fills, borders,
// number formats and the cell formats (xf records) that combine them. A cell
// refers to a cell format by index. Records are kept as their XML text, so
// a format copied from another workbook or edited by the object model keeps
// every attribute it had; equal records are shared.
class CXlsxStyles
{
public:
    // One cell format with its parts written out in full, independent of the
    // workbook it came from.
    struct Format
    {
        std::string font;       // <font> element
        std::string fill;       // <fill> element
        std::string border;     // <border> element
        std::string numFmt;     // format code ("General", "0.00%")
        std::string alignment;  // <alignment> element or empty
        std::string protection; // <protection> element or empty
        int xfId = 0;           // named cell style of this workbook
        bool operator==(const Format&) const = default;
    };

    // The styles of a new workbook: Calibri 11, no fill, no border, General.
    CXlsxStyles();

    void Load(const std::string& xml, const std::string& part);
    std::string Save();

    size_t Count() const { return m_xfs.size(); }
    // The cell format at `xf` (index 0 for an index out of range).
    Format Get(int xf) const;

    // What the object model reads of the font, the fill and the border of
    // cell format `xf`. Each record is read once, when it is loaded or made,
    // so a read costs the same however long the record's markup is.
    struct FontLook
    {
        bool bold = false, italic = false, underline = false;
        double size = 0;    // points; 0 when the font names no size
        uint32_t color = 0; // COLORREF; black when the font names no colour
        std::string name;
        // The size, or `none` where the font names no size.
        double Points(double none = 11) const { return size > 0 ? size : none; }
        static FontLook Of(const pugi::xml_node& font);
    };
    struct FillLook
    {
        static constexpr uint32_t kNone = 0xFFFFFF;
        uint32_t color = kNone; // COLORREF of the pattern; white when there is none
        bool solid = false;
        static FillLook Of(const pugi::xml_node& fill);
    };
    const FontLook& FontOf(int xf) const;
    const FillLook& FillOf(int xf) const;
    // Whether the border draws a line on any side.
    bool HasLines(int xf) const;
    bool WrapsText(int xf) const;

    // The index of a cell format equal to `format`, added when new.
    int Intern(const Format& format);
    // Format `xf` of another workbook's styles as a format of this one (its
    // named style left behind: that belongs to the other workbook). The
    // result is remembered per style sheet and format, as formats never
    // change once made: a report copies its template's blocks thousands of
    // times.
    int Import(const CXlsxStyles& from, int xf);
    // Applies `edit` to the element `root` ("font", "fill", "border",
    // "alignment") of cell format `xf` and returns the index of the result.
    // Edits given the same non-empty `same` text change a format alike, so
    // the result for a format is worked out once: a report colours tens of
    // thousands of cells with a few formats.
    int Edit(int xf, const char* root, const std::function<void(pugi::xml_node)>& edit,
             const std::string& same = {});
    int WithNumberFormat(int xf, const std::string& code);
    // The differential format (<dxf>) at `id` that conditional formats use,
    // as text; empty when there is none.
    std::string DxfText(int id) const;
    // The index of a differential format equal to `xml`, added when new.
    int AddDxf(const std::string& xml);

    std::string NumberFormatCode(int xf) const;
    bool IsDateFormat(int xf) const;
    static bool IsDateCode(const std::string& code);
    static std::string BuiltinCode(int id);

    // COLORREF (0x00BBGGRR) to the ARGB text of the file ("FFRRGGBB"), and back.
    static std::string ArgbFromColorref(uint32_t colorref);
    static uint32_t ColorrefFromArgb(const std::string& argb);
    // The COLORREF of a <color>/<fgColor> element: rgb, or an indexed
    // palette entry; `def` for theme colours and anything else.
    static uint32_t ColorrefOf(const pugi::xml_node& color, uint32_t def);

private:
    struct Xf
    {
        int numFmtId = 0, fontId = 0, fillId = 0, borderId = 0, xfId = 0;
        std::string alignment, protection;
        bool wraps = false; // read from `alignment`
    };
    struct BorderLook
    {
        bool lines = false;
        static BorderLook Of(const pugi::xml_node& border);
    };
    // A list of records with a lookup from text to index, and what each
    // record looks like (a FontLook, FillLook or BorderLook).
    template <class Look> struct Pool
    {
        std::vector<std::string> items;
        std::unordered_map<std::string, int> index;
        std::vector<Look> looks;
        // The children `item` of `list`, duplicates kept by position.
        void Load(const pugi::xml_node& list, const char* item);
        int Add(const std::string& xml);
        const std::string& At(int i) const;
        const Look& LookAt(int i) const;
    };

    int NumFmtId(const std::string& code);
    static std::string XfKey(const Xf& xf);
    const Xf& XfAt(int xf) const; // format 0 for an index out of range

    pugi::xml_document m_doc;
    Pool<FontLook> m_fonts;
    Pool<FillLook> m_fills;
    Pool<BorderLook> m_borders;
    std::map<int, std::string> m_numFmts; // custom codes by id
    std::vector<Xf> m_xfs;
    std::unordered_map<std::string, int> m_xfIndex;
    // Results of Edit by format, root and `same` text (formats never change
    // once made, so a result stays right).
    std::unordered_map<std::string, int> m_edits;
    // Names this style sheet's formats in the memory of Import (renewed
    // when it is loaded), and that memory: the result by source and format.
    uint64_t m_serial = 0;
    std::unordered_map<uint64_t, int> m_imports;
};
