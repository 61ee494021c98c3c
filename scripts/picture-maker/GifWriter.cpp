#include "GifWriter.h"

#include <unordered_map>

namespace {

constexpr int kRootBits = 8;
constexpr int kClearCode = 1 << kRootBits;
constexpr int kEndCode = kClearCode + 1;
constexpr int kMaxCode = 4095;  // codes are at most 12 bits

// Packs variable-width codes least significant bit first and cuts the bytes
// into sub-blocks of at most 255.
class CodePacker {
public:
    void Put(int code, int bits)
    {
        buffer |= quint32(code) << filled;
        filled += bits;
        while (filled >= 8) {
            PutByte(char(buffer & 0xFF));
            buffer >>= 8;
            filled -= 8;
        }
    }

    QByteArray Finish()
    {
        if (filled > 0)
            PutByte(char(buffer & 0xFF));
        FlushBlock();
        out.append('\0');  // block terminator
        return out;
    }

private:
    void PutByte(char byte)
    {
        block.append(byte);
        if (block.size() == 255)
            FlushBlock();
    }

    void FlushBlock()
    {
        if (block.isEmpty())
            return;
        out.append(char(block.size()));
        out.append(block);
        block.clear();
    }

    quint32 buffer = 0;
    int filled = 0;
    QByteArray block;
    QByteArray out;
};

void PutWord(QByteArray& out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

void PutHeader(QByteArray& out, QSize size, const QList<QRgb>& palette)
{
    out.append("GIF89a");
    PutWord(out, size.width());
    PutWord(out, size.height());
    out.append(char(0xF7));  // global table of 2^(7+1) colours, 8 bits per primary
    out.append('\0');        // background colour index
    out.append('\0');        // square pixels
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < palette.size() ? palette[i] : qRgb(0, 0, 0);
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    out.append("\x21\xFF\x0B" "NETSCAPE2.0" "\x03\x01", 16);
    PutWord(out, 0);  // loop count 0: for ever
    out.append('\0');
}

void PutFrame(QByteArray& out, const QImage& frame, int delayCs)
{
    out.append("\x21\xF9\x04\x04", 4);  // graphic control: keep the frame, no transparency
    PutWord(out, delayCs);
    out.append("\x00\x00", 2);
    out.append('\x2C');  // image descriptor, whole screen, no local table
    PutWord(out, 0);
    PutWord(out, 0);
    PutWord(out, frame.width());
    PutWord(out, frame.height());
    out.append('\0');
    QByteArray indexes;
    for (int y = 0; y < frame.height(); ++y)
        indexes.append(reinterpret_cast<const char*>(frame.constScanLine(y)), frame.width());
    out.append(char(kRootBits));
    out.append(CompressLzw(indexes));
}

}  // namespace

QByteArray CompressLzw(const QByteArray& indexes)
{
    CodePacker packer;
    std::unordered_map<quint32, int> table;  // (prefix code << 8 | next index) -> code
    int codeBits = kRootBits + 1;
    int lastCode = kEndCode;
    packer.Put(kClearCode, codeBits);
    int prefix = -1;
    for (char ch : indexes) {
        const int index = quint8(ch);
        if (prefix < 0) {
            prefix = index;
            continue;
        }
        const quint32 key = quint32(prefix) << 8 | quint32(index);
        if (auto found = table.find(key); found != table.end()) {
            prefix = found->second;
            continue;
        }
        packer.Put(prefix, codeBits);
        table.emplace(key, ++lastCode);
        if (lastCode >= (1 << codeBits) && codeBits < 12)
            ++codeBits;  // the reader widens its codes at the same point
        if (lastCode == kMaxCode) {
            packer.Put(kClearCode, codeBits);
            table.clear();
            codeBits = kRootBits + 1;
            lastCode = kEndCode;
        }
        prefix = index;
    }
    if (prefix >= 0) {
        packer.Put(prefix, codeBits);
        if (lastCode + 1 >= (1 << codeBits) && codeBits < 12)
            ++codeBits;  // the reader adds an entry for this last code too, and may widen
    }
    packer.Put(kEndCode, codeBits);
    return packer.Finish();
}

QByteArray EncodeGif(const QList<QImage>& frames, const QList<QRgb>& palette, int delayCs)
{
    QByteArray out;
    PutHeader(out, frames.first().size(), palette);
    for (const QImage& frame : frames)
        PutFrame(out, frame, delayCs);
    out.append('\x3B');  // trailer
    return out;
}
