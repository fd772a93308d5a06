// The C library's allocator, set for a program that holds a few large pictures, sounds and
// movie frames at a time and changes them at every screen: every block of 256 KiB or more is
// mapped on its own and goes back to the system when it is freed (the allocator would otherwise
// raise that threshold to the largest block freed so far and carve later pictures out of its
// heap, which then only grows), and the freed pages of every arena can be handed back at a
// screen change, when the screen before has let go of what it held.
#pragma once

namespace platform::memory {

// Sets the allocator's thresholds; call once, first thing in the program.
void Configure();
// Returns the free pages of every allocator arena to the system (a few hundred microseconds for
// the game's heap): call where much has just been freed.
void GiveBackFreePages();

}  // namespace platform::memory
