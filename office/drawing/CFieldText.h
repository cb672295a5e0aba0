#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// The text a date-and-time field of a slide shows: the suite keeps the text
// as it stood when the deck was saved, but shows the date and time of the
// showing in the field's format.
class CFieldText
{
public:
    // `type` is the field's type ("datetime", "datetime1".."datetime13");
    // none when it is no date-and-time field. English names and order.
    static std::optional<std::string> DateTime(std::string_view type, const std::tm& when);
    // The same at the present local time.
    static std::optional<std::string> DateTimeNow(std::string_view type);
};
