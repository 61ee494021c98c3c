/*
 * Builds SVG text: numbers in decimal, texts escaped for XML, path data added piece by piece, and
 * elements that SvgWriter appends to one buffer. Begin writes the XML declaration, the root
 * element, its title and a white ground; Open, Close, Empty and Text add elements; End closes the
 * root. Each element-adding call checks the buffer's size and hands the whole buffer to put once
 * it holds 64 KiB. End and Flush hand out whatever is left.
 */
#include "svg.h"

#include <charconv>

namespace minipas {

void AppendNumber(std::string& out, std::int64_t number) {
    char digits[24];
    // 24 bytes are more than any int64 needs, since the longest is 20 characters, so to_chars
    // always succeeds and ptr ends the digits; -42 appends "-42".
    out.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

namespace {

// Whether a byte is written otherwise than as it is.
bool NeedsEscape(unsigned char c) {
    // Bytes from 0x80 up pass unchanged, so the bytes of UTF-8 multibyte characters are copied as
    // they are.
    return c < 0x20 || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'';
}

void AppendEscape(std::string& out, char c) {
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    case '\'': out += "&apos;"; break;
    case '\t': out += "&#9;"; break;
    case '\n': out += "&#10;"; break;
    case '\r': out += "&#13;"; break;
    // Given NeedsEscape, only control characters below 0x20 other than tab, line feed and carriage
    // return reach this.
    default: out += "\xEF\xBF\xBD";  // U+FFFD for a control character
    }
}

}  // namespace

// Runs of bytes that need nothing are appended whole.
void AppendXmlEscaped(std::string& out, std::string_view utf8) {
    // start is the first byte not yet appended; for "a<b", i=1 appends "a" then "&lt;" and sets
    // start to 2, and the last append adds "b".
    std::size_t start = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (!NeedsEscape(static_cast<unsigned char>(utf8[i])))
            continue;
        out.append(utf8, start, i - start);
        AppendEscape(out, utf8[i]);
        start = i + 1;
    }
    out.append(utf8, start, utf8.size() - start);
}

std::size_t Utf8Length(std::string_view utf8) {
    std::size_t n = 0;
    for (char c : utf8)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // every byte but a continuation starts a character
    return n;
}

void SvgAttribute::AppendTo(std::string& out) const {
    out += ' ';
    out += name_;
    out += "=\"";
    if (isNumber_)
        AppendNumber(out, number_);
    else
        AppendXmlEscaped(out, text_);
    out += '"';
}

SvgPath& SvgPath::Command(char c, int a) {
    // A space separates each command from the one before: Move(3, 4).Line(5, 6) gives "M3 4 L5 6".
    text_ += text_.empty() ? "" : " ";
    text_ += c;
    AppendNumber(text_, a);
    return *this;
}

SvgPath& SvgPath::Command(char c, int a, int b) {
    Command(c, a);
    text_ += ' ';
    AppendNumber(text_, b);
    return *this;
}

SvgPath& SvgPath::Curve(int cx, int cy, int x, int y) {
    Command('Q', cx, cy);
    text_ += ' ';
    AppendNumber(text_, x);
    text_ += ' ';
    AppendNumber(text_, y);
    return *this;
}

SvgPath& SvgPath::Point(int x, int y) {
    // Point(1, 2).Point(3, 4) gives "1,2 3,4".
    text_ += text_.empty() ? "" : " ";
    AppendNumber(text_, x);
    text_ += ',';
    AppendNumber(text_, y);
    return *this;
}

void SvgWriter::Begin(int width, int height, std::string_view title, SvgAttributes more) {
    buffer_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"";
    std::string viewBox = "0 0 ";
    AppendNumber(viewBox, width);
    viewBox += ' ';
    AppendNumber(viewBox, height);
    Attributes({{"width", width}, {"height", height}, {"viewBox", viewBox},
                {"font-family", "DejaVu Sans Mono, monospace"}, {"font-size", kFontSize}});
    Attributes(more);
    buffer_ += ">\n<title>";
    AppendXmlEscaped(buffer_, title);
    buffer_ += "</title>\n";
    // The white rectangle comes first, so every later shape is drawn over it.
    Empty("rect", {{"width", width}, {"height", height}, {"fill", "white"}});
}

void SvgWriter::End() {
    Close("svg");
    // Flushing after the root closes hands out the last piece, the one smaller than 64 KiB.
    Flush();
}

template <class List>
void SvgWriter::Element(std::string_view tag, const List& attributes, std::string_view end) {
    buffer_ += '<';
    buffer_ += tag;
    AppendAttributes(attributes);
    buffer_ += end;
    // The size is checked only after a whole element is appended, so a piece can pass 64 KiB by up
    // to one element.
    Grown();
}

void SvgWriter::Open(std::string_view tag, SvgAttributes attributes) {
    Element(tag, attributes, ">\n");
}

void SvgWriter::Open(std::string_view tag, const std::vector<SvgAttribute>& attributes) {
    Element(tag, attributes, ">\n");
}

void SvgWriter::Close(std::string_view tag) {
    buffer_ += "</";
    buffer_ += tag;
    buffer_ += ">\n";
    Grown();
}

void SvgWriter::Empty(std::string_view tag, SvgAttributes attributes) {
    Element(tag, attributes, "/>\n");
}

void SvgWriter::Empty(std::string_view tag, const std::vector<SvgAttribute>& attributes) {
    Element(tag, attributes, "/>\n");
}

void SvgWriter::Text(std::string_view text, int x, int y, std::string_view anchor, SvgAttributes more) {
    buffer_ += "<text";
    Attributes({{"x", x}, {"y", y}, {"text-anchor", anchor}});
    Attributes(more);
    buffer_ += '>';
    AppendXmlEscaped(buffer_, text);
    buffer_ += "</text>\n";
    Grown();
}

void SvgWriter::Flush() {
    // An empty buffer is not handed out, so a Flush right after another Flush calls put no more.
    if (!buffer_.empty())
        put_(buffer_);
    buffer_.clear();
}

}  // namespace minipas
