#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CHostPort;

// The hardware test below its window: which remote pressed which key, the
// page of 100 IDs on show with each cell's text and colour, the teacher key
// name, the student IDs that MT620 remotes report, and remote-ID setting by
// cell on the 28800-baud hosts. Fed by the host's bytes; the dialog copies
// the shown page into its grids.
class CHardwareTestModel
{
public:
    static constexpr int kIdsPerPage = 100;
    static constexpr int kIdsPerGrid = 25;
    static constexpr int kGrids = 4;
    static constexpr int kLastPage = 4;
    static constexpr int kKeyBufferSize = 400;
    // Student IDs kept from MT620 remotes: as many as the four pages show.
    static constexpr int kEntryLimit = 400;
    // Longest student ID text kept from a remote.
    static constexpr size_t kTextLimit = 32;

    enum Mode
    {
        ModeIdSetting = 1, // opened from the students page of Set Remote ID
        ModeTest = 2,
    };
    enum Family
    {
        FamilyMT310 = 1,
        FamilyMT620 = 2,
        FamilyMI150 = 7,
    };

    // Cell colours (0x00BBGGRR).
    static constexpr uint32_t kWhite = 0xFFFFFF;
    static constexpr uint32_t kOddRow = 0xF5F5F5;
    static constexpr uint32_t kGreen = 0x00FF00;
    static constexpr uint32_t kRed = 0x0000FF;

    // Where ID `id` (1 to 400) is shown: page 1 to 4, grid 0 to 3, row 1 to 25.
    struct Cell
    {
        int page;
        int grid;
        int row;
    };
    static Cell CellOf(int id);
    static int IdOf(int page, int grid, int row);
    static int FamilyOf(int hostCode);
    // Name of a teacher key byte ("Start" for 0x85); "" for an unknown byte.
    static std::string TeacherKeyName(uint8_t key);
    // What a key letter shows: the letter, or "Rush quiz" for "G".
    static std::string KeyText(char letter);

    CHardwareTestModel(CHostPort& port, int hostCode, int mode);

    int GetFamily() const { return m_family; }
    int GetMode() const { return m_mode; }
    int GetPage() const { return m_page; }
    // Highest remote ID that has a cell: 400 (MT310, MT620) or 100 (MI150).
    int HighestId() const;

    // Reopens the port and tells the host to pass keys on (the MT620 also
    // reports its channel and gets the test's session frame).
    void Open(int classNo, int testId);
    // The frame that ends the test on the host.
    void Close();

    // Reads what the host sent: key records (MT310, MI150) or frames (MT620).
    void Poll();

    bool CanPageBack() const { return m_page > 1; }
    bool CanPageForward() const;
    void PageBack();
    void PageForward();
    void Reset();

    // A click on row `row` of grid `grid` in ID-setting mode: sets that ID.
    void ClickCell(int grid, int row);
    // Sets remote ID `id`; the cell turns green on the remote's reply, red
    // otherwise. Ignored in test mode and for IDs without a cell.
    void SetRemoteId(int id);

    // The shown page, cell `index` 0 to 99 (grid index / 25, row index % 25 + 1).
    const std::string& GetCellText(int index) const { return m_cellText[index]; }
    uint32_t GetCellColour(int index) const { return m_cellColour[index]; }
    // Text of the teacher-key field and of the large key display.
    const std::string& GetTeacherKeyText() const { return m_teacherKeyText; }
    const std::string& GetKeyDisplay() const { return m_keyDisplay; }
    int GetLastKeyDevice() const { return m_lastKeyDevice; }
    char GetStoredKey(int id) const;
    const std::vector<std::string>& GetEntries() const { return m_entries; }

    // Called with the pointer codes of this room's teacher remote.
    std::function<void(uint8_t)> m_onPointerKey;
    // Called when a remote confirmed its new ID.
    std::function<void()> m_onIdConfirmed;
    // The teacher remote's session byte (pointer keys of other rooms are dropped).
    uint8_t m_sessionByte = 0;

private:
    void SetupPage(int page);
    void ChangePage(int page);
    void OnRecord(const uint8_t* record);
    void OnStudentKey(int id, char letter);
    void ParseFrames();
    void OnStudentId(int device, const std::string& text);
    void FillKeysFromBuffer(int greenId);
    void RestoreMarkedCell();
    void SetCellColourById(int id, uint32_t colour);
    bool OnPage(int id) const;
    int Index(int id) const;
    void WriteSession(uint8_t p);

    CHostPort& m_port;
    int m_family;
    int m_mode;
    int m_page = 1;
    bool m_firstSetup = true;
    int m_testId = 0;
    std::array<char, kKeyBufferSize> m_keys{};
    std::vector<std::string> m_entries;
    int m_markedId = -1;
    uint32_t m_markedColour = kWhite;
    int m_lastKeyDevice = -1;
    std::array<std::string, kIdsPerPage> m_cellText;
    std::array<uint32_t, kIdsPerPage> m_cellColour{};
    std::string m_teacherKeyText;
    std::string m_keyDisplay;
    std::vector<uint8_t> m_input; // MT620 bytes not yet making a whole frame
};
