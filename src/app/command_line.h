// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <optional>

namespace pw {

class PageDetailsWindow;
struct Platform;

// Answers --help and --version on standard output, before any window or display is needed.
// Returns the exit code when the command line was answered so, or nothing when the program
// is to start as usual. Options it does not know are left to QApplication (-platform, -style).
std::optional<int> answerCommandLine(int argc, char** argv);

// The files named on the command line, in the order given, each made absolute from the
// current folder. arguments are the application's (its name first), Qt's own options
// already taken out.
QStringList namedFiles(const QStringList& arguments);

// Whether bytes are a page details file: one the page details reader accepts whose eight
// lines are each between double quotes, as the program writes them. The reader alone takes
// any eight lines, and so most HTML files.
bool isPageDetailsFile(const QByteArray& bytes);

// Opens files as the user would with the File menus. A file that cannot be read gives the
// file error at once, in the order given. The first page details file then opens in window;
// every other file opens in turn in the code window over a freshly generated page, the next
// once the previous window has closed. Stops when the program ends.
void openNamedFiles(PageDetailsWindow& window, Platform& platform, const QStringList& files);

} // namespace pw
