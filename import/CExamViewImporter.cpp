/*
 * Reads an ExamView question bank from XML and hands out its questions, answers, choices, tables
 * and pictures. Load or LoadBytes comes first: both end in ParseOwned, which builds the tree, and
 * Parse, which lists the root's children and notes which are questions. The getters then look
 * questions up by number from 1. GetQuestionText, GetChoiceText, SaveChoicePictures and
 * ProcessTables also fill member arrays with positions, sizes and cell texts, so the matching
 * getters are meaningful after those calls. Pictures are written as bitmaps into the output
 * folder, and CError reports a missing part of a question.
 */
#include "import/CExamViewImporter.h"

#include "import/CBase64.h"

#include "office/drawing/CBmpWriter.h"
#include "office/package/COfficeXml.h"
#include "office/package/CXmlNesting.h"
#include "office/package/TextCase.h"
#include "ui/CUiService.h"

#include <wx/defs.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{

const char kImportCaption[] = "Velm Bunto";
const char kPictData[] = "PictData";

// Whitespace-only text is dropped, as the bank format expects; comments and
// processing instructions stay, since they count wherever children count.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;

// Comments and processing instructions give an empty name, so they count as children but match no
// element name.
std::string NameOf(pugi::xml_node node)
{
    return node.type() == pugi::node_element ? node.name() : std::string();
}

bool HasChildNodes(pugi::xml_node node)
{
    return static_cast<bool>(node.first_child());
}

// The text of a node: its own value for a run of text or a comment, else the
// text of every run below it, in document order; its first `limit` bytes.
std::string TextOf(pugi::xml_node node, size_t limit = std::string::npos)
{
    // A null node also ends up here and gives an empty text, so lookups of optional elements can
    // be passed in unchecked.
    if (node.type() != pugi::node_element && node.type() != pugi::node_document)
        return std::string(node.value(), std::min(std::strlen(node.value()), limit));
    std::string text;
    for (pugi::xml_node n = node.first_child(); n && text.size() < limit;)
    {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            text.append(n.value(), std::min(std::strlen(n.value()), limit - text.size()));
        if (n.type() == pugi::node_element && n.first_child())
        {
            n = n.first_child();
            continue;
        }
        // Climbs from a last child to the nearest ancestor that has a next sibling. Reaching the
        // starting node again ends the walk, so text beside that node is not picked up.
        while (n && !n.next_sibling() && n != node)
            n = n.parent();
        if (!n || n == node)
            break;
        n = n.next_sibling();
    }
    return text;
}

// The first element named `name` below `node` (any depth, document order).
pugi::xml_node Descendant(pugi::xml_node node, const char* name)
{
    // The search covers what lies below the node and not the node itself; a null node finds
    // nothing.
    return node.find_node(
        [name](pugi::xml_node n)
        { return n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0; });
}

bool HasDescendant(pugi::xml_node node, const char* name)
{
    return static_cast<bool>(Descendant(node, name));
}

// Decimal integer from the start of a text (blanks and a sign allowed);
// text without leading digits reads as 0; clamped to int.
int ReadInt(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    {
        value = value * 10 + (text[i] - '0');
        // Leaves as soon as the value passes INT_MAX, so the long long cannot overflow however
        // many digits follow. "-12px" gives -12.
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

// Reads two hex digits as 0 to 255. Characters past the end or outside the hex digits count as 0,
// so a short colour text still gives a value: "#FF8000" read at 3 gives 128.
int HexPair(const std::string& text, size_t at)
{
    int value = 0;
    for (size_t i = at; i < at + 2; ++i)
    {
        char c = i < text.size() ? text[i] : '0';
        int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                    : std::isxdigit(static_cast<unsigned char>(c))
                        ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                        : 0;
        value = value * 16 + digit;
    }
    return value;
}

// The text of a picture's data, read in place when it is one run (as it
// nearly always is): the data is most of a bank.
bool DecodeData(pugi::xml_node data, std::string& out)
{
    pugi::xml_node run = data.first_child();
    if (run && !run.next_sibling() &&
        (run.type() == pugi::node_pcdata || run.type() == pugi::node_cdata))
        return CBase64::Decode(run.value(), out);
    // Data split into several runs, for instance by a comment, is joined first, since a Base64
    // group may span two of them.
    return CBase64::Decode(TextOf(data), out);
}

// The width an embedded object asks for, from its "width" element.
int ObjectWidth(pugi::xml_node object)
{
    // A missing width throws, while a width without digits reads as 0 and reserves no room.
    pugi::xml_node width = Descendant(object, "width");
    if (!width)
        throw CExamViewImporter::CError("an embedded object has no width");
    return ReadInt(TextOf(width));
}

} // namespace

// Each table has 400 places, 20 rows of 20 cells, laid out by CellIndex. Tables count from 1, so
// one extra block is allocated and the first is left unused.
CExamViewImporter::CExamViewImporter()
    : m_cellTexts(400 * (kMaxTables + 1)), m_cellMergeFlags(400 * (kMaxTables + 1))
{
}

CExamViewImporter::~CExamViewImporter() = default;

// Chooses how the bytes get into memory and leaves the parsing to ParseOwned. A file that cannot
// be opened is treated as an empty bank, so the bank loaded before it does not stay behind.
bool CExamViewImporter::Load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return LoadBytes("");
    const std::string name = std::filesystem::path(path).filename().string();
    std::error_code notAFile;
    const std::uintmax_t size = std::filesystem::file_size(path, notAFile);
    if (notAFile)
    {
        // Not a plain file (a pipe, a device): read up to the bound.
        std::string bytes;
        char chunk[1 << 16];
        // Reading goes on until the bound is passed, by at most one 65536-byte chunk; that excess
        // is how a source of unknown length is found to be too large.
        while (bytes.size() <= kMaxBankBytes && in.read(chunk, sizeof chunk).gcount() > 0)
            bytes.append(chunk, static_cast<size_t>(in.gcount()));
        return bytes.size() > kMaxBankBytes ? Refuse(TooLargeText(name)) : LoadBytes(bytes, name);
    }
    // Refused before a byte is read: the whole file is held while its tree
    // is built.
    if (size > kMaxBankBytes)
        return Refuse(TooLargeText(name));
    // A file is read straight into the buffer the tree is built in: a bank
    // is mostly picture data, and every copy of it is fresh memory.
    auto buffer =
        static_cast<char*>(pugi::get_memory_allocation_function()(static_cast<size_t>(size) + 1));
    if (!buffer)
        return Refuse(NoMemoryText(name));
    in.read(buffer, static_cast<std::streamsize>(size));
    // The count of bytes really read is passed on, so a file that shrank since its size was taken
    // does not bring unread buffer bytes into the parser.
    return ParseOwned(buffer, static_cast<size_t>(in.gcount()), name);
}

bool CExamViewImporter::LoadBytes(const std::string& bytes, const std::string& name)
{
    if (bytes.size() > kMaxBankBytes)
        return Refuse(TooLargeText(name));
    // The buffer must come from pugixml's own allocator, because the document later frees it with
    // the matching function. The extra byte keeps the request above zero for an empty bank.
    auto buffer = static_cast<char*>(pugi::get_memory_allocation_function()(bytes.size() + 1));
    if (!buffer)
        return Refuse(NoMemoryText(name));
    std::memcpy(buffer, bytes.data(), bytes.size());
    return ParseOwned(buffer, bytes.size(), name);
}

std::string CExamViewImporter::TooLargeText(const std::string& name)
{
    return name + " is larger than " + std::to_string(kMaxBankBytes >> 20) +
           " MB, more than any question bank holds; it was not read.";
}

std::string CExamViewImporter::NoMemoryText(const std::string& name)
{
    return name + " could not be read: there is not enough memory for it.";
}

// Drops the loaded bank, tells the user why and returns false, so callers can return its result
// directly. The node handles point into the document and are therefore cleared with it.
bool CExamViewImporter::Refuse(const std::string& why)
{
    m_document.reset();
    m_root = pugi::xml_node();
    m_rootChildren.clear();
    m_questionIndexes.clear();
    CUiService::MessageCaption(why, kImportCaption, wxOK | wxICON_INFORMATION);
    return false;
}

// Takes over the buffer on every path: a refusal frees it here, and otherwise the new document
// does. Callers must not touch it afterwards.
bool CExamViewImporter::ParseOwned(char* buffer, size_t size, const std::string& name)
{
    // A bank nested past the bound, or of more elements, attributes and
    // texts than a tree of it could hold in reasonable memory, is no bank:
    // it is refused before a tree is built, like every part the program
    // reads.
    const std::string refusal = CXmlNesting::Refusal(std::string_view(buffer, size), name);
    if (!refusal.empty())
    {
        pugi::get_memory_deallocation_function()(buffer);
        return Refuse(refusal);
    }
    m_document = std::make_unique<pugi::xml_document>();
    // The document owns the buffer from here, parsed or not.
    const pugi::xml_parse_result result =
        m_document->load_buffer_inplace_own(buffer, size, kParseOptions);
    if (result.status == pugi::status_out_of_memory)
        return Refuse(NoMemoryText(name));
    return Parse(result);
}

// Unlike Refuse, a text that does not parse or has another root element is turned down without a
// message. The old handles are cleared first, as the document they pointed into has already been
// replaced.
bool CExamViewImporter::Parse(pugi::xml_parse_result result)
{
    m_root = pugi::xml_node();
    m_rootChildren.clear();
    m_questionIndexes.clear();
    pugi::xml_node root = result ? m_document->document_element() : pugi::xml_node();
    if (!root || !EqualNoCase(root.name(), "examview"))
    {
        m_document.reset();
        return false;
    }
    m_root = root;
    for (pugi::xml_node child : root.children())
    {
        // The index is taken before the child is added, so it is the child's own position. Root
        // children info, question, text, question give the question indexes 1 and 3.
        if (EqualNoCase(NameOf(child), "question"))
            m_questionIndexes.push_back(static_cast<int>(m_rootChildren.size()));
        m_rootChildren.push_back(child);
    }
    return true;
}

int CExamViewImporter::GetQuestionCount() const
{
    return static_cast<int>(m_questionIndexes.size());
}

// Turns a question number from 1 into an index into m_rootChildren. With question indexes 1 and 3,
// question 2 gives 3; a number outside the range gives 0.
int CExamViewImporter::SelectQuestion(int n) const
{
    if (n < 1 || n > GetQuestionCount())
        return 0;
    return m_questionIndexes[n - 1];
}

// Finds the element standing directly after a question, such as material placed between two
// questions. The result is an index for GetQuestionText; 0 means that another question or the end
// of the bank follows.
int CExamViewImporter::GetFollowingItemIndex(int n) const
{
    size_t index = static_cast<size_t>(SelectQuestion(n));
    if (index + 1 < m_rootChildren.size() &&
        !EqualNoCase(NameOf(m_rootChildren[index + 1]), "question"))
        return static_cast<int>(index + 1);
    return 0;
}

pugi::xml_node CExamViewImporter::QuestionNode(int n) const
{
    size_t index = static_cast<size_t>(SelectQuestion(n));
    if (index >= m_rootChildren.size())
        throw CError("the bank holds no such question");
    return m_rootChildren[index];
}

// Names are matched with their exact case here, unlike the root and question names in Parse. Both
// a childless parent and a missing child throw, so the result is always a real node.
pugi::xml_node CExamViewImporter::RequiredChild(pugi::xml_node parent, const char* name) const
{
    if (!HasChildNodes(parent))
        throw CError(std::string("the question has no ") + name);
    pugi::xml_node child = parent.child(name);
    if (!child)
        throw CError(std::string("the question has no ") + name);
    return child;
}

std::string CExamViewImporter::GetQuestionType(int n) const
{
    // The type is taken from the first attribute by position, whatever that attribute is called.
    pugi::xml_attribute type = QuestionNode(n).first_attribute();
    if (!type)
        throw CError("question " + std::to_string(n) + " has no type");
    return type.value();
}

// Goes through GetQuestionText, so it also replaces the picture count, positions and table flag
// with those of this question.
std::string CExamViewImporter::GetTitle(int n)
{
    return GetQuestionText(SelectQuestion(n));
}

// Three cases need telling apart: a question with no children gives "ERROR", one without an answer
// element throws, and an answer containing a picture gives an empty text.
std::string CExamViewImporter::GetAnswer(int n) const
{
    pugi::xml_node question = QuestionNode(n);
    if (!HasChildNodes(question))
        return "ERROR";
    pugi::xml_node answer = RequiredChild(question, "answer");
    // An answer given as a picture is no text answer.
    if (HasDescendant(answer, "pict-header"))
        return {};
    return TextOf(answer);
}

std::string CExamViewImporter::GetInfoField(int n, const std::string& field) const
{
    // The objective only goes into a tag of the slide: a bank that gives
    // none, or no info at all, builds with an empty one.
    return TextOf(QuestionNode(n).child("info").child(field.c_str()));
}

// Points are required, unlike the fields read by GetInfoField: a question without info or points
// throws.
std::string CExamViewImporter::GetPoints(int n) const
{
    return TextOf(RequiredChild(RequiredChild(QuestionNode(n), "info"), "points"));
}

std::string CExamViewImporter::GetDifficulty(int n) const
{
    return TextOf(RequiredChild(RequiredChild(QuestionNode(n), "info"), "difficulty"));
}

int CExamViewImporter::GetChoiceCount(int n) const
{
    pugi::xml_node question = QuestionNode(n);
    int count = 0;
    // Each child of the choices counts, comments included, as the parse options keep them. Without
    // a choices element the loop runs over a null node and the count is 0.
    for (pugi::xml_node choice : question.child("choices").children())
    {
        (void)choice;
        ++count;
    }
    return count;
}

bool CExamViewImporter::ChoiceHasPicture(int c, int n) const
{
    // Both indexes start at 1, and the bounds are tested before the array is read, so a number
    // outside them simply has no picture.
    return c >= 1 && c <= kMaxChoices && n >= 1 && n <= kMaxQuestions && m_choiceHasPicture[c][n];
}

void CExamViewImporter::ClearChoicePicture(int c, int n)
{
    if (c >= 1 && c <= kMaxChoices && n >= 1 && n <= kMaxQuestions)
        m_choiceHasPicture[c][n] = 0;
}

std::string CExamViewImporter::GetChoiceText(int c, int n)
{
    // The flag of an earlier read is cleared first, because the loop below can set it but not take
    // it back.
    ClearChoicePicture(c, n);
    if (c < 1 || c > kMaxChoices)
    {
        CUiService::MessageCaption("The number of choices can not be greater than 10.",
                                   kImportCaption, wxOK | wxICON_INFORMATION);
        return {};
    }
    // Choice 1 is "choice-a", choice 3 is "choice-c".
    std::string path = std::string("choice-") + static_cast<char>('a' + c - 1);
    pugi::xml_node choice = RequiredChild(RequiredChild(QuestionNode(n), "choices"), path.c_str());
    std::string result = " ";
    int pictures = 0;
    for (pugi::xml_node child : choice.children())
    {
        if (HasChildNodes(child) && HasDescendant(child, "pict-header"))
        {
            ++pictures;
            // The position counts characters, not bytes, and includes the leading blank: after the
            // text "ab" the result is " ab" and the picture stands at 3. Positions are stored by
            // choice alone, so they belong to the question read last.
            if (pictures <= kMaxReservations)
                m_choicePicturePositions[c][pictures] =
                    static_cast<int>(COfficeXml::CharCount(result));
            // Six blanks keep room for the picture, whatever its width; the text of later children
            // follows them.
            result += "      ";
            if (n >= 1 && n <= kMaxQuestions)
                m_choiceHasPicture[c][n] = 1;
        }
        else
            result += TextOf(child);
    }
    return result;
}

// A missing choice and a choice containing a picture both give an empty text; neither throws, in
// contrast to GetChoiceText.
std::string CExamViewImporter::GetNamedChoiceText(int n, const std::string& name) const
{
    pugi::xml_node question = QuestionNode(n);
    pugi::xml_node choice = question.child("choices").child(name.c_str());
    if (!choice || HasDescendant(choice, "pict-header"))
        return {};
    return TextOf(choice);
}

int CExamViewImporter::GetChoicePicturePosition(int c, int k) const
{
    if (c < 1 || c > kMaxChoices || k < 1 || k > kMaxReservations)
        return 0;
    return m_choicePicturePositions[c][k];
}

int CExamViewImporter::GetChoicePictureCount(int n, int c) const
{
    if (n < 1 || n > kMaxQuestions || c < 1 || c > kMaxChoices)
        return 0;
    // The question comes first in this array, while m_choiceHasPicture has the choice first; the
    // indexes must not be swapped.
    return m_choicePictureCounts[n][c];
}

int CExamViewImporter::GetChoicePictureWidth(int c, int k) const
{
    if (c < 1 || c > kMaxChoices || k < 1 || k > kMaxChoicePictures)
        return 0;
    // Sizes are kept by choice and picture without the question, so they are those of the last
    // SaveChoicePictures call that wrote this place.
    return m_choicePictureWidths[c][k];
}

int CExamViewImporter::GetChoicePictureHeight(int c, int k) const
{
    if (c < 1 || c > kMaxChoices || k < 1 || k > kMaxChoicePictures)
        return 0;
    return m_choicePictureHeights[c][k];
}

int CExamViewImporter::GetPicturePosition(int k) const
{
    return k >= 1 && k <= kMaxReservations ? m_picturePositions[k] : 0;
}

int CExamViewImporter::GetPictureWidth(int slot) const
{
    return slot >= 1 && slot <= kSizeSlots ? m_pictureWidths[slot] : 0;
}

int CExamViewImporter::GetPictureHeight(int slot) const
{
    return slot >= 1 && slot <= kSizeSlots ? m_pictureHeights[slot] : 0;
}

// Saves the pictures of the choice named by a shape. "OptionB" reads choice-b, writes b1.bmp,
// b2.bmp and so on, and stores sizes under choice 2. Other shape names have nothing to save and
// count as success; false means the question or the choice was not found.
bool CExamViewImporter::SaveChoicePictures(int n, const std::string& shapeName)
{
    if (shapeName.size() < 7 || !EqualNoCase(shapeName.substr(0, 6), "Option"))
        return true;
    char letter = shapeName[6];
    // Only a capital letter names a choice whose sizes the builder reads.
    int c = letter >= 'A' && letter <= 'J' ? letter - 'A' + 1 : 0;
    char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    int k = 0;
    try
    {
        std::string path = std::string("choice-") + lower;
        pugi::xml_node choice =
            RequiredChild(RequiredChild(QuestionNode(n), "choices"), path.c_str());
        for (pugi::xml_node child : choice.children())
        {
            if (!HasChildNodes(child) || !HasDescendant(child, "pict-header"))
                continue;
            if (k == kMaxChoicePictures)
                break;
            ++k;
            // The result is not looked at, so a picture that cannot be written still takes its
            // number and the later ones keep theirs.
            WriteBitmap(child, std::string(1, lower) + std::to_string(k) + ".bmp");
            if (c >= 1)
            {
                m_choicePictureWidths[c][k] = m_lastPictureWidth;
                m_choicePictureHeights[c][k] = m_lastPictureHeight;
            }
        }
    }
    catch (const CError&)
    {
        return false;
    }
    // A small letter leaves c at 0: its files are written, but no sizes or count are stored.
    if (n >= 1 && n <= kMaxQuestions && c >= 1)
        m_choicePictureCounts[n][c] = k;
    return true;
}

// Writes the picture below a node and leaves its size in m_lastPictureWidth and
// m_lastPictureHeight for the caller to copy. A node without a picture header is no failure and
// returns true with both sizes 0.
bool CExamViewImporter::WriteBitmap(pugi::xml_node node, const std::string& name)
{
    m_lastPictureWidth = m_lastPictureHeight = 0;
    // A picture of an earlier question under the same name must not stand
    // in for one that cannot be written.
    std::error_code ignored;
    if (!m_outputFolder.empty())
        std::filesystem::remove(m_outputFolder + name, ignored);
    if (!HasChildNodes(node))
        return true;
    pugi::xml_node header = Descendant(node, "pict-header");
    if (!header)
        return true;
    // The fields may stand at any depth inside the header; a later header
    // of the same element is looked at only when the first lacks one.
    auto field = [&](const char* fieldName) -> pugi::xml_node
    {
        for (pugi::xml_node h = header; h; h = h.next_sibling("pict-header"))
            if (pugi::xml_node found = Descendant(h, fieldName))
                return found;
        return {};
    };
    pugi::xml_node width = field("width"), height = field("height"), bits = field("bits-per-pixel");
    if (!width || !height || !bits)
        return false;
    CBmpWriter::Picture picture;
    picture.width = ReadInt(TextOf(width));
    picture.height = ReadInt(TextOf(height));
    picture.bitsPerPixel = ReadInt(TextOf(bits));
    // Set before the pixels are decoded, so the size is known to the caller even when the data
    // turns out to be invalid.
    m_lastPictureWidth = picture.width;
    m_lastPictureHeight = picture.height;

    pugi::xml_node data = Descendant(node, "pict-data");
    if (!data || !DecodeData(data, picture.pixels))
        return false;
    int colours = CBmpWriter::PaletteSize(picture.bitsPerPixel);
    // Depths below 24 bits store palette indexes instead of colours, so the bitmap needs its
    // colour table.
    if (picture.bitsPerPixel < 24)
    {
        pugi::xml_node palette = field("palette");
        // A depth the format has no palette for is refused by the writer.
        if (!palette || colours > 256 || colours == 0)
            return false;
        for (pugi::xml_node entry : palette.children())
        {
            // Entries beyond what the depth can address are ignored.
            if (static_cast<int>(picture.palette.size()) == colours)
                break;
            std::string text = TextOf(entry);
            // The first character is skipped and three hex pairs follow, the first in the highest
            // byte: "#FF8000" becomes 0xFF8000.
            picture.palette.push_back(static_cast<std::uint32_t>(
                (HexPair(text, 1) << 16) | (HexPair(text, 3) << 8) | HexPair(text, 5)));
        }
    }
    // Without an output folder no picture is written.
    return !m_outputFolder.empty() && CBmpWriter::Write(m_outputFolder + name, picture);
}

// Files the size of the picture just written under a slot. It returns true even when WriteBitmap
// fails, so one bad picture does not stop the question; a slot outside the range stores no size.
bool CExamViewImporter::SavePicture(pugi::xml_node node, const std::string& name, int slot)
{
    WriteBitmap(node, name);
    if (slot >= 1 && slot <= kSizeSlots)
    {
        m_pictureWidths[slot] = m_lastPictureWidth;
        m_pictureHeights[slot] = m_lastPictureHeight;
    }
    return true;
}

std::string CExamViewImporter::TablePictureName(int table, int row, int cell)
{
    // Separated numbers: "TablePict2123" could be row 12, cell 3 or row 1,
    // cell 23.
    char name[64];
    std::snprintf(name, sizeof name, "TablePict%d_%d_%d.bmp", table, row, cell);
    return name;
}

bool CExamViewImporter::SaveTablePicture(pugi::xml_node cell, int table, int rowIndex,
                                         int cellIndex)
{
    // Row and cell arrive counted from 0 and are named from 1. The table number doubles as the
    // size slot, so a later picture of the same table replaces the size of an earlier one.
    return SavePicture(cell, TablePictureName(table, rowIndex + 1, cellIndex + 1), table);
}

void CExamViewImporter::Reserve(std::vector<Reservation>& list, const std::string& result,
                                pugi::xml_node object, int picture) const
{
    Reservation r;
    // The place is where the text ends now, counted in characters and moved on by the title
    // prefix. As the text can only grow, the list stays sorted by position.
    r.position = m_titlePrefixLength + static_cast<int>(COfficeXml::CharCount(result));
    // Throws when there is no width; nothing has been added to the list by then.
    r.width = ObjectWidth(object);
    r.picture = picture;
    list.push_back(r);
}

// Numbers an embedded object, reserves room for it in the text and saves its picture as publogo
// plus that number. The number is used up even if a later step throws, so file names and size
// slots are not used twice within a text.
void CExamViewImporter::AddObject(pugi::xml_node object, const std::string& kind, bool wrapped,
                                  std::vector<Reservation>& list, const std::string& result)
{
    if (static_cast<int>(list.size()) >= kMaxReservations)
        return;
    m_textHasPicture = 1;
    int n = ++m_pictureCount;
    Reserve(list, result, object, n);
    pugi::xml_node source = object;
    if (kind == "graph")
    {
        // A graph or an equation keeps its drawing in an element of its own, while a picture is
        // its own source. The second graph name is tried just for objects wrapped in another
        // element.
        source = Descendant(object, "graph-picture");
        if (!source && wrapped)
            source = Descendant(object, "graph-equation-picture-picture");
    }
    else if (kind == "equation")
        source = Descendant(object, "eq-picture");
    // The room is already reserved at this point and stays in the text, though no bitmap is saved.
    if (!source)
        throw CError("an embedded " + kind + " has no picture");
    SavePicture(source, "publogo" + std::to_string(n) + ".bmp", n);
}

// Appends the plain text of one child and handles the objects wrapped inside it. Errors end here,
// so a faulty child costs its own remaining content and not that of the children after it.
bool CExamViewImporter::ReadObjects(pugi::xml_node child, std::vector<Reservation>& list,
                                    std::string& result)
{
    std::string name = NameOf(child);
    try
    {
        // Ordinary content: its children's texts; an element with a picture
        // header but no data only keeps room.
        if (name != "picture" && name != "table" && name != "graph" && name != "equation" &&
            !HasDescendant(child, "pict-data"))
            for (pugi::xml_node g : child.children())
            {
                // Caught for each grandchild separately, so one without a width is left out and
                // the texts after it are still added.
                try
                {
                    if (HasChildNodes(g) && HasDescendant(g, "pict-header"))
                    {
                        if (static_cast<int>(list.size()) < kMaxReservations)
                            Reserve(list, result, g, 0);
                    }
                    else
                        result += TextOf(g);
                }
                catch (const CError&)
                {
                }
            }
        // Objects wrapped in the child: all graphs, then all pictures, then
        // all equations that stand beside the first one of each kind.
        if (EqualNoCase(name, "table"))
            return true;
        for (const char* kind : {"graph", "picture", "equation"})
        {
            // The first match may lie at any depth; its siblings of the same kind are then handled
            // with it, while those under other parents are not.
            pugi::xml_node first = Descendant(child, kind);
            if (!first)
                continue;
            m_textHasPicture = 1;
            for (pugi::xml_node sibling : first.parent().children())
            {
                bool same = std::string(kind) == "graph" ? NameOf(sibling) == kind
                                                         : EqualNoCase(NameOf(sibling), kind);
                if (same)
                    AddObject(sibling, kind, true, list, result);
            }
        }
    }
    catch (const CError&)
    {
    }
    return true;
}

// Builds the text of a root child, with blanks where pictures will stand. Without picture data the
// text comes back directly, minus any tables. Otherwise the text is gathered first with a list of
// reservations, and the blanks go in afterwards, when the order of all objects is known.
std::string CExamViewImporter::GetQuestionText(int childIndex)
{
    // Counts, flags and positions describe one text at a time, so those of the previous one are
    // wiped before anything can throw.
    m_pictureCount = m_textHasTable = m_textHasPicture = 0;
    m_picturePositions.fill(0);
    if (childIndex < 0 || static_cast<size_t>(childIndex) >= m_rootChildren.size())
        throw CError("the bank holds no such element");
    pugi::xml_node element = m_rootChildren[childIndex];
    if (!HasChildNodes(element))
        return {};
    pugi::xml_node text = element.child("text");
    // A missing text element also comes this way, since nothing is found below a null node, and
    // throws just after.
    if (!HasDescendant(text, "pict-data"))
    {
        if (!text)
            throw CError("the question has no text");
        if (!HasDescendant(text, "table"))
            return TextOf(text);
        m_textHasTable = 1;
        std::string result = " ";
        for (pugi::xml_node child : text.children())
            if (!EqualNoCase(NameOf(child), "table"))
                result += TextOf(child);
        return result;
    }

    std::string result = " ";
    std::vector<Reservation> list;
    try
    {
        for (pugi::xml_node child : text.children())
        {
            if (HasChildNodes(child))
                ReadObjects(child, list, result);
            std::string name = NameOf(child);
            if (name == "picture" || name == "graph" || name == "equation")
                AddObject(child, name, false, list, result);
            else if (EqualNoCase(name, "table"))
                m_textHasTable = 1;
        }
    }
    catch (const CError&)
    {
        // What was gathered so far stays.
    }

    for (size_t k = 0; k < list.size(); ++k)
    {
        // Half the object's width in blanks, from 0 up to kMaxReservedSpaces; a width of 40 asks
        // for 20.
        int half = std::min(std::max(list[k].width / 2, 0), kMaxReservedSpaces);
        // Recorded before the blanks go in, so the position is where they start. Blanks of earlier
        // objects are already included.
        if (list[k].picture >= 1 && list[k].picture <= kMaxReservations)
            m_picturePositions[list[k].picture] = list[k].position;
        size_t index = static_cast<size_t>(std::max(list[k].position - m_titlePrefixLength, 0));
        // The position counts characters, but insert needs bytes; the two differ as soon as the
        // text holds a character outside ASCII.
        result.insert(COfficeXml::ByteOffset(result, index), static_cast<size_t>(half), ' ');
        // Moves the objects that follow. With two at position 3 and widths 40 and 10, the first
        // adds 20 blanks at 3, and the second then stands at 23 with 5.
        for (size_t later = k; later < list.size(); ++later)
            list[later].position += half;
    }
    return result;
}

// Table, row and cell count from 1: table 2, row 3, cell 4 is 800 + 40 + 3 = 843. A row or cell
// above 20 would run into its neighbour's places, so callers check the bounds first.
int CExamViewImporter::CellIndex(int t, int r, int c)
{
    return 400 * t + 20 * (r - 1) + (c - 1);
}

// Reads the tables of a question into the cell arrays and saves the pictures in their cells. The
// table count restarts at 0, so after a question without text the row and column getters report
// nothing.
bool CExamViewImporter::ProcessTables(int n)
{
    m_tableCount = 0;
    try
    {
        pugi::xml_node text = RequiredChild(QuestionNode(n), "text");
        for (pugi::xml_node table : text.children())
        {
            if (!EqualNoCase(NameOf(table), "table"))
                continue;
            if (m_tableCount == kMaxTables)
                break;
            int t = ++m_tableCount;
            m_tableRowCounts[t] = m_tableColumnCounts[t] = 0;
            int j = 0;
            // Rows are counted by position whatever their names, and those past kMaxRows are
            // dropped; cells are treated likewise.
            for (pugi::xml_node row = table.first_child(); row && j < kMaxRows;
                 row = row.next_sibling(), ++j)
            {
                int i = 0;
                for (pugi::xml_node cell = row.first_child(); cell && i < kMaxCells;
                     cell = cell.next_sibling(), ++i)
                {
                    int index = CellIndex(t, j + 1, i + 1);
                    // The merge flag is the second attribute by position; a cell with fewer than
                    // two counts as not merged.
                    pugi::xml_attribute second = cell.first_attribute().next_attribute();
                    m_cellMergeFlags[index] = second ? second.value() : "No";
                    if (HasChildNodes(cell) && HasDescendant(cell, "pict-header"))
                    {
                        // A marker takes the place of the text, telling that this cell's content
                        // is a saved bitmap.
                        m_cellTexts[index] = kPictData;
                        SaveTablePicture(cell, t, j, i);
                    }
                    else
                        m_cellTexts[index] =
                            HasChildNodes(cell) ? TextOf(cell, kMaxCellTextBytes) : std::string();
                }
                m_rowCellCounts[t][j + 1] = i;
                // Rows may differ in length, so the table is as wide as its longest row;
                // GetRowCellCount gives the length of a single row.
                m_tableColumnCounts[t] = std::max(m_tableColumnCounts[t], i);
            }
            m_tableRowCounts[t] = j;
        }
    }
    catch (const CError&)
    {
        CUiService::MessageCaption("Error processing table data.", kImportCaption,
                                   wxOK | wxICON_INFORMATION);
        return false;
    }
    return true;
}

int CExamViewImporter::GetTableRowCount(int t) const
{
    // Tested against the tables of the last ProcessTables call, so counts left from a question
    // with more tables are not returned.
    return t >= 1 && t <= m_tableCount ? m_tableRowCounts[t] : 0;
}

int CExamViewImporter::GetTableColumnCount(int t) const
{
    return t >= 1 && t <= m_tableCount ? m_tableColumnCounts[t] : 0;
}

int CExamViewImporter::GetRowCellCount(int t, int r) const
{
    return t >= 1 && t <= m_tableCount && r >= 1 && r <= kMaxRows ? m_rowCellCounts[t][r] : 0;
}

const std::string& CExamViewImporter::GetCellText(int t, int r, int c) const
{
    // The function returns a reference, so the empty text for a place outside the bounds has to
    // outlive the call.
    static const std::string none;
    if (t < 1 || t > kMaxTables || r < 1 || r > kMaxRows || c < 1 || c > kMaxCells)
        return none;
    return m_cellTexts[CellIndex(t, r, c)];
}

bool CExamViewImporter::IsCellMerged(int t, int r, int c) const
{
    if (t < 1 || t > kMaxTables || r < 1 || r > kMaxRows || c < 1 || c > kMaxCells)
        return false;
    // Any other value counts as not merged, including the "No" stored for a cell without the
    // attribute.
    return EqualNoCase(m_cellMergeFlags[CellIndex(t, r, c)], "Yes");
}
