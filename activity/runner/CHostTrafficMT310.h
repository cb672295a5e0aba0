#pragma once

#include "activity/runner/CRecordReader.h"

#include <cstdint>

class CActivityRunCore;

// The 3-byte records of MT310 and MI150 hosts during an activity: teacher
// keys routed by mode and by the pop-up that owns the remote, student keys
// routed to the mode's recorder.
class CHostTrafficMT310
{
public:
    // Records handled per poll at most: a class answering at once is taken in
    // one tick rather than one record every 10 ms.
    static constexpr int RECORDS_PER_POLL = 256;

    explicit CHostTrafficMT310(CActivityRunCore& core);

    void Reset() { m_reader.Reset(); }
    // WM_HOST_RECORD_POLL (10 ms). The records after one that asked for a
    // window stay in the reader while the window waits to open (the host
    // read is held): they reach that window, not the one under it. So do
    // the records after a teacher's key that a pop-up takes: they wait for
    // the next poll, when the key has closed the pop-up or reached it.
    void OnHostRecords();
    // The run window ends: the records read and not handled go back to the
    // port, for the reader that follows (the save dialog's, the idle poll).
    void HandOnUnread();
    void ProcessRemoteRecord(const CRecordReader::Record& record);
    void OnTeacherRecord(uint8_t key);
    void OnStudentRecord(int device, char letter);

    long m_recordsHandled = 0;

private:
    CActivityRunCore& m_core;
    CRecordReader m_reader;
};
