#pragma once
// How the process's heap gives memory back to the system.

namespace tesmira::ui {

// Blocks of 128 kB and more are mapped on their own and unmapped when freed.
// By default glibc raises that threshold to the largest such block freed so
// far; the browser engine's frame-sized buffers (some MB each, made again at
// each reload of the pane) then come from the heaps of its threads and stay
// resident there once freed, which a program left in the tray for weeks pays
// for all along. Called once, as the program starts.
void giveLargeBlocksBackWhenFreed();

}  // namespace tesmira::ui
