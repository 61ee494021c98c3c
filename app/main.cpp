// The program's start: the main window first, then the saving window and
// the About window, both hidden; then the file named on the command line,
// if any (minipas [FILE]); the event loop runs until the main window
// closes, or until a signal ends the program (a save under way first
// rolls back: TSaveForm::EndOnSignals).

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "AboutUnit.h"
#include "MainUnit.h"
#include "Pictures.h"
#include "SaveUnit.h"
#include "programsignals.h"

int main(int argc, char* argv[])
{
    minipas::process::IgnoreWriteSignals();
    QApplication app(argc, argv);
    app.setWindowIcon(WindowIcon());
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));

    QTranslator qtTexts;  // Qt's own buttons and dialogs in Russian, when installed
    if (qtTexts.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTexts);

    MainForm = new TMainForm;
    SaveForm = new TSaveForm(MainForm->GetPanes(), MainForm);
    SaveForm->EndOnSignals();
    AboutForm = new TAboutForm(MainForm);
    MainForm->show();
    const QStringList arguments = app.arguments();  // Qt's own options taken out
    if (arguments.size() > 1)
        MainForm->OpenFile(arguments.at(1));  // a file that cannot be read leaves the example
    const int status = app.exec();
    delete MainForm;  // and with it the two other windows
    return status;
}
