#pragma once

#include "authoring/CQuestionProperties.h"
#include "authoring/CSlideShapeFlags.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CPptPresentation;
class CPptShape;

// The questions of a quiz presentation as the question-setting editor edits
// them, and the reading and writing of the question slide markup: named
// shapes, hidden property boxes and legacy tags. Element i of every array
// belongs to question (slide) i + 1. No window is involved: the editor's
// dialog holds one of these and shows its arrays.
class CQuestionSlideModel
{
public:
    // Host types 1, 5, 7 and 8 are the six-option hosts.
    explicit CQuestionSlideModel(int hostType);

    static bool IsSixOptionHost(int hostType);
    // 0 Single Answer, 1 Multiple Answer, 2 Colze Test, 3 Short Answer,
    // 4 anything else (Teaching Plan).
    static int TypeCodeOf(const std::string& mode);

    // Every array becomes n elements with the defaults (n of 0 or less
    // changes nothing).
    void ResizeQuestions(int n);
    // A new question after question `after` (0 puts it first), with weights
    // of 10.00 as a question added in the editor has.
    void InsertQuestion(int after);
    void RemoveQuestion(int question);

    // Reads every slide of m_presentation; the names it gives unnamed boxes
    // leave the presentation saved if it was.
    void BuildQuestionModel();
    // Reads one slide (pass 0), or recognises an unnamed title and option
    // box (pass 1).
    void ScanSlideShapes(int slide, int pass);
    // Adds the missing title and property boxes of every slide; the
    // presentation counts as saved afterwards only if it did before.
    void RepairPropertyBoxes();
    void RepairSlidePropertyBoxes(int slide);
    // Takes the title and option texts of one slide again (after the teacher
    // typed into the slide), leaving counts and settings as they are.
    void ReadSlideTexts(int slide);
    // Writes every question to its slide, then saves the presentation.
    void WriteSlideProperties();
    // Replaces the slide's option boxes and markers by the layout for its
    // option count, taken from m_modelPresentation.
    void RebuildSlideOptions(int slide);

    std::shared_ptr<CPptPresentation> m_presentation;
    std::shared_ptr<CPptPresentation> m_modelPresentation;
    int m_hostFamily;
    int m_maxOptions;
    int m_modified = 0;

    int m_questionCount = 0;
    std::vector<std::string> m_questionTitles;
    std::vector<std::array<std::string, 10>> m_optionTexts;
    std::vector<int> m_optionCounts;
    std::vector<CQuestionProperties> m_properties;
    std::vector<int> m_questionTypes;
    std::vector<std::array<double, 10>> m_surveyWeights;
    std::vector<CSlideShapeFlags> m_shapeFlags;
    std::vector<int> m_optionsChanged;

private:
    void RemoveQuestionArrays(size_t index);
    void ApplyVisibility(const std::shared_ptr<CPptShape>& shape, int type) const;
};
