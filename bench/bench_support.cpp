// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench_support.h"

#include <QFile>
#include <QHash>

#include <array>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace pw::bench {

namespace {

QString& folderStore() {
    static QString folder;
    return folder;
}

// Roughly one word in twelve carries an accent, as in a page written in a European language.
constexpr std::array<const char*, 36> kPlainWords = {
    "the",     "garden", "summer",   "page",    "photos", "of",     "and",     "a",     "to",
    "village", "market", "Saturday", "with",    "our",    "new",    "opening", "hours", "from",
    "in",      "map",    "school",   "choir",   "visit",  "family", "recipes", "club",  "news",
    "train",   "is",     "for",      "friends", "walk",   "river",  "old",     "mill",  "town"};
constexpr std::array<const char*, 12> kAccentedWords = {"café",   "façade", "naïve",  "über",
                                                        "größer", "señor",  "crème",  "brûlée",
                                                        "déjà",   "élève",  "Zürich", "São"};

// Markup around a line's words, the way hand-written HTML has it: text before and after.
struct LineMarkup {
    QByteArray before;
    QByteArray after;
};

LineMarkup lineMarkup(std::mt19937& rng, int& linkNumber) {
    switch (rng() % 6) {
    case 0:
        return {"<P>", "</P>"};
    case 1:
        return {"\t<A HREF=\"page" + QByteArray::number(++linkNumber) + ".htm\">", "</A><BR>"};
    case 2:
        return {"<FONT SIZE=" + QByteArray::number(int(rng() % 5) + 2) + ">", "</FONT>"};
    case 3:
        return {"\t\t<LI>", "</LI>"};
    default:
        return {};
    }
}

} // namespace

QByteArray sampleHtml(qsizetype bytes) {
    std::mt19937 rng(20240607);
    QByteArray out;
    out.reserve(bytes + 256);
    out += "<!DOCTYPE html>\r\n<HTML>\r\n<HEAD>\r\n\t<META charset=\"utf-8\">\r\n"
           "\t<TITLE>Sample page</TITLE>\r\n</HEAD>\r\n<BODY>\r\n";
    int linkNumber = 0;
    while (out.size() < bytes) {
        // Line length in characters, markup included; the last word may run a little over.
        const int target = 60 + int(rng() % 41);
        const LineMarkup markup = lineMarkup(rng, linkNumber);
        QString line = QString::fromLatin1(markup.before);
        const int room = target - int(markup.after.size());
        while (line.size() < room) {
            if (line.size() > markup.before.size())
                line += QLatin1Char(' ');
            line +=
                QString::fromUtf8((rng() % 12 == 0) ? kAccentedWords[rng() % kAccentedWords.size()]
                                                    : kPlainWords[rng() % kPlainWords.size()]);
        }
        out += line.toUtf8();
        out += markup.after;
        out += "\r\n";
    }
    out.truncate(bytes);
    // A cut inside a multi-byte character would make the sample Windows-1252 to the decoder;
    // blanks replace the partial character so the whole sample stays UTF-8.
    qsizetype lead = out.size() - 1;
    while (lead >= 0 && (static_cast<unsigned char>(out[lead]) & 0xC0) == 0x80)
        --lead;
    if (lead >= 0 && static_cast<unsigned char>(out[lead]) >= 0xC0) {
        const auto b = static_cast<unsigned char>(out[lead]);
        const qsizetype need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        if (out.size() - lead < need)
            for (qsizetype i = lead; i < out.size(); ++i)
                out[i] = ' ';
    }
    return out;
}

const QByteArray& cachedSampleHtml(qsizetype bytes) {
    static QHash<qsizetype, QByteArray> cache;
    auto it = cache.find(bytes);
    if (it == cache.end())
        it = cache.insert(bytes, sampleHtml(bytes));
    return *it;
}

PageDetails samplePageDetails() {
    PageDetails d;
    d.title = QStringLiteral("Summer fête at the old mill");
    d.webText = QStringLiteral(
        "Photos, directions and the programme for Saturday's fête in the garden behind the mill.");
    d.picLink = QStringLiteral("album/fete.htm");
    d.picURL = QStringLiteral("images/fete-garden.jpg");
    d.urlDescription = QStringLiteral("How to get there");
    d.url = QStringLiteral("https://www.example.org/directions.htm");
    d.emailDescription = QStringLiteral("Write to the organisers");
    d.email = QStringLiteral("fete@example.org");
    return d;
}

QString benchFolder() {
    return folderStore();
}
void setBenchFolder(const QString& folder) {
    folderStore() = folder;
}

double nowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool rawWrite(const QString& path, const QByteArray& bytes, bool sync) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    qsizetype written = 0;
    bool ok = true;
    while (ok && written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            written += n;
    }
    if (ok && sync)
        ok = ::fdatasync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

std::optional<QByteArray> rawRead(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    std::optional<QByteArray> result;
    if (::fstat(fd, &info) == 0) {
        QByteArray data(qsizetype(info.st_size), Qt::Uninitialized);
        qsizetype total = 0;
        for (;;) {
            if (total == data.size())
                break;
            const ssize_t n = ::read(fd, data.data() + total, size_t(data.size() - total));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            total += n;
        }
        data.truncate(total);
        result = std::move(data);
    }
    ::close(fd);
    return result;
}

void settleDisk() {
    const int fd =
        ::open(QFile::encodeName(benchFolder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

} // namespace pw::bench
