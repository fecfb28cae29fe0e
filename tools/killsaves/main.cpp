// Kills each player action that saves, many times, at random instants around
// it, and tells how many restarts found all of it, none of it or half of it
// (testkit/ActionKills). Exit status 1 when any restart found half an action.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "testkit/ActionKills.h"
#include "../harness_options.h"
#include "../harness_save_folder.h"

namespace {

const char* kUsage = R"(usage: killsaves [--kills N] [--seed S] [--action NAME]...
  --kills N      kills per action (default 500)
  --seed S       seed of the kill instants (default 22)
  --action NAME  only this action (repeatable); the names are listed with --list
  --list         list the actions and stop
Run it from a release build for the figures of the game as shipped.
)";

}  // namespace

int main(int argc, char** argv) {
    // Each line out at once, into a file too: a long run shows where it is.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int kills = 500;
    unsigned long long seed = 22;
    std::vector<std::string> chosen;
    harness::Arguments args(argc, argv, "killsaves", kUsage);
    while (args.next()) {
        if (args.is("--list")) {
            for (const std::string& name : ActionKills::actionNames()) std::printf("%s\n", name.c_str());
            return 0;
        } else if (args.is("--kills")) {
            kills = static_cast<int>(args.whole());
        } else if (args.is("--seed")) {
            seed = static_cast<unsigned long long>(args.whole(0, std::numeric_limits<long long>::max()));
        } else if (args.is("--action")) {
            chosen.push_back(args.value());
        } else {
            args.fail("unknown option " + args.option());
        }
    }
    const std::vector<std::string> names = ActionKills::actionNames();
    for (const std::string& name : chosen)
        if (std::find(names.begin(), names.end(), name) == names.end()) args.fail("no action \"" + name + "\" (see --list)");
    if (chosen.empty()) chosen = names;
    // The kills' save folders go under this one, so that a stopped run leaves none behind.
    harness::SaveFolder scratch;
    if (!scratch.prepareScratch("killsaves")) return 1;

    int nameWidth = 0;
    for (const std::string& name : chosen) nameWidth = std::max(nameWidth, static_cast<int>(name.size()));
    std::printf("%-*s %6s %6s %6s %5s %8s  %-22s %s\n", nameWidth, "action", "kills", "none", "all", "half", "journal",
                "window ms med/p95/max", "in the window: kills none/all/half");
    int halves = 0;
    for (const std::string& name : chosen) {
        try {
            const ActionKills::Tally t = ActionKills::run(name, kills, seed);
            const auto& w = t.phases[static_cast<int>(ActionKills::Phase::WriterWindow)];
            std::vector<double> windows = t.windowsMs;
            std::sort(windows.begin(), windows.end());
            auto at = [&](double q) { return windows[static_cast<std::size_t>(q * static_cast<double>(windows.size() - 1))]; };
            std::printf("%-*s %6d %6d %6d %5d %8d  %6.2f %6.2f %7.2f  %d %d/%d/%d\n", nameWidth, name.c_str(), t.kills, t.none,
                        t.all, t.half, t.journalsFinished, at(0.5), at(0.95), windows.back(), w.kills, w.none, w.all,
                        w.half);
            for (const std::string& half : t.halfSaves) std::printf("  half saved:%s\n", half.c_str());
            halves += t.half;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "killsaves: %s\n", e.what());
            return 2;
        }
    }
    std::printf("journal: kills after a unit's commit, finished by the restart; window: from the action's writes "
                "queued to on disk, over the runs that got that far\n");
    return halves == 0 ? 0 : 1;
}
