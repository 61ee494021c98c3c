#pragma once
// minipas-batch's reading of a source: a file, a named pipe or standard
// input, refused when it is larger than the translator takes, UTF-16, or
// UTF-8 with a character Windows-1251 lacks.

#include <string>

#include "sourcetext.h"

namespace minipas::batch {

// The source as the translator takes it (a UTF-8 file becomes
// Windows-1251), or false and the reason on standard error. "-" is
// standard input.
bool ReadOrSay(const std::string& file, SourceEncoding encoding, std::string& source);

}  // namespace minipas::batch
