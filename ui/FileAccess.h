#pragma once
// Reading a source file and writing a pane's file, straight through the
// system's calls, so that neither can block the window and every failure
// comes with the system's error number (the windows put it into words,
// Strings.h). Paths are the file system's own bytes: a folder whose name
// is not UTF-8 is reached all the same. Plain C++, no Qt.

#include <cstddef>
#include <string>
#include <string_view>

namespace minipas::files {

// Failures that are not the system's; every other non-zero result is an
// errno value.
enum Failure : int {
    kNotRegular = -1,  // a folder, a named pipe, a socket or a device
    kTooLarge = -2,    // a file over the reading limit
    kNoReader = -3,    // a named pipe that no program reads
    kTimedOut = -4,    // a pipe or device that took nothing for too long
};

// Reads the whole of a regular file of at most `limit` bytes. The file's
// kind and size are looked at before it is opened, so a named pipe or a
// device is never opened at all. Returns 0 or why not.
int ReadRegularFile(const std::string& path, std::size_t limit, std::string& bytes);

// Writes `bytes` as the file `path`. An ordinary file is written beside
// the target and renamed over it only once every byte is on the disk, so
// a failure leaves an existing file as it was; a link to a file replaces
// the file it names. A named pipe or a device is written straight, never
// waiting for a reader. Returns 0 or why not.
int SaveFile(const std::string& path, std::string_view bytes);

}  // namespace minipas::files
