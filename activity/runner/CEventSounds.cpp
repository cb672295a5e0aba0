#include "activity/runner/CEventSounds.h"

#include "app/CResponseApp.h"
#include "app/CSoundPlayer.h"
#include "app/db/CAdoDatabase.h"
#include "ui/CAudioSettings.h"

void CEventSounds::LoadEventSounds(CAdoDatabase* db)
{
    struct Event
    {
        const char* name;
        std::string* path;
    };
    const Event events[] = {{"Enter Activity", &m_soundEnterActivity},
                            {"Start Answer", &m_soundStartAnswer},
                            {"Stop Answer", &m_soundStopAnswer},
                            {"Accept Command", &m_soundAcceptCommand},
                            {"Warnning", &m_soundWarning},
                            {"Count Down Alarm", &m_soundCountDown}};
    for (const Event& e : events)
        e.path->clear();
    if (!db || !db->OpenSql("SELECT * FROM SYSTEM"))
        return;
    const std::string musicDir = theApp.GetMusicDir();
    for (; !db->IsEOF(); db->MoveNext())
    {
        // The names are matched exactly: a row that differs in case is not the event.
        std::string name = db->GetString("SYSTEM_ITEMNAME");
        if (db->GetInt("SYSTEM_ITEMSTATE") == 0)
            continue;
        for (const Event& e : events)
            if (name == e.name)
                *e.path = CAudioSettings::StoredFile(db->GetString("SYSTEM_ITEMVALUE"), musicDir);
    }
    // Only the record set is closed: the connection is shared by the whole
    // program and stays open.
    db->CloseRecordset();
    for (const Event& e : events)
        if (!e.path->empty() && !CResponseApp::FileExists(*e.path))
            e.path->clear();
}

void CEventSounds::Play(const std::string& path)
{
    if (!path.empty())
        CSoundPlayer::Get().Play(path);
}
