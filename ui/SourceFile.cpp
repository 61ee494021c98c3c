/*
 * Turns a loaded file's bytes into the translator's Windows-1251 text, or builds the refusal
 * message.
 */
#include "SourceFile.h"

#include <QDir>

#include "Strings.h"
#include "sourcetext.h"

QString DecodeSourceFile(const QString& path, std::string& bytes)
{
    minipas::SourceProblem problem;
    // Success returns the empty text, and bytes now holds the converted source.
    if (minipas::TakeSource(bytes, minipas::SourceEncoding::kAuto, problem))
        return {};
    const QString shown = QDir::toNativeSeparators(path);
    switch (problem.kind) {
    case minipas::SourceProblem::kUtf16Mark: return QString::fromUtf8(MainText::kUtf16Mark).arg(shown);
    case minipas::SourceProblem::kUtf16Nuls: return QString::fromUtf8(MainText::kUtf16Nuls).arg(shown);
    case minipas::SourceProblem::kInvalidUtf8:
        return QString::fromUtf8(MainText::kInvalidUtf8).arg(shown).arg(problem.line).arg(problem.column);
    default:  // the file was read within the limit, so the code page lacks a character
        return QString::fromUtf8(MainText::kNotInCodePage)
            .arg(shown)
            .arg(problem.line)
            .arg(problem.column)
            .arg(QString::fromStdString(minipas::ProblemCharacter(problem)),
                 QString::fromStdString(minipas::ProblemCode(problem)));
    }
}
