#pragma once
// JPEG decoding over libjpeg, free of Qt so that it can be tested and fuzzed
// on its own. A damaged or truncated picture never ends the process: the
// decoder reports why through the warning sink and returns an empty picture.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // width * height * 3 bytes, rows top to bottom, no padding

    bool empty() const { return rgb.empty(); }
};

using JpegWarningSink = std::function<void(const std::string& message)>;

// Writes "minipas: JPEG: <message>" to stderr.
void JpegWarningToStderr(const std::string& message);

// Pictures larger than this many pixels are refused as damaged.
inline constexpr long long kMaxJpegPixels = 1LL << 26;

// Decodes a whole JPEG file held in memory into 8-bit RGB. Any libjpeg error
// or warning (bad marker, premature end of data, unsupported colour space)
// gives an empty picture and one call of warn.
DecodedImage DecodeJpeg(const unsigned char* data, std::size_t size,
                        const JpegWarningSink& warn = JpegWarningToStderr);
