#include "SourceFile.h"

#include <QDir>
#include <QMessageBox>

#include "Strings.h"
#include "sourcetext.h"

bool DecodeSourceFile(QWidget* parent, const QString& path, QByteArray& bytes)
{
    auto size = static_cast<std::size_t>(bytes.size());
    minipas::SourceProblem problem;
    if (minipas::DecodeSource(bytes.data(), size, minipas::SourceEncoding::kAuto, problem)) {
        bytes.truncate(static_cast<qsizetype>(size));
        return true;
    }
    const bool invalid = problem.kind == minipas::SourceProblem::kInvalidUtf8;
    QString text = QString::fromUtf8(invalid ? MainText::kInvalidUtf8 : MainText::kNotInCodePage)
                       .arg(QDir::toNativeSeparators(path))
                       .arg(problem.line)
                       .arg(problem.column);
    if (!invalid)
        text = text.arg(QString::fromUcs4(&problem.character, 1),
                        QStringLiteral("%1").arg(uint(problem.character), 4, 16, QLatin1Char('0')).toUpper());
    QMessageBox::critical(parent, MainText::kFileErrorCaption, text);
    return false;
}
