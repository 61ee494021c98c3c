// The example program that the source pane holds at start.
#pragma once

#include <string>
#include <vector>

namespace minipas {

// Twelve lines; the third begins with six spaces and the seventh ends with
// a space.
inline std::vector<std::string> DefaultSource() {
    return {
        "program lum;", "var a,b:integer;", "      c:integer", "begin",
        "  a:=b;",      "  a:=c;",          "  case a of ",     "    5: c:=b;",
        "   10: b:=c;", "  end",            "  c:=a",           "end",
    };
}

}  // namespace minipas
