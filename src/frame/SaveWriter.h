#pragma once
// Puts save files on disk whole: a temporary file beside the target, synced,
// then renamed over it. At once on the calling thread, or, once the game
// asks for it, on a writer thread of its own, so that a save never holds up
// a frame.

#include <string>

namespace SaveWriter {

// Turns the writer thread on or off. Off (as at the start) writes at once;
// turning it off waits for every queued write and ends the thread.
void setBackground(bool on);
bool inBackground();

// Replaces the file at `path` with `bytes`. At once: true when the file was
// replaced. In the background the bytes are queued and true is returned; a
// queued write of the same path that has not started yet takes the new
// bytes instead, so a file never gets an older record after a newer one.
// A write that fails keeps the old file and says so on the console.
bool write(const std::string& path, std::string bytes);

// Waits until every write queued so far is on disk. False when one of them
// failed since the last flush.
bool flush();

// Waits as flush does, for a read that must not read past a queued write. A
// failure stays for the next flush to report.
void waitForQueued();

}  // namespace SaveWriter
