#pragma once
// A source file's bytes as the translator takes them: Windows-1251, a UTF-8
// file turned into it (see sourcetext.h).

#include <QByteArray>
#include <QString>

class QWidget;

// Decodes `bytes`, read from `path`, in place. A UTF-8 file with a
// character that Windows-1251 lacks is refused: a message box over
// `parent` names the file, the line and the column, and false comes back.
bool DecodeSourceFile(QWidget* parent, const QString& path, QByteArray& bytes);
