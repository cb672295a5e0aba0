// Draws the preview pictures of the report kinds from the built templates:
//   bunto-mkpreview INSTALL_DIR
#include "office/xlsx/CXlsxPreview.h"
#include "office/xlsx/CXlsxWorkbook.h"

#include <exception>
#include <filesystem>
#include <iostream>

namespace
{

// Picture name, the template it shows and how many columns.
struct Preview
{
    // File name inside Systems/Pictures; it must match the spelling here exactly where file names
    // are case-sensitive, and the endings vary between .JPG and .jpg.
    const char* picture;
    const char* workbook;
    int columns;
};

// Several pictures may share one template: the plain and the 2007 picture of the question report
// both come from "Results by question report_S.xltx" with 17 columns, so a change to that template
// alters both.
const Preview kPreviews[] = {
    {"Results by question in group mode.JPG", "Results by question in group mode.xltx", 10},
    {"Results by question report.JPG", "Results by question report_S.xltx", 17},
    {"Results by question report2007.JPG", "Results by question report_S.xltx", 17},
    {"Results by question report(no graphics).jpg", "Results by question report_NGS.xltx", 11},
    {"Results by question type.jpg", "Results by question report_NS.xltx", 17},
    {"Results by question type2007.jpg", "Results by question report_NS.xltx", 17},
    {"Results By Participants' Responses.jpg", "Results By Participants' Responses.xltx", 12},
    {"Results By Participants' Scores.jpg", "Results By Participants' Scores.xltx", 10},
    {"Results by question in rush.jpg", "Results of rush.xltx", 9},
    {"Results of elimination.jpg", "Results of elimination.xltx", 9},
    {"Results of Grade.jpg", "Results of Survey.xltx", 9},
    {"Results of vote.jpg", "Results of vote.xltx", 9},
    {"Results of handraise.jpg", "Results of handraise.xltx", 9},
    {"Results by roll call.jpg", "Results by roll call.xltx", 10},
};

// The picture frame of the reports dialog is 194 x 134 dialog units.
constexpr int kWidth = 388;
// Both sizes are two pixels to the dialog unit, 2 * 194 = 388 and 2 * 134 = 268, which keeps the
// frame's proportions.
constexpr int kHeight = 268;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: bunto-mkpreview INSTALL_DIR\n";
        return 2;
    }
    // An exception ends the run at the entry that raised it; pictures saved before it stay on disk
    // and later ones are not drawn.
    try
    {
        const std::filesystem::path install = argv[1];
        const auto pictures = install / "Systems/Pictures";
        // An existing folder is no error here, so the tool can run again over the same install
        // folder.
        std::filesystem::create_directories(pictures);
        CXlsxPreview::SaveJpeg(CXlsxPreview::Blank(kWidth, kHeight, "Select a report"),
                               pictures / "Default.JPG");
        for (const Preview& p : kPreviews)
        {
            // The workbook is opened afresh for each entry, even when the one before used the same
            // template.
            auto book = CXlsxWorkbook::Open(install / "Systems/module" / p.workbook);
            CXlsxPreview::SaveJpeg(
                CXlsxPreview::Render(book->Worksheets(1), kWidth, kHeight, p.columns),
                pictures / p.picture);
        }
    }
    catch (const std::exception& e)
    {
        std::cerr << "bunto-mkpreview: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
