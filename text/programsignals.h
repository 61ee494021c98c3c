#pragma once
// What the window does with the signals that would otherwise end it
// (app/main.cpp). Plain C++, no Qt.

namespace minipas::process {

// A pipe whose reader leaves and a file size limit (ulimit -f) fail the
// write at hand (EPIPE, EFBIG: the save's error box) instead of ending the
// program with the student's work.
void IgnoreWriteSignals();

// The signals that ask the program to end (SIGTERM, SIGINT, SIGHUP) are
// caught, so that a save under way can stop and roll back first: the
// handler only writes the signal's number into a pipe, for the event loop
// to act on. One ignored at the start (SIGHUP under nohup) stays ignored.
// Returns the pipe's reading end (non-blocking), or -1 when no pipe could
// be made: the signals then keep their default action. Called once.
int CatchEndingSignals();

// The next signal waiting in the pipe, or 0 for none.
int TakeEndingSignal(int fd);

// Ends the program as `signal` would have had it not been caught: whoever
// started it sees it ended by that signal.
[[noreturn]] void EndBy(int signal);

}  // namespace minipas::process
