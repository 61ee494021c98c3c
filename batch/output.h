#pragma once
// Standard output of minipas-batch, every write checked. Whatever a run
// writes (a pane, the usage text, later reports) goes through one Output;
// Finish() flushes nothing of its own (writes are not buffered here),
// closes the descriptor, and tells whether every byte reached it.

#include <string>
#include <string_view>

namespace minipas::batch {

class Output {
public:
    // Notes whether standard output is open at all, and keeps its
    // descriptor from being taken by a file the run opens later.
    Output();

    // Writes all the bytes, or none after the first failure.
    void Write(std::string_view bytes);
    // Closes standard output; false when any write or the close failed.
    bool Finish();
    // The system's reason for the first failure.
    const std::string& Error() const { return error_; }

private:
    void Fail(int error);

    std::string error_;
};

// Reports a failed output on standard error; returns the exit status 2.
int WriteError(const Output& out);

}  // namespace minipas::batch
