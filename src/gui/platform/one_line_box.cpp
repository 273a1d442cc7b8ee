// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/platform/one_line_box.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

namespace pw {

namespace {

bool hasLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// Stands between a box and every way text is pasted or dropped into it.
class OneLinePaste final : public QObject {
public:
    explicit OneLinePaste(QLineEdit* box) : QObject(box), box_(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The box is asked nothing about other events: they come also while it is being
        // destroyed, when it is no longer a QLineEdit.
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonRelease:
        case QEvent::ContextMenu:
        case QEvent::Drop:
            break;
        default:
            return false;
        }
        if (watched != box_ || forwarding_ || box_->isReadOnly())
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!key->matches(QKeySequence::Paste))
                return false;
            // Ctrl+Shift+Insert pastes the selection on X11, as QLineEdit does.
            const bool selection = key->key() == Qt::Key_Insert &&
                                   key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                                   QGuiApplication::clipboard()->supportsSelection();
            paste(selection ? QClipboard::Selection : QClipboard::Clipboard);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            // The middle button pastes the selection where the desktop has one.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::MiddleButton ||
                !QGuiApplication::clipboard()->supportsSelection())
                return false;
            box_->deselect();
            paste(QClipboard::Selection);
            return true;
        }
        case QEvent::ContextMenu:
            showMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        case QEvent::Drop:
            return drop(static_cast<QDropEvent*>(event));
        default:
            return false;
        }
    }

private:
    void paste(QClipboard::Mode mode) {
        const QString text = QGuiApplication::clipboard()->text(mode);
        if (text.isEmpty() && !box_->hasSelectedText())
            return;
        box_->insert(asOneLine(text));
    }

    // The box's own menu, with its Paste taking the text as one line. Qt names the item
    // only by its caption (in its own translation), followed by the shortcut.
    void showMenu(const QPoint& at) {
        QMenu* menu = box_->createStandardContextMenu();
        const QString pasteCaption = QLineEdit::tr("&Paste");
        for (QAction* action : menu->actions()) {
            if (action->text().section(QLatin1Char('\t'), 0, 0) == pasteCaption) {
                disconnect(action, &QAction::triggered, nullptr, nullptr);
                connect(action, &QAction::triggered, this,
                        [this] { paste(QClipboard::Clipboard); });
            }
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(at);
    }

    // The box takes the same drop with the text made one line.
    bool drop(QDropEvent* event) {
        const QMimeData* data = event->mimeData();
        if (!data || !data->hasText() || !hasLineBreak(data->text()))
            return false;
        QMimeData oneLine;
        oneLine.setText(asOneLine(data->text()));
        QDropEvent copy(event->position(), event->possibleActions(), &oneLine, event->buttons(),
                        event->modifiers());
        forwarding_ = true;
        QCoreApplication::sendEvent(box_, &copy);
        forwarding_ = false;
        event->setDropAction(copy.dropAction());
        event->setAccepted(copy.isAccepted());
        return true;
    }

    QLineEdit* box_;
    bool forwarding_ = false;
};

} // namespace

QString asOneLine(const QString& text) {
    if (!hasLineBreak(text))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out += QLatin1Char(' ');
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1Char(' ');
        } else {
            out += c;
        }
    }
    return out;
}

void keepPastesOnOneLine(QLineEdit* box) {
    box->installEventFilter(new OneLinePaste(box));
}

} // namespace pw
