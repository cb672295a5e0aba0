/*
 * Turns host bytes into the texts and colours of 100 cells, and writes the frames that start,
 * answer and end a test. Open comes first, then repeated calls of Poll: on MT310 and MI150 hosts
 * it reads key records that end in OnStudentKey, on an MT620 it gathers bytes for ParseFrames,
 * which hands student IDs to OnStudentId. Keys are stored by remote ID and student texts in a
 * list, both apart from the page on show, so paging can rebuild the cells from them.
 */
#include "host/CHardwareTestModel.h"

#include "host/CHostPort.h"
#include "host/CHostProtocol.h"
#include "host/HostConstants.h"
#include "host/HostReplyWait.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace
{

// Bytes kept while an MT620 frame is incomplete; more means a stuck line.
constexpr size_t kInputRoom = 4096;

// Kinds of fixed length that the test reads from an MT620 host.
constexpr size_t kPointerFrameSize = 6;

} // namespace

// IDs count from 1, so the arithmetic runs on id - 1. ID 126 gives i = 125: page 2, grid 25 / 25 =
// 1, row 1. The row needs no reduction to the page first, because 100 is a multiple of 25.
CHardwareTestModel::Cell CHardwareTestModel::CellOf(int id)
{
    const int i = id - 1;
    return {i / kIdsPerPage + 1, (i % kIdsPerPage) / kIdsPerGrid, i % kIdsPerGrid + 1};
}

int CHardwareTestModel::IdOf(int page, int grid, int row)
{
    // The inverse of CellOf: page 2, grid 1, row 1 gives 100 + 25 + 1 = 126.
    return (page - 1) * kIdsPerPage + grid * kIdsPerGrid + row;
}

int CHardwareTestModel::FamilyOf(int hostCode)
{
    switch (hostCode)
    {
    case HOST_MT310:
    case HOST_MT310_NONE:
        return FamilyMT310;
    case HOST_MI150:
    case HOST_MI150_NONE:
        return FamilyMI150;
    default:
        // A code not listed above, even an unknown one, is treated as an MT620.
        return FamilyMT620;
    }
}

std::string CHardwareTestModel::TeacherKeyName(uint8_t key)
{
    static const char* const names[] = {"Previous", "OK",   "Run",  "Result", "Report",
                                        "Start",    "Stop", "Next", "F1",     "F2"};
    // Keeps the index inside the ten names: 0x80 is names[0] and 0x89 is names[9].
    if (key < 0x80 || key > 0x89)
        return {};
    return names[key - 0x80];
}

std::string CHardwareTestModel::KeyText(char letter)
{
    if (letter == 'G')
        return "Rush quiz";
    return std::string(1, letter);
}

CHardwareTestModel::CHardwareTestModel(CHostPort& port, int hostCode, int mode)
    : m_port(port), m_family(FamilyOf(hostCode)), m_mode(mode)
{
    // An MT620 runs in test mode whatever was asked for, so callers must go by GetMode and not by
    // the value they passed.
    if (m_family == FamilyMT620)
        m_mode = ModeTest;
    // A space means no key yet; FillKeysFromBuffer shows it as an empty cell.
    m_keys.fill(' ');
    SetupPage(1);
}

int CHardwareTestModel::HighestId() const
{
    return m_family == FamilyMI150 ? kIdsPerPage : kKeyBufferSize;
}

char CHardwareTestModel::GetStoredKey(int id) const
{
    if (id < 1 || id > kKeyBufferSize)
        return ' ';
    return m_keys[static_cast<size_t>(id - 1)];
}

bool CHardwareTestModel::OnPage(int id) const
{
    // The range test is needed for -1, which stands for no remote yet: CellOf would put it on page
    // 1 (-2 / 100 is 0), and Index would then be negative.
    return id >= 1 && id <= kKeyBufferSize && CellOf(id).page == m_page;
}

int CHardwareTestModel::Index(int id) const
{
    return (id - 1) % kIdsPerPage;
}

// Leaves the page without texts; a caller that wants stored keys or student IDs on it must write
// them afterwards.
void CHardwareTestModel::SetupPage(int page)
{
    m_page = page;
    for (int i = 0; i < kIdsPerPage; ++i)
    {
        m_cellText[static_cast<size_t>(i)].clear();
        // The first setup stripes the rows; later ones paint them white.
        const bool odd = (i % kIdsPerGrid) % 2 == 0;
        // `odd` holds for i % 25 = 0, 2, 4 and so on, which are rows 1, 3, 5 when counted from 1.
        m_cellColour[static_cast<size_t>(i)] = m_firstSetup && odd ? kOddRow : kWhite;
    }
    m_firstSetup = false;
}

// `p` is 4 to start the test, and again when the host asks, and 1 to end it.
void CHardwareTestModel::WriteSession(uint8_t p)
{
    const ByteVector frame = CHostProtocol::BuildPanelSessionFrame(m_testId, p);
    m_port.Write(frame.data(), static_cast<int>(frame.size()));
}

void CHardwareTestModel::Open(int classNo, int testId)
{
    m_testId = testId;
    // Closed first so that Reopen really opens: the fake port, for one, returns at once when it is
    // already open.
    m_port.Close();
    if (!m_port.Reopen())
        m_port.Reopen();
    if (m_family == FamilyMT620)
    {
        const ByteVector query = CHostProtocol::BuildChannelQuery(classNo);
        m_port.Write(query.data(), static_cast<int>(query.size()));
        // Keeps the query and the session frame at least 10 ms apart; the caller is blocked
        // meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        WriteSession(4);
        return;
    }
    const ByteVector start = CHostProtocol::BuildStartAnswering();
    m_port.Write(start.data(), static_cast<int>(start.size()));
}

// Sends the closing frame only; the port itself stays open.
void CHardwareTestModel::Close()
{
    if (m_family == FamilyMT620)
    {
        WriteSession(1);
        return;
    }
    const ByteVector end = m_family == FamilyMT310 ? CHostProtocol::BuildStopCommand()
                                                   : CHostProtocol::BuildEndSession();
    m_port.Write(end.data(), static_cast<int>(end.size()));
}

void CHardwareTestModel::Poll()
{
    if (!m_port.IsOpen())
        return;
    if (m_family == FamilyMT620)
    {
        const int waiting = m_port.BytesWaiting();
        if (waiting <= 0)
            return;
        const size_t old = m_input.size();
        // New bytes go behind an unfinished frame from the last poll. With 3 bytes kept and 5
        // waiting the buffer grows to 8; if Read then returns 2 it is cut to 5, and a negative
        // result counts as 0.
        m_input.resize(old + static_cast<size_t>(waiting));
        const int got = m_port.Read(m_input.data() + old, waiting);
        m_input.resize(old + static_cast<size_t>(std::max(got, 0)));
        ParseFrames();
        if (m_input.size() > kInputRoom)
            m_input.clear();
        return;
    }
    uint8_t record[REMOTE_RECORD_SIZE];
    // Takes as many whole records as have come in since the last poll.
    while (m_port.Holds(REMOTE_RECORD_SIZE))
    {
        if (m_port.Read(record, REMOTE_RECORD_SIZE) != REMOTE_RECORD_SIZE)
            break;
        OnRecord(record);
    }
}

void CHardwareTestModel::OnRecord(const uint8_t* record)
{
    if (record[0] == 0x00)
    {
        // An unknown key byte gives an empty name and so clears both texts.
        m_teacherKeyText = TeacherKeyName(record[1]);
        m_keyDisplay = m_teacherKeyText;
        return;
    }
    if (record[0] < STUDENT_RECORD_FIRST || record[0] > STUDENT_RECORD_LAST)
        return;
    // The first byte counts blocks of 16 and the low nibble adds the rest: two above
    // STUDENT_RECORD_FIRST with a low nibble of 5 is ID 37.
    const int id = ((record[0] - STUDENT_RECORD_FIRST) * 16) + (record[1] & 0x0F);
    // IDs without a cell (0, and beyond the family's pages) are not shown.
    if (id < 1 || id > HighestId())
        return;
    // The high nibble carries the key: 8 gives 0x39 + 8 = 0x41, 'A', and 14 gives 'G'.
    OnStudentKey(id, static_cast<char>(0x39 + (record[1] >> 4)));
}

// In ID-setting mode the page follows the remote and its cell gets the key. In test mode the page
// stays: a key of an ID on show redraws it with that cell green, any other key is just stored.
// `id` must lie in 1 to 400, which OnRecord ensures.
void CHardwareTestModel::OnStudentKey(int id, char letter)
{
    // Done before the last remote's cell turns white: both can be the same cell, and the other
    // order would bring its old colour back.
    if (m_mode == ModeIdSetting)
        RestoreMarkedCell();
    if (OnPage(m_lastKeyDevice))
    {
        const int last = Index(m_lastKeyDevice);
        m_cellColour[static_cast<size_t>(last)] = kWhite;
        // ClickCell may have emptied this text, so it is written again from the buffer.
        if (m_mode == ModeIdSetting)
            m_cellText[static_cast<size_t>(last)] = KeyText(GetStoredKey(m_lastKeyDevice));
    }
    m_keys[static_cast<size_t>(id - 1)] = letter;
    if (m_mode == ModeIdSetting)
    {
        if (!OnPage(id))
            SetupPage(CellOf(id).page);
        m_cellText[static_cast<size_t>(Index(id))] = KeyText(letter);
    }
    else if (OnPage(id))
    {
        FillKeysFromBuffer(id);
    }
    m_lastKeyDevice = id;
}

// Redraws the whole page with `greenId` as its one green cell. ChangePage passes -1, which equals
// no ID, so a turned page is all white.
void CHardwareTestModel::FillKeysFromBuffer(int greenId)
{
    const int first = (m_page - 1) * kIdsPerPage + 1;
    for (int i = 0; i < kIdsPerPage; ++i)
    {
        const char key = GetStoredKey(first + i);
        m_cellText[static_cast<size_t>(i)] = key == ' ' ? std::string() : KeyText(key);
        m_cellColour[static_cast<size_t>(i)] = first + i == greenId ? kGreen : kWhite;
    }
}

// `at` marks the start of the next frame. Whole frames are handled and stepped over; a frame whose
// end has not arrived breaks the loop, and the erase below keeps its bytes for the next poll.
void CHardwareTestModel::ParseFrames()
{
    size_t at = 0;
    auto need = [&](size_t n) { return m_input.size() - at >= n; };
    while (at < m_input.size())
    {
        const uint8_t* f = m_input.data() + at;
        const uint8_t kind = f[0];
        if (kind == FRAME_LIST)
        {
            ++at;
        }
        else if (kind == FRAME_POINTER_KEY)
        {
            if (!need(kPointerFrameSize))
                break;
            // [FC, device low, device high, L, code, X]
            if (f[2] == TEACHER_DEVICE_HIGH && f[1] == m_sessionByte && m_onPointerKey)
                m_onPointerKey(f[4]);
            // The frame is used up even when the key belongs to another teacher remote or no
            // callback is set.
            at += kPointerFrameSize;
        }
        else if (kind == FRAME_DEVICE_COMMAND)
        {
            if (!need(SHORT_FRAME_SIZE))
                break;
            // The byte is shown as a decimal number, so 0x0C appears as 12.
            m_teacherKeyText = std::to_string(f[3]);
            m_keyDisplay = m_teacherKeyText;
            at += SHORT_FRAME_SIZE;
        }
        else if (kind == FRAME_SESSION)
        {
            // The host asks for the session frame again.
            if (!need(SHORT_FRAME_SIZE))
                break;
            WriteSession(4);
            at += SHORT_FRAME_SIZE;
        }
        else if (kind == FRAME_STATISTICS)
        {
            if (!need(LONG_FRAME_HEADER))
                break;
            // The length covers the payload alone; one more byte follows it. A length of 10
            // therefore needs LONG_FRAME_HEADER + 11 bytes before the frame is handled.
            const size_t length = f[3];
            if (!need(LONG_FRAME_HEADER + length + 1))
                break;
            const int device = f[1] | (f[2] << 8);
            std::string text;
            if (f[2] == TEACHER_DEVICE_HIGH)
                text = "TEACHER";
            else
                text.assign(reinterpret_cast<const char*>(f + LONG_FRAME_HEADER),
                            std::min(length, kTextLimit));
            // Steps over the full payload, although `text` keeps at most 32 bytes of it.
            at += LONG_FRAME_HEADER + length + 1;
            OnStudentId(device, text);
        }
        else
        {
            ++at; // not a kind this test reads: look for the next frame
        }
    }
    m_input.erase(m_input.begin(), m_input.begin() + static_cast<long>(at));
}

// Numbers each distinct text by its place in the list, counted from 1, and answers the remote with
// that number. A text already listed gets its old number and changes no cell. Teacher remotes
// share the one entry "TEACHER".
void CHardwareTestModel::OnStudentId(int device, const std::string& text)
{
    auto found = std::find(m_entries.begin(), m_entries.end(), text);
    int entry;
    if (found != m_entries.end())
    {
        entry = static_cast<int>(found - m_entries.begin()) + 1;
    }
    else
    {
        // A full list neither stores nor answers.
        if (static_cast<int>(m_entries.size()) >= kEntryLimit)
            return;
        m_entries.push_back(text);
        entry = static_cast<int>(m_entries.size());
        const int page = CellOf(entry).page;
        if (page > m_page)
        {
            SetupPage(page);
            // SetupPage has emptied the cells, so earlier entries of the page are written back: if
            // entry 250 arrives while page 1 is shown, page 3 opens and 201 to 249 are filled in.
            for (int id = (page - 1) * kIdsPerPage + 1; id < entry; ++id)
                m_cellText[static_cast<size_t>(Index(id))] = m_entries[static_cast<size_t>(id - 1)];
        }
        if (OnPage(entry))
            m_cellText[static_cast<size_t>(Index(entry))] = text;
    }
    const ByteVector reply = CHostProtocol::BuildStudentIdReply(device, entry, text);
    m_port.Write(reply.data(), static_cast<int>(reply.size()));
}

bool CHardwareTestModel::CanPageForward() const
{
    // Paging ends at the last entry's page: 100 entries give no second page, 101 do.
    if (m_family == FamilyMT620)
        return !m_entries.empty() && m_page < CellOf(static_cast<int>(m_entries.size())).page;
    // Rounds up to whole pages: 400 IDs give 4, and the 100 of an MI150 give 1, so it can't page
    // at all.
    return m_page < (HighestId() + kIdsPerPage - 1) / kIdsPerPage;
}

void CHardwareTestModel::PageBack()
{
    if (CanPageBack())
        ChangePage(m_page - 1);
}

void CHardwareTestModel::PageForward()
{
    if (CanPageForward())
        ChangePage(m_page + 1);
}

void CHardwareTestModel::ChangePage(int page)
{
    // Forgets the mark before the cells are rebuilt; if kept, it would later put an outdated
    // colour back on its cell.
    RestoreMarkedCell();
    SetupPage(page);
    if (m_family == FamilyMT620)
    {
        const int first = (m_page - 1) * kIdsPerPage;
        for (int i = 0; i < kIdsPerPage && first + i < static_cast<int>(m_entries.size()); ++i)
            m_cellText[static_cast<size_t>(i)] = m_entries[static_cast<size_t>(first + i)];
    }
    else if (m_lastKeyDevice > 0)
    {
        FillKeysFromBuffer(-1);
    }
}

void CHardwareTestModel::Reset()
{
    // No need to restore the marked colour, as SetupPage repaints all 100 cells.
    m_markedId = -1;
    SetupPage(1);
    // With the list empty, the next student ID from an MT620 gets number 1 again.
    m_entries.clear();
    m_keys.fill(' ');
    m_keyDisplay.clear();
    m_lastKeyDevice = -1;
}

void CHardwareTestModel::RestoreMarkedCell()
{
    if (m_markedId < 0)
        return;
    // After a page change the cell is no longer on show, and only the mark is dropped.
    if (OnPage(m_markedId))
        m_cellColour[static_cast<size_t>(Index(m_markedId))] = m_markedColour;
    m_markedId = -1;
}

void CHardwareTestModel::SetCellColourById(int id, uint32_t colour)
{
    if (!OnPage(id))
        return;
    m_markedId = id;
    // Saved before the next line overwrites it. Callers run RestoreMarkedCell first, as
    // SetRemoteId does; otherwise marking a cell twice would save the mark's own colour.
    m_markedColour = m_cellColour[static_cast<size_t>(Index(id))];
    m_cellColour[static_cast<size_t>(Index(id))] = colour;
}

void CHardwareTestModel::ClickCell(int grid, int row)
{
    if (m_mode != ModeIdSetting || grid < 0 || grid >= kGrids || row < 1 || row > kIdsPerGrid)
        return;
    SetRemoteId(IdOf(m_page, grid, row));
    if (OnPage(m_lastKeyDevice))
        m_cellText[static_cast<size_t>(Index(m_lastKeyDevice))].clear();
}

void CHardwareTestModel::SetRemoteId(int id)
{
    if (m_mode != ModeIdSetting || m_family == FamilyMT620 || id < 0 || id > HighestId())
        return;
    RestoreMarkedCell();
    // If the port can't be opened, nothing is sent and the cell turns red.
    m_port.Reopen();
    uint8_t reply[REMOTE_RECORD_SIZE] = {};
    bool answered = false;
    if (m_port.IsOpen())
    {
        const ByteVector frame = CHostProtocol::BuildSetRemoteIdFrame(id);
        m_port.Write(frame.data(), static_cast<int>(frame.size()));
        const int waitMs = m_family == FamilyMT310 ? 300 : 100;
        answered = WaitForHostBytes(m_port, REMOTE_RECORD_SIZE, waitMs) &&
                   m_port.Read(reply, REMOTE_RECORD_SIZE) == REMOTE_RECORD_SIZE;
    }
    const auto expected = CHostProtocol::RemoteIdReply(id);
    // An answer alone is not enough: a key record arriving during the wait would also be read
    // here, so both bytes must match the reply for this ID.
    const bool ok = answered && reply[0] == expected[0] && reply[1] == expected[1];
    SetCellColourById(id, ok ? kGreen : kRed);
    if (ok && m_onIdConfirmed)
        m_onIdConfirmed();
}
