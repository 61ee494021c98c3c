#pragma once
// Where the error mark goes when the check ran past the last word (a
// program without its final END): on the byte just after the last word,
// or on the last word's last byte when a line break or the end of the
// text follows it, since nothing would be seen on those.

namespace minipas {

// at: the position just after the last word; length: the text's; next:
// the byte at `at` (anything when at == length). The position of the one
// byte to mark, or -1 when there is none.
inline long PastEndMark(long at, long length, char next)
{
    if (at < 0)
        return -1;
    if (at < length && next != '\n' && next != '\r')
        return at;
    return at > 0 ? at - 1 : -1;
}

}  // namespace minipas
