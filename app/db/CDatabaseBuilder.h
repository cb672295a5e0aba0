#pragma once

#include <string>

// Makes a new, complete database file from the schema script: every table,
// the view, the shipped rows and the administrator's login row (its password
// hashed). The file is written beside the target and renamed into place, so
// a failed build never leaves a half-made database.
class CDatabaseBuilder
{
public:
    // The administrator account that ships with the database. The password
    // is the setting "AdminPassword" (default below).
    static constexpr const char* kAdminUser = "admin";
    static constexpr const char* kAdminPasswordSetting = "AdminPassword";
    static constexpr const char* kDefaultAdminPassword = "admin";
    static std::string ShippedAdminPassword();

    static bool Create(const std::string& target, const std::string& schemaSql,
                       const std::string& adminUser, const std::string& adminPassword,
                       std::string& error);
};
