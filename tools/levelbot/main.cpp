// levelbot: plays stages many times headless through the real board and
// flow, with three policies (random, greedy, strong), and reports per stage
// and policy the win rate, the moves left on wins, the share of the goals met
// on losses and the clearing passes per swap, as CSV and as an SVG chart of
// the win rate by stage over the designed bands (tools/levelgen).
//
//   levelbot [--stages 1-160] [--plays 100] [--policies random,greedy,strong]
//            [--threads N] [--seed 1] [--table stages.json]
//            [--csv out.csv] [--svg out.svg] [--check | --even-handed]
//
// Plays are seeded (seed, stage, play) so a run is reproducible whatever the
// thread count. No props or boosters. --check is the bounded version for the
// test suite: per stage the strong policy plays until its first win (at most
// --plays), the greedy one plays each tutorial stage --plays times; it exits
// 1 when a stage is never won by the strong policy or a tutorial stage is
// lost by the greedy one. --even-handed plays, on each stage, the greedy
// policy and the simple players that go first for a kind of goal the stage
// sets (flowers-first and so on), prints per kind the two mean win rates and
// exits 1 when the greedy one is systematically below (EvenHandedness.h);
// --csv then gets the per-stage rates.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "data/Stage.h"
#include "testkit/EvenHandedness.h"
#include "testkit/LevelBot.h"
#include "tools/harness_options.h"
#include "tools/levelgen/DifficultyBands.h"

namespace {

constexpr BotPolicy kPolicies[] = {BotPolicy::Random,      BotPolicy::Greedy,     BotPolicy::Strong,
                                   BotPolicy::PiecesFirst, BotPolicy::FlowersFirst, BotPolicy::EggsFirst,
                                   BotPolicy::PailsFirst,  BotPolicy::DirtyFirst, BotPolicy::BossFirst};

struct Options {
    std::vector<int> stages;
    int plays = 100;
    std::vector<BotPolicy> policies = {BotPolicy::Random, BotPolicy::Greedy, BotPolicy::Strong};
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    unsigned seed = 1;
    std::string table;
    std::string csv, svg;
    bool check = false;
    bool evenHanded = false;
    int tutorialPlays = 3;  // --check: greedy plays of each tutorial stage
    BotSettings settings;
};

const char* kUsage =
    "usage: levelbot [--stages 1-160|3,10,12] [--plays N] [--policies random,greedy,strong]\n"
    "                [--threads N] [--seed S] [--table stages.json] [--csv F] [--svg F]\n"
    "                [--check | --even-handed]\n"
    "                [--tutorial-plays N] [--candidates K] [--samples R] [--rollout D]\n";

// "1-160", "3,10,12" or a mix, in stage order with each stage once: the
// chart runs left to right and no stage's plays count twice.
std::vector<int> stageList(const std::string& text, const harness::Arguments& args) {
    auto stage = [&](const std::string& part) {
        char* end = nullptr;
        const long id = std::strtol(part.c_str(), &end, 10);
        if (part.empty() || *end != '\0' || id < 1 || id > kStageTotalCount) args.fail("no such stages: " + text);
        return static_cast<int>(id);
    };
    std::set<int> ids;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        const auto dash = part.find('-');
        const int from = stage(part.substr(0, dash));
        const int to = dash == std::string::npos ? from : stage(part.substr(dash + 1));
        if (from > to) args.fail("no such stages: " + part);
        for (int id = from; id <= to; ++id) ids.insert(id);
    }
    return {ids.begin(), ids.end()};
}

Options parse(harness::Arguments& args) {
    Options o;
    auto count = [&](long long least) { return static_cast<int>(args.whole(least)); };
    while (args.next()) {
        if (args.is("--stages")) o.stages = stageList(args.value(), args);
        else if (args.is("--plays")) o.plays = count(1);
        else if (args.is("--threads")) o.threads = static_cast<unsigned>(count(1));
        else if (args.is("--seed")) o.seed = static_cast<unsigned>(args.whole(0, std::numeric_limits<unsigned>::max()));
        else if (args.is("--table")) o.table = args.value();
        else if (args.is("--csv")) o.csv = args.value();
        else if (args.is("--svg")) o.svg = args.value();
        else if (args.is("--check")) o.check = true;
        else if (args.is("--even-handed")) o.evenHanded = true;
        else if (args.is("--tutorial-plays")) o.tutorialPlays = count(1);
        else if (args.is("--candidates")) o.settings.strongCandidates = count(1);
        else if (args.is("--samples")) o.settings.strongSamples = count(1);
        else if (args.is("--rollout")) o.settings.strongRollout = count(0);
        else if (args.is("--policies")) {
            o.policies.clear();
            std::stringstream in(args.value());
            std::string name;
            while (std::getline(in, name, ',')) {
                const auto p = std::find_if(std::begin(kPolicies), std::end(kPolicies),
                                            [&](BotPolicy q) { return name == policyName(q); });
                if (p == std::end(kPolicies)) args.fail("no such policy: " + name);
                if (std::find(o.policies.begin(), o.policies.end(), *p) == o.policies.end()) o.policies.push_back(*p);
            }
        } else args.fail("unknown option " + args.option());
    }
    if (o.stages.empty()) o.stages = stageList("1-" + std::to_string(kStageTotalCount), args);
    return o;
}

struct Tally {
    int plays = 0, wins = 0;
    long movesLeftOnWins = 0;
    double goalShareOnLosses = 0;
    long moves = 0, passes = 0;
    double winRate() const { return plays ? static_cast<double>(wins) / plays : 0; }
};

using Tallies = std::map<std::pair<int, BotPolicy>, Tally>;

struct Job {
    int stage;
    BotPolicy policy;
    int play;
};

DifficultyBands::Band bandFor(BotPolicy p, int id) {
    switch (p) {
        case BotPolicy::Random: return DifficultyBands::random(id);
        case BotPolicy::Greedy: return DifficultyBands::greedy(id);
        case BotPolicy::Strong: return DifficultyBands::strong(id);
        default: return {};
    }
}

// Each record's design note, which the level reader leaves out.
std::map<int, std::string> designNotes(const std::string& path) {
    std::map<int, std::string> out;
    try {
        std::ifstream in(path);
        const auto doc = nlohmann::json::parse(in);
        for (const auto& s : doc.at("stages")) out[s.at("id").get<int>()] = s.value("design", "");
    } catch (const std::exception&) {
    }
    return out;
}

void writeCsv(const std::string& path, const Options& o, const Tallies& tallies,
              const std::map<int, std::string>& notes) {
    std::ofstream out(path);
    out << "stage,policy,plays,win_rate,moves_left_on_wins,goal_share_on_losses,passes_per_move,band_low,band_high,in_band,"
           "design\n";
    for (int id : o.stages)
        for (BotPolicy p : o.policies) {
            const Tally& t = tallies.at({id, p});
            const auto band = bandFor(p, id);
            char line[256];
            std::snprintf(line, sizeof line, "%d,%s,%d,%.3f,%.2f,%.3f,%.2f,%.2f,%.2f,%d,", id, policyName(p), t.plays,
                          t.winRate(), t.wins ? static_cast<double>(t.movesLeftOnWins) / t.wins : 0.0,
                          t.plays - t.wins ? t.goalShareOnLosses / (t.plays - t.wins) : 1.0,
                          t.moves ? static_cast<double>(t.passes) / static_cast<double>(t.moves) : 0.0, band.low,
                          band.high, band.holds(t.winRate()) ? 1 : 0);
            std::string design = notes.count(id) ? notes.at(id) : "";
            std::replace(design.begin(), design.end(), '"', '\'');
            out << line << '"' << design << "\"\n";
        }
    if (!out) std::cerr << "levelbot: cannot write " << path << "\n";
}

void writeSvg(const std::string& path, const Options& o, const Tallies& tallies) {
    const double left = 50, top = 30, width = 1280, height = 400;
    const int first = o.stages.front(), last = o.stages.back();
    const double span = std::max(1, last - first);
    auto x = [&](double id) { return left + (id - first) / span * width; };
    auto y = [&](double rate) { return top + (1 - rate) * height; };
    std::ofstream out(path);
    out << "<svg xmlns='http://www.w3.org/2000/svg' width='" << left + width + 150 << "' height='" << top + height + 60
        << "' font-family='sans-serif' font-size='11'>\n<rect width='100%' height='100%' fill='white'/>\n";
    // The strong policy's band, stage by stage.
    for (int id : o.stages) {
        const auto band = DifficultyBands::strong(id);
        const double w = width / span;
        out << "<rect x='" << x(id) - w / 2 << "' y='" << y(band.high) << "' width='" << w << "' height='"
            << y(band.low) - y(band.high) << "' fill='" << (DifficultyBands::isBoss(id) ? "#f3c9c9" : DifficultyBands::isHard(id) ? "#f6dfb8" : "#d6ecd2")
            << "'/>\n";
    }
    out << "<line x1='" << x(20.5) << "' y1='" << y(0.8) << "' x2='" << x(last) << "' y2='" << y(0.8)
        << "' stroke='#999' stroke-dasharray='4 3'/>\n";
    for (int r = 0; r <= 10; ++r) {
        out << "<line x1='" << left << "' y1='" << y(r / 10.0) << "' x2='" << left + width << "' y2='" << y(r / 10.0)
            << "' stroke='#eee'/>\n<text x='" << left - 8 << "' y='" << y(r / 10.0) + 4 << "' text-anchor='end'>" << r * 10
            << "%</text>\n";
    }
    for (int id : o.stages)
        if (id % 10 == 0 || id == first)
            out << "<text x='" << x(id) << "' y='" << top + height + 16 << "' text-anchor='middle'>" << id << "</text>\n";
    const std::map<BotPolicy, const char*> colour = {
        {BotPolicy::Random, "#9a9a9a"}, {BotPolicy::Greedy, "#3b7dd8"}, {BotPolicy::Strong, "#c0392b"}};
    int legend = 0;
    for (BotPolicy p : o.policies) {
        if (!colour.count(p)) continue;
        out << "<polyline fill='none' stroke='" << colour.at(p) << "' stroke-width='1.5' points='";
        for (int id : o.stages) out << x(id) << ',' << y(tallies.at({id, p}).winRate()) << ' ';
        out << "'/>\n";
        out << "<text x='" << left + width + 15 << "' y='" << top + 15 + 16 * legend++ << "' fill='" << colour.at(p)
            << "'>" << policyName(p) << "</text>\n";
    }
    out << "<text x='" << left + width + 15 << "' y='" << top + 80 << "'>band: strong</text>\n"
        << "<text x='" << left + width + 15 << "' y='" << top + 96 << "' fill='#b55'>boss</text>\n"
        << "<text x='" << left + width + 15 << "' y='" << top + 112 << "' fill='#b80'>hard</text>\n"
        << "<text x='" << left + width + 15 << "' y='" << top + 128 << "'>- - random cap</text>\n"
        << "<text x='" << left + width / 2 << "' y='" << top + height + 40 << "' text-anchor='middle'>stage (win rate by policy, "
        << o.plays << " plays each, no props or boosters)</text>\n</svg>\n";
    if (!out) std::cerr << "levelbot: cannot write " << path << "\n";
}

// Runs play(j) for every job j below `count` on `threads` threads, each taking
// the next job as it comes free. `waiting`, when given, runs on this thread
// every 100 ms with the number of jobs done until the last one ends.
void runJobs(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& play,
             const std::function<void(std::size_t done)>& waiting = {}) {
    std::atomic<std::size_t> next{0}, done{0};
    auto worker = [&] {
        for (std::size_t j; (j = next++) < count; ++done) play(j);
    };
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < threads; ++i) pool.emplace_back(worker);
    while (waiting && done < count) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        waiting(done);
    }
    for (auto& t : pool) t.join();
}

unsigned playSeed(const Options& o, int stage, int play) {
    return o.seed * 1000003u + static_cast<unsigned>(stage) * 1009u + static_cast<unsigned>(play);
}

int runCheck(const Options& o, const StageTable& table) {
    struct CheckJob {
        int stage;
        BotPolicy policy;
    };
    std::vector<CheckJob> jobs;
    for (int id : o.stages) {
        jobs.push_back({id, BotPolicy::Strong});
        if (DifficultyBands::isTutorial(id)) jobs.push_back({id, BotPolicy::Greedy});
    }
    // Later stages are longer and harder to a first win: started first, they
    // do not leave one thread playing alone at the end.
    std::reverse(jobs.begin(), jobs.end());
    std::mutex lock;
    std::vector<std::string> faults;
    std::atomic<long> plays{0};
    runJobs(jobs.size(), o.threads, [&](std::size_t j) {
        const CheckJob& job = jobs[j];
        int wins = 0, played = 0;
        const int budget = job.policy == BotPolicy::Greedy ? o.tutorialPlays : o.plays;
        for (int k = 0; k < budget; ++k) {
            const bool won = playStage(table.at(job.stage), job.policy, playSeed(o, job.stage, k), o.settings).won;
            ++played;
            wins += won;
            if (job.policy == BotPolicy::Strong && won) break;
            if (job.policy == BotPolicy::Greedy && !won) break;
        }
        plays += played;
        std::lock_guard<std::mutex> hold(lock);
        if (job.policy == BotPolicy::Strong && wins == 0)
            faults.push_back("stage " + std::to_string(job.stage) + " was never won by the strong policy in " +
                             std::to_string(played) + " plays");
        if (job.policy == BotPolicy::Greedy && wins < played)
            faults.push_back("tutorial stage " + std::to_string(job.stage) + " was lost by the greedy policy");
    });
    std::sort(faults.begin(), faults.end());
    for (const auto& f : faults) std::cerr << "levelbot: " << f << "\n";
    std::cout << "levelbot: check of " << o.stages.size() << " stages, " << plays << " plays: "
              << (faults.empty() ? "every stage won by the strong policy, every tutorial stage by the greedy one"
                                 : std::to_string(faults.size()) + " faults")
              << "\n";
    return faults.empty() ? 0 : 1;
}

// Plays every job on the threads, telling on stderr how far it has come, and
// sums the plays per stage and policy.
Tallies playJobs(const Options& o, const StageTable& table, std::vector<Job> jobs) {
    // The time to go is judged by work, a strong play counting as many quick ones.
    auto work = [](BotPolicy p) { return p == BotPolicy::Strong ? 60.0 : 1.0; };
    // The long plays first, so that the threads end together.
    std::stable_sort(jobs.begin(), jobs.end(), [&](const Job& a, const Job& b) { return work(a.policy) > work(b.policy); });
    double totalWork = 0;
    for (const Job& job : jobs) totalWork += work(job.policy);
    std::atomic<long> workDone{0};
    const auto start = std::chrono::steady_clock::now();
    const bool tty = isatty(fileno(stderr));
    auto lastLine = start;
    auto progress = [&](std::size_t done) {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastLine < std::chrono::milliseconds(tty ? 250 : 10000)) return;
        lastLine = now;
        const double secs = std::chrono::duration<double>(now - start).count();
        const double w = static_cast<double>(workDone.load());
        const double eta = w > 0 ? secs * (totalWork - w) / w : 0;
        char line[160];
        std::snprintf(line, sizeof line, "levelbot: %zu/%zu plays, %.0f s, about %.0f s to go", done, jobs.size(), secs, eta);
        std::cerr << (tty ? "\r" : "") << line << (tty ? "" : "\n") << std::flush;
    };
    std::vector<BotPlay> results(jobs.size());
    runJobs(
        jobs.size(), o.threads,
        [&](std::size_t j) {
            const Job& job = jobs[j];
            results[j] = playStage(table.at(job.stage), job.policy, playSeed(o, job.stage, job.play), o.settings);
            workDone += static_cast<long>(work(job.policy));
        },
        progress);
    // Summed in job order, not in the order the threads finish, so the
    // shares come out the same to the last digit whatever the thread count.
    Tallies tallies;
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        const BotPlay& r = results[j];
        Tally& t = tallies[{jobs[j].stage, jobs[j].policy}];
        ++t.plays;
        t.moves += r.moves;
        t.passes += r.passes;
        if (r.won) {
            ++t.wins;
            t.movesLeftOnWins += r.movesLeft;
        } else {
            t.goalShareOnLosses += r.goalShare;
        }
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cerr << (tty ? "\n" : "") << "levelbot: " << jobs.size() << " plays in " << secs << " s on " << o.threads
              << " threads\n";
    return tallies;
}

// Per kind of goal, the greedy policy against the simple player that goes for
// that kind first, on the stages that set it.
int runEvenHanded(const Options& o, const StageTable& table) {
    std::vector<Job> jobs;
    for (int id : o.stages) {
        std::vector<BotPolicy> policies = {BotPolicy::Greedy};
        for (GoalKind kind : goalKindsOf(table.at(id))) policies.push_back(firstPolicy(kind));
        for (BotPolicy p : policies)
            for (int k = 0; k < o.plays; ++k) jobs.push_back({id, p, k});
    }
    const Tallies tallies = playJobs(o, table, jobs);
    std::ofstream csv;
    if (!o.csv.empty()) {
        csv.open(o.csv);
        csv << "stage,kind,plays,greedy_win_rate,first_policy,first_win_rate\n";
    }
    bool fair = true;
    std::printf("%-8s %6s %8s %8s %8s %7s %7s %7s\n", "kind", "stages", "greedy", "first", "gap", "error", "behind",
                "ahead");
    for (GoalKind kind : kGoalKinds) {
        std::vector<StageRates> rates;
        for (int id : o.stages) {
            const auto kinds = goalKindsOf(table.at(id));
            if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) continue;
            const double greedy = tallies.at({id, BotPolicy::Greedy}).winRate();
            const double first = tallies.at({id, firstPolicy(kind)}).winRate();
            rates.push_back({id, greedy, first});
            if (csv.is_open()) {
                char line[160];
                std::snprintf(line, sizeof line, "%d,%s,%d,%.3f,%s,%.3f\n", id, goalKindName(kind), o.plays, greedy,
                              policyName(firstPolicy(kind)), first);
                csv << line;
            }
        }
        if (rates.empty()) continue;
        const KindVerdict v = judgeKind(kind, rates);
        std::printf("%-8s %6d %7.1f%% %7.1f%% %+7.1f %7.1f %7d %7d%s\n", goalKindName(kind), v.stages, 100 * v.greedy,
                    100 * v.first, 100 * v.gap, 100 * v.gapError, v.behind, v.ahead,
                    v.systematicallyBelow() ? "  greedy systematically below" : "");
        fair = fair && !v.systematicallyBelow();
    }
    if (!o.csv.empty() && !csv) std::cerr << "levelbot: cannot write " << o.csv << "\n";
    std::cout << "levelbot: " << (fair ? "the greedy policy is even-handed over every kind of goal"
                                       : "the greedy policy undervalues a kind of goal")
              << " (" << o.plays << " plays per stage and player)\n";
    return fair ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    harness::Arguments args(argc, argv, "levelbot", kUsage);
    const Options o = parse(args);
    StageTable table;
    const std::string tablePath = o.table.empty() ? shippedStageTablePath() : o.table;
    try {
        table = loadStageTableFile(tablePath);
    } catch (const std::exception& e) {
        std::cerr << "levelbot: " << e.what() << "\n";
        return 1;
    }
    for (int id : o.stages)
        if (!table.count(id)) args.fail("the table has no stage " + std::to_string(id));
    if (o.check) return runCheck(o, table);
    if (o.evenHanded) return runEvenHanded(o, table);

    std::vector<Job> jobs;
    for (BotPolicy p : o.policies)
        for (int id : o.stages)
            for (int k = 0; k < o.plays; ++k) jobs.push_back({id, p, k});
    Tallies tallies = playJobs(o, table, jobs);
    for (int id : o.stages)
        for (BotPolicy p : o.policies) tallies[{id, p}];

    if (!o.csv.empty()) writeCsv(o.csv, o, tallies, designNotes(tablePath));
    if (!o.svg.empty()) writeSvg(o.svg, o, tallies);

    int outside = 0;
    for (int id : o.stages)
        for (BotPolicy p : o.policies) {
            const Tally& t = tallies.at({id, p});
            if (!bandFor(p, id).holds(t.winRate())) ++outside;
            if (p == BotPolicy::Strong && t.wins == 0) {
                std::cerr << "levelbot: stage " << id << " was never won by the strong policy\n";
            }
            if (p == BotPolicy::Greedy && DifficultyBands::isTutorial(id) && t.wins < t.plays) {
                std::cerr << "levelbot: tutorial stage " << id << " was lost by the greedy policy (" << t.wins << "/"
                          << t.plays << ")\n";
            }
        }
    std::cout << "levelbot: " << outside << " stage/policy rates outside their bands\n";
    return 0;
}
