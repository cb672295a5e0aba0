#pragma once

// The event sounds kept in the SYSTEM table: which wave file belongs to an
// event and whether it sounds. The audio settings dialog edits the three
// events it shows; the activity runner asks for the file to play.

#include <array>
#include <string>

class CAdoDatabase;

class CAudioSettings
{
public:
    // The events the dialog shows, in its order.
    enum Event
    {
        EnterActivity = 0,
        StartAnswer = 1,
        StopAnswer = 2,
    };
    static constexpr int kShown = 3;

    struct Row
    {
        std::string path; // full path of the wave file
        bool on = true;
        bool operator==(const Row&) const = default;
    };
    using Rows = std::array<Row, kShown>;

    // "Enter Activity", "Start Answer", "Stop Answer".
    static const char* ItemName(int event);
    // The file an event plays when its stored value is empty.
    static std::string DefaultFile(int event, const std::string& musicDir);
    // The file a stored value names: a bare file name is a file of the music
    // folder (the shipped rows name the shipped sounds so, wherever the
    // program is installed); anything else is taken as it stands.
    static std::string StoredFile(const std::string& stored, const std::string& musicDir);

    // Reads the three rows; a row missing from the table stays at its
    // default (on, empty path). Database errors are reported by `db`.
    static Rows Load(CAdoDatabase& db, const std::string& musicDir);
    // Writes state and path of the three rows in one transaction; other
    // rows keep what they hold. False when the database refused.
    static bool Save(CAdoDatabase& db, const Rows& rows);
};
