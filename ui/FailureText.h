#pragma once
// The words for a failure of FileAccess: an errno value or one of its own
// reasons, in Russian whatever the system's language.

#include <QString>

#include <cstddef>

// `limit` is the reading limit in bytes, told when a file is over it.
QString FailureText(int failure, std::size_t limit = 0);
