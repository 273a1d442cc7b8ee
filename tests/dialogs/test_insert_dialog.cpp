#include "gui/dialogs/insert_dialogs.h"
#include "gui/layout/form_layout.h"
#include "support/recording_platform.h"
#include "support/test_util.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <vector>

using namespace pw;
using pw::test::RecordingPlatform;

namespace {

enum Kind { Text, Hyperlink, Picture, Email };

// Records every insertion, so a test sees exactly what went in and how often.
class RecordingTarget final : public InsertTarget {
public:
    void replaceSelection(const QString& text) override { inserted << text; }
    QStringList inserted;
};

std::unique_ptr<InsertDialog> makeDialog(int kind, Platform& platform, InsertTarget& target) {
    switch (kind) {
    case Text:
        return std::make_unique<frmText>(platform, target);
    case Hyperlink:
        return std::make_unique<frmHyperlink>(platform, target);
    case Picture:
        return std::make_unique<frmPicturelink>(platform, target);
    default:
        return std::make_unique<frmEMaillink>(platform, target);
    }
}

// The boxes of each dialog in tab order: the optional box before the required one.
QStringList boxNames(int kind) {
    switch (kind) {
    case Text:
        return {QStringLiteral("txtWebText")};
    case Hyperlink:
        return {QStringLiteral("txtURLDescription"), QStringLiteral("txtURL")};
    case Picture:
        return {QStringLiteral("txtPicLink"), QStringLiteral("txtPicURL")};
    default:
        return {QStringLiteral("txtEmailDescription"), QStringLiteral("txtEMail")};
    }
}

QLineEdit* box(QWidget* dialog, const QString& name) {
    auto* found = dialog->findChild<QLineEdit*>(name);
    if (!found)
        qFatal("no box %s", qPrintable(name));
    return found;
}

// Types the values into the boxes in tab order.
void typeInto(QWidget* dialog, int kind, const QStringList& values) {
    const QStringList names = boxNames(kind);
    for (int i = 0; i < names.size() && i < values.size(); ++i)
        QTest::keyClicks(box(dialog, names[i]), values[i]);
}

// Values that every dialog accepts, and the fragment they give.
QStringList validValues(int kind) {
    return kind == Text ? QStringList{QStringLiteral("Hello")}
                        : QStringList{QStringLiteral("Home"), QStringLiteral("index.htm")};
}

QString validFragment(int kind) {
    switch (kind) {
    case Text:
        return QStringLiteral("<FONT SIZE=4><P>Hello</P>\r\n");
    case Hyperlink:
        return QStringLiteral(
            "<P></FONT><A HREF=\"index.htm\"><FONT SIZE=2>Home</FONT></A><FONT SIZE=2> </P>\r\n");
    case Picture:
        return QStringLiteral(
            "<P><A HREF= \"Home\"><IMG SRC= \"index.htm\"WIDTH=200 HEIGHT=150></P>\r\n");
    default:
        return QStringLiteral(
            "<P></FONT><A HREF=\"mailto:index.htm\"><FONT SIZE=2>Home</FONT></A></P>\r\n");
    }
}

struct ControlLayout {
    const char* name;
    const char* caption; // null for a text box
    int left, top, width, height;
};

struct DialogLayout {
    const char* name;
    const char* caption;
    int clientWidth, clientHeight;
    std::vector<ControlLayout> controls;
};

DialogLayout dialogLayout(int kind) {
    switch (kind) {
    case Text:
        return {"frmText",
                "Insert Text",
                13320,
                1905,
                {{"Label3", "Te&xt", 120, 240, 1815, 375},
                 {"txtWebText", nullptr, 120, 600, 11295, 420},
                 {"cmdOK", "&OK", 11640, 240, 1455, 615},
                 {"cmdCancel", "&Cancel", 11640, 1080, 1455, 615}}};
    case Hyperlink:
        return {"frmHyperlink",
                "Insert Hyperlink",
                13425,
                2040,
                {{"Label10", "Hyperlink", 1920, 240, 1815, 375},
                 {"Label5", "&Description", 120, 600, 1695, 375},
                 {"txtURLDescription", nullptr, 1920, 600, 9495, 375},
                 {"Label1", "&Website URL", 120, 1200, 1695, 375},
                 {"txtURL", nullptr, 1920, 1200, 9495, 375},
                 {"cmdOK", "&OK", 11760, 360, 1455, 615},
                 {"cmdCancel", "&Cancel", 11760, 1200, 1455, 615}}};
    case Picture:
        return {"frmPicturelink",
                "Insert Picture Link",
                13440,
                2040,
                {{"Label9", "Picture Hyperlink", 1920, 240, 1815, 375},
                 {"Label8", "Picture &Link", 120, 600, 1695, 375},
                 {"txtPicLink", nullptr, 1920, 600, 9495, 375},
                 {"Label6", "&Picture (URL)", 120, 1200, 1695, 375},
                 {"txtPicURL", nullptr, 1920, 1200, 9495, 375},
                 {"cmdOK", "&OK", 11760, 360, 1455, 615},
                 {"cmdCancel", "&Cancel", 11760, 1200, 1455, 615}}};
    default:
        return {"frmEMaillink",
                "Insert Email Link",
                13410,
                2070,
                {{"Label11", "Email Link", 1920, 240, 1815, 375},
                 {"Label7", "D&escription", 120, 600, 1695, 375},
                 {"txtEmailDescription", nullptr, 1920, 600, 9495, 375},
                 {"Label2", "E&Mail Address", 120, 1200, 1695, 375},
                 {"txtEMail", nullptr, 1920, 1200, 9495, 375},
                 {"cmdOK", "&OK", 11760, 360, 1455, 615},
                 {"cmdCancel", "&Cancel", 11760, 1200, 1455, 615}}};
    }
}

void addKindRows() {
    QTest::addColumn<int>("kind");
    QTest::newRow("frmText") << int(Text);
    QTest::newRow("frmHyperlink") << int(Hyperlink);
    QTest::newRow("frmPicturelink") << int(Picture);
    QTest::newRow("frmEMaillink") << int(Email);
}

bool showActive(QWidget* dialog) {
    dialog->show();
    dialog->activateWindow();
    return QTest::qWaitForWindowActive(dialog);
}

} // namespace

class TestInsertDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void okInsertsFragmentOrReportsMissingValue_data();
    void okInsertsFragmentOrReportsMissingValue();
    void enterAndAltOActAsOk_data();
    void enterAndAltOActAsOk();
    void modalRunFromInitialFocus_data();
    void modalRunFromInitialFocus();
    void escapeClosesNothing_data();
    void escapeClosesNothing();
    void cancelInsertsNothing_data();
    void cancelInsertsNothing();
    void lengthLimits_data();
    void lengthLimits();
    void layout_data();
    void layout();
    void tabOrderAndInitialFocus_data();
    void tabOrderAndInitialFocus();
    void accessKeysMoveFocusToBox_data();
    void accessKeysMoveFocusToBox();
};

void TestInsertDialogs::okInsertsFragmentOrReportsMissingValue_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("typed"); // in tab order: optional, then required
    QTest::addColumn<QString>("inserted");  // empty: nothing may be inserted
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");

    const QString none;
    const QString hyperlinkMissing = QStringLiteral("Must enter a Hyperlink.");
    const QString pictureMissing = QStringLiteral("Must enter a Picture URL.");
    const QString emailMissing = QStringLiteral("Must enter a email address.");

    QTest::newRow("text empty") << int(Text) << QStringList{""}
                                << QStringLiteral("<FONT SIZE=4><P></P>\r\n") << none << none;
    QTest::newRow("text blanks") << int(Text) << QStringList{"  "}
                                 << QStringLiteral("<FONT SIZE=4><P>  </P>\r\n") << none << none;
    QTest::newRow("text markup") << int(Text) << QStringList{"a <B>\"b\"</B> & 'c'"}
                                 << QStringLiteral("<FONT SIZE=4><P>a <B>\"b\"</B> & 'c'</P>\r\n")
                                 << none << none;

    QTest::newRow("hyperlink nothing") << int(Hyperlink) << QStringList{"", ""} << none
                                       << hyperlinkMissing << QStringLiteral("Hyperlink");
    QTest::newRow("hyperlink description only")
        << int(Hyperlink) << QStringList{"My links", ""} << none << hyperlinkMissing
        << QStringLiteral("Hyperlink");
    QTest::newRow("hyperlink address only")
        << int(Hyperlink) << QStringList{"", "links.htm"}
        << QStringLiteral("<P></FONT><A HREF=\"links.htm\"><FONT SIZE=2>links.htm</FONT></A>"
                          "<FONT SIZE=2> </P>\r\n")
        << none << none;
    QTest::newRow("hyperlink both")
        << int(Hyperlink) << QStringList{"My links", "links.htm"}
        << QStringLiteral("<P></FONT><A HREF=\"links.htm\"><FONT SIZE=2>My links</FONT></A>"
                          "<FONT SIZE=2> </P>\r\n")
        << none << none;
    QTest::newRow("hyperlink blank description")
        << int(Hyperlink) << QStringList{" ", "links.htm"}
        << QStringLiteral("<P></FONT><A HREF=\"links.htm\"><FONT SIZE=2> </FONT></A>"
                          "<FONT SIZE=2> </P>\r\n")
        << none << none;
    QTest::newRow("hyperlink blank address")
        << int(Hyperlink) << QStringList{"", "  "}
        << QStringLiteral("<P></FONT><A HREF=\"  \"><FONT SIZE=2>  </FONT></A>"
                          "<FONT SIZE=2> </P>\r\n")
        << none << none;
    QTest::newRow("hyperlink markup")
        << int(Hyperlink) << QStringList{"<I>Tom & \"Jerry\"</I>", "a.htm?x=\"1\"&y=<2>"}
        << QStringLiteral("<P></FONT><A HREF=\"a.htm?x=\"1\"&y=<2>\"><FONT SIZE=2>"
                          "<I>Tom & \"Jerry\"</I></FONT></A><FONT SIZE=2> </P>\r\n")
        << none << none;

    QTest::newRow("picture nothing") << int(Picture) << QStringList{"", ""} << none
                                     << pictureMissing << QStringLiteral("Picture URL");
    QTest::newRow("picture link only") << int(Picture) << QStringList{"album.htm", ""} << none
                                       << pictureMissing << QStringLiteral("Picture URL");
    QTest::newRow("picture address only")
        << int(Picture) << QStringList{"", "photo.jpg"}
        << QStringLiteral("<P><IMG SRC= \"photo.jpg\"WIDTH=200 HEIGHT=150></P>\r\n") << none
        << none;
    QTest::newRow("picture both")
        << int(Picture) << QStringList{"album.htm", "photo.jpg"}
        << QStringLiteral(
               "<P><A HREF= \"album.htm\"><IMG SRC= \"photo.jpg\"WIDTH=200 HEIGHT=150></P>\r\n")
        << none << none;
    QTest::newRow("picture blank link")
        << int(Picture) << QStringList{" ", "photo.jpg"}
        << QStringLiteral("<P><A HREF= \" \"><IMG SRC= \"photo.jpg\"WIDTH=200 HEIGHT=150></P>\r\n")
        << none << none;
    QTest::newRow("picture markup")
        << int(Picture) << QStringList{"a.htm?p=1&q=\"2\"", "<img>.jpg"}
        << QStringLiteral("<P><A HREF= \"a.htm?p=1&q=\"2\"\"><IMG SRC= \"<img>.jpg\"WIDTH=200 "
                          "HEIGHT=150></P>\r\n")
        << none << none;

    QTest::newRow("email nothing") << int(Email) << QStringList{"", ""} << none << emailMissing
                                   << QStringLiteral("Email Address");
    QTest::newRow("email description only") << int(Email) << QStringList{"Write to us", ""} << none
                                            << emailMissing << QStringLiteral("Email Address");
    QTest::newRow("email address only")
        << int(Email) << QStringList{"", "webmaster"}
        << QStringLiteral(
               "<P></FONT><A HREF=\"mailto:webmaster\"><FONT SIZE=2>webmaster</FONT></A></P>\r\n")
        << none << none;
    QTest::newRow("email both")
        << int(Email) << QStringList{"Write to us", "me@example.org"}
        << QStringLiteral("<P></FONT><A HREF=\"mailto:me@example.org\"><FONT SIZE=2>Write to "
                          "us</FONT></A></P>\r\n")
        << none << none;
    QTest::newRow("email blank description")
        << int(Email) << QStringList{"   ", "webmaster"}
        << QStringLiteral(
               "<P></FONT><A HREF=\"mailto:webmaster\"><FONT SIZE=2>   </FONT></A></P>\r\n")
        << none << none;
    QTest::newRow("email markup")
        << int(Email) << QStringList{"<B>\"Us\" & co</B>", "a&b@<x>"}
        << QStringLiteral("<P></FONT><A HREF=\"mailto:a&b@<x>\"><FONT SIZE=2><B>\"Us\" & "
                          "co</B></FONT></A></P>\r\n")
        << none << none;
}

void TestInsertDialogs::okInsertsFragmentOrReportsMissingValue() {
    QFETCH(int, kind);
    QFETCH(QStringList, typed);
    QFETCH(QString, inserted);
    QFETCH(QString, message);
    QFETCH(QString, title);

    RecordingPlatform desktop;
    RecordingTarget target;
    auto dialog = makeDialog(kind, desktop.platform(), target);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    typeInto(dialog.get(), kind, typed);
    QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);

    if (message.isEmpty()) {
        QCOMPARE(desktop.messages.size(), 0);
        QCOMPARE(target.inserted, QStringList{inserted});
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        return;
    }
    QCOMPARE(desktop.messages.size(), 1);
    const Message& shown = desktop.messages.first().message;
    QCOMPARE(shown.text, message);
    QCOMPARE(shown.title, title);
    QVERIFY(shown.buttons == MsgButtons::Ok);
    QVERIFY(shown.icon == MsgIcon::None);
    QVERIFY(target.inserted.isEmpty());
    QVERIFY(dialog->isVisible());
    const QStringList names = boxNames(kind);
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(box(dialog.get(), names[i])->text(), typed[i]);

    // Once the missing value is supplied the same dialog inserts.
    QTest::keyClicks(box(dialog.get(), names.last()), QStringLiteral("x"));
    QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    QCOMPARE(desktop.messages.size(), 1);
    QCOMPARE(target.inserted.size(), 1);
    QVERIFY(!dialog->isVisible());
}

void TestInsertDialogs::enterAndAltOActAsOk_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    const int none = Qt::NoModifier;
    for (int kind : {Text, Hyperlink, Picture, Email}) {
        const char* dialog = dialogLayout(kind).name;
        for (const QString& name : boxNames(kind)) {
            QTest::addRow("%s %s Return", dialog, qPrintable(name))
                << kind << name << int(Qt::Key_Return) << none;
            QTest::addRow("%s %s keypad Enter", dialog, qPrintable(name))
                << kind << name << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        }
        QTest::addRow("%s Alt+O", dialog)
            << kind << boxNames(kind).first() << int(Qt::Key_O) << int(Qt::AltModifier);
    }
}

void TestInsertDialogs::enterAndAltOActAsOk() {
    QFETCH(int, kind);
    QFETCH(QString, boxName);
    QFETCH(int, key);
    QFETCH(int, modifiers);

    RecordingPlatform desktop;
    RecordingTarget target;
    auto dialog = makeDialog(kind, desktop.platform(), target);
    QVERIFY(showActive(dialog.get()));
    typeInto(dialog.get(), kind, validValues(kind));
    QLineEdit* edit = box(dialog.get(), boxName);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    // A button's access key clicks it after a short flash, so allow for that.
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(target.inserted, QStringList{validFragment(kind)});
    QCOMPARE(desktop.messages.size(), 0);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
}

void TestInsertDialogs::modalRunFromInitialFocus_data() {
    addKindRows();
}

// As a user works it: the dialog runs modally, the user types where the focus starts, tabs to
// the next box, types again and presses Enter.
void TestInsertDialogs::modalRunFromInitialFocus() {
    QFETCH(int, kind);
    RecordingPlatform desktop;
    RecordingTarget target;
    auto dialog = makeDialog(kind, desktop.platform(), target);
    QString firstFocus;
    pw::test::whenIdle([&] {
        QWidget* modal = pw::test::activeModal();
        if (modal == dialog.get()) {
            QWidget* focus = dialog->focusWidget();
            firstFocus = focus ? focus->objectName() : QString();
            const QStringList values = validValues(kind);
            for (int i = 0; i < values.size(); ++i) {
                if (i > 0)
                    QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
                QTest::keyClicks(dialog->focusWidget(), values[i]);
            }
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        }
        if (dialog->isVisible())
            dialog->cmdCancel->click(); // never leave the test hanging
    });
    const int result = dialog->exec();

    QCOMPARE(firstFocus, boxNames(kind).first());
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(target.inserted, QStringList{validFragment(kind)});
}

void TestInsertDialogs::escapeClosesNothing_data() {
    addKindRows();
}

void TestInsertDialogs::escapeClosesNothing() {
    QFETCH(int, kind);
    RecordingPlatform desktop;
    RecordingTarget target;
    auto dialog = makeDialog(kind, desktop.platform(), target);
    QList<bool> openAfterEscape;
    QStringList textAfterEscape;
    pw::test::whenIdle([&] {
        QTest::keyClicks(dialog->focusWidget(), QStringLiteral("typed"));
        // Escape in every box and on both buttons.
        QList<QWidget*> targets;
        for (const QString& name : boxNames(kind))
            targets << box(dialog.get(), name);
        targets << dialog->cmdOK << dialog->cmdCancel;
        for (QWidget* widget : targets) {
            widget->setFocus();
            QTest::keyClick(widget, Qt::Key_Escape);
            openAfterEscape << dialog->isVisible();
        }
        textAfterEscape << box(dialog.get(), boxNames(kind).first())->text();
        if (dialog->isVisible())
            dialog->cmdCancel->click();
    });
    const int result = dialog->exec();

    QCOMPARE(openAfterEscape, QList<bool>(boxNames(kind).size() + 2, true));
    QCOMPARE(textAfterEscape, QStringList{"typed"});
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(target.inserted.isEmpty());
    QCOMPARE(desktop.messages.size(), 0);
}

void TestInsertDialogs::cancelInsertsNothing_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("how");
    for (int kind : {Text, Hyperlink, Picture, Email}) {
        for (const char* how : {"button", "Alt+C", "window close"})
            QTest::addRow("%s %s", dialogLayout(kind).name, how)
                << kind << QString::fromLatin1(how);
    }
}

void TestInsertDialogs::cancelInsertsNothing() {
    QFETCH(int, kind);
    QFETCH(QString, how);
    RecordingPlatform desktop;
    RecordingTarget target;
    {
        auto dialog = makeDialog(kind, desktop.platform(), target);
        QVERIFY(showActive(dialog.get()));
        typeInto(dialog.get(), kind, validValues(kind));
        if (how == QLatin1String("button"))
            QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
        else if (how == QLatin1String("Alt+C"))
            QTest::keyClick(dialog->focusWidget(), Qt::Key_C, Qt::AltModifier);
        else
            QVERIFY(dialog->close());
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    }
    QVERIFY(target.inserted.isEmpty());
    QCOMPARE(desktop.messages.size(), 0);

    // The next opening keeps nothing of the cancelled one.
    auto next = makeDialog(kind, desktop.platform(), target);
    for (const QString& name : boxNames(kind))
        QCOMPARE(box(next.get(), name)->text(), QString());
}

void TestInsertDialogs::lengthLimits_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<bool>("limited");
    for (int kind : {Text, Hyperlink, Picture, Email}) {
        for (const QString& name : boxNames(kind))
            QTest::addRow("%s", qPrintable(name)) << kind << name << (kind != Text);
    }
}

void TestInsertDialogs::lengthLimits() {
    QFETCH(int, kind);
    QFETCH(QString, boxName);
    QFETCH(bool, limited);
    RecordingPlatform desktop;
    RecordingTarget target;
    auto dialog = makeDialog(kind, desktop.platform(), target);
    QLineEdit* edit = box(dialog.get(), boxName);

    const QString typed = QString(255, QLatin1Char('a')) + QStringLiteral("yz");
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), limited ? typed.left(256) : typed);

    // A longer text put in by other means is cut the same way; the text box of the Insert
    // Text dialog takes more than QLineEdit's usual 32767 characters.
    const QString pasted(40000, QLatin1Char('b'));
    edit->setText(pasted);
    QCOMPARE(edit->text().size(), limited ? 256 : 40000);
}

void TestInsertDialogs::layout_data() {
    addKindRows();
}

void TestInsertDialogs::layout() {
    QFETCH(int, kind);
    RecordingPlatform desktop;
    RecordingTarget target;
    auto dialog = makeDialog(kind, desktop.platform(), target);
    const DialogLayout expected = dialogLayout(kind);
    QWidget* d = dialog.get();

    QCOMPARE(d->objectName(), QString::fromLatin1(expected.name));
    QCOMPARE(d->windowTitle(), QString::fromLatin1(expected.caption));
    QCOMPARE(d->size(), QSize(twipsToPixelsX(d, expected.clientWidth),
                              twipsToPixelsY(d, expected.clientHeight)));

    const double defaultPoints = QApplication::font().pointSizeF();
    for (const ControlLayout& c : expected.controls) {
        auto* widget = d->findChild<QWidget*>(QString::fromLatin1(c.name));
        QVERIFY2(widget, c.name);
        const QRect place(twipsToPixelsX(d, c.left), twipsToPixelsY(d, c.top),
                          twipsToPixelsX(d, c.width), twipsToPixelsY(d, c.height));
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // A label may be wider than planned so that its caption is never cut off.
            QCOMPARE(label->geometry().topLeft(), place.topLeft());
            QCOMPARE(label->height(), place.height());
            QCOMPARE(label->width(), qMax(place.width(), label->sizeHint().width()));
            QCOMPARE(label->text(), QString::fromLatin1(c.caption));
            QCOMPARE(label->font().pointSizeF(), 12.0);
            continue;
        }
        QCOMPARE(widget->geometry(), place);
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            QCOMPARE(button->text(), QString::fromLatin1(c.caption));
            QCOMPARE(button->font().pointSizeF(), defaultPoints);
        } else {
            auto* edit = qobject_cast<QLineEdit*>(widget);
            QVERIFY2(edit, c.name);
            QVERIFY(!c.caption);
            QCOMPARE(edit->text(), QString());
            QCOMPARE(edit->font().pointSizeF(), kind == Text ? 12.0 : defaultPoints);
        }
    }
    QVERIFY(dialog->cmdOK->isDefault());
    QVERIFY(!dialog->cmdCancel->isDefault());
}

void TestInsertDialogs::tabOrderAndInitialFocus_data() {
    addKindRows();
}

void TestInsertDialogs::tabOrderAndInitialFocus() {
    QFETCH(int, kind);
    RecordingPlatform desktop;
    RecordingTarget target;
    auto dialog = makeDialog(kind, desktop.platform(), target);
    QVERIFY(showActive(dialog.get()));

    const QStringList expected =
        boxNames(kind) + QStringList{QStringLiteral("cmdOK"), QStringLiteral("cmdCancel")};
    QCOMPARE(QApplication::focusWidget(), box(dialog.get(), expected.first()));
    QStringList visited;
    for (int i = 0; i <= expected.size(); ++i) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, expected + QStringList{expected.first()});
}

void TestInsertDialogs::accessKeysMoveFocusToBox_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("boxName");
    QTest::newRow("Te&xt") << int(Text) << int(Qt::Key_X) << QStringLiteral("txtWebText");
    QTest::newRow("&Description") << int(Hyperlink) << int(Qt::Key_D)
                                  << QStringLiteral("txtURLDescription");
    QTest::newRow("&Website URL") << int(Hyperlink) << int(Qt::Key_W) << QStringLiteral("txtURL");
    QTest::newRow("Picture &Link")
        << int(Picture) << int(Qt::Key_L) << QStringLiteral("txtPicLink");
    QTest::newRow("&Picture (URL)")
        << int(Picture) << int(Qt::Key_P) << QStringLiteral("txtPicURL");
    QTest::newRow("D&escription") << int(Email) << int(Qt::Key_E)
                                  << QStringLiteral("txtEmailDescription");
    QTest::newRow("E&Mail Address") << int(Email) << int(Qt::Key_M) << QStringLiteral("txtEMail");
}

void TestInsertDialogs::accessKeysMoveFocusToBox() {
    QFETCH(int, kind);
    QFETCH(int, key);
    QFETCH(QString, boxName);
    RecordingPlatform desktop;
    RecordingTarget target;
    auto dialog = makeDialog(kind, desktop.platform(), target);
    QVERIFY(showActive(dialog.get()));
    dialog->cmdCancel->setFocus();
    QTest::keyClick(dialog->cmdCancel, Qt::Key(key), Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), box(dialog.get(), boxName));
    QVERIFY(dialog->isVisible());
    QVERIFY(target.inserted.isEmpty());
}

QTEST_MAIN(TestInsertDialogs)
#include "test_insert_dialogs.moc"
