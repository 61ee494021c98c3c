// The About window on the offscreen platform: its controls and texts, OK,
// the two links reaching the desktop's "open" (a stand-in xdg-open that
// notes its arguments), and the animation.

#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include "AboutUnit.h"

// Catches what would reach Qt's own URL opener instead of xdg-open.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // The slot is registered by its name as a string in initTestCase, so renaming it here leaves
    // the URL handlers pointing at nothing without a compile error.
    void openUrl(const QUrl& url) { opened << url; }
};

class AboutWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void window();
    void controls_data();
    void controls();
    void texts();
    void textsFitTheirPlaces();
    void looks();
    void pictures();
    void okClosesAndTheWindowComesBack();
    void linkClickOpensTheLabelsText_data();
    void linkClickOpensTheLabelsText();
    void linkHandlerOpensWhateverTheLabelShows();
    void otherMouseActionsOpenNothing();
    void animationStartsAtFrame22AndLoops();

private:
    // Looks up a named child of AboutForm of kind T. A missing or wrong-kind control ends the
    // whole run with qFatal rather than returning null, so callers dereference the result
    // directly. It is usable only between init and cleanup, while AboutForm is set.
    template <typename T = QWidget>
    T* Control(const char* name) const
    {
        auto* control = AboutForm->findChild<T*>(QString::fromLatin1(name));
        if (control == nullptr)
            qFatal("no control %s of that kind", name);
        return control;
    }

    // What the stand-in xdg-open was given, one call a line, each argument
    // followed by "|".
    QString Opened() const;

    // Parent given to every form in init, as the program's main window would be. The tests never
    // show it.
    QWidget mainWindow;
    // Receives whatever the window hands to QDesktopServices::openUrl for the three schemes
    // registered in initTestCase. Tests expect it to stay empty.
    UrlCatcher desktop;
    // Holds the xdg-open script and the "opened" log it appends to. The directory is put first on
    // PATH and goes away with the test object.
    QTemporaryDir bin;
};

// An empty string means the log file does not exist, so xdg-open never ran. init deletes the file,
// so each test starts with nothing.
QString AboutWindowTest::Opened() const
{
    QFile file(bin.filePath(QStringLiteral("opened")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void AboutWindowTest::initTestCase()
{
    QFile opener(bin.filePath(QStringLiteral("xdg-open")));
    QVERIFY(opener.open(QIODevice::WriteOnly));
    // printf prints each argument followed by "|", and echo ends the call's line. Both append to
    // "opened" beside the script, found through dirname of $0. One call with the single argument
    // "a b" leaves "a b|\n", the form the link tests compare against.
    opener.write("#!/bin/sh\nprintf '%s|' \"$@\" >>\"$(dirname \"$0\")/opened\"\necho >>\"$(dirname \"$0\")/opened\"\n");
    opener.close();
    // The owner's execute bit lets a PATH lookup run the file as a program.
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // PATH is replaced, not extended, so only this directory, /usr/bin and /bin are searched. This
    // directory comes first, so this script is found before any xdg-open in the other two.
    qputenv("PATH", bin.path().toLocal8Bit() + ":/usr/bin:/bin");
    // For these schemes QDesktopServices::openUrl goes to desktop.openUrl, so a window that opened
    // links that way would fill desktop.opened and leave the log untouched.
    for (const char* scheme : {"mailto", "http", "https"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &desktop, "openUrl");
}

void AboutWindowTest::cleanupTestCase()
{
    // Removes the three registrations made in initTestCase, so no handler is left naming desktop.
    for (const char* scheme : {"mailto", "http", "https"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

// As the main window does it: created once, hidden.
void AboutWindowTest::init()
{
    // A fresh form for each test, so a shown window, a changed label text or a running movie from
    // one test does not reach the next.
    AboutForm = new TAboutForm(&mainWindow);
    desktop.opened.clear();
    // Deleting the log makes Opened() start empty for this test.
    QFile::remove(bin.filePath(QStringLiteral("opened")));
}

void AboutWindowTest::cleanup()
{
    delete AboutForm;
    // Reset so that a Control call after cleanup cannot reach a deleted form.
    AboutForm = nullptr;
}

void AboutWindowTest::window()
{
    QVERIFY(!AboutForm->isVisible());
    QCOMPARE(AboutForm->windowTitle(), QStringLiteral("  О программе"));
    QCOMPARE(AboutForm->size(), QSize(588, 335));
    QCOMPARE(AboutForm->minimumSize(), QSize(588, 335));
    QCOMPARE(AboutForm->maximumSize(), QSize(588, 335));
    QVERIFY(AboutForm->isModal());
    const Qt::WindowFlags flags = AboutForm->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
    const QRect screen = AboutForm->screen()->availableGeometry();
    // Before the first show the centre must sit within 1 px of the available screen area's centre,
    // which leaves room for halving odd sizes.
    QVERIFY(qAbs(AboutForm->geometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(AboutForm->geometry().center().y() - screen.center().y()) <= 1);
    AboutForm->show();  // not moved onto the main window, off at most by the frame drawn around it
    // This is the size the window system's frame adds around the client area. If it adds 0 px, the
    // checks below demand the same centring as before showing.
    const QSize frame = AboutForm->frameGeometry().size() - AboutForm->size();
    QVERIFY(qAbs(AboutForm->geometry().center().x() - screen.center().x()) <= frame.width());
    QVERIFY(qAbs(AboutForm->geometry().center().y() - screen.center().y()) <= frame.height());
}

void AboutWindowTest::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("Image1") << "Image1" << "QLabel" << QRect(0, 0, 337, 249);
    QTest::newRow("Image2") << "Image2" << "QLabel" << QRect(344, 0, 241, 249);
    QTest::newRow("Shape1") << "Shape1" << "QFrame" << QRect(8, 264, 577, 65);
    QTest::newRow("RxGIFAnimator1") << "RxGIFAnimator1" << "QLabel" << QRect(8, 260, 219, 72);
    QTest::newRow("Label5") << "Label5" << "QLabel" << QRect(8, 216, 155, 36);
    QTest::newRow("sLabel11") << "sLabel11" << "QLabel" << QRect(240, 270, 105, 13);
    QTest::newRow("sLabel12") << "sLabel12" << "QLabel" << QRect(344, 270, 168, 13);
    QTest::newRow("SpeedButton1") << "SpeedButton1" << "QPushButton" << QRect(500, 300, 81, 25);
    // A width of -1 marks rows whose size follows the text, and controls() then checks only their
    // position.
    QTest::newRow("Label1") << "Label1" << "QLabel" << QRect(344, 288, -1, -1);  // sized by its text
    QTest::newRow("Label2") << "Label2" << "QLabel" << QRect(344, 308, -1, -1);
}

void AboutWindowTest::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QRect, geometry);
    auto* control = AboutForm->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    // inherits matches by class name and accepts subclasses, so a control derived from QLabel
    // passes as "QLabel".
    QVERIFY(control->inherits(kind.toLatin1().constData()));
    QCOMPARE(control->parentWidget(), AboutForm);
    if (geometry.width() < 0)
        QCOMPARE(control->pos(), geometry.topLeft());
    else
        QCOMPARE(control->geometry(), geometry);
}

void AboutWindowTest::texts()
{
    QCOMPARE(Control<QLabel>("sLabel11")->text(), QStringLiteral("Автор программы :"));
    QCOMPARE(Control<QPushButton>("SpeedButton1")->text(), QStringLiteral("OK"));
    QVERIFY(!Control<QLabel>("sLabel12")->text().trimmed().isEmpty());
    // Label5 must begin with four digits.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}")).match(Control<QLabel>("Label5")->text()).hasMatch());
    // Requires the literal prefix "mailto: " with its space, then a lower-case address at
    // example.org or example.com.
    const QRegularExpression mail(QStringLiteral("^mailto: [a-z.]+@example\\.(org|com)$"));
    QVERIFY2(mail.match(Control<QLabel>("Label1")->text()).hasMatch(), qPrintable(Control<QLabel>("Label1")->text()));
    // The whole label text is parsed as one URL. A stray word would change its scheme or host and
    // fail the checks below.
    const QUrl web(Control<QLabel>("Label2")->text());
    QVERIFY(web.scheme() == u"http" || web.scheme() == u"https");
    QVERIFY(web.host().endsWith(u"example.org") || web.host().endsWith(u"example.com"));
}

// Fixed-size labels show all of their text, and the links stay clear of OK.
void AboutWindowTest::textsFitTheirPlaces()
{
    // Polishing first makes the style's fonts and palettes take effect before any measuring.
    AboutForm->ensurePolished();
    for (const char* name : {"Label5", "sLabel11", "sLabel12", "Label1", "Label2"}) {
        auto* label = Control<QLabel>(name);
        // With flags 0 the text is measured on one line per newline and is not wrapped. Height
        // gets 1 px of slack for rounding in the font metrics.
        const QSize needed = label->fontMetrics().size(0, label->text());
        QVERIFY2(needed.width() <= label->width() && needed.height() <= label->height() + 1,
                 qPrintable(QStringLiteral("%1 needs %2x%3").arg(name).arg(needed.width()).arg(needed.height())));
    }
    const QRect ok = Control("SpeedButton1")->geometry();
    for (const char* name : {"Label1", "Label2"}) {
        // Link labels react to clicks, so overlapping OK would let one click hit both.
        QVERIFY2(!Control(name)->geometry().intersects(ok), name);
        QVERIFY(AboutForm->rect().contains(Control(name)->geometry()));
    }
}

void AboutWindowTest::looks()
{
    AboutForm->ensurePolished();
    const QFont years = Control("Label5")->font();
    QCOMPARE(years.family(), QStringLiteral("Arial"));
    QCOMPARE(years.pixelSize(), 32);
    QVERIFY(years.bold());
    QVERIFY(years.italic());
    QCOMPARE(Control("Label5")->palette().color(QPalette::WindowText), QColor(Qt::blue));
    for (const char* name : {"sLabel11", "sLabel12"})
        QCOMPARE(Control(name)->palette().color(QPalette::WindowText), QColor(Qt::white));
    for (const char* name : {"Label1", "Label2"}) {
        QVERIFY(Control(name)->font().underline());
        QCOMPARE(Control(name)->cursor().shape(), Qt::PointingHandCursor);
    }
    QCOMPARE(AboutForm->font().family(), QStringLiteral("MS Sans Serif"));
    // (587, 334) is the last pixel of the 588×335 window, and (300, 300) lies inside Shape1's
    // rectangle (8..584, 264..328).
    const QImage shown = AboutForm->grab().toImage();
    for (QPoint p : {QPoint(340, 100), QPoint(2, 260), QPoint(587, 334), QPoint(300, 300)})
        QCOMPARE(QColor(shown.pixel(p)), QColor(Qt::black));  // the background, inside the frame too
}

void AboutWindowTest::pictures()
{
    QVERIFY(Control<QLabel>("Image1")->pixmap().isNull());  // made on the first showing, not at start
    AboutForm->show();
    const QPixmap bitmap = Control<QLabel>("Image1")->pixmap();
    // Image1 keeps the bitmap at its own size, which equals the label's 337×249.
    QCOMPARE(bitmap.size(), QSize(337, 249));
    auto* image2 = Control<QLabel>("Image2");
    QVERIFY(!image2->pixmap().isNull());
    QVERIFY(image2->hasScaledContents());
    const QImage shown = AboutForm->grab().toImage();
    // Image2 spans x 344..584 and y 0..248. (345, 1) and (584, 248) are near its corners and (464,
    // 124) its middle, so the scaled picture must reach every edge.
    for (QPoint p : {QPoint(100, 60), QPoint(345, 1), QPoint(584, 248), QPoint(464, 124)})
        QVERIFY2(QColor(shown.pixel(p)) != QColor(Qt::black), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
}

void AboutWindowTest::okClosesAndTheWindowComesBack()
{
    QPointer<TAboutForm> form = AboutForm;
    // Three rounds show that a closed window can be opened again with exec and closed again.
    for (int showing = 0; showing < 3; ++showing) {
        // A 0 ms timer runs inside exec's own event loop, once the window is up, and clicks OK
        // there.
        QTimer::singleShot(0, form, [form] {
            QVERIFY(form->isVisible());
            QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("SpeedButton1")), Qt::LeftButton);
        });
        form->exec();  // returns once OK has closed it
        QVERIFY(form);
        QVERIFY(!form->isVisible());
    }
}

void AboutWindowTest::linkClickOpensTheLabelsText_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("mail") << "Label1";
    QTest::newRow("web") << "Label2";
}

void AboutWindowTest::linkClickOpensTheLabelsText()
{
    QFETCH(QString, name);
    AboutForm->show();
    auto* label = Control<QLabel>(name.toLatin1().constData());
    // Clicking 3 px from the left edge at mid-height lands on the text even when the label is
    // narrow.
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(3, label->height() / 2));
    // xdg-open runs as a process of its own: a loaded machine may start it late.
    QTRY_COMPARE_WITH_TIMEOUT(Opened(), label->text() + QStringLiteral("|\n"), 30000);  // the whole text, spaces and all
    // Nothing may have gone through QDesktopServices as well.
    QVERIFY(desktop.opened.isEmpty());
}

void AboutWindowTest::linkHandlerOpensWhateverTheLabelShows()
{
    AboutForm->show();
    auto* label = Control<QLabel>("Label2");
    const QString other = QStringLiteral("https://other.example.com/путь?q=1");
    // The text is changed after showing, so the click must use what the label shows now. The
    // non-ASCII path must come out of the log as the same UTF-8 text.
    label->setText(other);
    // No position is given, so QTest clicks the label's centre.
    QTest::mouseClick(label, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(Opened(), other + QStringLiteral("|\n"), 30000);
}

void AboutWindowTest::otherMouseActionsOpenNothing()
{
    AboutForm->show();
    auto* label = Control<QLabel>("Label1");
    QTest::mouseClick(label, Qt::RightButton);
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(2, 2));
    // Press inside and release 20 px past the right edge: a drag that leaves the label.
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(label->width() + 20, 2));  // dragged off
    QTest::mouseClick(Control("sLabel12"), Qt::LeftButton);
    QTest::mouseClick(Control("Image2"), Qt::LeftButton);
    // A stray xdg-open would be a process of its own, started and left:
    // nothing tells the test that one did not start, so it is given 300 ms
    // to note itself. A slow machine can only let one slip by, never fail
    // a window that opens nothing.
    QTest::qWait(300);
    // An empty result means the log file was never created.
    QCOMPARE(Opened(), QString());
    QVERIFY(desktop.opened.isEmpty());
}

void AboutWindowTest::animationStartsAtFrame22AndLoops()
{
    // The movie does not exist until the first showing.
    QVERIFY(!Control<QLabel>("RxGIFAnimator1")->movie());  // made on the first showing, not at start
    AboutForm->show();
    QMovie* movie = Control<QLabel>("RxGIFAnimator1")->movie();
    QVERIFY(movie != nullptr);
    QVERIFY(movie->isValid());
    QVERIFY(movie->frameCount() >= 23);
    QCOMPARE(movie->frameRect().size(), QSize(219, 72));
    // Showing starts the animation on frame 22, not frame 0.
    QCOMPARE(movie->currentFrameNumber(), 22);
    QCOMPARE(movie->state(), QMovie::Running);

    // The spy starts after show, so the first change it records is frame 23.
    QSignalSpy frames(movie, &QMovie::frameChanged);
    const int last = movie->frameCount() - 1;
    // The spy needs (last − 22) changes for frames 23..last, then 3 more for 0, 1 and 2. With 30
    // frames, last is 29 and it waits for 10 changes: 23..29, 0, 1, 2. It gives up after 10 s.
    QTRY_VERIFY_WITH_TIMEOUT(frames.size() >= last - 22 + 3, 10000);  // up to the end, round, and on
    for (int i = 0; i < last - 22 + 3; ++i)
        QCOMPARE(frames[i][0].toInt(), (23 + i) % (last + 1));

    AboutForm->hide();
    // Hiding pauses the movie rather than stopping it, and showing again resumes it.
    QCOMPARE(movie->state(), QMovie::Paused);
    AboutForm->show();
    QCOMPARE(movie->state(), QMovie::Running);
}

QTEST_MAIN(AboutWindowTest)
#include "about_test.moc"
