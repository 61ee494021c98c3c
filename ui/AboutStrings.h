#pragma once
// Every text the About window shows, in one place (UTF-8).

namespace AboutText {

inline constexpr char kCaption[] = "  О программе";
inline constexpr char kYears[] = "2024-25";
inline constexpr char kAuthorHeading[] = "Автор программы :";
inline constexpr char kAuthor[] = "Павел Лесницкий";
inline constexpr char kMailLink[] = "mailto: pavel@example.org";
inline constexpr char kWebLink[] = "https://www.example.org";
inline constexpr char kOk[] = "OK";

}  // namespace AboutText
