// Ending the program from outside: the session ending (logout, a session manager) and a break
// from the terminal arrive as SIGTERM, SIGHUP and SIGINT. The first of them only asks the
// program to end, so that the message loop can shut the engine down in its normal order; a
// second while that runs ends the process at once, by that signal.
//
// The handler only stores the signal's number (async-signal-safe); the message loop, which
// wakes at least every few milliseconds, reads it. Install before the window system starts:
// SDL puts its own SIGINT and SIGTERM handlers (which only report a close request) only where
// no handler is set.
#pragma once

namespace platform::termination {

// Installs the handlers for SIGTERM, SIGINT and SIGHUP, and forgets an earlier request.
void Install();
// Puts back the actions that were set before Install (tests).
void Uninstall();
// The signal that asked the program to end; 0 while none has.
int RequestedBy();
inline bool Requested() { return RequestedBy() != 0; }
// From now on the first signal ends the process at once: for the stretches where there is
// nothing to shut down in order and the program waits on something the loop does not see (a
// start-up failure's message box).
void EndAtOnce();

}  // namespace platform::termination
