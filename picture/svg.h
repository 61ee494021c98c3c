// The one writer of SVG text that every picture goes through: elements
// with their attributes, texts escaped for XML, handed out in pieces of
// 64 KiB as they are made, so that a picture of millions of shapes is
// never held whole. Texts come in and go out as UTF-8. Only what SVG Tiny
// has and every renderer draws: no style sheet, no markers, no text
// baselines but the default one.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <absl/functional/function_ref.h>

namespace minipas {

// One attribute: its name and a text (escaped when written) or a whole
// number. Holds views: it lives as long as the call that takes it.
class SvgAttribute {
public:
    SvgAttribute(std::string_view name, std::string_view text) : name_(name), text_(text) {}
    SvgAttribute(std::string_view name, const char* text) : name_(name), text_(text) {}
    SvgAttribute(std::string_view name, const std::string& text) : name_(name), text_(text) {}
    SvgAttribute(std::string_view name, std::int64_t number) : name_(name), number_(number), isNumber_(true) {}
    SvgAttribute(std::string_view name, int number) : SvgAttribute(name, std::int64_t{number}) {}

    void AppendTo(std::string& out) const;

private:
    std::string_view name_;
    std::string_view text_;
    std::int64_t number_ = 0;
    bool isNumber_ = false;
};
using SvgAttributes = std::initializer_list<SvgAttribute>;

// XML's form of a UTF-8 text, as element content or an attribute's value:
// & < > " ' as entities, tab, line feed and carriage return as character
// references (an attribute keeps them so), and every other control
// character, which XML 1.0 cannot hold at all, as U+FFFD.
void AppendXmlEscaped(std::string& out, std::string_view utf8);
void AppendNumber(std::string& out, std::int64_t number);

// A path's or a polygon's coordinates, written as they are added.
class SvgPath {
public:
    SvgPath& Move(int x, int y) { return Command('M', x, y); }
    SvgPath& Line(int x, int y) { return Command('L', x, y); }
    SvgPath& Horizontal(int x) { return Command('H', x); }
    SvgPath& Vertical(int y) { return Command('V', y); }
    // A quarter turn: a quadratic curve through the corner (cx, cy).
    SvgPath& Curve(int cx, int cy, int x, int y);
    // A polygon's points, "x,y" separated by spaces.
    SvgPath& Point(int x, int y);
    const std::string& Text() const { return text_; }

private:
    SvgPath& Command(char c, int a);
    SvgPath& Command(char c, int a, int b);

    std::string text_;
};

class SvgWriter {
public:
    // Where the pieces of a picture go, for the functions that write one.
    using Put = absl::FunctionRef<void(std::string_view)>;

    // Pieces go to put; the writer keeps only what it has not handed out.
    explicit SvgWriter(std::function<void(std::string_view)> put) : put_(std::move(put)) {}
    ~SvgWriter() { Flush(); }
    SvgWriter(const SvgWriter&) = delete;
    SvgWriter& operator=(const SvgWriter&) = delete;

    // The XML declaration, the root element of this size in pixels with the
    // picture's font, its title, and a white ground; End closes the root
    // and hands out the rest.
    void Begin(int width, int height, std::string_view title, SvgAttributes more = {});
    void End();

    void Open(std::string_view tag, SvgAttributes attributes = {});
    void Open(std::string_view tag, const std::vector<SvgAttribute>& attributes);
    void Close(std::string_view tag);
    void Empty(std::string_view tag, SvgAttributes attributes);
    void Empty(std::string_view tag, const std::vector<SvgAttribute>& attributes);
    // A text whose middle (anchor "middle"), start or end is at x, its
    // letters standing on a line at y.
    void Text(std::string_view text, int x, int y, std::string_view anchor = "middle", SvgAttributes more = {});
    void Flush();

private:
    template <class List>
    void AppendAttributes(const List& attributes) {
        for (const SvgAttribute& attribute : attributes)
            attribute.AppendTo(buffer_);
    }
    void Attributes(SvgAttributes attributes) { AppendAttributes(attributes); }
    template <class List>
    void Element(std::string_view tag, const List& attributes, std::string_view end);
    void Grown() {
        if (buffer_.size() >= kFlushAt)
            Flush();
    }

    static constexpr std::size_t kFlushAt = 1 << 16;
    std::function<void(std::string_view)> put_;
    std::string buffer_;
};

// The pictures' one font, monospaced, so that a text's width is known
// from its length: the pixels that n characters take, and how far below a
// line's middle its letters stand.
inline constexpr int kFontSize = 14;
inline constexpr int TextWidth(std::size_t characters) {
    return static_cast<int>((characters * 17 + 1) / 2);
}
inline constexpr int kBaselineBelowMiddle = 5;
// The characters of a UTF-8 text.
std::size_t Utf8Length(std::string_view utf8);

}  // namespace minipas
