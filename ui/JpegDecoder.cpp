#include "JpegDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <iostream>

#include <jpeglib.h>

namespace {

// libjpeg's default error manager calls exit(); this one jumps back into
// DecodeRows instead and keeps the text of the message.
struct ErrorManager {
    jpeg_error_mgr pub;  // must stay the first member: libjpeg sees only this part
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void FailDecoding(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    err->pub.format_message(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings (premature end of data, corrupt data skipped) mean a damaged
// file; such a picture is refused rather than shown half grey.
void EmitMessage(j_common_ptr cinfo, int msgLevel)
{
    if (msgLevel < 0)
        FailDecoding(cinfo);
}

// Everything between setjmp and a possible longjmp lives in this frame and
// has trivial destructors; out and its vector are owned by the caller.
bool DecodeRows(jpeg_decompress_struct& cinfo, ErrorManager& err,
                const unsigned char* data, std::size_t size, DecodedImage& out)
{
    if (setjmp(err.jump))
        return false;
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    if (static_cast<long long>(cinfo.image_width) * cinfo.image_height > kMaxJpegPixels) {
        std::snprintf(err.message, sizeof err.message, "picture of %ux%u pixels is too large",
                      cinfo.image_width, cinfo.image_height);
        return false;
    }
    cinfo.out_color_space = JCS_RGB;  // libjpeg also expands greyscale to RGB
    jpeg_start_decompress(&cinfo);
    const std::size_t stride = std::size_t(cinfo.output_width) * 3;
    out.rgb.resize(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.rgb.data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);  // reads up to EOI, so a cut tail is noticed
    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    return true;
}

}  // namespace

void JpegWarningToStderr(const std::string& message)
{
    std::cerr << "minipas: JPEG: " << message << '\n';
}

DecodedImage DecodeJpeg(const unsigned char* data, std::size_t size, const JpegWarningSink& warn)
{
    DecodedImage out;
    if (data == nullptr || size == 0) {
        if (warn)
            warn("no data");
        return out;
    }
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = FailDecoding;
    err.pub.emit_message = EmitMessage;
    const bool ok = DecodeRows(cinfo, err, data, size, out);
    jpeg_destroy_decompress(&cinfo);
    if (!ok) {
        out = DecodedImage{};
        if (warn)
            warn(err.message);
    }
    return out;
}
