// A source file's bytes as the translator takes them: Windows-1251 text.
// A file may also be UTF-8, as modern editors save it; it is told apart by
// its byte-order mark, or by being valid UTF-8 with bytes over 127, and
// turned into Windows-1251 when every character has a byte there.
#pragma once

#include <cstddef>
#include <string>

namespace minipas {

// The largest source translated, by the window, minipas-batch and the
// page alike. The translator counts lines and positions in 32-bit
// integers, and a run needs up to about 30 bytes of memory for every byte
// of source; 64 MiB keeps both far within reach.
inline constexpr std::size_t kMaxSourceBytes = std::size_t{64} << 20;

// What a source file is read as.
enum class SourceEncoding { kAuto, kWindows1251, kUtf8 };

// Why a source cannot be taken, and where: line and column count from 1,
// the column in characters. A line ends at CR LF, a lone CR or a lone LF.
// The last three kinds are TakeSource's only, and have no place.
struct SourceProblem {
    enum Kind { kNone, kNotInCodePage, kInvalidUtf8, kTooLarge, kUtf16Mark, kUtf16Nuls } kind = kNone;
    long line = 0;
    long column = 0;
    char32_t character = 0;  // the character the code page lacks
};

// Which encoding kAuto finds for these bytes (never kAuto): UTF-8 with a
// byte-order mark, or valid UTF-8 with bytes over 127 unless every one of
// its characters that Windows-1251 lacks is a ChanceUtf8; Windows-1251
// otherwise.
SourceEncoding DetectSourceEncoding(const char* bytes, std::size_t size);

// Whether the UTF-8 sequence[0, n) of codePoint is more likely Windows-1251
// text: a two-byte character Windows-1251 lacks, whose bytes there are two
// letters.
bool ChanceUtf8(const unsigned char* sequence, std::size_t n, long codePoint);

// Turns bytes[0, size) into Windows-1251 in place and sets the new size
// (UTF-8 never takes fewer bytes than its Windows-1251 text); a UTF-8 text
// loses its byte-order mark. False on a problem: `problem` tells it, and
// the bytes are no longer to be used.
bool DecodeSource(char* bytes, std::size_t& size, SourceEncoding encoding, SourceProblem& problem);

// The same for a whole string, shortened to its decoded text; false on a
// problem.
bool DecodeSource(std::string& text, SourceEncoding encoding, SourceProblem& problem);

// A file's bytes as a source, the way the window, minipas-batch and the
// page take them: refused when larger than kMaxSourceBytes, when UTF-16
// (utf16.h), or when DecodeSource refuses them; else decoded in place.
bool TakeSource(std::string& bytes, SourceEncoding encoding, SourceProblem& problem);

// The character a kNotInCodePage problem names, as UTF-8, and its code
// point in at least four upper-case hex digits: what the messages show.
std::string ProblemCharacter(const SourceProblem& problem);
std::string ProblemCode(const SourceProblem& problem);

}  // namespace minipas
