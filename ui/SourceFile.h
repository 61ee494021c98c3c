#pragma once
// A source file's bytes as the translator takes them: Windows-1251, a UTF-8
// file turned into it (see sourcetext.h).

#include <QString>

#include <string>

// Decodes `bytes`, read from `path`, in place, and gives the empty text.
// A UTF-8 file with a character that Windows-1251 lacks is refused: the
// message to show names the file, the line and the column.
QString DecodeSourceFile(const QString& path, std::string& bytes);
