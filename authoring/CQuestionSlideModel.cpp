/*
 * Moves quiz questions between presentation slides and parallel arrays with one element per
 * question, slide n being index n - 1. BuildQuestionModel fills the arrays by scanning shapes by
 * name and, where title or options are missing, by guessing from position and bullets. What the
 * scan found stays in m_shapeFlags, from which RepairPropertyBoxes and WriteSlideProperties decide
 * what to add or rebuild, so the build has to come first. Writing updates the named shapes and
 * tags, takes fresh option shapes from m_modelPresentation when needed, and saves at the end.
 */
#include "authoring/CQuestionSlideModel.h"

#include "office/package/COfficeXml.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptShape.h"
#include "office/pptx/CPptSlide.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace
{

// A property box, the legacy tag that mirrors it, and its field.
struct PropertyBox
{
    const char* name;
    const char* tag; // nullptr: no legacy tag
    // Pointers to members let one loop over the table reach different fields, as props.*box.field.
    std::string CQuestionProperties::*field;
    int CSlideShapeFlags::*flag;
};

// Scan, repair and write all run off this table, so a row added here reaches all three. A row
// without a tag needs its own repair step, as mode and activity_mode have, because the repair loop
// skips it.
const PropertyBox kPropertyBoxes[] = {
    {"mode", nullptr, &CQuestionProperties::m_mode, &CSlideShapeFlags::m_hasMode},
    {"mark", "QUESTION_SCORE", &CQuestionProperties::m_mark, &CSlideShapeFlags::m_hasMark},
    {"time", "TIME_LIMIT", &CQuestionProperties::m_time, &CSlideShapeFlags::m_hasTime},
    {"level", "DIFFICULTY_LEVEL", &CQuestionProperties::m_level, &CSlideShapeFlags::m_hasLevel},
    {"deducemark", "DE_SCORE", &CQuestionProperties::m_deduceMark,
     &CSlideShapeFlags::m_hasDeduceMark},
    {"rushtime", "QTIME_LIMIT", &CQuestionProperties::m_rushTime, &CSlideShapeFlags::m_hasRushTime},
    {"answer", "RIGHT_ANSWER", &CQuestionProperties::m_answer, &CSlideShapeFlags::m_hasAnswer},
    {"activity_mode", nullptr, &CQuestionProperties::m_activityMode,
     &CSlideShapeFlags::m_hasActivityMode},
};

const char kSurveyMode[] = "Ad-hoc ---> Survey";
const char kTeachingPlan[] = "Teaching Plan";

bool Same(const std::string& a, const std::string& b)
{
    return EqualNoCase(a, b);
}

// The bare prefix matches as well, so callers that read name[6] also have to check the size.
bool StartsWith(const std::string& name, const char* prefix)
{
    size_t n = std::char_traits<char>::length(prefix);
    return name.size() >= n && Same(name.substr(0, n), prefix);
}

// The shape must have a text frame; callers test that first, whereas SetTextOf tests it itself.
std::string TextOf(const std::shared_ptr<CPptShape>& shape)
{
    return shape->GetTextFrame().GetTextRange().GetText();
}

void SetTextOf(const std::shared_ptr<CPptShape>& shape, const std::string& text)
{
    if (shape->GetHasTextFrame())
        shape->GetTextFrame().GetTextRange().SetText(text);
}

// A slide keeps two decimals: the second of four options weighs 6.666... and is stored, and later
// read back, as 6.67.
std::string Weight(double weight)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%0.2f", weight);
    return buffer;
}

std::string TrimRight(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text;
}

// Every added property box is created, named, hidden, then given its text.
void AddPropertyBox(CPptShapes& shapes, const std::string& name, const std::string& text)
{
    // All these boxes share one place and size, which does not matter as they are hidden and found
    // by name.
    std::shared_ptr<CPptShape> box = shapes.AddTextbox(1, 138, 222, 366, 36);
    box->SetName(name);
    box->SetVisible(0);
    box->GetTextFrame().GetTextRange().SetText(text);
}

} // namespace

CQuestionSlideModel::CQuestionSlideModel(int hostType)
    : m_hostFamily(IsSixOptionHost(hostType) ? 1 : 2),
      m_maxOptions(IsSixOptionHost(hostType) ? 6 : 10)
{
}

bool CQuestionSlideModel::IsSixOptionHost(int hostType)
{
    return hostType == 1 || hostType == 5 || hostType == 7 || hostType == 8;
}

// Returns the index of the matching text and 4 for anything else, which includes "Teaching Plan"
// and an empty text.
int CQuestionSlideModel::TypeCodeOf(const std::string& mode)
{
    static const char* const kModes[] = {"Single Answer", "Multiple Answer", "Colze Test",
                                         "Short Answer"};
    for (int code = 0; code < 4; ++code)
        if (Same(mode, kModes[code]))
            return code;
    return 4;
}

// Replaces each element, so old content is lost even if the size stays the same. For 0 or less it
// returns without clearing, and m_questionCount is left to the caller.
void CQuestionSlideModel::ResizeQuestions(int n)
{
    if (n <= 0)
        return;
    m_questionTitles.assign(n, std::string());
    m_optionTexts.assign(n, {});
    m_optionCounts.assign(n, 0);
    m_properties.assign(n, CQuestionProperties());
    m_questionTypes.assign(n, 0);
    std::array<double, 10> zero{};
    m_surveyWeights.assign(n, zero);
    m_shapeFlags.assign(n, CSlideShapeFlags());
    m_optionsChanged.assign(n, 0);
}

// The number of the question in front is also the index of the new element: 2 puts it behind the
// second question, 0 at the front, and values out of range are clamped. All eight arrays must grow
// together, or later questions would pair with the wrong data. No slide is added here.
void CQuestionSlideModel::InsertQuestion(int after)
{
    after = std::max(0, std::min(after, m_questionCount));
    std::array<double, 10> ten;
    ten.fill(10.0);
    m_questionTitles.insert(m_questionTitles.begin() + after, std::string());
    m_optionTexts.insert(m_optionTexts.begin() + after, std::array<std::string, 10>{});
    m_optionCounts.insert(m_optionCounts.begin() + after, 0);
    m_properties.insert(m_properties.begin() + after, CQuestionProperties());
    m_questionTypes.insert(m_questionTypes.begin() + after, 0);
    m_surveyWeights.insert(m_surveyWeights.begin() + after, ten);
    m_shapeFlags.insert(m_shapeFlags.begin() + after, CSlideShapeFlags());
    m_optionsChanged.insert(m_optionsChanged.begin() + after, 0);
    ++m_questionCount;
}

void CQuestionSlideModel::RemoveQuestion(int question)
{
    if (question < 1 || question > m_questionCount)
        return;
    RemoveQuestionArrays(question - 1);
    --m_questionCount;
}

// Takes a 0-based index that must be in range and leaves m_questionCount alone, which lets
// BuildQuestionModel empty the arrays after it has set the new count.
void CQuestionSlideModel::RemoveQuestionArrays(size_t i)
{
    m_questionTitles.erase(m_questionTitles.begin() + i);
    m_optionTexts.erase(m_optionTexts.begin() + i);
    m_optionCounts.erase(m_optionCounts.begin() + i);
    m_properties.erase(m_properties.begin() + i);
    m_questionTypes.erase(m_questionTypes.begin() + i);
    m_surveyWeights.erase(m_surveyWeights.begin() + i);
    m_shapeFlags.erase(m_shapeFlags.begin() + i);
    m_optionsChanged.erase(m_optionsChanged.begin() + i);
}

void CQuestionSlideModel::BuildQuestionModel()
{
    // Naming an unnamed title or option box is a repair as well: it leaves
    // the presentation saved if it was.
    const bool wasSaved = m_presentation->GetSaved() != 0;
    m_questionCount = m_presentation->GetSlides().GetCount();
    // No slides leave no questions (resizing to 0 would keep the old ones).
    while (!m_questionTitles.empty())
        RemoveQuestionArrays(0);
    ResizeQuestions(m_questionCount);
    for (int slide = 1; slide <= m_questionCount; ++slide)
    {
        ScanSlideShapes(slide, 0);
        const CSlideShapeFlags& flags = m_shapeFlags[slide - 1];
        // The guessing pass runs for a slide that lacks a title, or that has neither an option box
        // nor any counted option. A titled slide with lettered option boxes is thus not guessed
        // at.
        if (!flags.m_hasTitle || (!flags.m_hasOptionBox && m_optionCounts[slide - 1] == 0))
            ScanSlideShapes(slide, 1);
    }
    if (wasSaved)
        m_presentation->SetSaved(1);
}

// Pass 0 reads shapes by name. Pass 1 first tries to recognise an unnamed title and option box,
// names them, and then reads them in the same way as pass 0.
void CQuestionSlideModel::ScanSlideShapes(int slideNo, int pass)
{
    size_t i = slideNo - 1;
    CPptShapes shapes = m_presentation->GetSlides().Item(slideNo)->GetShapes();
    CSlideShapeFlags& flags = m_shapeFlags[i];
    CQuestionProperties& props = m_properties[i];
    auto& options = m_optionTexts[i];
    int read = 0;
    // One below A, so that without lettered boxes highest - 'A' + 1 gives 0 in the test at the
    // end.
    char highest = 'A' - 1;
    // Counts title and option box together; at 2 there is nothing left to guess.
    int recognised = pass == 1 ? flags.m_hasTitle + flags.m_hasOptionBox : 0;

    for (int k = 1; k <= shapes.GetCount(); ++k)
    {
        std::shared_ptr<CPptShape> shape = shapes.Item(k);
        std::string name = shape->GetName();
        int type = shape->GetType();

        if (pass == 1 && (type == CPptShape::kPlaceholder || type == CPptShape::kTextBox) &&
            !Same(name, "Option") && !Same(name, "Qu_Title") && shape->GetVisible() &&
            recognised < 2 && !(flags.m_hasTitle && flags.m_hasOptionBox))
        {
            double left = shape->GetLeft(), top = shape->GetTop();
            bool restart = false;
            // A shape starting in this upper left area is taken as the title whatever it contains.
            // The title that RepairSlidePropertyBoxes adds at 72, 84 lies inside it.
            if (!flags.m_hasTitle && left >= 25 && left < 300 && top >= 40 && top < 100)
            {
                shape->SetName("Qu_Title");
                m_modified = 1;
                flags.m_hasTitle = 1;
                ++recognised;
                restart = true;
            }
            else if (shape->GetHasTextFrame() && shape->GetTextFrame().GetHasText() &&
                     !shape->GetTextFrame().GetTextRange().Paragraphs(1).GetText().empty())
            {
                CPptTextRange text = shape->GetTextFrame().GetTextRange();
                int j = 1;
                bool noBullet = false;
                // The first paragraph is known to have text, so checking starts with the second.
                // The loop stops at a paragraph without a bullet, which sets noBullet, or without
                // text; j is then the number of the paragraph before it.
                for (; j <= m_maxOptions; ++j)
                {
                    CPptTextRange paragraph = text.Paragraphs(j + 1);
                    if (paragraph.GetBulletType() == CPptTextRange::kBulletNone)
                    {
                        noBullet = true;
                        break;
                    }
                    if (paragraph.GetText().empty())
                        break;
                }
                // A second paragraph without a bullet means running text, taken as the title if
                // nothing has been recognised yet.
                if (j == 1 && noBullet && recognised == 0)
                {
                    shape->SetName("Qu_Title");
                    m_modified = 1;
                    flags.m_hasTitle = 1;
                    ++recognised;
                    restart = true;
                }
                else if (j >= 2 && !noBullet && recognised == 1 && !flags.m_hasOptionBox)
                {
                    // Bullets from the second paragraph on mark the options, but only once exactly
                    // one of the two boxes is known, so a bulleted text ahead of the title is
                    // passed over.
                    shape->SetName("Option");
                    m_modified = 1;
                    flags.m_hasOptionBox = 1;
                    ++recognised;
                    restart = true;
                }
            }
            if (restart)
            {
                // The variable name still holds the old name, so the walk starts over and reads
                // the shape under its new one; k = 0 lets the loop step to 1. Each restart raises
                // recognised, so there are two at most.
                read = 0;
                highest = 'A' - 1;
                k = 0;
                continue;
            }
        }

        if (Same(name, "Option"))
        {
            flags.m_hasOptionBox = 1;
            // One box holds all options, so whatever was counted from lettered boxes before it is
            // dropped.
            read = 0;
            if (shape->GetHasTextFrame())
            {
                CPptTextRange text = shape->GetTextFrame().GetTextRange();
                while (read < m_maxOptions)
                {
                    std::string paragraph = TrimRight(text.Paragraphs(read + 1).GetText());
                    // The end is judged on the untrimmed text, so a paragraph of blanks counts as
                    // an empty option and does not cut off those after it.
                    if (text.Paragraphs(read + 1).GetText().empty())
                        break;
                    options[read++] = paragraph;
                }
            }
            m_optionCounts[i] = read;
            continue;
        }
        if (!flags.m_hasOptionBox && StartsWith(name, "Option") && name.size() > 6)
        {
            char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[6])));
            if (letter < 'A' || letter > 'J')
                continue;
            // Follows the letters, while read counts the boxes with a text frame; comparing the
            // two at the end reveals gaps.
            highest = std::max(highest, letter);
            if (shape->GetHasTextFrame() && read < 10)
            {
                options[letter - 'A'] = TextOf(shape);
                ++read;
            }
            continue;
        }
        if (Same(name, "Qu_Title"))
        {
            flags.m_hasTitle = 1;
            if (shape->GetHasTextFrame())
                m_questionTitles[i] = TextOf(shape);
            continue;
        }
        // Pass 0 has already read the property and weight boxes.
        if (pass == 1)
            continue;
        bool matched = false;
        for (const PropertyBox& box : kPropertyBoxes)
            if (Same(name, box.name))
            {
                matched = true;
                // Set even for a box without a text frame, so the repair does not add a second one
                // of that name.
                flags.*box.flag = 1;
                if (!shape->GetHasTextFrame())
                    break;
                props.*box.field = TextOf(shape);
                // The type code is derived from the mode text, so it is updated along with it.
                if (Same(box.name, "mode"))
                    m_questionTypes[i] = TypeCodeOf(props.m_mode);
                if (Same(box.name, "activity_mode") && Same(props.m_activityMode, kSurveyMode))
                    flags.m_isSurvey = 1;
                break;
            }
        if (!matched && StartsWith(name, "Survey") && name.size() > 6 && name[6] >= 'A' &&
            name[6] <= 'J')
        {
            flags.m_hasSurveyBoxes = 1;
            if (shape->GetHasTextFrame())
                m_surveyWeights[i][name[6] - 'A'] = std::atof(TextOf(shape).c_str());
        }
    }

    if (pass == 1)
    {
        m_optionCounts[i] = std::min(m_maxOptions, read);
        return;
    }
    // Boxes A, B and C give 3 against 3 and are done. A, B and D give 4 against 3, and a single
    // box with four options gives 0 against 4, so both carry on below.
    if (highest - 'A' + 1 == read)
    {
        m_optionCounts[i] = std::min(m_maxOptions, read);
        return;
    }
    // Letters with a gap (or one box of all options): close up the texts.
    flags.m_optionsRenumbered = 1;
    std::array<std::string, 10> packed{};
    int n = 0;
    // Texts move forward in order: x, y, empty, z becomes x, y, z. The flag set above makes
    // WriteSlideProperties rebuild the shapes to match the new letters.
    for (const std::string& text : options)
        if (!text.empty())
            packed[n++] = text;
    options = packed;
    m_optionCounts[i] = std::min(m_maxOptions, read);
    m_modified = 1;
}

void CQuestionSlideModel::RepairPropertyBoxes()
{
    // The repairs alone must not make closing ask to save, nor make edits
    // not yet saved look saved.
    const bool wasSaved = m_presentation->GetSaved() != 0;
    for (int slide = 1; slide <= m_questionCount; ++slide)
        RepairSlidePropertyBoxes(slide);
    if (wasSaved)
        m_presentation->SetSaved(1);
}

// Adds the boxes the scan did not find. The text of a tagged property comes from its legacy tag if
// that is filled, otherwise from the value in m_properties.
void CQuestionSlideModel::RepairSlidePropertyBoxes(int slideNo)
{
    size_t i = slideNo - 1;
    std::shared_ptr<CPptSlide> slide = m_presentation->GetSlides().Item(slideNo);
    CPptShapes shapes = slide->GetShapes();
    CPptTags tags = slide->GetTags();
    CSlideShapeFlags& flags = m_shapeFlags[i];
    CQuestionProperties& props = m_properties[i];

    // The flag m_hasTitle stays 0 here: the mode choice below still has to see that the slide came
    // without a title, and WriteSlideProperties rebuilds the options of such a slide because of
    // it.
    if (!flags.m_hasTitle)
    {
        std::shared_ptr<CPptShape> title = shapes.AddTextbox(1, 72, 84, 594, 90);
        title->SetName("Qu_Title");
        title->SetFillTransparency(1.0);
        // Automatic sizing goes off before width and height are set, so the box keeps 594 by 90
        // and does not shrink to its empty text.
        title->GetTextFrame().SetAutoSize(0);
        title->SetWidth(594);
        title->SetHeight(90);
    }
    if (!flags.m_hasMode)
    {
        // A slide with a title is taken for a single-answer question, one without for a teaching
        // plan, where type code and mode text are set together.
        if (flags.m_hasTitle)
            AddPropertyBox(shapes, "mode", "Single Answer");
        else
        {
            AddPropertyBox(shapes, "mode", kTeachingPlan);
            props.m_mode = kTeachingPlan;
            m_questionTypes[i] = 4;
        }
    }
    for (const PropertyBox& box : kPropertyBoxes)
    {
        // Rows without a tag are mode, handled above, and activity_mode, handled below.
        if (!box.tag || flags.*box.flag)
            continue;
        std::string value = tags.Item(box.tag);
        if (!value.empty())
        {
            props.*box.field = value;
            // Tells WriteSlideProperties to remove the old tag before it adds the new value.
            flags.m_fromLegacyTags = 1;
        }
        AddPropertyBox(shapes, box.name, props.*box.field);
    }
    if (!flags.m_hasActivityMode)
        AddPropertyBox(shapes, "activity_mode", props.m_activityMode);
    // Each missing weight box on its own: a slide that lost one box keeps
    // the others and gets the one back.
    for (int letter = 0; letter < 10; ++letter)
    {
        std::string name = std::string("Survey") + static_cast<char>('A' + letter);
        // Looked up by name because m_hasSurveyBoxes is set by a single box and cannot tell which
        // of the ten are missing.
        if (!shapes.Find(name))
            AddPropertyBox(shapes, name, Weight(m_surveyWeights[i][letter]));
    }
}

// Refreshes the title and option texts of one slide. Counts, flags and properties stay as the scan
// left them, so the scan must have run before.
void CQuestionSlideModel::ReadSlideTexts(int slideNo)
{
    if (slideNo < 1 || slideNo > m_questionCount)
        return;
    size_t i = slideNo - 1;
    CPptShapes shapes = m_presentation->GetSlides().Item(slideNo)->GetShapes();
    for (int k = 1; k <= shapes.GetCount(); ++k)
    {
        std::shared_ptr<CPptShape> shape = shapes.Item(k);
        if (!shape->GetHasTextFrame())
            continue;
        std::string name = shape->GetName();
        if (Same(name, "Qu_Title"))
            m_questionTitles[i] = TextOf(shape);
        else if (Same(name, "Option"))
        {
            CPptTextRange text = shape->GetTextFrame().GetTextRange();
            // Reads as many paragraphs as the stored count says; any beyond it are not picked up.
            for (int n = 0; n < m_optionCounts[i]; ++n)
                m_optionTexts[i][n] = TrimRight(text.Paragraphs(n + 1).GetText());
        }
        else if (StartsWith(name, "Option") && name.size() == 7)
        {
            char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[6])));
            if (letter >= 'A' && letter <= 'J')
                m_optionTexts[i][letter - 'A'] = TextOf(shape);
        }
    }
}

// Changes a shape only if its state differs from the wanted one; -1 is the Office value for true.
// In family 1, code 0 shows and code 1 hides, 1 being what SetQuestionMode stores there for the
// teaching plan, and other codes leave the shape alone. In family 2, codes 0 and 1 show and 2 to 4
// hide.
void CQuestionSlideModel::ApplyVisibility(const std::shared_ptr<CPptShape>& shape, int type) const
{
    bool visible = shape->GetVisible() != 0;
    if (m_hostFamily == 1)
    {
        if (visible && type == 1)
            shape->SetVisible(0);
        else if (!visible && type == 0)
            shape->SetVisible(-1);
        return;
    }
    if (visible && type >= 2 && type <= 4)
        shape->SetVisible(0);
    else if (!visible && (type == 0 || type == 1))
        shape->SetVisible(-1);
}

// Handles each slide in one walk over its shapes, choosing by name what to write. A rebuild has to
// come before the walk, since it replaces the shapes that the walk then fills.
void CQuestionSlideModel::WriteSlideProperties()
{
    for (int slideNo = 1; slideNo <= m_questionCount; ++slideNo)
    {
        size_t i = slideNo - 1;
        CSlideShapeFlags& flags = m_shapeFlags[i];
        if (!flags.m_hasTitle || (m_optionsChanged[i] && !flags.m_hasOptionBox) ||
            flags.m_optionsRenumbered)
        {
            RebuildSlideOptions(slideNo);
            // The rebuild also deletes a box named Option, so from here on lettered boxes hold the
            // texts and the end of the walk has to write them. The flags reset below keep the next
            // write from rebuilding again without a new change.
            flags.m_hasOptionBox = 0;
            m_optionsChanged[i] = 0;
            flags.m_hasTitle = 1;
            flags.m_optionsRenumbered = 0;
        }
        std::shared_ptr<CPptSlide> slide = m_presentation->GetSlides().Item(slideNo);
        CPptShapes shapes = slide->GetShapes();
        CPptTags tags = slide->GetTags();
        const CQuestionProperties& props = m_properties[i];
        int type = m_questionTypes[i];
        for (int k = 1; k <= shapes.GetCount(); ++k)
        {
            std::shared_ptr<CPptShape> shape = shapes.Item(k);
            std::string name = shape->GetName();
            if (StartsWith(name, "Oval"))
            {
                ApplyVisibility(shape, type);
                continue;
            }
            if (Same(name, "Option"))
            {
                if (!shape->GetHasTextFrame())
                    continue;
                std::string text;
                for (int n = 0; n < m_optionCounts[i]; ++n)
                    text += m_optionTexts[i][n] + "\r\n";
                CPptTextRange range = shape->GetTextFrame().GetTextRange();
                // The text goes in first, as the bullet settings that follow apply to the
                // paragraphs it creates, one per option.
                range.SetText(text);
                range.SetBulletStyle(1);
                range.SetBulletType(CPptTextRange::kBulletNumbered);
                for (int n = 1; n <= m_optionCounts[i]; ++n)
                {
                    CPptTextRange paragraph = range.Paragraphs(n);
                    paragraph.SetBulletFontName("Arial");
                    paragraph.SetBulletStyle(1);
                    paragraph.SetBulletType(CPptTextRange::kBulletNumbered);
                    // This is the character code of the option letter: 65 (A) for the first
                    // option, 66 (B) for the second.
                    paragraph.SetBulletCharacter(64 + n);
                }
                continue;
            }
            if (Same(name, "Qu_Title"))
            {
                SetTextOf(shape, m_questionTitles[i]);
                continue;
            }
            bool done = false;
            for (const PropertyBox& box : kPropertyBoxes)
            {
                if (!Same(name, box.name))
                    continue;
                done = true;
                SetTextOf(shape, props.*box.field);
                if (box.tag)
                {
                    // A value carried over from a legacy tag has that tag deleted first; the
                    // current value is added in either case.
                    if (flags.m_fromLegacyTags && !tags.Item(box.tag).empty())
                        tags.Delete(box.tag);
                    tags.Add(box.tag, props.*box.field);
                }
                break;
            }
            // Lettered boxes are written only when no single Option box holds the texts, and the
            // size test keeps name[6] in range.
            if (done || flags.m_hasOptionBox || !StartsWith(name, "Option") || name.size() < 7)
                continue;
            char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[6])));
            if (letter < 'A' || letter > 'J')
                continue;
            ApplyVisibility(shape, type);
            SetTextOf(shape, m_optionTexts[i][letter - 'A']);
        }
        // Expects all ten boxes to exist, as RepairPropertyBoxes leaves them. Letters beyond the
        // option count are written too.
        if (flags.m_isSurvey)
            for (int letter = 0; letter < 10; ++letter)
            {
                std::shared_ptr<CPptShape> box =
                    shapes.Item(std::string("Survey") + static_cast<char>('A' + letter));
                SetTextOf(box, Weight(m_surveyWeights[i][letter]));
            }
    }
    // One save covers all slides, after the last has been written.
    m_presentation->Save();
}

// Deletes the markers and option shapes, pastes those of a model slide and fills in the texts.
// Count, type and texts are taken from the arrays, so these must be up to date before the call.
void CQuestionSlideModel::RebuildSlideOptions(int slideNo)
{
    if (slideNo < 1 || slideNo > m_questionCount)
        return;
    size_t i = slideNo - 1;
    CPptShapes shapes = m_presentation->GetSlides().Item(slideNo)->GetShapes();
    // k moves on only when nothing was deleted, because a deletion shifts the shapes behind it to
    // lower indexes.
    for (int k = 1; k <= shapes.GetCount();)
    {
        std::string name = shapes.Item(k)->GetName();
        if (StartsWith(name, "Oval") || StartsWith(name, "Option"))
        {
            shapes.Item(k)->Delete();
            k = 1; // the walk starts again after every deletion
            continue;
        }
        ++k;
    }
    int n = m_optionCounts[i];
    int type = m_questionTypes[i];
    // Model slide n serves a question with n options, and slide 11 one with none.
    CPptShapes layout = m_modelPresentation->GetSlides().Item(n == 0 ? 11 : n)->GetShapes();
    int marker = 1;
    for (int k = 1; k <= layout.GetCount(); ++k)
    {
        std::shared_ptr<CPptShape> source = layout.Item(k);
        // The title is skipped because the slide keeps its own, which the deletion above did not
        // touch.
        if (!source->GetVisible() || Same(source->GetName(), "Qu_Title"))
            continue;
        source->Copy();
        for (const std::shared_ptr<CPptShape>& pasted : shapes.Paste())
        {
            if (StartsWith(source->GetName(), "Oval"))
            {
                // Markers get odd numbers: Oval1, Oval3, Oval5.
                pasted->SetName("Oval" + std::to_string(marker));
                marker += 2;
            }
            // Questions of these types show no options, so the new shapes start hidden. They are
            // created all the same, and ApplyVisibility can show them after a later change of
            // mode.
            if (type >= 2 && type <= 4)
                pasted->SetVisible(0);
            pasted->SetFillTransparency(1.0);
        }
    }
    // Finds the pasted boxes by name, so the model slide must hold OptionA up to the n-th letter.
    for (int letter = 0; letter < n; ++letter)
    {
        std::shared_ptr<CPptShape> box =
            shapes.Item(std::string("Option") + static_cast<char>('A' + letter));
        box->SetFillTransparency(1.0);
        SetTextOf(box, m_optionTexts[i][letter]);
    }
}
