#pragma once

#include <string>

// The day count spreadsheets and charts give dates in: serial 1 is
// 1900-01-01, and 1900-02-29 is counted although it never was. Both
// engines and the drawing of charts share it.
class COfficeDate
{
public:
    // The date serial of a calendar day; false when the day does not exist.
    static bool SerialFromDate(int year, int month, int day, double& serial);
    // The calendar day of a serial; false for serials before 1900-01-01 or
    // beyond 9999-12-31.
    static bool DateFromSerial(double serial, int& year, int& month, int& day);
    // Whether a number format code shows a date or a time.
    static bool IsDateCode(const std::string& code);
    // `serial` in a date or time format code ("m/d/yy" gives "1/5/02");
    // false when the serial names no day the calendar holds.
    static bool Text(double serial, const std::string& code, std::string& text);
};
