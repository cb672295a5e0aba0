/*
 * Turns a loaded question bank into a presentation with a slide for each question, copied from a
 * numbered layout in a template file. The bank is read with LoadPaper first; BuildPresentation
 * then takes the questions in order, picks a layout from the options, pictures and table, and
 * fills the copied slide by looking up its shapes by name. The filling code works on the last
 * slide, so a question must be finished before the next slide is added. Texts and sizes come from
 * m_reader, while pictures pass through files in a temporary folder. Most presentation errors are
 * shown or noted in a flag so that the remaining questions are still built.
 */
#include "import/CPaperBuilder.h"

#include "app/CommonUtils.h"
#include "authoring/CQuestionSlideModel.h"
#include "office/drawing/CPlainTextLayout.h"
#include "office/package/COfficeXml.h"
#include "office/package/TextCase.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptDocumentWindow.h"
#include "office/pptx/CPptError.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptSlide.h"
#include "res/StringTable.h"
#include "ui/CUiService.h"

#include <wx/defs.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdlib.h>

namespace
{

const char kCaption[] = "Velm Bunto";
const char kTemplateSlideFailed[] = "Unable to add a template slide.";
// AddPictureSlide copies this template slide. It lies just past the numbers ChooseTemplateSlide
// can give for 0 to 10 options, which end at 31.
constexpr int kTeachingPlanSlide = 32;
const char kTextCut[] = "A text of the bank was too long for a slide; only its beginning was kept.";

void Tell(const std::string& text)
{
    CUiService::MessageCaption(text, kCaption, wxOK | wxICON_INFORMATION);
}

// Runs one presentation call; a failure shows `message` and gives
// `failure`, and the build goes on.
template <class T, class Call> T Guarded(const char* message, T failure, Call&& call)
{
    // Only CPptError is turned into a message here. Anything else thrown by the call passes
    // through to the caller.
    try
    {
        return call();
    }
    catch (const CPptError&)
    {
        Tell(message);
        return failure;
    }
}

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    // The length is tested first, so a text shorter than the prefix is simply no match.
    std::string p(prefix);
    return text.size() >= p.size() && EqualNoCase(text.substr(0, p.size()), p);
}

// The first code point of a UTF-8 text.
std::string FirstCharacter(const std::string& text)
{
    if (text.empty())
        return {};
    size_t end = 1;
    // Bytes of the form 10xxxxxx continue a character. For a text starting with the two bytes C3
    // A9, end moves from 1 to 2 and both bytes are returned together.
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        ++end;
    return text.substr(0, end);
}

} // namespace

CPaperBuilder::CPaperBuilder()
{
    for (int i = 0; i < 10; ++i)
    {
        char name[16];
        // Gives Item_A to Item_J, the tag names under which FillQuestionSlide stores the option
        // texts. Index 0 belongs to option 1.
        std::snprintf(name, sizeof name, "Item_%c", 'A' + i);
        m_itemNames[i] = name;
    }
}

CPaperBuilder::~CPaperBuilder()
{
    // The built presentation stays open for the caller; only the template
    // opened for option layouts is ours to close.
    CloseModelPresentation();
}

// An application handed over here keeps BuildPresentation from connecting to one itself.
void CPaperBuilder::SetPresentation(CPptAppDriver application)
{
    m_application = std::move(application);
    m_hasApplication = true;
}

void CPaperBuilder::SetPictureFolder(const std::string& folder)
{
    m_pictureFolder = folder;
    // File names are appended to this folder without a separator, so it must end in a slash. An
    // empty folder stays empty, which AddPicture takes to mean that there are no picture files.
    if (!m_pictureFolder.empty() && m_pictureFolder.back() != '/')
        m_pictureFolder += '/';
    m_reader.SetOutputFolder(m_pictureFolder);
}

// The path is stored without being opened. A wrong one shows up only when a slide is inserted from
// it, as a failure message from AddTemplateSlide.
bool CPaperBuilder::SetTemplatePath(const std::string& path)
{
    m_templatePath = path;
    return true;
}

// Must come before BuildPresentation, which takes every question from this reader.
bool CPaperBuilder::LoadPaper(const std::string& path)
{
    return m_reader.Load(path);
}

// Returns 1 when an exception stops the build and 0 when the loop runs to its end. Cut texts,
// pictures left out and questions beyond the limit still give 0; they are only reported in
// messages.
int CPaperBuilder::BuildPresentation(const std::string& pictureFolder,
                                     const std::string& templatePath)
{
    // The pictures go into a folder of our own inside the given one: the
    // shared temporary folder is writable by everyone, and fixed file names
    // there could be prepared by another user. The pictures are copied into
    // the presentation, so the folder goes when the build ends.
    std::string base = pictureFolder;
    if (!base.empty() && base.back() != '/')
        base += '/';
    std::string privateFolder = base + "bunto-import-XXXXXX";
    // mkdtemp replaces the six X characters in the string itself and creates the folder for the
    // current user alone. On failure the name is cleared, which turns pictures off and leaves
    // RemoveFolder nothing to delete.
    if (!::mkdtemp(privateFolder.data()))
        privateFolder.clear();
    // Deletes the folder on both ways out of the function, the early return after an exception
    // included. It refers to privateFolder, which is declared earlier and so outlives it. The
    // error_code form keeps a failed delete from throwing out of the destructor.
    struct RemoveFolder
    {
        const std::string& path;
        ~RemoveFolder()
        {
            std::error_code ec;
            if (!path.empty())
                std::filesystem::remove_all(path, ec);
        }
    } removeFolder{privateFolder};
    m_pictureFailed = false;
    m_textCut = false;
    bool questionsLeft = false;
    try
    {
        // Without a folder of our own no picture is written.
        SetPictureFolder(privateFolder.empty() ? std::string() : privateFolder + "/");
        // The application is connected only when SetPresentation supplied none. Only an
        // application connected here is made visible; one passed in keeps the state its owner gave
        // it.
        if (!m_hasApplication)
        {
            m_application.Connect();
            m_hasApplication = true;
            m_ownsApplication = 1;
        }
        if (m_ownsApplication)
            m_application->SetVisible(1);
        SetTemplatePath(templatePath);
        m_application->GetPresentations().Add(-1);

        // A slide for a question beyond what an activity holds would never
        // be asked: the rest of the bank is left, and the teacher told.
        const int count = std::min(m_reader.GetQuestionCount(), kMaxBuiltQuestions);
        questionsLeft = m_reader.GetQuestionCount() > count;
        for (int i = 1; i <= count; ++i)
        {
            std::string type = m_reader.GetQuestionType(i);
            // The number becomes part of the text in the title box, so a character position in
            // that box counts it too: "7. " takes 3 characters and "12. " takes 4. The reader is
            // given this length before the title is asked for.
            std::string prefix = std::to_string(i) + ". ";
            m_reader.m_titlePrefixLength = static_cast<int>(prefix.size());
            std::string title = prefix + SlideText(m_reader.GetTitle(i));
            // These values describe one question. Left over from the question before, the tall
            // flag would make AddTemplateSlide choose the wrong layout.
            m_tallChoicePicture = 0;
            m_choicePictureSizes.fill({0, 0});
            std::vector<std::string> options;
            // True/false questions get two fixed options in place of any choices in the bank. The
            // order matters: AnswerText answers "A" for true and "B" for false.
            if (type == "tf" || type == "mtf")
            {
                options = {"TRUE", "FALSE"};
                m_reader.ClearChoicePicture(1, i);
                m_reader.ClearChoicePicture(2, i);
            }
            else
            {
                // Choices beyond kMaxChoices are dropped. Option numbers start at 1 here and in
                // m_choicePictureSizes, whereas the options vector starts at 0.
                int choices = std::min(m_reader.GetChoiceCount(i), CExamViewImporter::kMaxChoices);
                for (int j = 1; j <= choices; ++j)
                {
                    options.push_back(SlideText(m_reader.GetChoiceText(j, i)));
                    if (!m_reader.ChoiceHasPicture(j, i))
                        continue;
                    m_reader.SaveChoicePictures(i, std::string("Option") +
                                                       static_cast<char>('A' + j - 1));
                    m_choicePictureSizes[j] = {m_reader.GetChoicePictureWidth(j, 1),
                                               m_reader.GetChoicePictureHeight(j, 1)};
                    // One first picture higher than 80 is enough to move the whole question to the
                    // layouts for tall option pictures. A height of exactly 80 does not count.
                    if (m_choicePictureSizes[j].second > 80)
                        m_tallChoicePicture = 1;
                }
            }
            // The option list decides the kind of slide, not the type. Only a question without
            // options can be followed by a teaching plan slide, and an item index of 0 means there
            // is none to add.
            if (!options.empty())
                AddChoiceQuestionSlide(1, title, options, i);
            else
            {
                AddPlainQuestionSlide(1, title, i);
                if (int item = m_reader.GetFollowingItemIndex(i))
                    AddPictureSlide(item);
            }
        }
    }
    catch (const std::exception&)
    {
        // Slides built before the exception stay in the open presentation, and the closing
        // messages below are skipped.
        CloseModelPresentation();
        return 1;
    }
    CloseModelPresentation();
    // The messages wait until all slides are done, so a bank with many long texts or bad pictures
    // gives one message of each kind instead of one per question.
    if (questionsLeft)
        Tell(CStringTable::Load(IDS_TOO_MANY_QUESTIONS));
    if (m_textCut)
        Tell(kTextCut);
    if (m_pictureFailed)
        Tell("Error loading picture.");
    return 0;
}

// The result is true even when no slide could be added; AddTemplateSlide has already told the user
// by then.
bool CPaperBuilder::AddPlainQuestionSlide(int, const std::string& title, int question)
{
    m_optionCount = 0;
    // Without its own slide the question would overwrite the one before.
    if (AddTemplateSlide(1, 0))
        FillQuestionSlide(title, {}, question);
    return true;
}

// Ten is the number of names in m_itemNames, which FillQuestionSlide indexes by option. A longer
// list is refused before a slide is added.
bool CPaperBuilder::AddChoiceQuestionSlide(int, const std::string& title,
                                           const std::vector<std::string>& options, int question)
{
    if (options.size() > 10)
        return false;
    m_optionCount = static_cast<int>(options.size());
    if (AddTemplateSlide(1, m_optionCount))
        FillQuestionSlide(title, options, question);
    return true;
}

// Gives the template's slide number: n for plain text, n + 10 with a picture or table, n + 20 for
// tall option pictures, where n is the option count, or 11 without options. Four options and one
// picture 100 high give 14; with a tall option picture they give 24. A table without pictures in
// the text goes before tall option pictures, but as soon as the text has one to three pictures the
// tall ones win.
int CPaperBuilder::ChooseTemplateSlide(int optionCount, int pictureCount, bool hasTable,
                                       int firstPictureHeight, bool tallChoicePicture)
{
    const int n = optionCount == 0 ? 11 : optionCount;
    // Four or more pictures in the text count as none.
    const int pictures = pictureCount >= 4 ? 0 : pictureCount;
    if (pictures == 0)
        return hasTable ? n + 10 : tallChoicePicture ? n + 20 : n;
    if (tallChoicePicture)
        return n + 20;
    // A single low picture fits in the line of text and needs no layout with room for it. With
    // four options a height of 34 gives slide 4, a height of 35 gives slide 14.
    if (pictures == 1 && firstPictureHeight < 35 && !hasTable)
        return n;
    return n + 10;
}

bool CPaperBuilder::AddTemplateSlide(int, int optionCount)
{
    try
    {
        // The window and presentation are looked up once, for the first slide. The flag is cleared
        // only after both were found, so after a failure the next question tries again.
        if (m_firstSlide)
        {
            std::shared_ptr<CPptApplication> app = m_application.Shared();
            try
            {
                m_window = app->GetActiveWindow();
            }
            catch (const CPptError&)
            {
                app->GetPresentations().Add(-1);
                m_window = app->GetActiveWindow();
            }
            m_presentation = m_window->GetPresentation();
            m_firstSlide = 0;
        }
    }
    catch (const CPptError&)
    {
        Tell(kTemplateSlideFailed);
        return false;
    }
    const int slide =
        ChooseTemplateSlide(optionCount, m_reader.m_pictureCount, m_reader.m_textHasTable != 0,
                            m_reader.GetPictureHeight(1), m_tallChoicePicture != 0);
    // The count is also the place to insert: the new slide goes behind the last one and becomes
    // number count + 1. A failed count is -1 and must not reach InsertFromFile.
    const int count = GetSlideCount();
    if (count < 0)
    {
        Tell(kTemplateSlideFailed);
        return false;
    }
    try
    {
        // Start and end are the same number, so exactly one slide is copied. The numbers 11 and 21
        // are shared: 11 serves no options as well as one option with a table, since 1 + 10 is
        // also 11.
        m_presentation->GetSlides().InsertFromFile(m_templatePath, count, slide, slide);
        // Slides 11 and 21 carry no option box; a one-option question sent
        // there gets the one-option layout so its option is not lost.
        if (optionCount == 1 && (slide == 11 || slide == 21))
            RebuildSingleOption(count + 1);
    }
    catch (const CPptError&)
    {
        Tell(kTemplateSlideFailed);
        return false;
    }
    return true;
}

void CPaperBuilder::RebuildSingleOption(int slide)
{
    // The template is opened at the first question that needs it and kept for later ones, until
    // CloseModelPresentation runs at the end of the build.
    if (!m_modelPresentation)
        m_modelPresentation = m_application->GetPresentations().Open(m_templatePath, -1, 1, 0);
    CQuestionSlideModel model(2);
    model.m_presentation = m_presentation;
    model.m_modelPresentation = m_modelPresentation;
    model.ResizeQuestions(slide);
    // The model is told of as many questions as there are slides up to this one, and only the
    // entry for this slide is set. The slide number starts at 1 and the index into m_optionCounts
    // at 0.
    model.m_questionCount = slide;
    model.m_optionCounts[slide - 1] = 1;
    model.RebuildSlideOptions(slide);
}

void CPaperBuilder::CloseModelPresentation()
{
    if (!m_modelPresentation)
        return;
    // An error on closing is dropped, because this also runs from the destructor, where an
    // exception would end the program. The reset afterwards makes a second call do nothing.
    try
    {
        if (!m_modelPresentation->IsClosed())
            m_modelPresentation->Close();
    }
    catch (const CPptError&)
    {
    }
    m_modelPresentation.reset();
}

// The extra byte lets SlideText notice a long cell. A cell kept at exactly the slide limit would
// look as if it fitted, and m_textCut would stay false.
static_assert(CExamViewImporter::kMaxCellTextBytes == CPaperBuilder::kMaxSlideTextBytes + 1,
              "a cell's text is kept one byte past what a slide shows");

// The limit counts bytes, not characters, and a text of exactly the limit passes unchanged. The
// flag is only ever set here, so it covers the whole build until BuildPresentation clears it.
std::string CPaperBuilder::SlideText(std::string text)
{
    if (text.size() > kMaxSlideTextBytes)
    {
        text = CutUtf8(text, kMaxSlideTextBytes);
        m_textCut = true;
    }
    return text;
}

// Estimates width from UTF-8: an ASCII byte counts 1, the first byte of any longer character
// counts 2, and its continuation bytes count nothing. Two ASCII letters followed by one three-byte
// character give 4.
int CPaperBuilder::DisplayLength(const std::string& text)
{
    int length = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80)
            ++length;
        else if ((c & 0xC0) != 0x80)
            length += 2;
    }
    return length;
}

// The length is the one from DisplayLength. The upper limits are inclusive: 350 gives 20 points,
// 351 gives 18, and anything above 730 gives 12.
int CPaperBuilder::TitleFontSize(int length)
{
    return length <= 350 ? 20 : length <= 440 ? 18 : length <= 580 ? 16 : length <= 730 ? 14 : 12;
}

// An empty text and one longer than 100 both get 12 points. In between, 40 gives 20, 41 gives 18
// and 100 gives 14.
int CPaperBuilder::OptionFontSize(int length)
{
    if (length <= 0 || length > 100)
        return 12;
    return length <= 40 ? 20 : length <= 60 ? 18 : length <= 80 ? 16 : 14;
}

int CPaperBuilder::TeachingPlanFontSize(int length)
{
    if (length <= 0 || length > 730)
        return 12;
    // The two arrays are paired by index, and the limits must rise because the first one that fits
    // wins. A length of 200 passes 140 and 180, stops at 250 and gives 24 points.
    const int limits[] = {140, 180, 250, 350, 440, 580, 730};
    const int sizes[] = {32, 28, 24, 20, 18, 16, 14};
    for (size_t i = 0; i < std::size(limits); ++i)
        if (length <= limits[i])
            return sizes[i];
    return 12;
}

std::string CPaperBuilder::AnswerText(const std::string& answer, const std::string& type,
                                      int optionCount)
{
    // Only the first letter is looked at, and anything but a T, an empty answer included, becomes
    // "B". This follows the fixed option order TRUE, FALSE.
    if (EqualNoCase(type, "tf") || EqualNoCase(type, "mtf"))
        return !answer.empty() && (answer[0] == 't' || answer[0] == 'T') ? "A" : "B";
    // Drops letters that name no option on the slide. With four options "D" has index 3 and stays,
    // while "E" has index 4 and goes; characters that are not letters are kept.
    auto kept = [optionCount](char c)
    {
        const int letter = std::toupper(static_cast<unsigned char>(c)) - 'A';
        return !std::isalpha(static_cast<unsigned char>(c)) ||
               (letter >= 0 && letter < optionCount);
    };
    if (EqualNoCase(type, "mc"))
    {
        // One answer means one character. A character of several bytes is returned whole, without
        // the test against the option count, which knows only single letters.
        std::string first = FirstCharacter(answer);
        return first.size() == 1 && !kept(first[0]) ? std::string() : first;
    }
    // Separators go and the order of the letters stays: "A, C,F" with four options becomes "AC".
    if (EqualNoCase(type, "mr"))
    {
        std::string letters;
        for (char c : answer)
            if (c != ',' && c != ' ' && kept(c))
                letters += c;
        return letters;
    }
    return answer;
}

// The comparison ignores case, and a type not named here counts as a short answer.
std::string CPaperBuilder::QuestionMode(const std::string& type)
{
    for (const char* single : {"tf", "mtf", "mc", "bi"})
        if (EqualNoCase(type, single))
            return "Single Answer";
    if (EqualNoCase(type, "mr"))
        return "Multiple Answer";
    if (EqualNoCase(type, "nr") || EqualNoCase(type, "ma"))
        return "Colze Test";
    return "Short Answer";
}

// Replaces only the last extension, so "bank.xml" becomes "bank.pptx" in the same folder. A path
// without an extension gets one added.
std::string CPaperBuilder::PresentationPathFor(const std::string& xmlPath)
{
    std::filesystem::path path(xmlPath);
    path.replace_extension(".pptx");
    return path.string();
}

// Fills the last slide, so it must run right after AddTemplateSlide has added one. Shapes are
// recognised by name without regard to case, and those with other names keep what the template
// gave them. A failed shape count of -1 means the loop does not run at all.
bool CPaperBuilder::FillQuestionSlide(const std::string& title,
                                      const std::vector<std::string>& options, int question)
{
    const int slide = GetSlideCount();
    if (slide <= 0)
        return true;
    const int count = GetShapeCount(slide);
    const std::string type = m_reader.GetQuestionType(question);
    const int optionCount = static_cast<int>(options.size());
    const bool textHasObjects = m_reader.m_textHasPicture || m_reader.m_textHasTable;
    // A size that cannot be set is reported, and the rest of the slide is still filled.
    auto setFontSize = [&](int shape, int size)
    {
        try
        {
            ShapeAt(slide, shape)->GetTextFrame().GetTextRange().SetFontSize(size);
        }
        catch (const CPptError&)
        {
            Tell("Error setting text.");
        }
    };
    for (int s = 1; s <= count; ++s)
    {
        const std::string name = GetShapeName(slide, s);
        if (EqualNoCase(name, "Qu_Title"))
        {
            SetShapeText(slide, s, title);
            AddTag(slide, "Question_Title", title);
            AddTag(slide, "question_Info",
                   SlideText(m_reader.GetInfoField(question, "text-objective")));
            // Text and font size are set before the pictures because LoadPicture measures the
            // lines of this box. A size changed later would move the text away from pictures
            // already placed.
            setFontSize(s, TitleFontSize(DisplayLength(title)));
            if (m_reader.m_textHasPicture)
                AddQuestionPicture(question, optionCount, slide);
            if (m_reader.m_textHasTable)
                AddTable(question, optionCount, slide);
        }
        else if (EqualNoCase(name, "answer"))
        {
            std::string answer =
                AnswerText(SlideText(m_reader.GetAnswer(question)), type, optionCount);
            SetShapeText(slide, s, answer);
            AddTag(slide, "right_answer", answer);
        }
        else if (EqualNoCase(name, "mark"))
        {
            std::string points = SlideText(m_reader.GetPoints(question));
            SetShapeText(slide, s, points);
            AddTag(slide, "question_Score", points);
        }
        else if (EqualNoCase(name, "mode"))
            SetShapeTextByName(slide, "mode", QuestionMode(type));
        else if (StartsWithNoCase(name, "Option") && name.size() >= 7)
        {
            // The letter after "Option" gives the option number: "OptionC" gives 3. A character
            // such as a digit falls below 1, and a letter past the last option is too high; such
            // boxes are left alone.
            int j = std::tolower(static_cast<unsigned char>(name[6])) - 'a' + 1;
            if (j < 1 || j > optionCount)
                continue;
            const std::string& text = options[j - 1];
            SetShapeText(slide, s, text);
            AddTag(slide, m_itemNames[j - 1], text);
            // Without a picture or table in the question the option boxes keep the template's font
            // size.
            if (textHasObjects)
                setFontSize(s, OptionFontSize(DisplayLength(text)));
            if (m_reader.ChoiceHasPicture(j, question))
                PlaceChoicePictures(question, j, name);
        }
    }
    return true;
}

// Places the pictures of one option in its text box. The text must already be there, since
// LoadPicture finds the spot by measuring it.
void CPaperBuilder::PlaceChoicePictures(int question, int option, const std::string& boxName)
{
    const int w1 = m_reader.GetChoicePictureWidth(option, 1);
    const int h1 = m_reader.GetChoicePictureHeight(option, 1);
    const char letter = static_cast<char>('a' + option - 1);
    for (int k = 1; k <= m_reader.GetChoicePictureCount(question, option); ++k)
    {
        double width = m_reader.GetChoicePictureWidth(option, k);
        double height = m_reader.GetChoicePictureHeight(option, k);
        // Only the first picture decides whether to shrink. A first picture of 260 by 130 gives
        // 130 by 65, and every further picture of the option gets the same size whatever its own.
        if (w1 > 130 || h1 > 130)
        {
            // The first picture sets the size of every picture of the option.
            if (w1 >= h1)
                width = 130, height = static_cast<int>(130.0 / w1 * h1);
            else
                height = 130, width = static_cast<int>(130.0 / h1 * w1);
        }
        if (width <= 0 || height <= 0)
            continue;
        // The file name is the option's letter and the picture's number, so the second picture of
        // option 2 is b2.bmp.
        LoadPicture(m_reader.GetChoicePicturePosition(option, k), boxName,
                    m_pictureFolder + letter + std::to_string(k) + ".bmp", width, height);
    }
}

// Slide and shape operations.

int CPaperBuilder::GetSlideCount()
{
    return Guarded("Unable to get the number of pages.", -1,
                   [&]
                   {
                       // A null presentation would crash on access rather than throw. Throwing
                       // here sends it down the same path as a real error, giving the message and
                       // -1.
                       if (!m_presentation)
                           throw CPptError("no presentation");
                       return m_presentation->GetSlides().GetCount();
                   });
}

// Returns -1 on failure, which makes loops from 1 to the count do nothing.
int CPaperBuilder::GetShapeCount(int slide)
{
    return Guarded("Error accessing PPT textbox.", -1,
                   [&] { return m_presentation->GetSlides().Item(slide)->GetShapes().GetCount(); });
}

// Lets errors through, so callers wrap it in Guarded or in a try block of their own.
std::shared_ptr<CPptShape> CPaperBuilder::ShapeAt(int slide, int shape)
{
    return m_presentation->GetSlides().Item(slide)->GetShapes().Item(shape);
}

// The empty name given on failure matches none of the names FillQuestionSlide looks for, so that
// shape is passed over.
std::string CPaperBuilder::GetShapeName(int slide, int shape)
{
    return Guarded("Error getting PPT textbox name.", std::string(),
                   [&] { return ShapeAt(slide, shape)->GetName(); });
}

std::string CPaperBuilder::GetShapeText(int slide, int shape)
{
    return Guarded("Error getting PPT textbox contents.", std::string(),
                   [&] { return ShapeAt(slide, shape)->GetTextFrame().GetTextRange().GetText(); });
}

bool CPaperBuilder::SetShapeText(int slide, int shape, const std::string& text)
{
    return Guarded("Error setting text.", false,
                   [&]
                   {
                       ShapeAt(slide, shape)->GetTextFrame().GetTextRange().SetText(text);
                       return true;
                   });
}

bool CPaperBuilder::SetShapeTextByName(int slide, const std::string& name, const std::string& text)
{
    return Guarded("Error setting text.", false,
                   [&]
                   {
                       m_presentation->GetSlides()
                           .Item(slide)
                           ->GetShapes()
                           .Item(name)
                           ->GetTextFrame()
                           .GetTextRange()
                           .SetText(text);
                       return true;
                   });
}

// Gives the slide number on success and on failure alike; a failed tag shows only in the message.
int CPaperBuilder::AddTag(int slide, const std::string& name, const std::string& value)
{
    return Guarded("Error adding tag.", slide,
                   [&]
                   {
                       m_presentation->GetSlides().Item(slide)->GetTags().Add(name, value);
                       return slide;
                   });
}

int CPaperBuilder::AddTagNumber(int slide, const std::string& name, int number)
{
    return AddTag(slide, name, std::to_string(number));
}

int CPaperBuilder::RefreshSlideCount()
{
    m_slideCount = GetSlideCount();
    return m_slideCount;
}

bool CPaperBuilder::AddSlide()
{
    return Guarded("Unable to add a slide.", false,
                   [&]
                   {
                       int count = RefreshSlideCount();
                       // Without this check a failed count of -1 would be turned into position 0.
                       if (count < 0)
                           throw CPptError("no slide count");
                       m_presentation->GetSlides().Add(count + 1, 2);
                       return true;
                   });
}

bool CPaperBuilder::OpenSlide(int slide)
{
    // Guarded takes a plain character pointer, so the built text is held in a variable that lives
    // until the call is over.
    std::string message = "Unable to open slide " + std::to_string(slide) + ".";
    return Guarded(message.c_str(), false,
                   [&]
                   {
                       m_presentation->GetSlides().Item(slide);
                       return true;
                   });
}

// Takes the first shape whose name matches exactly, case included, unlike FillQuestionSlide. An
// empty result can mean no such shape, an empty text or a failed read.
std::string CPaperBuilder::FindShapeText(int slide, const std::string& name)
{
    int count = GetShapeCount(slide);
    for (int s = 1; s <= count; ++s)
        if (GetShapeName(slide, s) == name)
            return GetShapeText(slide, s);
    return {};
}

// Pictures.

std::shared_ptr<CPptSlide> CPaperBuilder::LastSlide()
{
    // Not guarded: an engine error goes on to the caller.
    CPptSlides slides = m_presentation->GetSlides();
    return slides.Item(slides.GetCount());
}

void CPaperBuilder::AddPicture(const std::shared_ptr<CPptSlide>& slide, const std::string& file,
                               const Placement& place)
{
    // A picture without a size is passed over silently and does not count as failed.
    if (place.width <= 0 || place.height <= 0)
        return;
    // A picture the reader could not write has no file, and one the engine
    // cannot read is refused: either is left out rather than failing the
    // whole import, and the teacher is told once at its end.
    std::error_code ec;
    // The folder is tested as well as the file, because with an empty folder the bare file name
    // would be looked up in the current directory.
    if (m_pictureFolder.empty() || !std::filesystem::is_regular_file(file, ec))
    {
        m_pictureFailed = true;
        return;
    }
    try
    {
        // The flags ask for a copy stored in the document rather than a link to the file. A link
        // would break, as the folder is deleted when the build ends.
        slide->GetShapes().AddPicture(file, 0, -1, place.left, place.top, place.width,
                                      place.height);
    }
    catch (const CPptError&)
    {
        m_pictureFailed = true;
    }
}

// Lays a picture over the text of a box on the last slide, just behind the character at the given
// position. A missing box, a shape without text or an empty text leaves the picture out without
// marking it as failed.
void CPaperBuilder::LoadPicture(int position, const std::string& boxName, const std::string& file,
                                double width, double height)
{
    if (boxName.empty())
        return;
    std::shared_ptr<CPptSlide> slide;
    std::shared_ptr<CPptShape> box;
    try
    {
        slide = LastSlide();
        box = slide->GetShapes().Find(boxName);
    }
    catch (const CPptError&)
    {
        return;
    }
    if (!box || !box->GetHasTextFrame())
        return;
    try
    {
        CPptTextRange text = box->GetTextFrame().GetTextRange();
        const int length = text.GetLength();
        if (length == 0)
            return;
        // The line that holds the character before the picture's room.
        const int lines = text.CountLines();
        int before = 0, line = 0, inLine = 0;
        for (int l = 1; l <= lines; ++l)
        {
            int lineLength = text.Lines(l).GetLength();
            if (position <= length && before + lineLength >= position)
            {
                line = l, inLine = position - before;
                break;
            }
            before += lineLength;
            if (l == lines)
                line = l, inLine = lineLength;
        }
        // A position of 0 or less ends up here, as there is no character in front of it to
        // measure.
        if (line == 0 || inLine <= 0)
            return;
        CPptTextRange part = text.Lines(line).Characters(1, inLine);
        Placement place;
        // The picture starts 2 points right of the measured characters and is centred on the
        // line's height. If it is higher than the line, the difference is negative and it sticks
        // out equally above and below.
        place.left = part.GetBoundLeft() + part.GetBoundWidth() + 2;
        place.top = part.GetBoundTop() + (part.GetBoundHeight() - height) / 2;
        place.width = width;
        place.height = height;
        AddPicture(slide, file, place);
    }
    catch (const CPptError&)
    {
        m_pictureFailed = true;
    }
}

// Works out size and place for picture number p. When inText is set, left and top are only fillers
// and LoadPicture finds the real place; without a usable size the placement comes back as
// constructed.
CPaperBuilder::Placement CPaperBuilder::PlaceQuestionPicture(int p, int w, int h, int position,
                                                             bool hasOptions, bool hasTable)
{
    Placement place;
    if (w <= 0 || h <= 0)
        return place;
    auto fit = [&](double left, double top, double width, double height)
    {
        place.left = left, place.top = top;
        place.width = static_cast<int>(width), place.height = static_cast<int>(height);
        return place;
    };
    if (!hasOptions)
    {
        // Pictures stand side by side, 180 apart: the first at 100, the second at 280.
        const double x = 100 + 180 * (p - 1);
        // Position 0 means that the picture has no place in the text, so even a low one is put
        // below it.
        if (h < 60 && position != 0)
        {
            place.inText = true;
            return fit(0, 0, w, h);
        }
        if (h <= 300 && w <= 480)
            return fit(x, 210, w, h);
        // The integer division is exact for this test: it gives 2 or more just when the height is
        // at least twice the width. A picture of 200 by 600 becomes 100 by 300, and below, one of
        // 960 by 400 becomes 480 by 200.
        if (h / w >= 2)
            return fit(x, 210, 300.0 / h * w, 300);
        if (w / h >= 2)
            return fit(x, 210, 480, 480.0 / w * h);
        // Large in both directions: scaled to fit the 480 x 300 area.
        double scale = std::min({480.0 / w, 300.0 / h, 1.0});
        // The smaller factor wins so that both sides fit. For 600 by 400 the factors are 0.8 and
        // 0.75, which gives 450 by 300.
        return fit(x, 210, w * scale, h * scale);
    }
    // Next to options the picture goes on the right half of the slide. The smaller box with a
    // table applies only to pictures over 320 on a side; smaller ones keep their size. Without a
    // table, 640 by 320 becomes 320 by 160.
    const double box = hasTable ? 200 : 320;
    if (!hasTable && h < 40 && position != 0)
    {
        place.inText = true;
        return fit(0, 0, w, h);
    }
    if (h <= 320 && w <= 320)
        return fit(380, 210, w, h);
    if (h >= w)
        return fit(380, 210, box / h * w, box);
    return fit(380, 210, box, box / w * h);
}

// Passing position 0 means the picture is never placed inside the text. The sizes are those of a
// question without options, only the top is lowered to 300.
CPaperBuilder::Placement CPaperBuilder::PlaceTeachingPlanPicture(int p, int w, int h)
{
    Placement place = PlaceQuestionPicture(p, w, h, 0, false, false);
    place.top = 300;
    return place;
}

void CPaperBuilder::AddQuestionPicture(int question, int optionCount, int slideNumber)
{
    (void)question;
    std::shared_ptr<CPptSlide> slide = m_presentation->GetSlides().Item(slideNumber);
    // The limit bounds both the files looked for and the index into m_questionPictureSizes, which
    // starts at 1.
    const int count = std::min(m_reader.m_pictureCount, CExamViewImporter::kMaxReservations);
    for (int p = 1; p <= count; ++p)
    {
        const int w = m_reader.GetPictureWidth(p), h = m_reader.GetPictureHeight(p);
        m_questionPictureSizes[p] = {w, h};
        const std::string file = m_pictureFolder + "publogo" + std::to_string(p) + ".bmp";
        Placement place = PlaceQuestionPicture(p, w, h, m_reader.GetPicturePosition(p),
                                               optionCount > 0, m_reader.m_textHasTable != 0);
        // Pictures in the text need the finished title box to be measured; the others go straight
        // to their fixed place.
        if (place.inText)
            LoadPicture(m_reader.GetPicturePosition(p), "Qu_Title", file, place.width,
                        place.height);
        else
            AddPicture(slide, file, place);
    }
}

// Adds the teaching plan slide that follows a question without options. BuildPresentation ignores
// the result, so on failure this slide is missing or partly filled and the build goes on.
bool CPaperBuilder::AddPictureSlide(int childIndex)
{
    try
    {
        try
        {
            // The presentation is fetched from the window again, and if it is gone or closed a new
            // one is started, which then receives the remaining slides.
            m_presentation = m_window->GetPresentation();
            if (!m_presentation || m_presentation->IsClosed())
                throw CPptError("no presentation");
        }
        catch (const CPptError&)
        {
            m_application->GetPresentations().Add(-1);
            m_presentation = m_application->GetActivePresentation();
        }
        const int count = GetSlideCount();
        try
        {
            if (count < 0)
                throw CPptError("no slide count");
            m_presentation->GetSlides().InsertFromFile(m_templatePath, count, kTeachingPlanSlide,
                                                       kTeachingPlanSlide);
        }
        catch (const CPptError&)
        {
            Tell(kTemplateSlideFailed);
            return false;
        }
        const int n = GetSlideCount();
        const std::string text = SlideText(m_reader.GetQuestionText(childIndex));
        std::shared_ptr<CPptSlide> slide = m_presentation->GetSlides().Item(n);
        CPptShapes shapes = slide->GetShapes();
        if (std::shared_ptr<CPptShape> mode = shapes.Find("mode"))
            mode->GetTextFrame().GetTextRange().SetText("Teaching Plan");
        if (std::shared_ptr<CPptShape> title = shapes.Find("Qu_Title"))
        {
            CPptTextRange range = title->GetTextFrame().GetTextRange();
            range.SetText(text);
            range.SetFontSize(TeachingPlanFontSize(DisplayLength(text)));
        }
        // m_pictureCount takes no item number, so it is read here, after GetQuestionText has run
        // for the child item. Unlike on question slides, even low pictures are placed below the
        // text.
        const int pictures = std::min(m_reader.m_pictureCount, CExamViewImporter::kMaxReservations);
        for (int p = 1; p <= pictures; ++p)
            AddPicture(slide, m_pictureFolder + "publogo" + std::to_string(p) + ".bmp",
                       PlaceTeachingPlanPicture(p, m_reader.GetPictureWidth(p),
                                                m_reader.GetPictureHeight(p)));
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

// Tables.

std::shared_ptr<CPptShape> CPaperBuilder::TableShape(const std::string& name)
{
    // Gives null when the shape is missing, is not a table or cannot be read, and callers treat
    // all three alike. Only the last slide is searched, so names such as Table1 can repeat from
    // slide to slide.
    try
    {
        std::shared_ptr<CPptShape> shape = LastSlide()->GetShapes().Find(name);
        return shape && shape->GetHasTable() ? shape : nullptr;
    }
    catch (const CPptError&)
    {
        return nullptr;
    }
}

void CPaperBuilder::AddTable(int question, int optionCount, int slideNumber)
{
    (void)slideNumber;
    // The tables are processed first; the counts, texts and merge marks below are asked for only
    // after that.
    m_reader.ProcessTables(question);
    for (int t = 1; t <= m_reader.GetTableCount(); ++t)
    {
        const int rows = m_reader.GetTableRowCount(t);
        const int columns = m_reader.GetTableColumnCount(t);
        if (rows <= 0 || columns <= 0)
            continue;
        // marks[r][c]: the cell is part of a merge with the one above or below.
        std::vector<std::vector<char>> marks(rows + 2, std::vector<char>(columns + 2, 0));
        const std::string name = "Table" + std::to_string(t);
        CreateTable(rows, columns, name);
        PlaceTable(optionCount, name, t);
        // A cell merged with the one above merges the whole run once, at
        // its last cell: merging pair by pair joins and sets the growing
        // text of the run's first cell again for every cell below it. The
        // run's last text is set after the merge, as a pairwise merge left it.
        // Rows of one cell spread across the table, and widen the merges
        // below them, so such tables merge pair by pair.
        bool wideRow = false;
        for (int r = 1; r <= rows; ++r)
            wideRow = wideRow || (m_reader.GetRowCellCount(t, r) == 1 && columns > 1);
        // Tells whether a run of merged cells goes on below. The next row may have fewer cells, so
        // its own count is checked before its cell is asked for.
        auto mergedBelow = [&](int r, int c) {
            return r < rows && c <= m_reader.GetRowCellCount(t, r + 1) &&
                   IsMergedAbove(t, r + 1, c);
        };
        // Holds the top row of the open run in each column. Rows start at 1, so 0 can stand for no
        // open run.
        std::vector<int> runStart(columns + 2, 0);
        for (int r = 1; r <= rows; ++r)
        {
            const int cells = m_reader.GetRowCellCount(t, r);
            for (int c = 1; c <= cells; ++c)
            {
                // The table shares 300 points evenly among its columns, so four columns get 75
                // each.
                SetCellSize(r, c, 300.0 / columns, 12, name);
                const bool merged = IsMergedAbove(t, r, c);
                if (merged)
                {
                    if (wideRow)
                        MergeCellWithAbove(r, c, name);
                    else if (runStart[c] == 0)
                        runStart[c] = r - 1;
                    marks[r - 1][c] = marks[r][c] = 1;
                }
                // The merge waits for the last cell of the run. If rows 3 and 4 are each merged
                // with the one above, row 3 notes start row 2 and row 4 merges rows 2 to 4 in one
                // step.
                if (merged && !wideRow && !mergedBelow(r, c))
                {
                    MergeCells(runStart[c], c, r, name);
                    runStart[c] = 0;
                }
                // "PictData" marks a cell that holds a picture. Its text is left empty and the
                // picture is laid over the cell further down.
                const std::string& text = m_reader.GetCellText(t, r, c);
                SetCellText(r, c, EqualNoCase(text, "PictData") ? std::string() : SlideText(text),
                            name);
            }
            if (cells == 1 && columns > 1)
                MergeRowCells(r, 1, columns, name);
        }
        SetTableFontSize(12, name);
        // Every picture cell sizes its column and rows first: a later one
        // moves the cells of the earlier ones, and a narrowed column makes
        // its text take more lines. The pictures are laid over their cells
        // once the table has its final shape.
        std::vector<std::pair<int, int>> pictureCells;
        // Picture number t gives the size for every picture cell of table t. A width over 250
        // shrinks it, and the other side must be computed before the long one is overwritten: 500
        // by 200 becomes 250 by 100.
        double w = m_reader.GetPictureWidth(t), h = m_reader.GetPictureHeight(t);
        if (w > 250)
        {
            if (w >= h)
                h = 250 / w * h, w = 250;
            else
                w = 250 / h * w, h = 250;
        }
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= m_reader.GetRowCellCount(t, r); ++c)
            {
                if (w <= 0 || h <= 0 || !EqualNoCase(m_reader.GetCellText(t, r, c), "PictData"))
                    continue;
                // The marks show how many rows the merged cell covers, and the height is shared
                // among them: a picture 90 high over two rows gives each (90 + 10) / 2 = 50. The
                // extra 10 leaves a margin of 5 on each side.
                int span = 1;
                while (r + span <= rows && marks[r + span][c])
                    ++span;
                for (int row = r; row < r + span; ++row)
                    SetCellSize(row, c, w + 10, (h + 10) / span, name);
                pictureCells.emplace_back(r, c);
            }
        // Must run after the column widths are final, since they decide the line breaks, and
        // before any cell position is read, since grown rows push the ones below them down.
        FitRowsToText(name);
        for (auto [r, c] : pictureCells)
        {
            double left = 0, top = 0;
            GetCellPosition(r, c, left, top, name);
            Placement place;
            place.left = left + 5, place.top = top + 5, place.width = w, place.height = h;
            AddPicture(LastSlide(), m_pictureFolder + CExamViewImporter::TablePictureName(t, r, c),
                       place);
        }
    }
}

void CPaperBuilder::FitRowsToText(const std::string& name)
{
    // A row grows to hold its text, as office programs draw it; the cells'
    // places, and so the pictures laid over them, follow the grown rows.
    // Measured with the engine's fixed text metrics and the default cell
    // margins (7.2 points left and right, 3.6 above and below).
    std::shared_ptr<CPptShape> shape = TableShape(name);
    if (!shape)
        return;
    CPptTable table = shape->GetTable();
    for (int r = 1; r <= table.GetRowCount(); ++r)
    {
        double need = 0;
        for (int c = 1; c <= table.GetColumnCount(); ++c)
        {
            // A cell taken into a merge is not drawn by itself, so it must not make its row
            // higher.
            if (table.IsMergedAway(r, c))
                continue;
            CPptTextRange text = table.CellTextRange(r, c);
            double size = text.GetFontSize();
            // 14.4 is the left and right margin together, and the 7.2 added below is the upper and
            // lower one. Three lines of 14 points each would need 49.2.
            size_t lines = CPlainTextLayout::Layout({{COfficeXml::Decode(text.GetText()), size}},
                                                    table.GetColumnWidth(c) - 14.4, true)
                               .size();
            need = std::max(need,
                            static_cast<double>(lines) * CPlainTextLayout::LineHeight(size) + 7.2);
        }
        // Rows only grow here, so the heights given to picture cells are kept.
        if (need > table.GetRowHeight(r))
            table.SetRowHeight(r, need);
    }
}

// Starts with a single cell and adds the rest, hence both loops begin at 1. The name must be set
// at once because all later table calls find the table by it.
void CPaperBuilder::CreateTable(int rows, int columns, const std::string& name)
{
    std::shared_ptr<CPptShape> shape = LastSlide()->GetShapes().AddTable(1, 1, 10, 10, 40, 10);
    shape->SetName(name);
    CPptTable table = shape->GetTable();
    for (int r = 1; r < rows; ++r)
        table.AddRow(1);
    for (int c = 1; c < columns; ++c)
        table.AddColumn(1);
}

// Tables stand 310 apart. Without options and pictures the first is at 70 and the second at 380; a
// picture moves the first to 350. With options the first is at 380, and a picture, which starts at
// 210, pushes the table down to 420.
void CPaperBuilder::PlaceTable(int optionCount, const std::string& name, int table)
{
    const bool picture = m_reader.m_textHasPicture != 0;
    double left = 0, top = 220;
    if (optionCount == 0)
        left = picture ? 310 * table + 40 : 310 * table - 240;
    else
    {
        left = 310 * table + 70;
        top = picture ? 420 : 220;
    }
    MoveTable(left, top, name);
}

void CPaperBuilder::MoveTable(double x, double y, const std::string& name)
{
    if (std::shared_ptr<CPptShape> shape = TableShape(name))
    {
        // CreateTable puts the table at 10, 10, so taking off 10 makes x and y the final place.
        // This holds for the first move only; another one would add to it.
        shape->SetLeft(shape->GetLeft() + x - 10);
        shape->SetTop(shape->GetTop() + y - 10);
    }
}

// Rows and columns start at 1. Callers do nothing when this gives no table, so a cell outside the
// grid is skipped instead of reaching the engine.
std::optional<CPptTable> CPaperBuilder::TableWithCell(const std::string& name, int row, int column)
{
    std::shared_ptr<CPptShape> shape = TableShape(name);
    if (!shape)
        return std::nullopt;
    CPptTable table = shape->GetTable();
    if (row < 1 || row > table.GetRowCount() || column < 1 || column > table.GetColumnCount())
        return std::nullopt;
    return table;
}

void CPaperBuilder::SetCellSize(int row, int column, double width, double height,
                                const std::string& name)
{
    std::optional<CPptTable> table = TableWithCell(name, row, column);
    if (!table || width < 0 || height < 0)
        return;
    // Sets the whole column and the whole row, not one cell, so the last call for a column or row
    // decides.
    table->SetColumnWidth(column, width);
    table->SetRowHeight(row, height);
}

void CPaperBuilder::SetCellText(int row, int column, const std::string& text,
                                const std::string& name)
{
    if (std::optional<CPptTable> table = TableWithCell(name, row, column))
        table->SetCellText(row, column, text);
}

void CPaperBuilder::MergeCellWithAbove(int row, int column, const std::string& name)
{
    MergeCells(row - 1, column, row, name);
}

void CPaperBuilder::MergeCells(int firstRow, int column, int lastRow, const std::string& name)
{
    // The last row is checked against the table, and the first must lie above it and be at least
    // 1, so the whole run is inside.
    std::optional<CPptTable> table = TableWithCell(name, lastRow, column);
    if (table && firstRow >= 1 && firstRow < lastRow)
        table->Merge(firstRow, column, lastRow, column);
}

// The first row never counts as merged upward, whatever the reader says. AddTable relies on this
// when it uses r - 1 as a row number.
bool CPaperBuilder::IsMergedAbove(int t, int r, int c) const
{
    return r > 1 && m_reader.IsCellMerged(t, r, c);
}

void CPaperBuilder::MergeRowCells(int row, int firstColumn, int lastColumn, const std::string& name)
{
    std::optional<CPptTable> table = TableWithCell(name, row, firstColumn);
    if (!table)
        return;
    // The bounds also turn away a merge of a single column, so a one-column table is left as it
    // is.
    const int columns = table->GetColumnCount();
    if (firstColumn >= columns || lastColumn <= 1 || lastColumn > columns)
        return;
    table->Merge(row, firstColumn, row, lastColumn);
}

// Leaves left and top unchanged when there is no such cell, so the caller has to set them
// beforehand.
void CPaperBuilder::GetCellPosition(int row, int column, double& left, double& top,
                                    const std::string& name)
{
    if (std::optional<CPptTable> table = TableWithCell(name, row, column))
    {
        left = table->GetCellLeft(row, column);
        top = table->GetCellTop(row, column);
    }
}

// A size outside 8 to 96 is replaced by 12 rather than moved to the nearest limit.
void CPaperBuilder::SetTableFontSize(double size, const std::string& name)
{
    if (std::shared_ptr<CPptShape> shape = TableShape(name))
        shape->GetTable().SetFontSize(size < 8 || size > 96 ? 12 : size);
}
