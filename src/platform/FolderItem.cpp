/*
 * Names a file or folder by a cleaned absolute path and answers each question from the file system
 * at the moment it is asked, keeping no state besides the path. DisplayName reads desktop entries
 * through DesktopEntry, and Launch hands the path to Desktop. The stat calls turn the path back
 * into bytes with NativePath, the inverse of PathFromNative. RenameIntoPlace moves a finished file
 * to its final name without replacing anything.
 */
#include "platform/FolderItem.h"

#include "platform/Desktop.h"
#include "platform/DesktopEntry.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FolderItem::FolderItem(const QString& absolutePath) {
    // An empty path gives a null item. A relative one is resolved against the current directory,
    // and cleanPath drops "." and ".." parts without following links.
    if (absolutePath.isEmpty())
        return;
    // Keep the path as the file system gives it; only make it absolute and tidy.
    m_path = QDir::cleanPath(QFileInfo(absolutePath).absoluteFilePath());
}

bool FolderItem::Exists() const {
    struct stat st {};
    // lstat does not follow a final link, so a dangling link exists here. Directory below follows
    // links.
    return !isNull() && ::lstat(NativePath(m_path).constData(), &st) == 0;
}

bool FolderItem::Directory() const {
    struct stat st {};
    return !isNull() && ::stat(NativePath(m_path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

QString FolderItem::Name() const {
    if (m_path == QLatin1String("/"))
        return m_path;
    return QFileInfo(m_path).fileName();
}

QString FolderItem::DisplayName() const {
    // Only .desktop names are parsed; an entry that fails to load or has an empty Name falls back
    // to the file name.
    if (isDesktopEntryName(Name())) {
        const DesktopEntry entry = DesktopEntry::read(m_path);
        if (entry.loaded && !entry.name.isEmpty())
            return entry.name;
    }
    return Name();
}

FolderItem FolderItem::Parent() const {
    // Example: "/a/b" gives "/a" and "/a" gives "/", while the root's parent is null.
    if (isNull() || m_path == QLatin1String("/"))
        return {};
    return FolderItem(QFileInfo(m_path).absolutePath());
}

FolderItem FolderItem::Child(const QString& name) const {
    if (isNull())
        return {};
    return FolderItem(m_path + QLatin1Char('/') + name);
}

std::vector<FolderItem> FolderItem::Entries() const {
    std::vector<FolderItem> out;
    if (!Directory())
        return out;
    const QDir dir(m_path);
    const QStringList names = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    out.reserve(size_t(names.size()));
    for (const QString& n : names)
        out.emplace_back(dir.filePath(n));
    return out;
}

bool FolderItem::CreateAsFolder() const {
    return !isNull() && QDir().mkpath(m_path);
}

LaunchResult FolderItem::Launch(Desktop& desktop, bool) const {
    return desktop.launch(m_path);
}

QString BoundedName(const QString& name) {
    if (name.size() <= MaxNameLength)
        return name;
    qsizetype n = MaxNameLength;
    // A high surrogate at the cut would leave half a character, so it is dropped too: with
    // MaxNameLength 255 and a high surrogate at index 254, 254 characters remain.
    if (name[n - 1].isHighSurrogate())
        --n;
    return name.left(n);
}

bool IsRegularFile(const QString& path) {
    struct stat st {};
    return !path.isEmpty() && ::stat(NativePath(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {
constexpr uint EscapeBase = 0xF700;

// The length of the valid UTF-8 sequence at bytes[i], or 0 when it is not one.
int Utf8SequenceAt(const QByteArray& bytes, qsizetype i) {
    const auto at = [&](qsizetype k) { return uchar(bytes[k]); };
    const uchar lead = at(i);
    if (lead < 0x80)
        return 1;
    int n = 0;
    uint cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        cp = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the data is invalid. Its lead byte is escaped, then each
    // continuation byte after it fails on its own.
    if (i + n > bytes.size())
        return 0;
    for (int k = 1; k < n; ++k) {
        if ((at(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (at(i + k) & 0x3F);
    }
    const uint least[] = {0, 0, 0x80, 0x800, 0x10000};
    // Overlong forms such as E0 80 80, values past U+10FFFF and surrogate code points are
    // rejected.
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    // Characters of the escape range are escaped themselves, byte by byte, so that every
    // name maps to one text and back.
    if (cp >= EscapeBase + 0x80 && cp <= EscapeBase + 0xFF)
        return 0;
    return n;
}

bool IsEscapedByte(char16_t c) {
    return c >= EscapeBase + 0x80 && c <= EscapeBase + 0xFF;
}
} // namespace

QString PathFromNative(const QByteArray& bytes) {
    QString out;
    qsizetype run = 0; // start of the valid stretch not yet decoded
    for (qsizetype i = 0; i < bytes.size();) {
        const int n = Utf8SequenceAt(bytes, i);
        if (n > 0) {
            i += n;
            continue;
        }
        // Example: the bytes 61 FF 62 give "a", U+F7FF and "b". Only bytes of 0x80 and above are
        // ever escaped, since any lower byte is valid on its own.
        out += QString::fromUtf8(bytes.mid(run, i - run));
        out += QChar(char16_t(EscapeBase + uchar(bytes[i])));
        run = ++i;
    }
    out += QString::fromUtf8(bytes.mid(run));
    return out;
}

QByteArray NativePath(const QString& path) {
    QByteArray out;
    qsizetype run = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path[i].unicode();
        if (!IsEscapedByte(c))
            continue;
        out += QStringView(path).mid(run, i - run).toUtf8();
        // U+F7FF gives back 0xFF. A name that held U+F780 itself was stored as the three escapes
        // of EF 9E 80, and those bytes come back.
        out += char(c - EscapeBase);
        run = i + 1;
    }
    out += QStringView(path).mid(run).toUtf8();
    return out;
}

bool RenameIntoPlace(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    bool renamed = ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(),
                               RENAME_NOREPLACE) == 0;
    // Only EINVAL or ENOSYS, from a file system or kernel without the flag, falls back to the
    // link. EEXIST from an existing target returns false.
    if (!renamed && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without an exclusive rename: a hard link never replaces either.
        renamed = ::link(source.constData(), target.constData()) == 0;
        if (renamed)
            ::unlink(source.constData());
    }
    if (!renamed)
        return false;
    // The rename itself must reach the disk, or a power loss could forget it.
    const QByteArray folder = QFile::encodeName(QFileInfo(to).absolutePath());
    // Syncing the parent folder commits the changed directory entry, not only the file's data.
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}
