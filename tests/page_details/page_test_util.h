// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/page_details/page_details_window.h"
#include "support/recording_platform.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace pw::test {

// The eight boxes' names in the order of the page details file.
QStringList pageBoxNames();

// The settings record as the file stores it: seven blank-filled 256-byte fields.
QByteArray settingsBytes(const QStringList& sevenValues);

// A page details file as the program writes it.
QByteArray pageFileBytes(const QStringList& eightValues);

// A page details window over a settings file in a temporary folder, with a recording desktop.
struct PageWindow {
    // settings: the file's bytes; nullopt leaves the file missing.
    explicit PageWindow(const std::optional<QByteArray>& settings = std::nullopt);

    QString path(const QString& name) const { return dir.filePath(name); }
    QString settingsPath() const { return path(QStringLiteral("settings.txt")); }
    // Fills the eight boxes in file order, as the program would.
    void fill(const QStringList& eightValues);
    QStringList boxTexts() const;
    // Runs the File menu's command of that number, as a click on its item does.
    void trigger(int item);

    QTemporaryDir dir;
    RecordingPlatform desktop;
    std::unique_ptr<PageDetailsWindow> window;
};

} // namespace pw::test
