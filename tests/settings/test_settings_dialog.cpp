#include "gui/layout/form_layout.h"
#include "gui/settings/frm_setting.h"
#include "settings_test_util.h"
#include "support/recording_platform.h"
#include "support/test_util.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

using namespace pw;
using namespace pw::test;

namespace {

// The seven boxes in field order.
const QStringList kBoxes = {"txtTitleSettings",      "txtPicLink",     "txtPicURLSettings",
                            "txtWebsiteDescription", "txtURLSettings", "txtEmailDescription",
                            "txtEmailSettings"};

QStringList boxTexts(const QWidget& dialog) {
    QStringList texts;
    for (const QString& name : kBoxes)
        texts << dialog.findChild<QLineEdit*>(name)->text();
    return texts;
}

} // namespace

class TestFrmSetting : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();

    void layout_data();
    void layout();
    void labelsAreBuddiesWithAccessKeys_data();
    void labelsAreBuddiesWithAccessKeys();
    void boxesHoldAFieldEach_data();
    void boxesHoldAFieldEach();
    void tabOrder();

    void okWithoutEditingRewritesShownValues_data();
    void okWithoutEditingRewritesShownValues();
    void okStoresAndAppliesUntrimmed();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void enterInEveryBoxPressesOK_data();
    void enterInEveryBoxPressesOK();
    void escapeClosesNothing_data();
    void escapeClosesNothing();
    void failedWriteKeepsDialogOpen_data();
    void failedWriteKeepsDialogOpen();
    void valuesFitTheirFieldWhole_data();
    void valuesFitTheirFieldWhole();
    void modalOpeningReturnsAfterOK();
    void failedReadKeepsStoredValues_data();
    void failedReadKeepsStoredValues();

private:
    std::unique_ptr<frmSetting> open(const QString& path);
    std::unique_ptr<frmSetting> open() { return open(path_); }
    void showActive(QWidget& dialog);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<RecordingPlatform> platform_;
    QString path_;
    QList<QStringList> applied_;
};

void TestFrmSetting::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    platform_ = std::make_unique<RecordingPlatform>();
    path_ = dir_->filePath(QStringLiteral("settings.txt"));
    applied_.clear();
}

std::unique_ptr<frmSetting> TestFrmSetting::open(const QString& path) {
    return std::make_unique<frmSetting>(
        platform_->platform(), path,
        [this](const SettingsRecord& values) { applied_.append(valuesOf(values)); });
}

void TestFrmSetting::showActive(QWidget& dialog) {
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
}

void TestFrmSetting::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    const struct {
        const char* name;
        QRect twips;
    } table[] = {
        {"Label4", {480, 375, 1215, 375}},  {"txtTitleSettings", {1680, 360, 10095, 420}},
        {"Label8", {480, 1080, 1695, 375}}, {"txtPicLink", {2280, 1080, 9495, 375}},
        {"Label6", {480, 1455, 1695, 375}}, {"txtPicURLSettings", {2280, 1455, 9495, 375}},
        {"Label5", {480, 2040, 1695, 375}}, {"txtWebsiteDescription", {2280, 2040, 9495, 375}},
        {"Label1", {480, 2415, 1695, 375}}, {"txtURLSettings", {2280, 2415, 9495, 375}},
        {"Label7", {480, 3000, 1695, 375}}, {"txtEmailDescription", {2280, 3000, 9495, 375}},
        {"Label2", {480, 3375, 1575, 375}}, {"txtEmailSettings", {2280, 3375, 9495, 375}},
        {"cmdOK", {12000, 360, 1455, 615}}, {"cmdCancel", {12000, 1200, 1455, 615}}};
    for (const auto& row : table)
        QTest::newRow(row.name) << QString::fromLatin1(row.name) << row.twips;
}

void TestFrmSetting::layout() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    auto dialog = open();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Settings"));
    QCOMPARE(dialog->size(),
             QSize(twipsToPixelsX(dialog.get(), 13995), twipsToPixelsY(dialog.get(), 4200)));

    auto* control = dialog->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget(), dialog.get());
    const QRect expected(twipsToPixelsX(control, twips.x()), twipsToPixelsY(control, twips.y()),
                         twipsToPixelsX(control, twips.width()),
                         twipsToPixelsY(control, twips.height()));
    auto* label = qobject_cast<QLabel*>(control);
    if (!label) {
        QCOMPARE(control->geometry(), expected);
        return;
    }
    // A caption that needs more room than the table gives may grow up to its box, not beyond.
    QCOMPARE(label->pos(), expected.topLeft());
    QCOMPARE(label->height(), expected.height());
    QVERIFY(label->width() >= expected.width());
    if (label->width() > expected.width()) {
        QVERIFY(label->geometry().right() < label->buddy()->x());
        QVERIFY(label->width() <= label->sizeHint().width());
    }
}

void TestFrmSetting::labelsAreBuddiesWithAccessKeys_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    const struct {
        const char *label, *caption, *box;
        Qt::Key key;
    } table[] = {{"Label4", "&Title", "txtTitleSettings", Qt::Key_T},
                 {"Label8", "Picture &Link", "txtPicLink", Qt::Key_L},
                 {"Label6", "&Picture (URL)", "txtPicURLSettings", Qt::Key_P},
                 {"Label5", "&Description", "txtWebsiteDescription", Qt::Key_D},
                 {"Label1", "&Website (URL)", "txtURLSettings", Qt::Key_W},
                 {"Label7", "D&escription", "txtEmailDescription", Qt::Key_E},
                 {"Label2", "E&Mail Address", "txtEmailSettings", Qt::Key_M}};
    for (const auto& row : table)
        QTest::newRow(row.caption)
            << QString::fromLatin1(row.label) << QString::fromLatin1(row.caption)
            << QString::fromLatin1(row.box) << int(row.key);
}

void TestFrmSetting::labelsAreBuddiesWithAccessKeys() {
    QFETCH(QString, label);
    QFETCH(QString, caption);
    QFETCH(QString, box);
    QFETCH(int, key);
    auto dialog = open();
    auto* labelWidget = dialog->findChild<QLabel*>(label);
    QVERIFY(labelWidget);
    QCOMPARE(labelWidget->text(), caption);
    QCOMPARE(labelWidget->font().pointSizeF(), 12.0);
    QCOMPARE(labelWidget->buddy(), dialog->findChild<QLineEdit*>(box));

    showActive(*dialog);
    dialog->cmdCancel->setFocus();
    QTest::keyClick(dialog.get(), Qt::Key(key), Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), box);
    QVERIFY(dialog->isVisible());
}

void TestFrmSetting::boxesHoldAFieldEach_data() {
    QTest::addColumn<QString>("box");
    for (const QString& name : kBoxes)
        QTest::newRow(qPrintable(name)) << name;
}

void TestFrmSetting::boxesHoldAFieldEach() {
    QFETCH(QString, box);
    auto dialog = open();
    auto* edit = dialog->findChild<QLineEdit*>(box);
    QCOMPARE(edit->maxLength(), 256);
    QCOMPARE(edit->font().pointSizeF(),
             box == QLatin1String("txtTitleSettings") ? 13.5 : dialog->font().pointSizeF());

    QTest::keyClicks(edit, QString(257, QLatin1Char('w')));
    QCOMPARE(edit->text(), QString(256, QLatin1Char('w')));
}

void TestFrmSetting::tabOrder() {
    auto dialog = open();
    showActive(*dialog);
    QCOMPARE(QApplication::focusWidget(), dialog->txtTitleSettings);

    QStringList visited;
    for (int i = 0; i < 9; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, kBoxes.mid(1) + (QStringList{"cmdOK", "cmdCancel", "txtTitleSettings"}));
}

void TestFrmSetting::okWithoutEditingRewritesShownValues_data() {
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("first opening, no file")
        << false << QByteArray() << QStringList(7) << QByteArray(1792, ' ');
    QTest::newRow("empty file") << true << QByteArray() << QStringList(7) << QByteArray(1792, ' ');
    const QByteArray tail("\r\nkept", 6);
    QTest::newRow("stored with blanks, bytes after the record")
        << true
        << recordBytes({"  Home  ", "album.htm", "  photo.jpg", "My  links   ", "links.htm",
                        "Write to us", "  me@example.org  "}) +
               tail
        << QStringList{"Home",      "album.htm",   "photo.jpg",     "My  links",
                       "links.htm", "Write to us", "me@example.org"}
        << recordBytes({"Home", "album.htm", "photo.jpg", "My  links", "links.htm", "Write to us",
                        "me@example.org"}) +
               tail;
}

void TestFrmSetting::okWithoutEditingRewritesShownValues() {
    QFETCH(bool, fileExists);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, shown);
    QFETCH(QByteArray, written);
    if (fileExists)
        writeBytes(path_, file);
    auto dialog = open();
    QCOMPARE(boxTexts(*dialog), shown);
    QCOMPARE(readBytes(path_), file); // loading changes nothing, a missing file is made empty
    showActive(*dialog);

    QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);

    QCOMPARE(readBytes(path_), written);
    QCOMPARE(applied_, QList<QStringList>{shown});
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QVERIFY(platform_->messages.isEmpty());
}

void TestFrmSetting::okStoresAndAppliesUntrimmed() {
    writeBytes(path_, recordBytes({"Old"}));
    auto dialog = open();
    showActive(*dialog);
    dialog->txtTitleSettings->clear();
    QTest::keyClicks(dialog->txtTitleSettings, QStringLiteral("  New  title  "));
    QTest::keyClicks(dialog->txtEmailSettings, QStringLiteral("  me@example.org"));

    // A button's access key clicks it the way a mouse click does, after a short press.
    QTest::keyClick(dialog.get(), Qt::Key_O, Qt::AltModifier);
    QTRY_VERIFY(!dialog->isVisible());

    const QStringList typed = {"  New  title  ", "", "", "", "", "", "  me@example.org"};
    QCOMPARE(applied_, QList<QStringList>{typed});
    QCOMPARE(readBytes(path_),
             recordBytes({"  New  title  ", {}, {}, {}, {}, {}, "  me@example.org"}));
    // The next opening reads them back without the outer blanks.
    auto again = open();
    QCOMPARE(boxTexts(*again), (QStringList{"New  title", "", "", "", "", "", "me@example.org"}));
}

void TestFrmSetting::cancelChangesNothing_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel button") << "click";
    QTest::newRow("Cancel access key") << "alt";
    QTest::newRow("close box") << "close";
    QTest::newRow("handler") << "handler";
}

void TestFrmSetting::cancelChangesNothing() {
    QFETCH(QString, how);
    const QByteArray stored = recordBytes({"  Home  ", "album.htm"});
    writeBytes(path_, stored);
    auto dialog = open();
    showActive(*dialog);
    QTest::keyClicks(dialog->txtTitleSettings, QStringLiteral(" page"));
    QTest::keyClicks(dialog->txtPicLink, QStringLiteral("x"));

    if (how == QLatin1String("click"))
        QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
    else if (how == QLatin1String("alt")) {
        QTest::keyClick(dialog.get(), Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(!dialog->isVisible());
    } else if (how == QLatin1String("close"))
        QVERIFY(dialog->close());
    else
        dialog->cmdCancel_Click();

    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QCOMPARE(readBytes(path_), stored);
    QVERIFY(applied_.isEmpty());
    QCOMPARE(boxTexts(*open()), (QStringList{"Home", "album.htm", "", "", "", "", ""}));
}

void TestFrmSetting::enterInEveryBoxPressesOK_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("key");
    for (int i = 0; i < kBoxes.size(); ++i) {
        QTest::addRow("%s Return", qPrintable(kBoxes[i])) << i << int(Qt::Key_Return);
        QTest::addRow("%s Enter", qPrintable(kBoxes[i])) << i << int(Qt::Key_Enter);
    }
}

void TestFrmSetting::enterInEveryBoxPressesOK() {
    QFETCH(int, index);
    QFETCH(int, key);
    auto dialog = open();
    showActive(*dialog);
    auto* box = dialog->findChild<QLineEdit*>(kBoxes[index]);
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("typed"));

    QTest::keyClick(box, Qt::Key(key));

    QCOMPARE(applied_, QList<QStringList>{valuesWith(index, QStringLiteral("typed"))});
    QList<QByteArray> fields(kSettingsFieldCount);
    fields[index] = "typed";
    QCOMPARE(readBytes(path_), recordBytes(fields));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
}

void TestFrmSetting::escapeClosesNothing_data() {
    QTest::addColumn<QString>("focus");
    for (const QString& name : kBoxes)
        QTest::newRow(qPrintable(name)) << name;
    QTest::newRow("cmdOK") << "cmdOK";
    QTest::newRow("cmdCancel") << "cmdCancel";
}

void TestFrmSetting::escapeClosesNothing() {
    QFETCH(QString, focus);
    const QByteArray stored = recordBytes({"Home"});
    writeBytes(path_, stored);
    auto dialog = open();
    showActive(*dialog);
    QTest::keyClicks(dialog->txtPicLink, QStringLiteral("typed"));
    auto* target = dialog->findChild<QWidget*>(focus);
    target->setFocus();

    QTest::keyClick(target, Qt::Key_Escape);

    QVERIFY(dialog->isVisible());
    QCOMPARE(boxTexts(*dialog), (QStringList{"Home", "typed", "", "", "", "", ""}));
    QCOMPARE(readBytes(path_), stored);
    QVERIFY(applied_.isEmpty());
}

void TestFrmSetting::failedWriteKeepsDialogOpen_data() {
    QTest::addColumn<QString>("relative");
    QTest::addColumn<int>("shownAtLoad"); // the file error of a file that is there but unreadable
    QTest::newRow("folder that does not exist") << "missing/settings.txt" << 0;
    QTest::newRow("folder at the settings path") << "folder" << 1;
}

void TestFrmSetting::failedWriteKeepsDialogOpen() {
    QFETCH(QString, relative);
    QFETCH(int, shownAtLoad);
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("folder")));
    auto dialog = open(dir_->filePath(relative));
    QCOMPARE(platform_->messages.size(), shownAtLoad);
    platform_->messages.clear();
    showActive(*dialog);
    QTest::keyClicks(dialog->txtTitleSettings, QStringLiteral("  Home"));
    QTest::keyClicks(dialog->txtEmailSettings, QStringLiteral("me"));
    bool visibleDuringMessage = false;
    platform_->onMessage = [&](const Message&) { visibleDuringMessage = dialog->isVisible(); };

    QTest::keyClick(dialog->txtTitleSettings, Qt::Key_Return);

    QCOMPARE(platform_->messages.size(), 1);
    const Message& shown = platform_->messages.first().message;
    QCOMPARE(shown.text, QStringLiteral("There was a file error."));
    QCOMPARE(shown.title, QStringLiteral("File Error"));
    QCOMPARE(shown.buttons, MsgButtons::Ok);
    QCOMPARE(shown.icon, MsgIcon::None);
    QVERIFY(!shown.detail.isEmpty());
    QVERIFY(visibleDuringMessage);
    QVERIFY(dialog->isVisible());
    QCOMPARE(boxTexts(*dialog), (QStringList{"  Home", "", "", "", "", "", "me"}));
    QVERIFY(applied_.isEmpty());
    QVERIFY(QFileInfo(dir_->filePath(QStringLiteral("folder"))).isDir());
    QVERIFY(!QFileInfo::exists(dir_->filePath(QStringLiteral("missing"))));

    // Cancel still closes it afterwards, with nothing applied.
    dialog->cmdCancel->click();
    QVERIFY(!dialog->isVisible());
    QVERIFY(applied_.isEmpty());
}

void TestFrmSetting::valuesFitTheirFieldWhole_data() {
    QTest::addColumn<QString>("how");   // "type", "paste" (Ctrl+V) or "file"
    QTest::addColumn<QString>("input"); // typed, on the clipboard, or the file's Title field
    QTest::addColumn<QString>("shown"); // the Title box afterwards
    QTest::addColumn<bool>("stored");   // OK stores it; else OK refuses with a message

    const QString e = QStringLiteral("\u00E9");  // two bytes in UTF-8
    const QString euro = QStringLiteral("\u20AC"); // three
    QTest::newRow("typing two-byte letters stops at 256 bytes")
        << "type" << e.repeated(200) << e.repeated(128) << true;
    QTest::newRow("typing three-byte letters, then one byte fits")
        << "type" << euro.repeated(86) + "ab" << euro.repeated(85) + "a" << true;
    QTest::newRow("typing ASCII stops at 256 characters")
        << "type" << QString(300, QLatin1Char('w')) << QString(256, QLatin1Char('w')) << true;
    QTest::newRow("pasting what does not fit is refused whole")
        << "paste" << e.repeated(129) << QString() << true;
    QTest::newRow("pasting what fits, line breaks become blanks")
        << "paste" << e.repeated(126) + "\r\nx" << e.repeated(126) + " x" << true;
    QTest::newRow("a Windows-1252 value too long as UTF-8 is shown whole, not stored")
        << "file" << e.repeated(256) << e.repeated(256) << false;
    QTest::newRow("a Windows-1252 value that fits as UTF-8")
        << "file" << e.repeated(100) + "\u20AC" << e.repeated(100) + "\u20AC" << true;
}

void TestFrmSetting::valuesFitTheirFieldWhole() {
    QFETCH(QString, how);
    QFETCH(QString, input);
    QFETCH(QString, shown);
    QFETCH(bool, stored);
    if (how == QLatin1String("file")) {
        QByteArray field;
        for (const QChar c : input) // the test's letters are all in Windows-1252
            field += c == QChar(0x20AC) ? '\x80' : char(c.unicode());
        writeBytes(path_, recordBytes({field, "link"}));
    }
    const QByteArray fileBefore = QFile::exists(path_) ? readBytes(path_) : QByteArray();
    auto dialog = open();
    showActive(*dialog);
    QLineEdit* title = dialog->txtTitleSettings;
    title->setFocus();
    if (how == QLatin1String("type")) {
        // As a keyboard types them: one key event per letter, whatever its key.
        for (const QChar c : input)
            QTest::sendKeyEvent(QTest::Click, title, Qt::Key_unknown, QString(c), Qt::NoModifier);
    } else if (how == QLatin1String("paste")) {
        QApplication::clipboard()->setText(input);
        QTest::keyClick(title, Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(title->text(), shown);

    dialog->cmdOK->click();
    if (stored) {
        QVERIFY(platform_->messages.isEmpty());
        QVERIFY(!dialog->isVisible());
        QCOMPARE(applied_.size(), 1);
        QCOMPARE(applied_[0][0], shown);
        // Read back whole: nothing was cut on the way to the file.
        QCOMPARE(ReadSettings(path_).value().title, shown);
    } else {
        QCOMPARE(platform_->messages.size(), 1);
        QVERIFY2(platform_->messages[0].message.text.contains(QStringLiteral("Title")),
                 qPrintable(platform_->messages[0].message.text));
        QVERIFY(dialog->isVisible());
        QVERIFY(applied_.isEmpty());
        QCOMPARE(readBytes(path_), fileBefore);
        QCOMPARE(QApplication::focusWidget(), title);
    }
}

void TestFrmSetting::modalOpeningReturnsAfterOK() {
    auto dialog = open();
    QWidget* modal = nullptr;
    whenIdle([&] {
        modal = activeModal();
        if (!modal) {
            dialog->reject(); // let exec() return so the check below reports it
            return;
        }
        auto* box = modal->findChild<QLineEdit*>(QStringLiteral("txtTitleSettings"));
        QTest::keyClicks(box, QStringLiteral("Home"));
        QTest::keyClick(box, Qt::Key_Return);
    });

    QCOMPARE(dialog->exec(), int(QDialog::Accepted));

    QCOMPARE(modal, dialog.get());
    QCOMPARE(applied_, QList<QStringList>{valuesWith(0, QStringLiteral("Home"))});
    QCOMPARE(readBytes(path_), recordBytes({"Home"}));
}

// The stored values are unreadable while the dialog loads (a transient fault) and readable
// again by OK: OK must not put the boxes' values, blank or typed, in their place.
void TestFrmSetting::failedReadKeepsStoredValues_data() {
    QTest::addColumn<QString>("atLoad");
    QTest::addColumn<bool>("typeEveryField");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder at load, nothing typed") << "folder" << false << "it is a folder";
    QTest::newRow("a FIFO at load, every field typed") << "fifo" << true << "not a regular file";
}

void TestFrmSetting::failedReadKeepsStoredValues() {
    QFETCH(QString, atLoad);
    QFETCH(bool, typeEveryField);
    QFETCH(QString, reason);
    if (atLoad == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path_));
    else
        QVERIFY(::mkfifo(QFile::encodeName(path_).constData(), 0644) == 0);
    auto dialog = open();
    QCOMPARE(platform_->messages.size(), 1);
    QCOMPARE(platform_->messages[0].message.text, QStringLiteral("There was a file error."));
    QVERIFY2(platform_->messages[0].message.detail.contains(reason),
             qPrintable(platform_->messages[0].message.detail));
    QCOMPARE(boxTexts(*dialog), QStringList(7));
    QVERIFY(QDir().rmdir(path_) || QFile::remove(path_));
    const QByteArray stored = recordBytes({"Home", "album.htm", "photo.jpg", "Links", "links.htm",
                                           "Write to us", "me@example.org"});
    writeBytes(path_, stored);
    showActive(*dialog);
    if (typeEveryField) {
        for (const QString& name : kBoxes)
            QTest::keyClicks(dialog->findChild<QLineEdit*>(name), QStringLiteral("typed"));
    }

    QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);

    QCOMPARE(readBytes(path_), stored);
    QVERIFY(applied_.isEmpty());
    QVERIFY(dialog->isVisible());
    QCOMPARE(platform_->messages.size(), 2);
    QCOMPARE(platform_->messages[1].message.title, QStringLiteral("File Error"));
    QVERIFY2(platform_->messages[1].message.detail.contains(reason),
             qPrintable(platform_->messages[1].message.detail));
    dialog->cmdCancel->click();
    QCOMPARE(boxTexts(*open()), (QStringList{"Home", "album.htm", "photo.jpg", "Links",
                                             "links.htm", "Write to us", "me@example.org"}));
}

QTEST_MAIN(TestFrmSetting)
#include "test_frm_setting.moc"
