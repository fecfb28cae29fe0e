#pragma once
// How the process's memory behaves toward the system.

namespace engine {

// Large blocks (decoded images, pictures) go back to the system when they
// are freed. Left alone, glibc raises its threshold for that after the
// first such block is freed and keeps later ones in its heaps and in the
// decode threads' arenas: a screen that lets go of its pictures would not
// make the process any smaller. Backends call it once at their start.
void returnLargeBlocksToTheSystem();

}  // namespace engine
