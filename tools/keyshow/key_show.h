#pragma once

namespace keyshow {

// The key-show tool for end-to-end tests of the terminal: every key read is
// shown with its name and codes, a numbered line each ("#3 Alt+Q = 0,16").
// F10 ends it. Given a state file it runs as a program of the suite: it
// checks the state first, and Alt+M returns to the menu with logbookFunction 99.
// With --line PATH it watches the named pipe PATH while it waits for keys and
// shows on row 24 what came through it ("Line: ...", "Line ended: ..." once its
// last writer has gone).
int keyShowMain(int argc, char** argv);

}  // namespace keyshow
