#pragma once
// A random player of the whole game, headless and the same for a seed: the
// game started as its binary starts it (GameRun) and played with taps on the
// enabled buttons of the top screen, swaps on the board (legal ones played to
// win or to lose the stage, and random ones), drags, props, odd touch
// sequences, waits with jumps of the wall clock and the date, and restarts on
// the same saves; from a fresh save folder, or from the saves of a player far
// into the game (stages, stars, props, coins and gems).
//
// A run fails on an error the game reported, a stop of the game, an input
// that hangs, a screen that no input changes for a long stretch, or memory
// lost by the end of the run (under LeakSanitizer; its check at the process's
// exit also finds a lost layer that a registry's raw pointer kept in view). A
// sanitizer report ends the process; the seed is printed before the first
// input, so every failure can be replayed.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct RandomPlayOptions {
    std::uint64_t seed = 1;
    int inputs = 3000;
    bool richSaves = false;
    // Inputs in a row after which an unchanged screen counts as stuck.
    int stuckAfter = 400;
    // Real seconds one input may take before the run is stopped as hung.
    double hangSeconds = 60;
    // The game's console lines go to stderr as they come (else only the
    // last ones, with a failure).
    bool echoConsole = false;
    // Each input goes to stderr with the screen it was played on, the frame
    // count and the state signature after it.
    bool traceInputs = false;
    // The device language the game starts in (a LanguageType code).
    int language = 0;
    // A text left in English on screen after an input fails the run
    // (textsLeftInEnglish).
    bool checkTexts = false;
};

struct RandomPlayReport {
    RandomPlayOptions options;
    int inputs = 0;
    // How often each screen came on top: a dialog's class (a shop with its
    // kind), else the screen's.
    std::map<std::string, int> reached;
    std::map<std::string, int> inputsOn;  // inputs played on each
    // A hash of every input drawn and the state after it, in order: two runs
    // of a seed that part anywhere, even for a while, have different trails.
    std::size_t trail = 0;
    std::vector<std::string> failures;
    std::vector<std::string> lastConsoleLines;  // the game's, when the run failed
    double seconds = 0;                         // real time

    bool ok() const { return failures.empty(); }
    // The seed and how to replay it, the counts, the failures with the last
    // console lines.
    std::string text() const;
};

RandomPlayReport playRandomly(const RandomPlayOptions& options);

// The saves of a player far into the game, drawn from `seed`; for
// GameRun's prepareSaves.
void writeRichSaves(std::uint64_t seed);
