// SPDX-License-Identifier: GPL-3.0-or-later
// The German catalogue against the real windows: each window and message is shown once in
// English and once in German, and a text the same in both is a text left untranslated.

#include "app/translations.h"
#include "core/app_texts.h"
#include "gui/code_window/code_window.h"
#include "gui/dialogs/insert_dialog.h"
#include "gui/page_details/page_details_window.h"
#include "gui/settings/settings_dialog.h"
#include "support/code_window_probe.h"
#include "support/form_invariants.h"
#include "support/modal_run.h"
#include "support/recording_platform.h"
#include "support/test_util.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include <functional>
#include <memory>

using namespace pw;
using test::RecordingPlatform;

namespace {

// Words German shares with English, as the user sees them (access keys aside).
const QStringList kSameInBoth = {QStringLiteral("OK"), QStringLiteral("Pagewright"),
                                 QStringLiteral("HTML")};

// One text the user sees, and where.
struct Shown {
    // Built only from object names, class names and fixed words, never from translated text, so
    // the English and German runs can be matched entry by entry.
    QString where;
    QString text;
};
using Scenario = std::function<QList<Shown>(RecordingPlatform&, const QString& folder)>;

// An unnamed object is reported by its class name, for example "QAction", which
// accessKeysDifferInEachPlace skips.
QString nameOf(const QObject* object) {
    return object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                          : object->objectName();
}

// Every text a window shows or gives screen readers: its title, captions, menus and the
// accessible names of its controls.
QList<Shown> textsOf(const QWidget& window) {
    // Each widget adds its accessible name and tool tip even when they are empty, and the other
    // entries depend only on the widget's type. Both runs therefore give lists of the same length
    // and order; empty texts are skipped later.
    QList<Shown> shown{{QStringLiteral("window title"), window.windowTitle()}};
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        const QString where = nameOf(widget);
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            shown.append({where, label->text()});
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            shown.append({where, button->text()});
        if (const auto* box = qobject_cast<const QLineEdit*>(widget))
            shown.append({where + QStringLiteral(" placeholder"), box->placeholderText()});
        if (const auto* menu = qobject_cast<const QMenu*>(widget)) {
            shown.append({where + QStringLiteral(" title"), menu->title()});
            for (const QAction* action : menu->actions())
                shown.append({nameOf(action), action->text()});
        }
        shown.append({where + QStringLiteral(" accessible name"), widget->accessibleName()});
        shown.append({where + QStringLiteral(" tool tip"), widget->toolTip()});
    }
    return shown;
}

QList<Shown> messagesOf(const RecordingPlatform& desktop) {
    QList<Shown> shown;
    int number = 0;
    for (const RecordingPlatform::AskedMessage& asked : desktop.messages) {
        // Messages are numbered in the order they were asked, so the same script gives the same
        // places in both languages. An empty title or detail is still listed to keep the lists
        // aligned.
        const QString where = QStringLiteral("message %1").arg(++number);
        shown.append({where + QStringLiteral(" title"), asked.message.title});
        shown.append({where, asked.message.text});
        shown.append({where + QStringLiteral(" detail"), asked.message.detail});
    }
    return shown;
}

QList<Shown> insertDialog(RecordingPlatform& desktop, InsertDialog::Fragment fragment) {
    InsertDialog dialog(desktop.platform(), fragment);
    // The texts are read before the modal run, so they show the dialog as built rather than after
    // the OK click.
    const QList<Shown> shown = textsOf(dialog);
    // OK with the required box empty says what is missing.
    test::runModal(dialog, &InsertDialog::ask,
                   [&dialog] { dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click(); });
    // The dialog's own texts come first, then whatever messages the click raised.
    return shown + messagesOf(desktop);
}

// The page details window's questions, confirmation and file error.
QList<Shown> pageDetailsMessages(RecordingPlatform& desktop, const QString& folder) {
    // An empty file gives openNamed a file that is not a page details file, to draw that error.
    const QString notAPage = folder + QStringLiteral("/empty.txt");
    test::writeBytes(notAPage, QByteArray());
    PageDetailsWindow window(desktop.platform(), SettingsFiles(folder + QStringLiteral("/s.txt")));
    test::pageDetailsBoxes(&window).first()->setText(QStringLiteral("Home"));
    // The four answers are used one per message, in the order the steps below raise them; an extra
    // message would get Cancel or Ok and be counted.
    desktop.answers = {MsgAnswer::Cancel, MsgAnswer::Ok, MsgAnswer::Ok, MsgAnswer::Cancel};
    desktop.fileAnswers = {folder + QStringLiteral("/page.txt")};
    test::runCommand(window, QStringLiteral("mnuTextFileItem0")); // New: save first?
    window.openNamed(notAPage);                                   // no page details file
    test::runCommand(window, QStringLiteral("mnuTextFileItem3")); // Save As: saved
    // The window is marked modified again after the save, so closing asks whether to save.
    window.setModified(true);
    window.close(); // save before exiting?
    return messagesOf(desktop);
}

// The code window's questions, confirmation and the missing file.
QList<Shown> codeWindowMessages(RecordingPlatform& desktop, const QString& folder) {
    const QString latin = folder + QStringLiteral("/latin.html");
    // The one non-ASCII byte here is not valid UTF-8 on its own. Together with the character set
    // at the later setText, this leads the Save command to ask about UTF-8.
    test::writeBytes(latin, QByteArray("<P>\xE9</P>"));
    CodeWindow window(desktop.platform());
    window.setText(QStringLiteral("<P>x</P>"));
    // The five answers are used one per message, in order, through the steps below.
    desktop.answers = {MsgAnswer::Cancel, MsgAnswer::Ok, MsgAnswer::Yes, MsgAnswer::Ok,
                       MsgAnswer::Cancel};
    test::runCommand(window, QStringLiteral("mnuHTMLFileItem0")); // New: save first?
    window.openNamed(folder + QStringLiteral("/missing.html"));
    window.openNamed(latin);
    window.setText(QStringLiteral(u"<P>\u65E5</P>"));
    test::runCommand(window, QStringLiteral("mnuHTMLFileItem2")); // Save: as UTF-8? saved
    window.close();                                               // save before exiting?
    return messagesOf(desktop);
}

// The settings dialog's refusal to replace settings it could not read.
QList<Shown> settingsMessages(RecordingPlatform& desktop, const QString& folder) {
    // The folder itself is passed where other scenarios pass a file inside it, so the settings
    // cannot be read and OK draws the refusal.
    SettingsDialog dialog(desktop.platform(), SettingsFiles(folder));
    test::runModal(dialog, &SettingsDialog::edit,
                   [&dialog] { dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click(); });
    return messagesOf(desktop);
}

QList<Shown> messageBoxButtons(RecordingPlatform&, const QString&) {
    // These button texts come from Qt's own translations, not the program's catalogue, so this row
    // checks that those load too. OK passes because it is in kSameInBoth.
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel |
                           QMessageBox::Ok);
    QList<Shown> shown;
    for (const QAbstractButton* button : box.buttons())
        shown.append({QStringLiteral("button"), button->text()});
    return shown;
}

// The windows and dialogs themselves, as built.
template <class Window>
Scenario walk(std::function<Window*(RecordingPlatform&, const QString&)> make) {
    return [make](RecordingPlatform& desktop, const QString& folder) {
        // The window is built and read without being shown, and is deleted before run's temporary
        // folder goes.
        const std::unique_ptr<Window> window(make(desktop, folder));
        return textsOf(*window);
    };
}

// Shared by two tests. Each row's scenario builds a window and returns its texts; the insert rows
// also click OK and add the resulting message.
void windowRows() {
    QTest::addColumn<Scenario>("scenario");
    QTest::newRow("page details window")
        << walk<PageDetailsWindow>([](auto& desktop, auto& folder) {
               return new PageDetailsWindow(desktop.platform(),
                                            SettingsFiles(folder + QStringLiteral("/s")));
           });
    QTest::newRow("code window") << walk<CodeWindow>(
        [](auto& desktop, auto&) { return new CodeWindow(desktop.platform()); });
    QTest::newRow("settings dialog") << walk<SettingsDialog>([](auto& desktop, auto& folder) {
        return new SettingsDialog(desktop.platform(), SettingsFiles(folder + QStringLiteral("/s")));
    });
    const std::pair<const char*, InsertDialog::Fragment> inserts[] = {
        {"insert text", InsertDialog::Fragment::Text},
        {"insert hyperlink", InsertDialog::Fragment::Hyperlink},
        {"insert picture", InsertDialog::Fragment::Picture},
        {"insert e-mail link", InsertDialog::Fragment::EMail}};
    for (const auto& [row, fragment] : inserts)
        QTest::newRow(row) << Scenario([fragment = fragment](auto& desktop, auto&) {
            return insertDialog(desktop, fragment);
        });
}

void removeTranslations() {
    // Deleting a QTranslator removes it from the application, so the translators parented to the
    // application stop applying.
    qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>());
}

QString plain(QString text) {
    // Access-key marks are dropped, so "&File" compares as "File". A doubled "&&" disappears
    // entirely, so "A&&B" becomes "AB".
    return text.remove(QLatin1Char('&'));
}

QList<Shown> run(const Scenario& scenario) {
    // Each run gets a fresh folder and recorder, so the English and German runs start alike. The
    // folder is removed only after the scenario returns.
    QTemporaryDir folder;
    RecordingPlatform desktop;
    desktop.folder = folder.path();
    return scenario(desktop, folder.path());
}

// A form's window and its table.
std::pair<std::unique_ptr<QWidget>, const FormTable*> form(int index, RecordingPlatform& desktop,
                                                           const QString& folder) {
    const QString settings = folder + QStringLiteral("/s");
    if (index == 0)
        return {std::make_unique<PageDetailsWindow>(desktop.platform(), SettingsFiles(settings)),
                &PageDetailsWindow::formTable()};
    if (index == 1)
        return {std::make_unique<SettingsDialog>(desktop.platform(), SettingsFiles(settings)),
                &SettingsDialog::formTable()};
    // Indexes 2 to 5 become Fragment values 0 to 3, the order the row names in
    // germanCaptionsFit_data give as text, hyperlink, picture and e-mail link.
    const auto fragment = InsertDialog::Fragment(index - 2);
    return {std::make_unique<InsertDialog>(desktop.platform(), fragment),
            &InsertDialog::formTable(fragment)};
}

} // namespace

// Registering Scenario lets it be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Scenario)

class TestTranslations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // This runs after every row, so a German catalogue loaded by one row cannot reach the next
    // row's English run.
    void cleanup() { removeTranslations(); }
    void loadsForTheUserLocale_data();
    void loadsForTheUserLocale();
    void noTextIsLeftInEnglish_data();
    void noTextIsLeftInEnglish();
    // Only the window rows are used; message scenarios carry no access keys worth checking.
    void accessKeysDifferInEachPlace_data() { windowRows(); }
    void accessKeysDifferInEachPlace();
    void germanCaptionsFit_data();
    void germanCaptionsFit();
    void catalogueHasNoUnfinishedText();
};

void TestTranslations::loadsForTheUserLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("ours");   // the program's own text
    QTest::addColumn<QString>("theirs"); // Qt's standard button
    const QString de = QStringLiteral("Dateifehler");
    const QString en = QStringLiteral("File Error");
    // de_AT expects the German texts, so loading must fall back from the region to the language;
    // "C" and en_GB expect the untranslated English.
    QTest::newRow("German") << QStringLiteral("de_DE") << de << QStringLiteral("Abbrechen");
    QTest::newRow("Austrian German: German")
        << QStringLiteral("de_AT") << de << QStringLiteral("Abbrechen");
    QTest::newRow("English") << QStringLiteral("en_GB") << en << QStringLiteral("Cancel");
    QTest::newRow("C") << QStringLiteral("C") << en << QStringLiteral("Cancel");
}

void TestTranslations::loadsForTheUserLocale() {
    QFETCH(QString, locale);
    QFETCH(QString, ours);
    QFETCH(QString, theirs);
    loadTranslations(QLocale(locale));
    // Both the program's catalogue and Qt's must follow the same locale.
    QCOMPARE(fileErrorTitle(), ours);
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), theirs);
}

void TestTranslations::noTextIsLeftInEnglish_data() {
    windowRows();
    QTest::newRow("page details messages") << Scenario(pageDetailsMessages);
    QTest::newRow("code window messages") << Scenario(codeWindowMessages);
    QTest::newRow("settings messages") << Scenario(settingsMessages);
    QTest::newRow("message box buttons") << Scenario(messageBoxButtons);
}

void TestTranslations::noTextIsLeftInEnglish() {
    QFETCH(Scenario, scenario);
    // This run is English, because cleanup removed any catalogue before this row.
    const QList<Shown> english = run(scenario);
    loadTranslations(QLocale(QStringLiteral("de_DE")));
    const QList<Shown> german = run(scenario);
    // The sizes are checked here and the places inside the loop, so a scenario that shows
    // different things in German fails outright rather than comparing mismatched texts.
    QCOMPARE(german.size(), english.size());
    QStringList untranslated;
    int texts = 0;
    for (qsizetype i = 0; i < english.size(); ++i) {
        QCOMPARE(german[i].where, english[i].where);
        const QString text = plain(english[i].text);
        // Empty texts, such as unset tool tips, prove nothing and are not counted.
        if (text.isEmpty())
            continue;
        ++texts;
        if (text == plain(german[i].text) && !kSameInBoth.contains(text))
            untranslated << english[i].where + QStringLiteral(": ") + english[i].text;
    }
    // This guards against a scenario that shows nothing and would pass without checking anything.
    QVERIFY2(texts > 0, "the scenario showed no text");
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1Char('\n'))));
}

void TestTranslations::accessKeysDifferInEachPlace() {
    QFETCH(Scenario, scenario);
    loadTranslations(QLocale(QStringLiteral("de_DE")));
    const QList<Shown> german = run(scenario);
    // A menu's items share a place (an item's name starts with its menu's); so do the menu
    // titles, and a form's captions.
    static const QRegularExpression menuOf(
        QStringLiteral("^mnu(HTMLFile|TextFile|Edit|Insert)"));
    QHash<QString, QStringList> texts; // by place and key
    for (const Shown& shown : german) {
        // Only the first '&' marks the key. A text without one, or ending in it, has no key.
        // Unnamed actions and accessible names are left out too.
        const qsizetype amp = shown.text.indexOf(QLatin1Char('&'));
        // A menu's own action repeats its title.
        if (amp < 0 || amp + 1 >= shown.text.size() || shown.where == QLatin1String("QAction") ||
            shown.where.endsWith(QStringLiteral(" accessible name")))
            continue;
        // The text's place decides its group: a "title" entry belongs to the menu bar, a name
        // starting with one of the four menu prefixes belongs to that menu, and anything else
        // belongs to the form. For example, mnuHTMLFileItem2 falls into mnuHTMLFile.
        QString place = QStringLiteral("form");
        if (shown.where.endsWith(QStringLiteral(" title")))
            place = QStringLiteral("menu bar");
        else if (const QRegularExpressionMatch menu = menuOf.match(shown.where); menu.hasMatch())
            place = menu.captured();
        // The key is case-insensitive, so in the same place "&Datei" and "&drucken" clash under
        // "d".
        texts[place + QLatin1Char(' ') + shown.text.at(amp + 1).toLower()] << shown.text;
    }
    QStringList clashes;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        if (it.value().size() > 1)
            clashes << it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QLatin1Char('\n'))));
}

void TestTranslations::germanCaptionsFit_data() {
    QTest::addColumn<int>("index"); // as form() makes them
    const char* const names[] = {"page details",     "settings",       "insert text",
                                 "insert hyperlink", "insert picture", "insert e-mail link"};
    for (int index = 0; index < 6; ++index)
        QTest::newRow(names[index]) << index;
}

void TestTranslations::germanCaptionsFit() {
    // German captions run longer: no caption may be cut, nor a control hidden, even with the
    // window made as small as it goes.
    QFETCH(int, index);
    loadTranslations(QLocale(QStringLiteral("de_DE")));
    QTemporaryDir folder;
    RecordingPlatform desktop;
    const auto [window, table] = form(index, desktop, folder.path());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // resize is clamped to the window's minimum size, and processEvents applies the new geometry
    // before it is measured.
    window->resize(1, 1);
    QCoreApplication::processEvents();
    const QStringList problems = test::formProblems(window.get(), *table);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestTranslations::catalogueHasNoUnfinishedText() {
    // The catalogue as lupdate leaves it for today's sources: a text added since it was last
    // refreshed comes in unfinished.
    QTemporaryDir folder;
    // The catalogue is copied, so lupdate's rewrite leaves the real file untouched.
    const QString catalogue = folder.filePath(QStringLiteral("pagewright_de.ts"));
    QVERIFY(QFile::copy(QStringLiteral(PW_CATALOGUE), catalogue));
    QProcess lupdate;
    // -no-obsolete drops texts no longer in the sources, and a text new in the sources comes in
    // unfinished. PW_CATALOGUE, PW_LUPDATE and PW_SOURCES are supplied at build time.
    lupdate.start(QStringLiteral(PW_LUPDATE),
                  {QStringLiteral("-no-obsolete"), QStringLiteral("-locations"),
                   QStringLiteral("none"), QStringLiteral(PW_SOURCES), QStringLiteral("-ts"),
                   catalogue});
    // waitForFinished returns false when two minutes pass without lupdate ending.
    QVERIFY(lupdate.waitForFinished(120000));
    QVERIFY2(lupdate.exitCode() == 0, lupdate.readAllStandardError().constData());

    QFile file(catalogue);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    QStringList unfinished;
    int messages = 0;
    // In a .ts file, a context's name comes before its messages, and each message's source before
    // its translation, so context and source hold the current message when its translation is
    // read.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
            ++messages;
        } else if (xml.name() == QLatin1String("translation")) {
            // The type attribute is read first, because readElementText moves the reader past the
            // start element.
            const bool open =
                xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            // A plural message holds its forms in child elements.
            const QString text =
                xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            // An empty translation and one marked unfinished both count as left to translate.
            if (text.isEmpty() || open)
                unfinished << context + QStringLiteral(": ") + source;
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // More than 100 messages shows the file was read as a real catalogue, not parsed as nearly
    // empty.
    QVERIFY(messages > 100);
    QVERIFY2(unfinished.isEmpty(),
             qPrintable(QStringLiteral("Untranslated (refresh with the update_translations "
                                       "target, then translate):\n") +
                        unfinished.join(QLatin1Char('\n'))));
}

// QTEST_MAIN creates the QApplication that the windows and message boxes need, then runs each slot
// with its data rows.
QTEST_MAIN(TestTranslations)
#include "test_translations.moc"
