// The JPEG module without Qt: the program's own JPEG pictures, pictures made
// here with libjpeg's encoder, and damaged input of every kind.

#include <gtest/gtest.h>

#include <jpeglib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "JpegDecoder.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes ReadPicture(const std::string& name)
{
    // MINIPAS_PICTURES_DIR comes from the build. A missing file gives an empty vector, which
    // callers catch with ASSERT_FALSE or ASSERT_GT.
    std::ifstream in(std::string(MINIPAS_PICTURES_DIR) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Collects what the decoder reports instead of printing it.
struct Warnings {
    std::vector<std::string> messages;
    // The sink captures this, so the Warnings must outlive every decode that uses it. Decode uses
    // it only within its own call.
    JpegWarningSink Sink()
    {
        return [this](const std::string& m) { messages.push_back(m); };
    }
};

DecodedImage Decode(const Bytes& bytes, Warnings& warnings)
{
    return DecodeJpeg(bytes.data(), bytes.size(), warnings.Sink());
}

// A smooth test picture: every channel a different gradient, so a row or
// channel out of place shows at once.
Bytes TestPixels(int width, int height, int components)
{
    // Channel 1 gets no x term and channel 2 no y term, and the y term is halved. For 37×23 at x =
    // 10, y = 5: 1500/37 = 40 and 750/23 = 32, halved to 16. Channels 0, 1 and 2 become 96, 56 and
    // 80. With one component only channel 0, which has both terms, is made.
    Bytes pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c)
                pixels.push_back(static_cast<unsigned char>(40 + (x * 150 / width) * (c != 1) +
                                                             (y * 150 / height) * (c != 2) / 2));
    return pixels;
}

// Encodes with libjpeg at full quality and without chroma subsampling.
Bytes Encode(const Bytes& pixels, int width, int height, int components)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    // The standard error manager's error exit ends the process. Encoding is used here only on
    // pictures this file builds.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer and grows it as it writes. Its bytes are copied out and
    // the buffer freed with std::free once compression is destroyed.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    // jpeg_set_defaults reads in_color_space, so the colour space must be set before it.
    // jpeg_set_quality must come after, or the defaults would overwrite it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    // Factors of 1 for every component turn off the default 2×2 chroma subsampling. For greyscale
    // the loop runs once.
    for (int c = 0; c < cinfo.num_components; ++c)
        cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Rows are packed with no padding. In a 37-wide RGB picture, row 2 starts at byte 2 × 37 ×
        // 3 = 222. jpeg_write_scanlines takes non-const rows, hence the const_cast.
        auto* row = const_cast<unsigned char*>(pixels.data()) + std::size_t(cinfo.next_scanline) * width * components;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// The offset of the SOF0 marker's height field.
std::size_t FrameHeaderHeight(const Bytes& jpeg)
{
    // SOF0 is FF C0, then a 2-byte length and a 1-byte precision, so the height starts 5 bytes
    // after the marker. The width follows at +7. Both are big-endian. A JPEG begins with its start
    // marker, so a real find is never at 0, and 0 can mean not found.
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0)
            return i + 5;
    return 0;
}

void ExpectEmpty(const DecodedImage& image)
{
    EXPECT_TRUE(image.empty());
    EXPECT_EQ(0, image.width);
    EXPECT_EQ(0, image.height);
}

TEST(Jpeg, DecodesTheProgramsOwnPicturesToTheirSizes)
{
    const struct {
        const char* name;
        int width, height;
    } pictures[] = {{"about.jpg", 300, 310}, {"savephoto.jpg", 338, 450}};
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.name);
        const Bytes bytes = ReadPicture(picture.name);
        ASSERT_FALSE(bytes.empty());
        Warnings warnings;
        const DecodedImage image = Decode(bytes, warnings);
        EXPECT_EQ(picture.width, image.width);
        EXPECT_EQ(picture.height, image.height);
        // Output is 3 bytes a pixel with rows packed, whatever the source.
        EXPECT_EQ(std::size_t(picture.width) * picture.height * 3, image.rgb.size());
        EXPECT_TRUE(warnings.messages.empty());
    }
}

TEST(Jpeg, DecodedPixelsMatchWhatWasEncoded)
{
    const struct {
        int width, height, components;
    } cases[] = {{37, 23, 3}, {1, 1, 3}, {64, 8, 3}, {17, 5, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.components);
        const Bytes pixels = TestPixels(c.width, c.height, c.components);
        Warnings warnings;
        const DecodedImage image = Decode(Encode(pixels, c.width, c.height, c.components), warnings);
        ASSERT_EQ(c.width, image.width);
        ASSERT_EQ(c.height, image.height);
        ASSERT_EQ(std::size_t(c.width) * c.height * 3, image.rgb.size());
        int worst = 0;
        for (std::size_t p = 0; p < std::size_t(c.width) * c.height; ++p)
            for (int ch = 0; ch < 3; ++ch) {
                // Greyscale input is compared against the same value in all three output channels.
                const int expected = pixels[p * c.components + (c.components == 3 ? ch : 0)];
                worst = std::max(worst, std::abs(int(image.rgb[p * 3 + ch]) - expected));
            }
        EXPECT_LE(worst, 6);  // full quality leaves only rounding of the colour transform
    }
}

TEST(Jpeg, DamagedInputGivesAnEmptyPictureAndOneWarning)
{
    const Bytes photo = ReadPicture("savephoto.jpg");
    ASSERT_GT(photo.size(), 1000u);
    // A fixed seed makes the noise the same on every run.
    std::mt19937 random(2024);
    Bytes noise(4096);
    std::generate(noise.begin(), noise.end(), [&] { return static_cast<unsigned char>(random()); });
    Bytes soiThenNoise = noise;
    soiThenNoise[0] = 0xFF;
    soiThenNoise[1] = 0xD8;
    Bytes zeroHeight = photo;
    const std::size_t height = FrameHeaderHeight(photo);
    ASSERT_NE(height, 0u);
    // Both height bytes are set to zero, giving height 0.
    zeroHeight[height] = zeroHeight[height + 1] = 0;
    Bytes huge = photo;  // 20000 x 20000, refused before any memory is taken
    // The same big-endian pair is written at the height bytes (+0, +1) and at the width bytes (+2,
    // +3).
    huge[height] = huge[height + 2] = 0x4E;
    huge[height + 1] = huge[height + 3] = 0x20;

    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"no bytes", {}},
        {"only the start marker", Bytes(photo.begin(), photo.begin() + 2)},
        {"cut inside the headers", Bytes(photo.begin(), photo.begin() + 300)},
        {"cut in half", Bytes(photo.begin(), photo.begin() + photo.size() / 2)},
        {"end marker missing", Bytes(photo.begin(), photo.end() - 2)},
        {"random bytes", noise},
        {"start marker, then random bytes", soiThenNoise},
        {"height zero", zeroHeight},
        {"too large", huge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Warnings warnings;
        ExpectEmpty(Decode(c.bytes, warnings));
        // Every failure must report exactly one warning, neither silence nor one message per error
        // found.
        ASSERT_EQ(1u, warnings.messages.size());
        EXPECT_FALSE(warnings.messages[0].empty());
    }
    Warnings warnings;  // and the decoder is still fine afterwards
    // A good decode after nine failures shows no state is left over from them.
    EXPECT_EQ(338, Decode(photo, warnings).width);
}

TEST(Jpeg, NullPointerIsEmpty)
{
    Warnings warnings;
    // A null pointer with a non-zero length must be refused, not read.
    ExpectEmpty(DecodeJpeg(nullptr, 100, warnings.Sink()));
    EXPECT_EQ(1u, warnings.messages.size());
}

TEST(Jpeg, WarnsOnStandardErrorByDefault)
{
    const Bytes photo = ReadPicture("about.jpg");
    testing::internal::CaptureStderr();
    // No sink is passed, so the default one prints. A third of the file is cut inside the picture
    // data.
    ExpectEmpty(DecodeJpeg(photo.data(), photo.size() / 3));
    const std::string printed = testing::internal::GetCapturedStderr();
    // rfind with position 0 matches only at the start, so this checks the prefix. The count below
    // checks that exactly one line was printed.
    EXPECT_EQ(0u, printed.rfind("minipas: JPEG: ", 0)) << printed;
    EXPECT_EQ(1, std::count(printed.begin(), printed.end(), '\n'));
}

// Bytes changed at random all over a good file: whatever comes out is either
// nothing or a whole picture, and the process lives on.
TEST(Jpeg, RandomlyDamagedFilesNeverEndTheProcess)
{
    const Bytes photo = ReadPicture("about.jpg");
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        Bytes damaged = photo;
        // Each round changes between 1 and 8 bytes.
        const int changes = 1 + int(random() % 8);
        for (int i = 0; i < changes; ++i)
            damaged[random() % damaged.size()] = static_cast<unsigned char>(random());
        // No sink is passed, so warnings from the 300 rounds are not collected.
        const DecodedImage image = DecodeJpeg(damaged.data(), damaged.size(), nullptr);
        if (!image.empty()) {
            EXPECT_GT(image.width, 0);
            EXPECT_EQ(std::size_t(image.width) * image.height * 3, image.rgb.size());
        }
    }
}

}  // namespace
