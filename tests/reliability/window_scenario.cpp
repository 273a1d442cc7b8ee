// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_scenario.h"

#include "core/app_texts.h"
#include "core/io/file_io.h"
#include "core/page_details/page_details_file.h"
#include "core/settings/settings_file.h"
#include "core/text/text_encoding.h"
#include "gui/code_window/code_window.h"
#include "gui/page_details/page_details_window.h"
#include "gui/settings/settings_dialog.h"
#include "support/code_window_probe.h"
#include "support/recording_platform.h"
#include "support/test_util.h"

#include <QAction>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace pw::test {

namespace {

// Built once and returned by reference. runSave types value i into page details box i, and
// expectedSavedBytes copies the first kPageDetailsLineCount values. The list must therefore have
// at least as many entries as there are boxes and lines. The third value is empty on purpose, so
// an empty field is saved too.
const QStringList& newDetails() {
    static const QStringList values = {QStringLiteral("Caf\u00E9 menu"),
                                       QStringLiteral("Menu of the \"day\""),
                                       QString(),
                                       QStringLiteral("menu.png"),
                                       QStringLiteral("Order"),
                                       QStringLiteral("order.htm"),
                                       QStringLiteral("Ask us"),
                                       QStringLiteral("kitchen@example.org")};
    return values;
}

// These seven values are in the order of settingsBoxes, because box i receives value i. runSave,
// runSettingsRound, typedSettings and expectedSavedBytes all read this same list, so changing a
// value changes both what is typed and what the save must write.
const QStringList& newSettings() {
    static const QStringList values = {
        QStringLiteral("Title \u2014 new"), QStringLiteral("pic.htm"),
        QStringLiteral("pic.jpg"),          QStringLiteral("Links"),
        QStringLiteral("links.htm"),        QStringLiteral("Mail us"),
        QStringLiteral("me@example.org")};
    return values;
}

// The text does not end with a line end. expectedSavedBytes adds "\r\n" after encoding it, so a
// save must finish the file with CRLF.
QString newHtml() {
    QString page = QStringLiteral("<HTML>\r\n<BODY>\r\n");
    for (int i = 0; i < 400; ++i) // large enough for a file-size limit to strike mid-write
        page += QStringLiteral("<P>Caf\u00E9 paragraph %1 \u2014 new text</P>\r\n").arg(i);
    return page + QStringLiteral("</BODY>\r\n</HTML>");
}

// The seven values fill the record in aggregate order, with the second member left empty and v[1]
// going into the third. It needs at least seven values.
SettingsRecord recordOf(const QStringList& v) {
    return {v[0], {}, v[1], v[2], v[3], v[4], v[5], v[6]};
}

// The boxes are looked up by object name in field order. State fields, typed values and recorded
// steps all depend on this order. A name the dialog lacks yields a null entry.
QList<QLineEdit*> settingsBoxes(SettingsDialog& w) {
    QList<QLineEdit*> boxes;
    for (const char* name : {"txtTitleSettings", "txtPicLink", "txtPicURLSettings",
                             "txtWebsiteDescription", "txtURLSettings", "txtEmailDescription",
                             "txtEmailSettings"})
        boxes << w.findChild<QLineEdit*>(QLatin1String(name));
    return boxes;
}

// Presses OK in the running Settings dialog as a user would; a refused OK leaves it open, and
// it is then cancelled. Whether the dialog returned stored values.
bool pressSettingsOK(SettingsDialog& dialog) {
    // A dialog still visible after the OK click refused OK. Rejecting it closes it, so result()
    // reads as not accepted and the command can end.
    whenIdle([&dialog] {
        dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        if (dialog.isVisible())
            dialog.reject();
    });
    // The return value is true only when the dialog holds stored values. pressSettingsOK's callers
    // add one to applied for each true.
    return dialog.edit().has_value();
}

// Runs a command of the page details window's File menu, as a click on its item does.
void triggerDetailsItem(PageDetailsWindow& w, int item) {
    // As used here, item 0 is New, item 1 is Open and item 2 is Save.
    w.findChild<QAction*>(QStringLiteral("mnuTextFileItem%1").arg(item))->trigger();
}

// The keys must match stateFromJson exactly, because the state crosses from pw_window_child to the
// test as this JSON.
QJsonObject stateToJson(const WindowState& s) {
    return {{"fields", QJsonArray::fromStringList(s.fields)},
            {"modified", s.modified},
            {"fileName", s.fileName},
            {"title", s.title},
            {"accepted", s.accepted},
            {"applied", s.applied}};
}

// A missing key reads as false, 0 or empty. A truncated child report therefore compares as a
// default state and does not fail here.
WindowState stateFromJson(const QJsonObject& o) {
    WindowState s;
    for (const QJsonValue& v : o.value("fields").toArray())
        s.fields << v.toString();
    s.modified = o.value("modified").toBool();
    s.fileName = o.value("fileName").toString();
    s.title = o.value("title").toString();
    s.accepted = o.value("accepted").toBool();
    s.applied = o.value("applied").toInt();
    return s;
}

// The code window names its current file in its title, and nowhere else.
QString fileNameInTitle(const QString& title) {
    // An untitled window gives an empty name. Any other title loses the prefix that windowTitleFor
    // gives an empty name. This relies on windowTitleFor(path) being that prefix followed by path,
    // so the result equals path.
    return title == untitledWindowTitle() ? QString() : title.mid(windowTitleFor(QString()).size());
}

// One window of each kind and the way to read its state.
struct Harness {
    // Messages and file dialog answers are recorded here. fileAnswers is the scripted answer to
    // the next file dialog.
    RecordingPlatform rp;
    // Exactly one of the three windows is set in a run. state() checks code, then details, and
    // otherwise reads settings, which must then exist.
    std::unique_ptr<CodeWindow> code;
    std::unique_ptr<PageDetailsWindow> details;
    std::unique_ptr<SettingsDialog> settings;
    // This counts OK presses that returned stored values. state() reports it only for the Settings
    // dialog.
    int applied = 0;
    // The file the Settings dialog edits. The state reports this as its file name.
    QString settingsTarget;

    WindowState state() const {
        WindowState s;
        if (code) {
            s.fields = QStringList{code->text()};
            s.modified = codeModified(*code);
            s.fileName = fileNameInTitle(code->windowTitle());
            s.title = code->windowTitle();
        } else if (details) {
            for (const QLineEdit* box : pageDetailsBoxes(details.get()))
                s.fields << box->text();
            s.modified = details->isModified();
            s.fileName = details->currentFile();
            s.title = details->windowTitle();
        } else {
            for (QLineEdit* box : settingsBoxes(*settings))
                s.fields << box->text();
            s.fileName = settingsTarget;
            s.title = settings->windowTitle();
            s.accepted = settings->result() == QDialog::Accepted;
            s.applied = applied;
        }
        return s;
    }

    // Runs the command and records what it showed.
    void run(CommandOutcome& out, const std::function<void()>& command) {
        // The state is taken after setup, so before shows what the user had just before the
        // command.
        out.before = state();
        // Messages are counted from here on, so those shown while opening the file are not charged
        // to the command.
        const qsizetype shownBefore = rp.messages.size();
        const int unscriptedBefore = rp.unscriptedMessages + rp.unscriptedDialogs;
        command();
        out.after = state();
        for (qsizetype i = shownBefore; i < rp.messages.size(); ++i) {
            const Message& m = rp.messages[i].message;
            out.messages.append({m.text, m.title, m.detail});
        }
        // This is the number of unexpected questions and dialogs the command raised. The fault
        // test requires it to be 0.
        out.unscripted = rp.unscriptedMessages + rp.unscriptedDialogs - unscriptedBefore;
    }
};

// Opens name through the window's own Open command, as a user would.
bool openThroughWindow(Harness& h, const QString& name, QString* error) {
    // The Open dialog is answered with name, so the window opens it as if the user had picked it.
    h.rp.fileAnswers = {name};
    const qsizetype shown = h.rp.messages.size();
    if (h.code)
        runCommand(*h.code, QStringLiteral("mnuHTMLFileItem1"));
    else
        triggerDetailsItem(*h.details, 1);
    // Any message during Open counts as a failed setup, and its text and detail become setupError.
    if (h.rp.messages.size() != shown) {
        *error =
            QStringLiteral("opening %1 showed: %2 %3")
                .arg(name, h.rp.messages.last().message.text, h.rp.messages.last().message.detail);
        return false;
    }
    return true;
}

} // namespace

// The name is passed on the child's command line. windowByName reverses it.
QString windowName(Window window) {
    switch (window) {
    case Window::Code:
        return QStringLiteral("code");
    case Window::Details:
        return QStringLiteral("details");
    default:
        return QStringLiteral("settings");
    }
}

// An unknown name returns false and leaves *window unchanged.
bool windowByName(const QString& name, Window* window) {
    for (Window w : {Window::Code, Window::Details, Window::Settings}) {
        if (windowName(w) == name) {
            *window = w;
            return true;
        }
    }
    return false;
}

// All six members are compared. A failed save must leave the after state equal to the before state
// in every one.
bool WindowState::operator==(const WindowState& o) const {
    return fields == o.fields && modified == o.modified && fileName == o.fileName &&
           title == o.title && accepted == o.accepted && applied == o.applied;
}

// The first field is cut to 60 characters so a 400-paragraph page stays readable. Each arg call
// fills the lowest placeholder left, and arg(fileName, title) fills %4 and %5 together.
QString WindowState::describe() const {
    QString first = fields.value(0).left(60);
    return QStringLiteral("[%1 fields, first \"%2\", modified %3, file \"%4\", title \"%5\", "
                          "accepted %6, applied %7]")
        .arg(fields.size())
        .arg(first)
        .arg(modified)
        .arg(fileName, title)
        .arg(accepted)
        .arg(applied);
}

// Compact JSON keeps the report on a single line of the child's output.
QByteArray CommandOutcome::toJson() const {
    QJsonArray shown;
    for (const ShownMessage& m : messages)
        shown.append(QJsonObject{{"text", m.text}, {"title", m.title}, {"detail", m.detail}});
    const QJsonObject o{{"setupError", setupError},
                        {"before", stateToJson(before)},
                        {"after", stateToJson(after)},
                        {"messages", shown},
                        {"unscripted", unscripted}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Only a document that is not an object fails. Missing members take defaults, and messages are
// appended to whatever the outcome already holds.
bool CommandOutcome::fromJson(const QByteArray& json, CommandOutcome* out) {
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    out->setupError = o.value("setupError").toString();
    out->before = stateFromJson(o.value("before").toObject());
    out->after = stateFromJson(o.value("after").toObject());
    for (const QJsonValue& v : o.value("messages").toArray()) {
        const QJsonObject m = v.toObject();
        out->messages.append({m.value("text").toString(), m.value("title").toString(),
                              m.value("detail").toString()});
    }
    out->unscripted = o.value("unscripted").toInt();
    return true;
}

// All three are CRLF text or fixed-width records. The settings record is seven fields, each padded
// with spaces to kSettingsFieldBytes (for example "Old title" plus blanks), followed by four extra
// bytes.
QByteArray oldFileBytes(Window window) {
    switch (window) {
    case Window::Code:
        return "<HTML>\r\n<BODY>\r\n<P>Old page \xE2\x80\x94 keep me</P>\r\n</BODY>\r\n</HTML>\r\n";
    case Window::Details:
        return "\"My Page\"\r\n\"Welcome to \"my\" page\"\r\n\"big.jpg\"\r\n\"small.jpg\"\r\n"
               "\"Home\"\r\n\"index.htm\"\r\n\"Write to me\"\r\n\"me@example.org\"\r\n";
    default: {
        // The record, then bytes a later version of the program might keep after it.
        QByteArray record;
        // leftJustified pads without cutting, so a field longer than kSettingsFieldBytes would
        // overflow its slot.
        for (const char* f : {"Old title", "", "", "Old links", "", "", "old@example.org"})
            record += QByteArray(f).leftJustified(kSettingsFieldBytes, ' ');
        return record + "TAIL";
    }
    }
}

// The settings bytes are built from the old bytes too, so the bytes after the record take part in
// what the save must write.
QByteArray expectedSavedBytes(Window window, const QByteArray& oldBytes) {
    switch (window) {
    case Window::Code:
        return encodeText(newHtml()) + "\r\n";
    case Window::Details: {
        PageDetails f;
        for (int i = 0; i < kPageDetailsLineCount; ++i)
            f[i] = newDetails()[i];
        // The value is dereferenced directly, so encoding these values is expected to succeed.
        return *encodePageDetails(f);
    }
    default:
        // This is the file-local recordOf, which leaves the record's second member empty.
        return encodeSettings(recordOf(newSettings()), oldBytes);
    }
}

CommandOutcome runSave(Window window, const QString& target, const QString& settingsPath) {
    CommandOutcome out;
    Harness h;
    // QFileInfo follows the link, so a symbolic link to a file counts as a file and is opened
    // first.
    const bool isFile = QFileInfo(target).isFile(); // through a symbolic link
    switch (window) {
    case Window::Code:
        h.code = std::make_unique<CodeWindow>(h.rp.platform());
        // A file is opened first; a name that is no file (a folder, or below a missing one) is
        // the answer of the Save dialog a text never saved asks.
        if (isFile && !openThroughWindow(h, target, &out.setupError))
            return out;
        h.code->setText(newHtml());
        // This answers the Save dialog if the window asks for a name, as it does for a text never
        // saved.
        h.rp.fileAnswers = {target};
        h.run(out, [&] { runCommand(*h.code, QStringLiteral("mnuHTMLFileItem2")); });
        break;
    case Window::Details: {
        h.details = std::make_unique<PageDetailsWindow>(h.rp.platform(), settingsPath);
        // A name that names no file (it went, or a folder took its place) becomes the
        // window's through Open too, which then reads nothing.
        if (!openThroughWindow(h, target, &out.setupError))
            return out;
        const QList<QLineEdit*> boxes = pageDetailsBoxes(h.details.get());
        for (int i = 0; i < boxes.size(); ++i)
            boxes[i]->setText(newDetails()[i]);
        h.rp.fileAnswers = {target};
        h.run(out, [&] { triggerDetailsItem(*h.details, 2); });
        break;
    }
    case Window::Settings: {
        // The dialog is given target as its file, so OK writes there and state() reports it as the
        // file name.
        h.settingsTarget = target;
        h.settings = std::make_unique<SettingsDialog>(h.rp.platform(), target);
        const QList<QLineEdit*> boxes = settingsBoxes(*h.settings);
        for (int i = 0; i < boxes.size(); ++i)
            boxes[i]->setText(newSettings()[i]);
        // Only an OK that returns stored values counts as a change to the page.
        h.run(out, [&] { h.applied += pressSettingsOK(*h.settings) ? 1 : 0; });
        break;
    }
    }
    return out;
}

CommandOutcome runOpen(Window window, const QString& target, const QString& previous,
                       const QString& settingsPath) {
    CommandOutcome out;
    Harness h;
    if (window == Window::Code)
        h.code = std::make_unique<CodeWindow>(h.rp.platform());
    else
        h.details = std::make_unique<PageDetailsWindow>(h.rp.platform(), settingsPath);
    // A failed Open of previous ends the run with setupError set, and before and after are left at
    // their defaults.
    if (!openThroughWindow(h, previous, &out.setupError))
        return out;
    // The page as last saved: Open then asks nothing before it reads.
    if (h.code)
        setCodeModified(*h.code, false);
    else
        h.details->setModified(false);
    // The next file dialog answers with target, so Open reads it.
    h.rp.fileAnswers = {target};
    h.run(out, [&] {
        if (h.code)
            runCommand(*h.code, QStringLiteral("mnuHTMLFileItem1"));
        else
            triggerDetailsItem(*h.details, 1);
    });
    return out;
}

// The test compares the dialog's fields against this same list that runSettingsRound types.
QStringList typedSettings() {
    return newSettings();
}

QByteArray SettingsRound::toJson() const {
    QJsonArray all;
    for (const SettingsStep& step : steps) {
        QJsonArray shown;
        for (const ShownMessage& m : step.messages)
            shown.append(QJsonObject{{"text", m.text}, {"title", m.title}, {"detail", m.detail}});
        all.append(QJsonObject{{"name", step.name},
                               {"fields", QJsonArray::fromStringList(step.fields)},
                               {"messages", shown}});
    }
    const QJsonObject o{{"steps", all}, {"accepted", accepted}, {"applied", applied}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

bool SettingsRound::fromJson(const QByteArray& json, SettingsRound* round) {
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    for (const QJsonValue& v : o.value("steps").toArray()) {
        const QJsonObject so = v.toObject();
        SettingsStep step;
        step.name = so.value("name").toString();
        for (const QJsonValue& f : so.value("fields").toArray())
            step.fields << f.toString();
        for (const QJsonValue& m : so.value("messages").toArray()) {
            const QJsonObject mo = m.toObject();
            step.messages.append({mo.value("text").toString(), mo.value("title").toString(),
                                  mo.value("detail").toString()});
        }
        round->steps.append(step);
    }
    round->accepted = o.value("accepted").toBool();
    round->applied = o.value("applied").toInt();
    return true;
}

SettingsRound runSettingsRound(const QString& userFile, const QString& programFile,
                               bool dialogOnly) {
    RecordingPlatform rp;
    const SettingsFiles files(userFile, programFile);
    SettingsRound round;
    // Each step runs its action, then records the given boxes and only the messages that action
    // showed.
    const auto step = [&](const QString& name, const QList<QLineEdit*>& boxes,
                          const std::function<void()>& action) {
        const qsizetype shownBefore = rp.messages.size();
        action();
        SettingsStep s{name, {}, {}};
        for (QLineEdit* box : boxes)
            s.fields << box->text();
        for (qsizetype i = shownBefore; i < rp.messages.size(); ++i) {
            const Message& m = rp.messages[i].message;
            s.messages.append({m.text, m.title, m.detail});
        }
        round.steps.append(s);
    };
    std::unique_ptr<PageDetailsWindow> page;
    if (!dialogOnly) {
        // The window does not exist before this action, so the step records no boxes. Its fields
        // are appended right after, once the window exists.
        step(QStringLiteral("start"), {},
             [&] { page = std::make_unique<PageDetailsWindow>(rp.platform(), files); });
        QList<QLineEdit*> pageBoxes = pageDetailsBoxes(page.get());
        // Removing index 1 leaves seven boxes in the same order as the Settings fields.
        pageBoxes.removeAt(1); // the page text has no setting
        for (QLineEdit* box : pageBoxes)
            round.steps.last().fields << box->text();
        step(QStringLiteral("new"), pageBoxes, [&] { triggerDetailsItem(*page, 0); });
    }
    std::unique_ptr<SettingsDialog> dialog;
    // As with "start", the dialog's boxes can be read only after the step has built it.
    step(QStringLiteral("dialog"), {},
         [&] { dialog = std::make_unique<SettingsDialog>(rp.platform(), files); });
    const QList<QLineEdit*> boxes = settingsBoxes(*dialog);
    for (QLineEdit* box : boxes)
        round.steps.last().fields << box->text();
    step(QStringLiteral("ok"), boxes, [&] {
        for (int i = 0; i < boxes.size(); ++i)
            boxes[i]->setText(newSettings()[i]);
        round.applied += pressSettingsOK(*dialog) ? 1 : 0;
    });
    // This is read after OK, or after the reject that follows a refused OK.
    round.accepted = dialog->result() == QDialog::Accepted;
    return round;
}

} // namespace pw::test
