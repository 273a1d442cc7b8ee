// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The reliability matrices driven through the windows: one real window, built with a
// RecordingPlatform, brought to the state a user would have and sent the command the user
// would choose. The same code runs inside a test and inside pw_window_child, whose faults
// (a file-size limit, a preloaded fault shim, another user) the test cannot bring on itself.
namespace pw::test {

enum class Window { Code, Details, Settings };

QString windowName(Window window);
bool windowByName(const QString& name, Window* window);

// What the user sees of a window: its text or fields, Modified, its file name and title;
// for the Settings dialog whether it closed with OK and how often the page was changed.
struct WindowState {
    QStringList fields;
    bool modified = false;
    QString fileName;
    QString title;
    bool accepted = false;
    int applied = 0;
    bool operator==(const WindowState& other) const;
    QString describe() const;
};

struct ShownMessage {
    QString text;
    QString title;
    QString detail;
};

struct CommandOutcome {
    QString setupError; // the window could not be brought to its starting state
    WindowState before; // just before the command
    WindowState after;
    QList<ShownMessage> messages; // shown by the command
    int unscripted = 0;           // questions and dialogs nobody expected

    QByteArray toJson() const;
    static bool fromJson(const QByteArray& json, CommandOutcome* outcome);
};

// The bytes a save matrix starts from, and the edits its save writes.
QByteArray oldFileBytes(Window window);
QByteArray expectedSavedBytes(Window window, const QByteArray& oldBytes);

// Opens target (or, when it is no file now, takes up the state of a user who had it open
// before it went), edits the text or fields and runs Save HTML, Save or the Settings OK.
// settingsPath is the page details window's settings file; the Settings dialog edits target.
CommandOutcome runSave(Window window, const QString& target, const QString& settingsPath);

// Shows previous in the code or page details window, then runs its Open command on target.
CommandOutcome runOpen(Window window, const QString& target, const QString& previous,
                       const QString& settingsPath);

// One user's round with the default page details: the program starts with the settings of
// userFile and programFile, File > New resets the page, the Settings dialog opens, every box
// is typed and OK pressed. dialogOnly runs the dialog's two steps alone.
struct SettingsStep {
    QString name; // "start", "new", "dialog", "ok"
    QStringList fields; // the seven settings-backed boxes of that window, in field order
    QList<ShownMessage> messages;
};

struct SettingsRound {
    QList<SettingsStep> steps;
    bool accepted = false; // the dialog closed with OK
    int applied = 0;       // times OK changed the page

    QByteArray toJson() const;
    static bool fromJson(const QByteArray& json, SettingsRound* round);
};

// The seven values that round types into the Settings dialog.
QStringList typedSettings();

SettingsRound runSettingsRound(const QString& userFile, const QString& programFile,
                               bool dialogOnly);

} // namespace pw::test
