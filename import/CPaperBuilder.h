#pragma once

#include "import/CExamViewImporter.h"
#include "office/pptx/CPptAppDriver.h"
#include "office/pptx/CPptTable.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CPptDocumentWindow;
class CPptPresentation;
class CPptShape;
class CPptSlide;

// Turns a loaded XML question bank into a new presentation of question
// slides: one slide per question, copied from the question template and
// filled by shape name (title, options, answer, points, mode) with the slide
// tags kept in step; pictures placed on the slide, tables rebuilt as slide
// tables, and a "Teaching Plan" slide for a passage after a question without
// options. One builder serves one import:
//
//     CPaperBuilder builder;
//     builder.SetPresentation(g_pptApp);
//     if (!builder.LoadPaper(xmlPath)) ... string 113
//     int result = builder.BuildPresentation(CResponseApp::GetTempDir(), templatePath);
//     ... 0: string 157, else string 113; the new presentation is the
//     application's active presentation, not yet saved.
class CPaperBuilder
{
public:
    // Questions a built presentation holds: as many as an activity can ask.
    static constexpr int kMaxBuiltQuestions = CExamViewImporter::kMaxQuestions;
    // Bytes of one text written onto a slide: far more than a slide shows,
    // so only a text no teacher wrote is cut (at a character boundary).
    static constexpr size_t kMaxSlideTextBytes = 64 * 1024;

    CPaperBuilder();
    virtual ~CPaperBuilder();
    CPaperBuilder(const CPaperBuilder&) = delete;
    CPaperBuilder& operator=(const CPaperBuilder&) = delete;

    void SetPresentation(CPptAppDriver application);
    void SetPictureFolder(const std::string& folder);
    bool SetTemplatePath(const std::string& path);
    std::string GetTemplatePath() const { return m_templatePath; }
    bool LoadPaper(const std::string& path);
    // 0 when the build ran to its end, non-zero when it failed (the slides
    // made so far stay).
    int BuildPresentation(const std::string& pictureFolder, const std::string& templatePath);

    bool AddPlainQuestionSlide(int unused, const std::string& title, int question);
    bool AddChoiceQuestionSlide(int unused, const std::string& title,
                                const std::vector<std::string>& options, int question);
    bool AddTemplateSlide(int unused, int optionCount);
    bool FillQuestionSlide(const std::string& title, const std::vector<std::string>& options,
                           int question);

    // Slide and shape operations: a failing call shows its message and
    // returns the failure value; the build goes on.
    int GetSlideCount();
    int GetShapeCount(int slide);
    std::string GetShapeName(int slide, int shape);
    std::string GetShapeText(int slide, int shape);
    bool SetShapeText(int slide, int shape, const std::string& text);
    bool SetShapeTextByName(int slide, const std::string& name, const std::string& text);
    int AddTag(int slide, const std::string& name, const std::string& value);
    int AddTagNumber(int slide, const std::string& name, int number);
    int RefreshSlideCount();
    bool AddSlide();
    bool OpenSlide(int slide);
    std::string FindShapeText(int slide, const std::string& name);

    // Pictures and the Teaching Plan slide.
    void LoadPicture(int position, const std::string& boxName, const std::string& file,
                     double width, double height);
    void AddQuestionPicture(int question, int optionCount, int slide);
    bool AddPictureSlide(int childIndex);

    // Tables: every operation with a name works on that table shape of the
    // last slide and does nothing when there is none.
    void AddTable(int question, int optionCount, int slide);
    void CreateTable(int rows, int columns, const std::string& name);
    void PlaceTable(int optionCount, const std::string& name, int table);
    void MoveTable(double x, double y, const std::string& name);
    void SetCellSize(int row, int column, double width, double height, const std::string& name);
    void SetCellText(int row, int column, const std::string& text, const std::string& name);
    void MergeCellWithAbove(int row, int column, const std::string& name);
    // Merges the rows firstRow to lastRow of one column.
    void MergeCells(int firstRow, int column, int lastRow, const std::string& name);
    bool IsMergedAbove(int t, int r, int c) const;
    void MergeRowCells(int row, int firstColumn, int lastColumn, const std::string& name);
    void GetCellPosition(int row, int column, double& left, double& top, const std::string& name);
    void SetTableFontSize(double size, const std::string& name);
    void FitRowsToText(const std::string& name);

    // The template slide for a question: n options (0 counts as 11), P
    // pictures in its text, a table in its text, the height of the first
    // picture, and a tall option picture.
    static int ChooseTemplateSlide(int optionCount, int pictureCount, bool hasTable,
                                   int firstPictureHeight, bool tallChoicePicture);
    // Length of a text for the font-size tables: an ASCII character counts
    // 1, any other 2, as the tables were made for single- and double-byte
    // text.
    static int DisplayLength(const std::string& text);
    static int TitleFontSize(int length);
    static int OptionFontSize(int length);
    static int TeachingPlanFontSize(int length);
    // The answer box text of a question from its bank answer and type code;
    // letters of options beyond the `optionCount` kept on the slide are
    // dropped, as no remote can answer them.
    static std::string AnswerText(const std::string& answer, const std::string& type,
                                  int optionCount);
    // "Single Answer", "Multiple Answer", "Colze Test" or "Short Answer".
    static std::string QuestionMode(const std::string& type);
    // Where a presentation built from `xmlPath` is saved: the same name with
    // the presentation extension.
    static std::string PresentationPathFor(const std::string& xmlPath);

    // Placement of one picture: left, top, width, height in points.
    struct Placement
    {
        double left = 0, top = 0, width = 0, height = 0;
        bool inText = false; // laid into the title box instead
    };
    // The fixed places of a question-text picture p (1-based) of size W x H.
    static Placement PlaceQuestionPicture(int p, int width, int height, int position,
                                          bool hasOptions, bool hasTable);
    // The same on a Teaching Plan slide.
    static Placement PlaceTeachingPlanPicture(int p, int width, int height);

    // The reader, for callers that need more of the bank.
    CExamViewImporter& Reader() { return m_reader; }

private:
    std::shared_ptr<CPptSlide> LastSlide();
    std::shared_ptr<CPptShape> ShapeAt(int slide, int shape);
    std::shared_ptr<CPptShape> TableShape(const std::string& name);
    // The named table when (row, column) is one of its cells.
    std::optional<CPptTable> TableWithCell(const std::string& name, int row, int column);
    void AddPicture(const std::shared_ptr<CPptSlide>& slide, const std::string& file,
                    const Placement& place);
    void PlaceChoicePictures(int question, int option, const std::string& boxName);
    void RebuildSingleOption(int slide);
    void CloseModelPresentation();
    // `text` cut to kMaxSlideTextBytes; a cut is told once, at the end.
    std::string SlideText(std::string text);

    int m_ownsApplication = 0;
    std::array<std::string, 10> m_itemNames;
    std::array<std::pair<int, int>, 11> m_choicePictureSizes{};
    std::array<std::pair<int, int>, 11> m_questionPictureSizes{};
    std::string m_pictureFolder;
    CPptAppDriver m_application;
    bool m_hasApplication = false;
    CExamViewImporter m_reader;
    int m_tallChoicePicture = 0;
    std::shared_ptr<CPptDocumentWindow> m_window;
    std::shared_ptr<CPptPresentation> m_presentation;
    std::string m_templatePath;
    int m_firstSlide = 1;
    int m_slideCount = 0;
    // The question being built, for the operations that choose by it.
    int m_optionCount = 0;
    // The template, opened when a one-option question needs its option box
    // rebuilt on a slide that has none.
    std::shared_ptr<CPptPresentation> m_modelPresentation;
    // A picture of this import could not be placed: told once, at the end.
    bool m_pictureFailed = false;
    // A text of this import was cut.
    bool m_textCut = false;
};
