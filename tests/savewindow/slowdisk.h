// A disk that takes its time over a save, for the saving window's tests
// and its child process: the saving thread is held until the save is
// cancelled (by «Отмена», or by the program on a signal) or the test lets
// it go.
#pragma once

#include <chrono>
#include <thread>

namespace minipas::test {

// Holds the calling thread until `done()`, and at most 30 s, so that a
// cancel that never comes fails the test instead of hanging it.
template <typename Done>
void HoldUntil(Done done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace minipas::test
