/*
 * Gives the time, the date and random picks through replaceable functions, falling back to the
 * engine when none is set. Each clock read also raises a shared high-water mark, which
 * countdownStart returns so that a clock set back cannot move a countdown's start earlier. The
 * rest converts between dates and day numbers by plain arithmetic.
 */
#include "data/DataClock.h"

#include <algorithm>
#include <limits>

#include "engine/platform.h"
#include "engine/random.h"

namespace {

std::function<long long()>& nowFn() {
    static std::function<long long()> fn;
    return fn;
}
long long& latestRead() {
    // Starts at the lowest value so that the first time read or noted replaces it.
    static long long latest = std::numeric_limits<long long>::min();
    return latest;
}
std::function<CalendarDay()>& todayFn() {
    static std::function<CalendarDay()> fn;
    return fn;
}
std::function<int(int)>& pickFn() {
    static std::function<int(int)> fn;
    return fn;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March here, so the leap day comes last: January and February belong
    // to the year before. 1970-01-01 becomes year 1969, day 306, and the result is 0.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

}  // namespace

namespace DataClock {

long long now() {
    const long long t = nowFn() ? nowFn()() : engine::platform().wallClockSeconds();
    latestRead() = std::max(latestRead(), t);
    return t;
}

long long countdownStart() {
    // Called for its update of the mark: after a read of 1000 and a clock set back to 400, now()
    // returns 400 but this returns 1000.
    now();
    return latestRead();
}

long long latestSeen() { return latestRead(); }
void noteSeen(long long t) { latestRead() = std::max(latestRead(), t); }

CalendarDay today() {
    if (todayFn()) return todayFn()();
    const engine::CalendarDate d = engine::platform().localDate();
    return {d.year, d.yday, d.weekday};
}

int pickIndex(int count) {
    if (count <= 1) return 0;
    if (pickFn()) {
        const int i = pickFn()(count);
        // A replacement may return anything, so its result is clamped to a valid index.
        return i < 0 ? 0 : (i >= count ? count - 1 : i);
    }
    return static_cast<int>(engine::random().nextInt(0, count - 1));
}

void setNow(std::function<long long()> fn) {
    nowFn() = std::move(fn);
    // Otherwise a high reading from the previous clock would hold countdownStart above the new
    // one.
    latestRead() = std::numeric_limits<long long>::min();
}
void setToday(std::function<CalendarDay()> fn) { todayFn() = std::move(fn); }
void setPickIndex(std::function<int(int)> fn) { pickFn() = std::move(fn); }

int yearLength(int year) { return ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 366 : 365; }

long long absoluteDay(int year, int yday) { return daysFromCivil(year, 1, 1) + yday - 1; }

CalendarDay dayFromAbsolute(long long day) {
    // Inverse of daysFromCivil, then the day of the year from 1 January.
    long long z = day + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    // mp counts months from March, so 0..9 are March to December and 10 and 11 are January and
    // February of the next calendar year.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
    CalendarDay out;
    out.year = static_cast<int>(y);
    out.yday = static_cast<int>(day - daysFromCivil(y, 1, 1)) + 1;
    // 1970-01-01 was a Thursday (weekday 5).
    out.weekday = static_cast<int>(((day % 7) + 7 + 4) % 7) + 1;
    return out;
}

}  // namespace DataClock
