/*
 * Replaces each %1 to %9 in the pattern by its argument in one left-to-right pass.
 */
#include "fillin.h"

namespace minipas {

std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char d = i + 1 < pattern.size() && pattern[i] == '%' ? pattern[i + 1] : 0;
        if (d >= '1' && d <= '9') {
            const auto n = static_cast<std::size_t>(d - '1');
            if (n < args.size())
                out += args.begin()[n];
            // Skips the digit too: "%%1" keeps one % and fills %1.
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace minipas
