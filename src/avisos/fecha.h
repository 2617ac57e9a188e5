#pragma once
// Calendar arithmetic for notices, on <chrono>'s proleptic Gregorian calendar.

#include <chrono>
#include <cstdint>

namespace ostrel {

using TFecha = std::chrono::year_month_day;

// Today's local date (the program's only reading of the clock).
TFecha HoyLocal();

// The day number of a notice's date. A day that its month lacks (31 April, 29 February of a
// common year) counts as the month's last day. Day 0 or above 31, month 0 or above 12 and
// years outside 1..9999 throw TErrorFecha.
std::chrono::sys_days DiaDeFecha(std::uint16_t dia, std::uint16_t mes, std::uint16_t ano);

// The date as it is shown and used: DiaDeFecha turned back into a calendar date.
TFecha FechaEfectiva(std::uint16_t dia, std::uint16_t mes, std::uint16_t ano);

// The date a person can pick: throws TErrorFecha unless day, month and year form a date.
TFecha FechaExacta(int dia, int mes, int ano);

}  // namespace ostrel
