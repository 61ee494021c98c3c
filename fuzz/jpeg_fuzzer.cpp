// The JPEG module on arbitrary bytes: a picture comes back whole, or empty
// with exactly one warning; nothing crashes and nothing reads outside the
// data.
#include <cstddef>
#include <cstdint>
#include <string>

#include "JpegDecoder.h"
#include "check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int warnings = 0;
    DecodedImage image = DecodeJpeg(data, size, [&](const std::string&) { ++warnings; });
    if (image.empty()) {
        FUZZ_CHECK(warnings == 1);
        return 0;
    }
    FUZZ_CHECK(warnings == 0);
    FUZZ_CHECK(image.width > 0 && image.height > 0);
    FUZZ_CHECK(static_cast<long long>(image.width) * image.height <= kMaxJpegPixels);
    FUZZ_CHECK(image.rgb.size() == static_cast<std::size_t>(image.width) * image.height * 3);
    return 0;
}
