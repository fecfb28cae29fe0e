#pragma once
// Puts save files on disk whole, one unit of files at a time (see
// SaveJournal): at once on the calling thread, or, once the game asks for
// it, on a writer thread of its own, so that a save never holds up a frame.

#include <functional>
#include <string>
#include <vector>

#include "frame/SaveJournal.h"

namespace SaveWriter {

// Turns the writer thread on or off. Off (as at the start) writes at once;
// turning it off waits for every queued write and ends the thread.
void setBackground(bool on);
bool inBackground();

// Replaces the files of `unit` as one unit. At once: true when every file was
// replaced. In the background the unit is queued and true is returned.
//
// The thread writes one batch while the next one gathers: a unit queued while
// the batch still waits joins it, taking the place of the older bytes of any
// file they share. Each batch is written as one unit, so the disk always holds
// the saves as they stood after some action, never half of one, and a file
// never gets an older record after a newer one. However many writes come in,
// what is not yet on disk is at most the batch being written and the next.
// A write that fails keeps the old file and says so on the console.
bool write(std::vector<FileBytes> unit);
bool write(const std::string& path, std::string bytes);

// A unit whose files are made where it is written: at once here, or on the
// writer thread in its place among the units queued, so that making the
// bytes (encoding, enciphering) costs the game thread nothing. `make` sets
// `complete` to false when a file could not be made; the others are written
// and it counts as a failed write. It must touch nothing the game changes.
using UnitMaker = std::function<std::vector<FileBytes>(bool& complete)>;
bool write(UnitMaker make);

// Waits until every write queued so far is on disk. False when one of them
// failed since the last flush.
bool flush();

// Waits as flush does, for a read that must not read past a queued write. A
// failure stays for the next flush to report.
void waitForQueued();

// For measuring how long a queued unit waits to be on disk (tests, benches):
// told of each unit queued, on the thread that queues it, and of each batch
// as the writer thread starts and ends it. Set it while the thread is off.
enum class Event { Queued, BatchStarted, BatchWritten };
void setObserver(std::function<void(Event)> observer);

}  // namespace SaveWriter
