#pragma once

#include "app/CQuizSession.h"

#include <pugixml.hpp>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Reads one XML question bank (root element "examview") and answers the
// paper builder's questions about it: the questions, their texts, answers,
// points and choices, the pictures inside them (written as bitmap files into
// the output folder, with their sizes and text positions kept here) and the
// tables of a question text. It shows no window except the two messages its
// failures call for.
class CExamViewImporter
{
public:
    // A required element of a question is missing (or the bank is not
    // loaded): the import of that bank fails.
    class CError : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    // The fixed stores of the reader; what lies beyond them is not read.
    // Every question an activity can hold has its place.
    static constexpr int kMaxQuestions = CQuizSession::QUESTION_SLOTS - 1;
    static constexpr int kMaxChoices = 10;
    static constexpr int kMaxChoicePictures = 9;
    static constexpr int kMaxReservations = 10;
    static constexpr int kMaxTables = 4;
    static constexpr int kMaxRows = 20;
    static constexpr int kMaxCells = 20;
    static constexpr int kSizeSlots = 99;
    // Spaces one embedded object may reserve in a text: more never fits on a
    // slide, and a bank's width must not make the text arbitrarily long.
    static constexpr int kMaxReservedSpaces = 1000;
    // Bytes of a bank file: far more than any teacher's bank (mostly picture
    // data), and the whole file is held while its tree is built.
    static constexpr size_t kMaxBankBytes = size_t(256) << 20;
    // Bytes of a table cell's text kept: one past the most a slide shows, so
    // that the builder still sees a longer text, cuts it where a character
    // ends and tells the teacher. The cells' texts then take little memory
    // whatever the bank holds.
    static constexpr size_t kMaxCellTextBytes = 64 * 1024 + 1;

    CExamViewImporter();
    virtual ~CExamViewImporter();
    CExamViewImporter(const CExamViewImporter&) = delete;
    CExamViewImporter& operator=(const CExamViewImporter&) = delete;

    // The folder (ending in a separator) that receives the picture files;
    // with none, pictures are measured but not written.
    void SetOutputFolder(const std::string& folder) { m_outputFolder = folder; }
    const std::string& GetOutputFolder() const { return m_outputFolder; }

    // True when the file parsed and its root is "examview" (any case). A
    // file larger than kMaxBankBytes, nested too deep or of too many nodes
    // for a tree, or one there is no memory for, is refused with a message
    // naming it.
    bool Load(const std::string& path);
    // The same from bytes in memory; `name` names them in a refusal.
    bool LoadBytes(const std::string& bytes, const std::string& name = "The question bank");
    // The refusals of a bank too large to read and of one there was no
    // memory for, naming the file.
    static std::string TooLargeText(const std::string& name);
    static std::string NoMemoryText(const std::string& name);

    int GetQuestionCount() const;
    // Child index (among all the root's children) of question n; 0 when
    // there is no n-th question.
    int SelectQuestion(int n) const;
    // Index of the element right after question n when it is no question,
    // else 0.
    int GetFollowingItemIndex(int n) const;
    std::string GetQuestionType(int n) const;
    std::string GetTitle(int n);
    std::string GetQuestionText(int childIndex);
    std::string GetAnswer(int n) const;
    std::string GetInfoField(int n, const std::string& field) const;
    std::string GetPoints(int n) const;
    std::string GetDifficulty(int n) const;
    int GetChoiceCount(int n) const;
    std::string GetChoiceText(int c, int n);
    std::string GetNamedChoiceText(int n, const std::string& name) const;
    int GetChoicePicturePosition(int c, int k) const;
    bool SaveChoicePictures(int n, const std::string& shapeName);
    int GetChoicePictureCount(int n, int c) const;
    int GetChoicePictureWidth(int c, int k) const;
    int GetChoicePictureHeight(int c, int k) const;
    // Position (code points, title prefix included) of the run of spaces
    // kept for picture k of the last text read; 0 when it has none.
    int GetPicturePosition(int k) const;
    int GetPictureWidth(int slot) const;
    int GetPictureHeight(int slot) const;
    // m_choiceHasPicture of choice c, question n, bounds-checked.
    bool ChoiceHasPicture(int c, int n) const;
    void ClearChoicePicture(int c, int n);

    // Pictures: WriteBitmap writes the picture carried inside `node` as
    // m_outputFolder + name.
    bool WriteBitmap(pugi::xml_node node, const std::string& name);
    bool SavePicture(pugi::xml_node node, const std::string& name, int slot);
    bool SaveTablePicture(pugi::xml_node cell, int table, int rowIndex, int cellIndex);
    // The file name of the picture of table t, row r, cell c (from 1).
    static std::string TablePictureName(int table, int row, int cell);

    // Tables of question n's text.
    bool ProcessTables(int n);
    int GetTableCount() const { return m_tableCount; }
    int GetTableRowCount(int t) const;
    int GetTableColumnCount(int t) const;
    int GetRowCellCount(int t, int r) const;
    const std::string& GetCellText(int t, int r, int c) const;
    bool IsCellMerged(int t, int r, int c) const;

    // Read and written by the builder.
    int m_pictureCount = 0;
    int m_textHasPicture = 0;
    int m_textHasTable = 0;
    // [choice 1..10][question 1..99]
    std::array<std::array<int, kMaxQuestions + 1>, kMaxChoices + 1> m_choiceHasPicture{};
    int m_titlePrefixLength = 0;

private:
    struct Reservation
    {
        int position = 0; // code points, prefix included
        int width = 0;
        int picture = 0; // the picture written for it, 0 for none
    };

    // Parses `size` bytes of a buffer from pugixml's allocator, which the
    // document then owns.
    bool ParseOwned(char* buffer, size_t size, const std::string& name);
    // Shows `why` and leaves no bank loaded; false.
    bool Refuse(const std::string& why);
    bool Parse(pugi::xml_parse_result result);
    pugi::xml_node QuestionNode(int n) const;
    pugi::xml_node RequiredChild(pugi::xml_node parent, const char* name) const;
    void Reserve(std::vector<Reservation>& list, const std::string& result, pugi::xml_node object,
                 int picture) const;
    bool ReadObjects(pugi::xml_node child, std::vector<Reservation>& list, std::string& result);
    void AddObject(pugi::xml_node object, const std::string& kind, bool wrapped,
                   std::vector<Reservation>& list, const std::string& result);
    static int CellIndex(int t, int r, int c);

    int m_lastPictureWidth = 0;
    int m_lastPictureHeight = 0;
    std::array<int, kMaxReservations + 1> m_picturePositions{};
    std::array<std::array<int, kMaxReservations + 1>, kMaxChoices + 1> m_choicePicturePositions{};
    std::array<std::array<int, kMaxChoicePictures + 1>, kMaxChoices + 1> m_choicePictureWidths{};
    std::array<std::array<int, kMaxChoicePictures + 1>, kMaxChoices + 1> m_choicePictureHeights{};
    std::array<int, kSizeSlots + 1> m_pictureWidths{};
    std::array<int, kSizeSlots + 1> m_pictureHeights{};
    std::array<std::array<int, kMaxChoices + 1>, kMaxQuestions + 1> m_choicePictureCounts{};

    std::unique_ptr<pugi::xml_document> m_document;
    pugi::xml_node m_root;
    std::vector<pugi::xml_node> m_rootChildren;
    // Child index of each question, in order.
    std::vector<int> m_questionIndexes;
    std::string m_outputFolder;

    int m_tableCount = 0;
    std::array<std::array<int, kMaxRows + 1>, kMaxTables + 1> m_rowCellCounts{};
    std::array<int, kMaxTables + 1> m_tableRowCounts{};
    std::array<int, kMaxTables + 1> m_tableColumnCounts{};
    // Cell (t, r, c) is element 400 t + 20 (r - 1) + (c - 1).
    std::vector<std::string> m_cellTexts;
    std::vector<std::string> m_cellMergeFlags;
};
