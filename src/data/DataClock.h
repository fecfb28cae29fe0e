#pragma once
// Wall clock, calendar date and random picks as the data stores see them:
// the engine's platform services and shared generator, unless a test or a
// tool replaces them.

#include <functional>

struct CalendarDay {
    int year = 0;
    int yday = 0;     // 1..366
    int weekday = 0;  // 1 Sunday .. 7 Saturday
};

namespace DataClock {

// Wall-clock time in whole seconds.
long long now();
// Where a refill countdown that begins now starts: now, or the latest time
// this run has read when the clock has been set back since, so that putting
// the clock right again does not pay for the time it was behind.
long long countdownStart();
// The latest time read (this run or, once noted, an earlier one), and a time
// an earlier run had read, so that a start with the clock set back since
// the last play starts no countdown before it.
long long latestSeen();
void noteSeen(long long t);
// Today's local date.
CalendarDay today();
// A uniform pick in 0..count-1 (count > 0).
int pickIndex(int count);

// Replacements; an empty function restores the default. A new clock also
// forgets the latest time read.
void setNow(std::function<long long()> fn);
void setToday(std::function<CalendarDay()> fn);
void setPickIndex(std::function<int(int)> fn);

// Days since 1970-01-01 of day `yday` (1-based) of `year`.
long long absoluteDay(int year, int yday);
// The date of an absolute day number (weekday included).
CalendarDay dayFromAbsolute(long long day);
// 366 for leap years, else 365.
int yearLength(int year);

}  // namespace DataClock
