#pragma once
// What the window does with the signals that would otherwise end it
// (app/main.cpp). Plain C++, no Qt.

namespace minipas::process {

// A pipe whose reader leaves and a file size limit (ulimit -f) fail the
// write at hand (EPIPE, EFBIG: the save's error box) instead of ending the
// program with the student's work.
void IgnoreWriteSignals();

}  // namespace minipas::process
