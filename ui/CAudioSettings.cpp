/*
 * Maps the three shown events to rows of the SYSTEM table by item name and moves their state and
 * path between table and memory. Load turns stored values into playable paths, filling in
 * defaults; Save writes the paths as given, so a bare name becomes a full path once loaded rows
 * are saved.
 */
#include "ui/CAudioSettings.h"

#include "app/db/CAdoDatabase.h"

namespace
{

// These texts are also the keys sought in SYSTEM_ITEMNAME, so changing one cuts its event off from
// its row. Both arrays follow the order of Event.
const char* const kNames[CAudioSettings::kShown] = {"Enter Activity", "Start Answer",
                                                    "Stop Answer"};
const char* const kDefaultFiles[CAudioSettings::kShown] = {"BEGIN.WAV", "START.WAV", "WARNING.WAV"};

int ShownIndex(const std::string& name)
{
    for (int i = 0; i < CAudioSettings::kShown; ++i)
        if (name == kNames[i])
            return i;
    return -1;
}

} // namespace

const char* CAudioSettings::ItemName(int event)
{
    return event >= 0 && event < kShown ? kNames[event] : "";
}

std::string CAudioSettings::DefaultFile(int event, const std::string& musicDir)
{
    if (event < 0 || event >= kShown)
        return {};
    // Plain joining: musicDir must end with its slash.
    return musicDir + kDefaultFiles[event];
}

std::string CAudioSettings::StoredFile(const std::string& stored, const std::string& musicDir)
{
    // An empty value is returned empty, which lets Load tell it apart and put the default in its
    // place.
    if (stored.empty() || stored.find('/') != std::string::npos)
        return stored;
    return musicDir + stored;
}

CAudioSettings::Rows CAudioSettings::Load(CAdoDatabase& db, const std::string& musicDir)
{
    Rows rows;
    if (!db.OpenSql("SELECT * FROM SYSTEM"))
        return rows;
    // The check before the first pass covers an empty table; rows with other names are skipped.
    for (bool more = !db.IsEOF(); more; more = db.MoveNext() && !db.IsEOF())
    {
        const int i = ShownIndex(db.GetString("SYSTEM_ITEMNAME"));
        if (i < 0)
            continue;
        Row& row = rows[static_cast<size_t>(i)];
        row.path = StoredFile(db.GetString("SYSTEM_ITEMVALUE"), musicDir);
        if (row.path.empty())
            row.path = DefaultFile(i, musicDir);
        row.on = db.GetInt("SYSTEM_ITEMSTATE") != 0;
    }
    db.CloseRecordset();
    return rows;
}

// Only updates rows that exist; an event without a row is not added, and the result is still true.
bool CAudioSettings::Save(CAdoDatabase& db, const Rows& rows)
{
    if (!db.BeginTrans())
        return false;
    bool ok = db.OpenSql("SELECT * FROM SYSTEM");
    for (bool more = ok && !db.IsEOF(); ok && more; more = db.MoveNext() && !db.IsEOF())
    {
        const int i = ShownIndex(db.GetString("SYSTEM_ITEMNAME"));
        if (i < 0)
            continue;
        const Row& row = rows[static_cast<size_t>(i)];
        db.SetBool("SYSTEM_ITEMSTATE", row.on ? 1 : 0);
        db.SetString("SYSTEM_ITEMVALUE", row.path);
        ok = db.Update();
    }
    // The recordset is closed before the transaction ends, on success and failure alike.
    db.CloseRecordset();
    if (!ok)
    {
        db.Rollback();
        return false;
    }
    return db.CommitTrans();
}
