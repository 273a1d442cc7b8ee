// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/utf8_file.h"

#include "core/io/file_io.h"
#include "core/text/editor_text.h"

#include <QByteArray>

namespace pw {

namespace {

bool hasLineEnd(QByteArrayView text) {
    return text.contains('\r') || text.contains('\n');
}

// Takes the file's pieces. What could still change meaning with the next piece stays held:
// the first bytes until the mark is known, an incomplete character, and line-end bytes at the
// end (a CR may be the start of a CR LF, and the last line end is not the text's).
class Utf8Reader {
public:
    explicit Utf8Reader(const std::function<void(QByteArrayView)>& append) : append_(append) {}

    bool take(QByteArrayView piece) {
        held_ += piece;
        if (!markKnown_ && held_.size() < 3)
            return true;
        if (!readMark())
            return false;
        const QByteArrayView complete = QByteArrayView(held_).first(completeUtf8Length(held_));
        const QByteArrayView ready = complete.first(complete.size() - finalLineEndLength(complete));
        if (!give(ready))
            return false;
        held_.remove(0, ready.size());
        return true;
    }

    std::optional<Utf8File> finish() {
        if (!utf8_ || !readMark())
            return std::nullopt;
        const qsizetype lastEnd = finalLineEndLength(held_);
        if (!give(QByteArrayView(held_).first(held_.size() - lastEnd)))
            return std::nullopt;
        const QByteArrayView end = QByteArrayView(held_).last(lastEnd);
        if (!lineEndKnown_)
            format_.lineEnd = firstLineEnd(end);
        format_.endedWithLineEnd = lastEnd > 0;
        return Utf8File{format_, lastEnd > 0 ? firstLineEnd(end) : format_.lineEnd};
    }

private:
    bool readMark() {
        if (markKnown_)
            return utf8_;
        markKnown_ = true;
        if (held_.startsWith("\xFF\xFE") || held_.startsWith("\xFE\xFF"))
            return utf8_ = false;
        if (held_.startsWith("\xEF\xBB\xBF")) {
            format_.encoding = FileEncoding::Utf8Bom;
            held_.remove(0, 3);
        }
        return true;
    }

    bool give(QByteArrayView text) {
        if (!text.isValidUtf8())
            return utf8_ = false;
        if (!lineEndKnown_ && hasLineEnd(text)) {
            format_.lineEnd = firstLineEnd(text);
            lineEndKnown_ = true;
        }
        if (!text.isEmpty())
            append_(text);
        return true;
    }

    const std::function<void(QByteArrayView)>& append_;
    QByteArray held_;
    TextFormat format_;
    bool markKnown_ = false;
    bool lineEndKnown_ = false;
    bool utf8_ = true;
};

} // namespace

Result<std::optional<Utf8File>> readUtf8File(const QString& path,
                                             const std::function<void(QByteArrayView)>& append,
                                             qsizetype pieceSize) {
    Utf8Reader reader(append);
    bool utf8 = true;
    const Result<void> read = readFileInPieces(path, pieceSize, [&](QByteArrayView piece) {
        return utf8 = reader.take(piece);
    });
    if (!read)
        return read.failure();
    if (!utf8)
        return std::optional<Utf8File>();
    return reader.finish();
}

} // namespace pw
