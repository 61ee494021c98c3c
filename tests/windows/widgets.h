// What the window tests read off the widgets: a named child, a pane of the
// main window by the core's pane order, and the text under an indicator of
// a pane.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <span>

#include "MemoEdit.h"
#include "textpane.h"

template <class T>
T* Child(QObject* parent, const char* name)
{
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    if (!child)
        qFatal("no child %s", name);
    return child;
}

// The main window's editor of a pane, "Memo1" to "Memo8"; the result
// panes are all but the source pane.
inline QString PaneName(minipas::PaneId pane)
{
    return QStringLiteral("Memo%1").arg(int(pane) + 1);
}
inline MemoEdit* Pane(QObject* form, minipas::PaneId pane)
{
    return Child<MemoEdit>(form, PaneName(pane).toLatin1().constData());
}
inline constexpr std::span<const minipas::PaneId> kResultPanes = std::span(minipas::kAllPanes).subspan<1>();

// The runs of text under an indicator, "|" between runs and "/" for a
// line break: "A:=B|C".
inline QString Marked(MemoEdit* memo, int indicator)
{
    const QByteArray utf8 = memo->text().toUtf8();
    QByteArray runs;
    bool inside = false;
    for (int at = 0; at < utf8.size(); ++at) {
        const bool marked = memo->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, indicator, long(at)) != 0;
        if (marked && !inside && !runs.isEmpty())
            runs += '|';
        if (marked)
            runs += utf8[at] == '\n' ? '/' : utf8[at];
        inside = marked;
    }
    return QString::fromUtf8(runs);
}
