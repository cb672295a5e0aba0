/*
 * Builds a database under a temporary name and moves it to the target only once everything has
 * succeeded. The password is hashed first, then an empty private file is made, filled by the
 * script and given the login row through SQLite, closed and renamed. One flag carries failure
 * through the later steps to a shared cleanup.
 */
#include "app/db/CDatabaseBuilder.h"

#include "app/CAppConfig.h"
#include "app/db/CPasswordHasher.h"

#include <sqlite3.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

std::string CDatabaseBuilder::ShippedAdminPassword()
{
    return CAppConfig::ReadString(kAdminPasswordSetting, kDefaultAdminPassword);
}

bool CDatabaseBuilder::Create(const std::string& target, const std::string& schemaSql,
                              const std::string& adminUser, const std::string& adminPassword,
                              std::string& error)
{
    std::string hash = CPasswordHasher::Hash(adminPassword);
    if (hash.empty())
    {
        error = "The password cannot be hashed.";
        return false;
    }
    std::string temp = target + ".new";
    std::error_code ec;
    // A leftover from an interrupted build would make the O_EXCL open below fail.
    std::filesystem::remove(temp, ec);
    // Created for the user only before SQLite writes a byte to it.
    int fd = ::open(temp.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
    if (fd < 0)
    {
        error = "Cannot create " + temp;
        return false;
    }
    ::close(fd);

    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE, SQLite can only open the file just made with mode 0600; it takes
    // an empty file as an empty database.
    bool ok = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    char* message = nullptr;
    // The script must not hold a BEGIN of its own, since SQLite refuses nested ones.
    std::string script = "BEGIN;\n" + schemaSql + "\nCOMMIT;";
    ok = ok && sqlite3_exec(db, script.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
    if (ok)
    {
        sqlite3_stmt* stmt = nullptr;
        ok = sqlite3_prepare_v2(db, "INSERT INTO PASSWORD (User_Name, Password) VALUES (?, ?)", -1,
                                &stmt, nullptr) == SQLITE_OK &&
             sqlite3_bind_text(stmt, 1, adminUser.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
             sqlite3_bind_text(stmt, 2, hash.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
             sqlite3_step(stmt) == SQLITE_DONE;
        // An unfinalized statement would make sqlite3_close below return SQLITE_BUSY.
        sqlite3_finalize(stmt);
    }
    if (!ok)
        error = message ? std::string(message)
                : db    ? std::string(sqlite3_errmsg(db))
                        : "Cannot open " + temp;
    sqlite3_free(message);
    if (sqlite3_close(db) != SQLITE_OK)
        ok = false;
    if (ok)
    {
        std::filesystem::rename(temp, target, ec);
        if (ec)
        {
            error = ec.message();
            ok = false;
        }
    }
    if (!ok)
        std::filesystem::remove(temp, ec);
    return ok;
}
