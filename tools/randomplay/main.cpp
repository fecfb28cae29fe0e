// The random-input soak of the whole game: runs of the random player one
// after another, fresh and rich saves in turn, each with the next seed,
// until the time or the count of runs is up or a run fails. A failing run
// prints its seed and the line that replays it.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>

#include "testkit/GamePlayer.h"
#include "../harness_options.h"
#include "../harness_save_folder.h"

namespace {

const char* kUsage = R"(usage: randomplay [options]
  --seed N       seed of the first run (default: from the clock); run k uses N + k
  --inputs N     inputs per run (default 5000)
  --runs N       stop after N runs (default: when --minutes are up)
  --minutes M    stop starting runs after M minutes (default 10)
  --fresh        every run from a fresh save folder
  --rich         every run from the saves of a player far into the game
                 (default: fresh and rich in turn)
  --stuck N      inputs without a change that count as a stuck screen (default 400)
  --hang S       real seconds one input may take (default 60)
  --echo         print the game's console lines as they come
  --trace        print each input with the screen, the frame count and a hash
                 of the state after it (diff two runs to find where they part)
  --language N   device language code the game starts in (default 0, English)
  --texts        fail a run on a text left in English on screen after an input
example: randomplay --seed 17 --inputs 3000 --rich
)";

}  // namespace

int main(int argc, char** argv) {
    // Each line out at once: LeakSanitizer's check at the exit ends the
    // process without flushing what is buffered.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    RandomPlayOptions base;
    base.inputs = 5000;
    // Taken modulo 1,000,000,000 to keep the seed at nine digits or fewer, short enough to type
    // again.
    std::uint64_t seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count() % 1'000'000'000);
    // 0 stands for no limit on the count, which hands the decision to the clock; --runs accepts
    // nothing below 1, so it cannot be asked for by accident.
    long long runs = 0;
    double minutes = 10;
    enum { Alternate, Fresh, Rich } saves = Alternate;
    harness::Arguments args(argc, argv, "randomplay", kUsage);
    while (args.next()) {
        if (args.is("--seed")) {
            seed = static_cast<std::uint64_t>(args.whole(0, std::numeric_limits<long long>::max()));
        } else if (args.is("--inputs")) {
            base.inputs = static_cast<int>(args.whole(1));
        } else if (args.is("--runs")) {
            runs = args.whole(1);
        } else if (args.is("--minutes")) {
            minutes = args.number();
            // Written as a negated comparison so that a value that is not a number is refused as
            // well; minutes <= 0 would let it through.
            if (!(minutes > 0)) args.fail("--minutes must be above 0");
        } else if (args.is("--fresh")) {
            saves = Fresh;
        } else if (args.is("--rich")) {
            saves = Rich;
        } else if (args.is("--stuck")) {
            base.stuckAfter = static_cast<int>(args.whole(1));
        } else if (args.is("--hang")) {
            base.hangSeconds = args.number();
            if (!(base.hangSeconds > 0)) args.fail("--hang must be above 0");
        } else if (args.is("--echo")) {
            base.echoConsole = true;
        } else if (args.is("--trace")) {
            base.traceInputs = true;
        } else if (args.is("--language")) {
            base.language = static_cast<int>(args.whole(0, 1000));
        } else if (args.is("--texts")) {
            base.checkTexts = true;
        } else {
            args.fail("unknown option " + args.option());
        }
    }

    // Each run's save folder goes under this one.
    harness::SaveFolder scratch;
    if (!scratch.prepareScratch("randomplay")) return 1;

    // The steady clock is used because a change of the system time during a long soak would
    // otherwise shorten or stretch it.
    const auto started = std::chrono::steady_clock::now();
    auto elapsedMinutes = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() / 60; };
    std::map<std::string, long long> reached;
    long long inputs = 0;
    int done = 0;
    // With --runs the count alone decides and the minutes are ignored. Without it the clock is
    // looked at only between runs, so the last run may end after the limit.
    for (; runs ? done < runs : elapsedMinutes() < minutes; ++done) {
        RandomPlayOptions o = base;
        o.seed = seed + static_cast<std::uint64_t>(done);
        // In turn means even runs fresh and odd runs rich. From --seed 17, the run with done = 3
        // gets seed 20 and rich saves. Replaying it alone makes it run 0, which would be fresh, so
        // the replay needs --rich as well as --seed 20.
        o.richSaves = saves == Rich || (saves == Alternate && done % 2 == 1);
        const RandomPlayReport report = playRandomly(o);
        // Printed and flushed before the result is judged, so a failing run's report is out before
        // the return below.
        std::fputs(report.text().c_str(), stdout);
        std::fflush(stdout);
        inputs += report.inputs;
        for (const auto& [screen, n] : report.reached) reached[screen] += n;
        // The first failure ends the soak and skips the summary, which is why the line there can
        // say that there was none.
        if (!report.ok()) return 1;
    }
    std::printf("randomplay: %d runs, %lld inputs in %.1f minutes, no failure; screens reached:\n", done, inputs,
                elapsedMinutes());
    // The map is ordered by key, so the screens come out sorted by name and two summaries are easy
    // to compare.
    for (const auto& [screen, n] : reached) std::printf("  %s %lld\n", screen.c_str(), n);
    return 0;
}
