#pragma once
// Reading a source file (the window's and minipas-batch's) and writing a
// pane's file, straight through the system's calls, so that neither can
// block the window and every failure comes with the system's error number
// (the windows put it into words, Strings.h). Paths are the file system's own bytes: a folder whose name
// is not UTF-8 is reached all the same. Plain C++, no Qt.

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace minipas::files {

// Failures that are not the system's; every other non-zero result is an
// errno value.
enum Failure : int {
    kNotRegular = -1,  // a folder, a named pipe, a socket or a device
    kTooLarge = -2,    // a file over the reading limit
    kNoReader = -3,    // a named pipe that no program reads
    kCancelled = -4,   // the user stopped the save (SaveProgress::cancel)
    kNoCopyRoom = -5,  // a file written in place, but no copy of its old bytes could be kept
};

// The steps of a save where it may be held (SaveProgress::pause).
enum class SaveStep {
    kPiece,  // before each piece of the new bytes is written
    kSync,   // before the new bytes are put on the disk (fsync)
};

// A save in progress, shared between the thread that writes and the one
// that shows it: how many bytes are written, and whether to stop.
struct SaveProgress {
    std::atomic<std::size_t> written{0};
    std::atomic<bool> cancel{false};
    // When set, called on the writing thread at each step: a test holds
    // the save there, as a slow disk would.
    std::function<void(SaveStep)> pause;
};

// Reads the whole of a regular file of at most `limit` bytes. The file's
// kind and size are looked at before it is opened, so a named pipe or a
// device is never opened at all. Returns 0 or why not.
int ReadRegularFile(const std::string& path, std::size_t limit, std::string& bytes);

// Reads an open descriptor to its end into `bytes`, or to one byte past
// `limit` for a stream that is larger (kTooLarge). Returns 0 or why not.
int ReadToLimit(int fd, std::size_t limit, std::string& bytes);

// Writes `bytes` as the file `path`. An ordinary file is written beside
// the target, given the old file's owner, group and permissions, and
// renamed over it only once every byte is on the disk, so a failure leaves
// an existing file as it was; a link to a file replaces the file it names.
// A file with more than one name, or whose owner cannot be given to a new
// file (a user who may write it only through its group), is written in
// place instead: a copy of its old bytes is kept beside it until the new
// ones are on the disk, and put back on a failure; where no copy can be
// kept, nothing is written (kNoCopyRoom). A named pipe or a device is
// written straight, never waiting for a reader to come, and for as long
// as its reader takes. A save stops with kCancelled, the old file kept,
// soon after `progress->cancel` is set: at the next piece, or once the
// disk is done with the bytes given to it (fsync), up to the rename. Any
// thread may call it; a reader that leaves gives EPIPE and a file size
// limit (ulimit -f) EFBIG, never the signal. Returns 0 or why not.
int SaveFile(const std::string& path, std::string_view bytes, SaveProgress* progress = nullptr);

}  // namespace minipas::files
