#pragma once
// Filling in a text's places: %1 to %9 replaced by the arguments, the way
// the windows' texts are filled (QString::arg) and the core's messages are.

#include <initializer_list>
#include <string>
#include <string_view>

namespace minipas {

// The pattern with each %N replaced by argument N (from 1), in one pass:
// what an argument holds is never filled in again. A %N with no argument
// becomes empty; a % before anything but 1 to 9 stays.
std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace minipas
