#pragma once

#include <filesystem>
#include <memory>
#include <string>

class CXlsxWorkbook;

// Makes a workbook from its description: an XML file that lists the sheets,
// named cell formats, cell values, column widths, row heights, merged areas
// and charts. The shipped workbook templates are made this way at build time.
//
//   <workbook file="Systems/module/Exam_310.xltx">
//     <style name="head" bold="1" fill="#D9D9D9" border="thin" align="center"
//            numFmt="0.00%" size="12" color="#FF0000" font="Arial" wrap="1"/>
//     <sheet name="MAIN">
//       <column from="A" to="C" width="14"/>
//       <row at="A1" style="head" height="18"><v>Name</v><n>3.5</n></row>
//       <format ref="A2:C2" style="head"/>
//       <merge ref="A1:C1"/>
//       <page orientation="landscape" wide="1" tall="0" area="A1:K30" titles="1:5"/>
//       <chart from="J7" to="Q21" type="54" values="I10:I15" categories="A10:A15"
//              title="Answers" legend="0" vary="1"/>
//     </sheet>
//   </workbook>
//
// Styles add up: a <format> or <row> applies its style on top of the cells'
// own. Colours are "#RRGGBB". <page> fits the sheet to pages `wide` by
// `tall` (0: as many as it takes), with its print area and title rows.
class CXlsxTemplateBuilder
{
public:
    // Builds the workbook; throws CXlsxError naming the description and the
    // element at fault.
    static std::unique_ptr<CXlsxWorkbook> Build(const std::string& description,
                                                const std::string& name);
    // The output path the description names (relative to the install folder).
    static std::string OutputName(const std::string& description, const std::string& name);
    // Builds every description file given and writes each below `installDir`.
    static void BuildFile(const std::filesystem::path& description,
                          const std::filesystem::path& installDir);
};
