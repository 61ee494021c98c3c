#include "SourceFile.h"

#include <QDir>

#include "Strings.h"
#include "sourcetext.h"
#include "utf16.h"

QString DecodeSourceFile(const QString& path, std::string& bytes)
{
    if (const minipas::Utf16Sign sign = minipas::FindUtf16Sign(bytes); sign != minipas::Utf16Sign::kNone)
        return QString::fromUtf8(sign == minipas::Utf16Sign::kByteOrderMark ? MainText::kUtf16Mark : MainText::kUtf16Nuls)
            .arg(QDir::toNativeSeparators(path));
    std::size_t size = bytes.size();
    minipas::SourceProblem problem;
    if (minipas::DecodeSource(bytes.data(), size, minipas::SourceEncoding::kAuto, problem)) {
        bytes.resize(size);
        return {};
    }
    const bool invalid = problem.kind == minipas::SourceProblem::kInvalidUtf8;
    QString text = QString::fromUtf8(invalid ? MainText::kInvalidUtf8 : MainText::kNotInCodePage)
                       .arg(QDir::toNativeSeparators(path))
                       .arg(problem.line)
                       .arg(problem.column);
    if (!invalid)
        text = text.arg(QString::fromUcs4(&problem.character, 1),
                        QStringLiteral("%1").arg(uint(problem.character), 4, 16, QLatin1Char('0')).toUpper());
    return text;
}
