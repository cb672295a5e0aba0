/*
 * Builds the stock presentations entirely in code and saves them under an install directory.
 * WriteAll picks the paths, and each writer opens its own new presentation, appends slides through
 * QuestionSlide or TeachingPlanSlide where it needs them, and ends in SaveAndClose. A question
 * slide gets its title, then its option rows placed by an OptionArea, then its hidden property
 * boxes. The shape names given here are how the question slide markup is found again, so renaming
 * one breaks whatever reads it. The writers share no state and could run in any order, but the
 * slide order inside a file follows the order of the calls.
 */
#include "authoring/CShippedPresentations.h"

#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptSlide.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

// Ten entries, so AddOptions may be asked for at most ten options unless the caller supplies texts
// for those beyond.
const char* const kDefaultOptionTexts[] = {"Option A", "Option B", "Option C", "Option D",
                                           "Option E", "Option F", "Option G", "Option H",
                                           "Option I", "Option J"};

// How the options of one layout slide stand.
struct OptionArea
{
    double top = 200;    // first option row
    // Only a limit: rows are at most 60 high, so two rows starting at 190 end at 310, well above
    // it.
    double bottom = 500; // below the last row
    // Must be at least 1, since AddOptions divides by it.
    int columns = 1;
    double left = 72;
    double width = 576; // of all columns together
};

// Whoever takes a presentation from here must finish with SaveAndClose, which both writes it and
// closes it.
std::shared_ptr<CPptPresentation> NewPresentation()
{
    return CPptApplication::Connect()->GetPresentations().Add(0);
}

// Sizes are in the same units as the slide positions. The box is returned so that a caller can
// style it further, as AddTitle does.
std::shared_ptr<CPptShape> AddText(CPptShapes& shapes, const std::string& name, double left,
                                   double top, double width, double height, const std::string& text,
                                   double size)
{
    std::shared_ptr<CPptShape> box = shapes.AddTextbox(1, left, top, width, height);
    box->SetName(name);
    // Automatic sizing goes off before the width and height are set again, so the box keeps the
    // requested size however long its text is.
    box->GetTextFrame().SetAutoSize(0);
    box->SetWidth(width);
    box->SetHeight(height);
    CPptTextRange range = box->GetTextFrame().GetTextRange();
    range.SetText(text);
    range.SetFontSize(size);
    return box;
}

// With the default height the title spans 84 to 174, which clears options starting at 180 or 190.
// Taller titles are for slides without options, where nothing stands below.
void AddTitle(CPptShapes& shapes, const std::string& text, double height = 90)
{
    std::shared_ptr<CPptShape> title = AddText(shapes, "Qu_Title", 72, 84, 594, height, text, 20);
    title->SetFillTransparency(1.0);
}

// The hidden property boxes with the values a new question starts from.
void AddPropertyBoxes(CPptShapes& shapes, const std::string& mode)
{
    const std::pair<const char*, std::string> boxes[] = {
        {"mode", mode},          {"mark", "10"},
        {"time", "30"},          {"level", "Uncertain"},
        {"deducemark", "10"},    {"rushtime", "30"},
        {"answer", "nocorrect"}, {"activity_mode", "Testing ---> Normal Quiz"}};
    for (const auto& [name, value] : boxes)
    {
        std::shared_ptr<CPptShape> box = shapes.AddTextbox(1, 138, 222, 366, 36);
        box->SetName(name);
        box->SetVisible(0);
        box->GetTextFrame().GetTextRange().SetText(value);
    }
    // All ten weight boxes are written whatever the option count, so a slide whose options are
    // later changed already has one for each letter. They start at 0.00, unlike the 10.00 of a
    // question added in the editor.
    for (char letter = 'A'; letter <= 'J'; ++letter)
    {
        std::shared_ptr<CPptShape> box = shapes.AddTextbox(1, 138, 222, 366, 36);
        box->SetName(std::string("Survey") + letter);
        box->SetVisible(0);
        box->GetTextFrame().GetTextRange().SetText("0.00");
    }
}

// Option boxes "OptionA".. with a round marker in front of each; texts
// from `texts` or the defaults.
void AddOptions(CPptShapes& shapes, int count, const OptionArea& area,
                const std::vector<std::string>& texts = {})
{
    if (count <= 0)
        return;
    // Rounds up, so an uneven count leaves the last column shorter: 7 options in 2 columns give 4
    // rows, A to D on the left and E to G on the right.
    int rows = (count + area.columns - 1) / area.columns;
    // Rows shrink only when they would not fit. With the area from 190 to 500, 5 rows could take
    // 62 each and are held to 60, while 10 rows get 31.
    double rowHeight = std::min(60.0, (area.bottom - area.top) / rows);
    double columnWidth = area.width / area.columns;
    int marker = 1;
    for (int n = 0; n < count; ++n)
    {
        // Fills a column from top to bottom before starting the next, so the letters read
        // downwards and not across.
        int column = n / rows, row = n % rows;
        double left = area.left + column * columnWidth;
        double top = area.top + row * rowHeight;
        // Stays 4 below the row height so that markers in neighbouring rows do not touch: a row of
        // 31 gives a marker of 27, a row of 60 the full 28.
        double markerSize = std::min(28.0, rowHeight - 4);
        // The extra 2 upwards centres the marker on the text box, which is 4 shorter than the row.
        // In a row of 60 the marker starts at 14 and is 28 high, so its middle is at 28, as is
        // that of the 56 high box.
        std::shared_ptr<CPptShape> oval = shapes.AddShape(
            9, left, top + (rowHeight - markerSize) / 2 - 2, markerSize, markerSize);
        oval->SetName("Oval" + std::to_string(marker));
        // Markers carry odd numbers only: Oval1 for A, Oval3 for B, Oval5 for C.
        marker += 2;
        // A light tint behind a dark letter: rebuilt options are pasted
        // with no fill at all, and the letter must still read on the slide.
        oval->SetFillTransparency(0.75);
        std::string letter(1, static_cast<char>('A' + n));
        CPptTextRange ovalText = oval->GetTextFrame().GetTextRange();
        ovalText.SetText(letter);
        ovalText.SetFontSize(std::max(10.0, markerSize / 2));
        ovalText.SetFontColor(0x1F3864);
        // A list shorter than the option count is completed from the defaults, so two texts for
        // three options leave the third as "Option C".
        std::string text = n < static_cast<int>(texts.size()) ? texts[n] : kDefaultOptionTexts[n];
        // Leaves 6 between marker and text and 6 before the next column. With 288 wide columns
        // from 72, the text runs from 106 to 354 and the next column starts at 360.
        AddText(shapes, "Option" + letter, left + markerSize + 6, top,
                columnWidth - markerSize - 12, rowHeight - 4, text, 20);
    }
}

// Slide positions count from 1, so count + 1 appends at the end.
std::shared_ptr<CPptSlide> AddSlide(const std::shared_ptr<CPptPresentation>& presentation,
                                    const std::string& name)
{
    CPptSlides slides = presentation->GetSlides();
    std::shared_ptr<CPptSlide> slide = slides.Add(slides.GetCount() + 1, 12);
    slide->SetName(name);
    return slide;
}

// The mode ends up in the hidden "mode" box and has no effect on the layout. An option count of 0
// gives a slide with title and property boxes only.
void QuestionSlide(const std::shared_ptr<CPptPresentation>& presentation, const std::string& name,
                   int options, const OptionArea& area, const std::string& title,
                   const std::vector<std::string>& texts = {}, double titleHeight = 90,
                   const std::string& mode = "Single Answer")
{
    std::shared_ptr<CPptSlide> slide = AddSlide(presentation, name);
    CPptShapes shapes = slide->GetShapes();
    AddTitle(shapes, title, titleHeight);
    AddOptions(shapes, options, area, texts);
    AddPropertyBoxes(shapes, mode);
}

// A slide that is no question: a large title and "Teaching Plan" as mode.
void TeachingPlanSlide(const std::shared_ptr<CPptPresentation>& presentation,
                       const std::string& name, const std::string& title)
{
    CPptShapes shapes = AddSlide(presentation, name)->GetShapes();
    AddTitle(shapes, title, 200);
    AddPropertyBoxes(shapes, "Teaching Plan");
}

void SaveAndClose(const std::shared_ptr<CPptPresentation>& presentation,
                  const std::filesystem::path& file)
{
    // Creates the whole chain of missing folders and accepts existing ones, so no writer has to
    // prepare its target directory.
    std::filesystem::create_directories(file.parent_path());
    presentation->SaveAs(file.string());
    presentation->Close();
}

std::string Plural(int n, const char* what)
{
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

} // namespace

// Slide n is named "Layout n" because the loops append without gaps. Adding a layout in the middle
// would shift every later position away from its name.
void CShippedPresentations::WriteOptionLayouts(const std::filesystem::path& file)
{
    std::shared_ptr<CPptPresentation> presentation = NewPresentation();
    // 1-11: the plain layouts; options fill the lower slide.
    for (int n = 1; n <= 11; ++n)
    {
        // The last layout of each of the three runs, 11, 21 and 31, has no options. Only 11 also
        // gets the tall title.
        int options = n == 11 ? 0 : n;
        OptionArea area;
        area.top = 190;
        area.columns = options > 5 ? 2 : 1;
        QuestionSlide(presentation, "Layout " + std::to_string(n), options, area, "Question text",
                      {}, n == 11 ? 300 : 90);
    }
    // 12-21: the question text holds a picture or table at the right, so the
    // options keep to the left half.
    for (int n = 12; n <= 21; ++n)
    {
        // Layouts 12 to 20 carry 2 to 10 options. They stay in one column, so ten options come
        // down to rows of 31.
        int options = n == 21 ? 0 : n - 10;
        OptionArea area;
        area.top = 190;
        area.width = 300;
        area.columns = 1;
        QuestionSlide(presentation, "Layout " + std::to_string(n), options, area, "Question text");
    }
    // 22-31: option pictures taller than a text line: fewer, higher rows.
    for (int n = 22; n <= 31; ++n)
    {
        int options = n == 31 ? 0 : n - 20;
        OptionArea area;
        area.top = 180;
        area.bottom = 530;
        area.columns = options > 2 ? 2 : 1;
        QuestionSlide(presentation, "Layout " + std::to_string(n), options, area, "Question text");
    }
    // 32: an information slide.
    TeachingPlanSlide(presentation, "Teaching Plan", "Teaching plan");
    SaveAndClose(presentation, file);
}

void CShippedPresentations::WriteSystemTemplate(const std::filesystem::path& file)
{
    std::shared_ptr<CPptPresentation> presentation = NewPresentation();
    OptionArea area;
    area.top = 190;
    QuestionSlide(presentation, "Single Answer 4 Options", 4, area, "Question text");
    QuestionSlide(presentation, "True or False", 2, area, "Statement", {"True", "False"});
    // The area is shared by the slides of this file, so this applies to all question slides from
    // here on; the two above must be added first.
    area.columns = 2;
    QuestionSlide(presentation, "Single Answer 6 Options", 6, area, "Question text");
    // The question type a teacher gets is the one the slide's name promises.
    QuestionSlide(presentation, "Multiple Answer 8 Options", 8, area, "Question text", {}, 90,
                  "Multiple Answer");
    QuestionSlide(presentation, "Short Answer", 0, area, "Question text", {}, 300, "Short Answer");
    TeachingPlanSlide(presentation, "Teaching Plan", "Teaching plan");
    SaveAndClose(presentation, file);
}

void CShippedPresentations::WriteSpecialModel(const std::filesystem::path& file)
{
    std::shared_ptr<CPptPresentation> presentation = NewPresentation();
    OptionArea area;
    area.top = 190;
    QuestionSlide(presentation, "Yes or No", 2, area, "Question", {"Yes", "No"});
    QuestionSlide(presentation, "Voting", 4, area, "Vote",
                  {"Candidate 1", "Candidate 2", "Candidate 3", "Candidate 4"});
    QuestionSlide(presentation, "True or False", 2, area, "Statement", {"True", "False"});
    QuestionSlide(presentation, "Rating", 3, area, "How was it?", {"Good", "Fair", "Poor"});
    QuestionSlide(presentation, "Likert Scale", 5, area, "Statement",
                  {"Strongly agree", "Agree", "Neutral", "Disagree", "Strongly disagree"});
    SaveAndClose(presentation, file);
}

void CShippedPresentations::WriteStandardModel(const std::filesystem::path& file)
{
    struct Layout
    {
        int options;
        int columns;
        const char* name;
    };
    const Layout layouts[] = {{2, 1, "2 Selections 1 Column"},   {2, 2, "2 Selections 2 Columns"},
                              {2, 2, "2 Selections 2 Pictures"}, {3, 1, "3 Selections 1 Column"},
                              {4, 1, "4 Selections 1 Column"},   {4, 2, "4 Selections 2 Columns"},
                              {5, 1, "5 Selections 1 Column"},   {6, 1, "6 Selections 1 Column"},
                              {6, 2, "6 Selections 2 Columns"}};
    std::shared_ptr<CPptPresentation> presentation = NewPresentation();
    for (const Layout& layout : layouts)
    {
        OptionArea area;
        // The picture layout is told apart by its name alone, as its counts equal those of the
        // entry before it. Starting at 380 leaves free space between the title and the single row
        // of options.
        area.top = std::string(layout.name).find("Pictures") != std::string::npos ? 380 : 190;
        area.columns = layout.columns;
        QuestionSlide(presentation, layout.name, layout.options, area, "Question text");
    }
    SaveAndClose(presentation, file);
}

void CShippedPresentations::WriteMorvaModel(const std::filesystem::path& file)
{
    std::shared_ptr<CPptPresentation> presentation = NewPresentation();
    for (int n = 1; n <= 5; ++n)
    {
        OptionArea area;
        area.top = 190;
        QuestionSlide(presentation, Plural(n, "Selection") + " 1 Column", n, area, "Question text");
    }
    // The list goes on from five options to seven, so from here the slide position no longer
    // equals the option count: seven options are on slide 6. Seven in one column get rows of about
    // 49.
    const std::pair<int, int> more[] = {{7, 1}, {8, 2}, {9, 2}, {10, 2}};
    for (auto [options, columns] : more)
    {
        OptionArea area;
        area.top = 180;
        area.bottom = 525;
        area.columns = columns;
        QuestionSlide(presentation,
                      Plural(options, "Selection") + (columns == 1 ? " 1 Column" : " 2 Columns"),
                      options, area, "Question text");
    }
    SaveAndClose(presentation, file);
}

void CShippedPresentations::WriteBlankFile(const std::filesystem::path& file)
{
    SaveAndClose(NewPresentation(), file);
}

// The title serves both as the slide's name and as its visible text.
void CShippedPresentations::WriteTitledFile(const std::filesystem::path& file,
                                            const std::string& title)
{
    std::shared_ptr<CPptPresentation> presentation = NewPresentation();
    TeachingPlanSlide(presentation, title, title);
    SaveAndClose(presentation, file);
}

void CShippedPresentations::WriteAll(const std::filesystem::path& installDir)
{
    std::filesystem::path module = installDir / "Systems" / "module";
    std::filesystem::path paper = installDir / "Systems" / "paper_base";
    WriteOptionLayouts(module / "Morva_model2.potx");
    WriteSystemTemplate(module / "System_Template.potx");
    WriteSpecialModel(module / "special_model.potx");
    WriteStandardModel(module / "standard_model.potx");
    WriteMorvaModel(module / "Morva_model.potx");
    WriteBlankFile(module / "blank_file.pptx");
    WriteTitledFile(paper / "Rollcall.pptx", "Roll Call");
    WriteTitledFile(paper / "Grouping.pptx", "Quick Grouping");
    WriteTitledFile(paper / "lib quiz.pptx", "Lib Quiz");
}
