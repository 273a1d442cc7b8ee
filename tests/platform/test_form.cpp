#include "support/form_invariants.h"
#include "gui/layout/form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace pw;

class TestForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buildsTheTable_data();
    void buildsTheTable();
};

void TestForm::buildsTheTable_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("labelWidth");
    QTest::addColumn<bool>("hasBuddy");
    QTest::newRow("access key, room to grow") << "&A rather long caption for its place" << 300
                                              << true;
    QTest::newRow("no access key: a heading") << "Heading" << 900 << false;
    QTest::newRow("caption wider than the gap to its box")
        << "&An extremely long caption that meets its box long before it ends" << 300 << true;
}

void TestForm::buildsTheTable() {
    QFETCH(QString, caption);
    QFETCH(int, labelWidth);
    QFETCH(bool, hasBuddy);
    const QByteArray captionBytes = caption.toUtf8();
    const FormSpec spec{"TestForm",
                        {{ControlKind::Label, "lbl", captionBytes.constData(), 120, 120,
                          labelWidth, 375, 12},
                         {ControlKind::Box, "box", nullptr, 3000, 120, 3000, 375, 0},
                         {ControlKind::Label, "heading", "Other", 120, 1000, 1200, 375, 12},
                         {ControlKind::Label, "note", "Note", 3000, 1000, 1200, 375, 12},
                         {ControlKind::Button, "ok", "&OK", 6500, 120, 1200, 500, 0}}};
    QWidget window;
    window.resize(600, 200);
    const Form form = Form::build(&window, spec);

    QCOMPARE(form.label("lbl")->buddy(), hasBuddy ? form.box("box") : nullptr);
    QCOMPARE(form.label("heading")->buddy(), nullptr);
    QCOMPARE(form.tabOrder(), (QList<QWidget*>{form.box("box"), form.button("ok")}));
    // The rows' most common size goes on the window; the others keep their own.
    QCOMPARE(window.font().pointSizeF(), 12.0);
    QCOMPARE(form.label("lbl")->font().pointSizeF(), 12.0);
    QVERIFY(form.box("box")->font().pointSizeF() != 12.0);
    // A caption grows to its text, but never into its box.
    const QLabel* label = form.label("lbl");
    QVERIFY(label->x() + label->width() < form.box("box")->x());
    const bool fits = label->sizeHint().width() <= label->width();
    const bool stoppedAtBox = label->x() + label->width() >= form.box("box")->x() - 5;
    QVERIFY2(fits || stoppedAtBox, qPrintable(label->text()));
    if (fits && !stoppedAtBox)
        QVERIFY(test::formProblems(&window, spec).isEmpty());
}

QTEST_MAIN(TestForm)
#include "test_form.moc"
