// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_icon.h"

#include <QFile>
#include <QIconEngine>
#include <QList>
#include <QPainter>
#include <QPixmap>

namespace pw {

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64};

// QIcon::addFile decodes every file as it is added; this engine decodes a size the first time
// a pixmap of it is asked for and keeps it.
class ResourceIconEngine final : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = sideFor(size);
        for (const QPixmap& decoded : std::as_const(decoded_))
            if (decoded.width() == side)
                return scaled(decoded, size);
        const QPixmap loaded(fileFor(side));
        if (!loaded.isNull())
            decoded_.append(loaded);
        return scaled(loaded, size);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = qMin(sideFor(size), qMin(size.width(), size.height()));
        return {side, side};
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        // Looking a resource up reads no pixels.
        QList<QSize> sizes;
        for (const int side : kSizes)
            if (QFile::exists(fileFor(side)))
                sizes.append(QSize(side, side));
        return sizes;
    }

    QIconEngine* clone() const override { return new ResourceIconEngine(*this); }
    QString key() const override { return QStringLiteral("pagewright-resource"); }

private:
    static QString fileFor(int side) { return QStringLiteral(":/icons/pagewright-%1.png").arg(side); }

    // The smallest size that covers the request, else the largest there is.
    static int sideFor(const QSize& size) {
        const int wanted = qMax(size.width(), size.height());
        for (const int side : kSizes)
            if (side >= wanted)
                return side;
        return kSizes[std::size(kSizes) - 1];
    }

    static QPixmap scaled(const QPixmap& pixmap, const QSize& size) {
        if (pixmap.isNull() || (pixmap.width() <= size.width() && pixmap.height() <= size.height()))
            return pixmap;
        return pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    QList<QPixmap> decoded_;
};

} // namespace

QIcon windowIcon() {
    return QIcon(new ResourceIconEngine);
}

} // namespace pw
