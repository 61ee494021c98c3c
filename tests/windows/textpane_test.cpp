// The panes as the translator sees them: 8-bit lines over the pane editor.

#include <QSignalSpy>
#include <QtTest>

#include <string>

#include "MemoEdit.h"
#include "QtTextPane.h"
#include "codepage.h"

class TextPaneTest : public QObject {
    Q_OBJECT

private slots:
    void linesOfTheEditorsText_data();
    void linesOfTheEditorsText();
    void addedLinesEndWithABreak_data();
    void addedLinesEndWithABreak();
    void codePageRoundTrip();
    void clearGivesNoChangeNotice();
    void setTextGivesANoticeOnlyForADifferentText();
    void addedLinesReachTheEditorInOneEdit();
    void readsFollowTheUsersEdits();
};

namespace {

// A pane's lines joined by "|", with "$" when the text ends with a break.
std::string Lines(const QtTextPane& pane)
{
    std::string out;
    for (int i = 0; i < pane.Count(); ++i)
        out += (i ? "|" : "") + std::string(pane.Line(i));
    return out + (pane.EndsWithLineBreak() ? "$" : "");
}

}  // namespace

void TextPaneTest::linesOfTheEditorsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("lines");  // Windows-1251, "|" between lines, "$" for a final break
    QTest::newRow("empty") << "" << 0 << QByteArray("");
    QTest::newRow("one line, no break") << "abc" << 1 << QByteArray("abc");
    QTest::newRow("a final break adds no line") << "abc\n" << 1 << QByteArray("abc$");
    QTest::newRow("an empty line before the final break") << "abc\n\n" << 2 << QByteArray("abc|$");
    QTest::newRow("a break alone") << "\n" << 1 << QByteArray("$");
    QTest::newRow("empty lines inside") << "a\n\n b \n" << 3 << QByteArray("a|| b $");
    QTest::newRow("Shift+Enter's line separator") << QStringLiteral("a\u2028b") << 2 << QByteArray("a|b");
    QTest::newRow("a no-break space stays one") << QStringLiteral("a\u00A0b") << 1 << QByteArray("a\xA0" "b");
    QTest::newRow("no 4096-character cut") << QString(5000, QLatin1Char('x')) << 1 << QByteArray(5000, 'x');
}

void TextPaneTest::linesOfTheEditorsText()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QByteArray, lines);
    MemoEdit editor;
    editor.setText(text);
    QtTextPane pane(&editor);
    QCOMPARE(pane.Empty(), count == 0);  // told by the editor, its text not read
    QCOMPARE(pane.Count(), count);
    QCOMPARE(pane.Empty(), count == 0);  // told by the copy
    QCOMPARE(Lines(pane), lines.toStdString());
    QCOMPARE(std::string(pane.Line(count)), std::string());  // the phases read one past the last line
    QCOMPARE(std::string(pane.Line(-1)), std::string());
}

void TextPaneTest::addedLinesEndWithABreak_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("into an empty pane") << "" << "x\ny\n";
    QTest::newRow("after a text with its final break") << "a\n" << "a\nx\ny\n";
    QTest::newRow("after a text without one") << "a" << "a\nx\ny\n";
    QTest::newRow("after an empty last line") << "a\n\n" << "a\n\nx\ny\n";
}

void TextPaneTest::addedLinesEndWithABreak()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    MemoEdit editor;
    editor.setText(before);
    QtTextPane pane(&editor);
    pane.Add("x");
    pane.Add("y");
    pane.Flush();
    QCOMPARE(editor.text(), after);
    QVERIFY(pane.EndsWithLineBreak());
    QCOMPARE(std::string(pane.Line(pane.Count() - 1)), std::string("y"));
}

void TextPaneTest::codePageRoundTrip()
{
    MemoEdit editor;
    QtTextPane pane(&editor);
    const std::string cyrillic = minipas::Cp1251FromUtf8("Съешь ещё этих булок, Ё №5 €");
    pane.Add(cyrillic);
    pane.Flush();
    QCOMPARE(editor.text(), QStringLiteral("Съешь ещё этих булок, Ё №5 €\n"));

    editor.setText(QStringLiteral("日本 \U0001F600 ok"));  // not in the code page
    QCOMPARE(std::string(pane.Line(0)), std::string("?? ? ok"));

    std::string everyByte;
    for (int c = 1; c < 256; ++c)
        if (c != '\r' && c != '\n')
            everyByte += static_cast<char>(c);
    pane.SetText(everyByte);
    QCOMPARE(std::string(pane.Line(0)), everyByte);
    QtTextPane fresh(&editor);  // reads the editor anew
    QCOMPARE(std::string(fresh.Line(0)), everyByte);
}

void TextPaneTest::clearGivesNoChangeNotice()
{
    MemoEdit editor;
    editor.setText(QStringLiteral("some text\n"));
    QtTextPane pane(&editor);
    QSignalSpy notices(&editor, &QsciScintilla::textChanged);
    pane.Clear();
    pane.Add("added");
    pane.Flush();
    QCOMPARE(notices.count(), 0);
    QCOMPARE(editor.text(), QStringLiteral("added\n"));
}

void TextPaneTest::setTextGivesANoticeOnlyForADifferentText()
{
    MemoEdit editor;
    QtTextPane pane(&editor);
    QSignalSpy notices(&editor, &QsciScintilla::textChanged);
    pane.SetText("");
    QCOMPARE(notices.count(), 0);
    pane.SetText("a\r\nb\rc\nd\r\n");
    QCOMPARE(notices.count(), 1);
    QCOMPARE(editor.text(), QStringLiteral("a\nb\nc\nd\n"));
    QCOMPARE(Lines(pane), std::string("a|b|c|d$"));
    pane.SetText("a\nb\nc\nd\n");  // the same text in other line breaks
    QCOMPARE(notices.count(), 1);
    pane.SetText("a\nb\nc\nd");  // without the final break it differs
    QCOMPARE(notices.count(), 2);
    QCOMPARE(Lines(pane), std::string("a|b|c|d"));
}

void TextPaneTest::addedLinesReachTheEditorInOneEdit()
{
    MemoEdit editor;
    QtTextPane pane(&editor);
    editor.setText(QStringLiteral("first"));
    QSignalSpy notices(&editor, &QsciScintilla::textChanged);
    const int kLines = 100000;
    for (int i = 0; i < kLines; ++i)
        pane.Add("line " + std::to_string(i));
    QCOMPARE(editor.text(), QStringLiteral("first"));  // nothing shown yet
    QCOMPARE(pane.Count(), kLines + 1);  // reads see the added lines before they show
    QCOMPARE(std::string(pane.Line(kLines)), std::string("line 99999"));
    int steps = 0;
    pane.Flush([&] { ++steps; });
    QCOMPARE(steps, 0);  // 1.1 MB in one append, no step between appends
    QCOMPARE(notices.count(), 0);
    QCOMPARE(editor.lines(), kLines + 2);
    QCOMPARE(editor.text(kLines), QStringLiteral("line 99999\n"));
    QCOMPARE(std::string(pane.Line(kLines)), std::string("line 99999"));  // read back from the editor
    QVERIFY(!editor.isUndoAvailable());  // the program's text, not an edit to undo
    pane.Flush();  // nothing more to show
    QCOMPARE(editor.lines(), kLines + 2);
}

void TextPaneTest::readsFollowTheUsersEdits()
{
    MemoEdit editor;
    QtTextPane pane(&editor);
    pane.Add("one");
    QVERIFY(!pane.Empty());  // a line not shown yet counts
    pane.Add("two");
    pane.Flush();
    QCOMPARE(pane.Count(), 2);
    editor.append(QStringLiteral("three"));  // as the user types
    QCOMPARE(Lines(pane), std::string("one|two|three"));
    pane.Add("four");  // after a last line with no break
    pane.Flush();
    QCOMPARE(editor.text(), QStringLiteral("one\ntwo\nthree\nfour\n"));
    editor.clear();
    QCOMPARE(pane.Count(), 0);
    QVERIFY(!pane.EndsWithLineBreak());
}

QTEST_MAIN(TextPaneTest)
#include "textpane_test.moc"
