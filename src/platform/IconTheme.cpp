/*
 * Turns an Icon value (a themed name, a file name or an absolute path) into an image drawn at a
 * pixel size. The theme chain starts with the first installed theme named by GSettings, GTK's
 * settings.ini or Qt. It then adds inherited themes, Adwaita and hicolor, and unthemed folders are
 * searched after the chain. Lookups holds every cache. Each lookup first rebuilds a stamp of the
 * settings and folders and, when the stamp changed, drops the chain and the name-to-file map.
 * Parsed themes and decoded images are kept under keys that track their own folders and files.
 * Calls may come from several threads, so the caches sit behind two mutexes.
 */
#include "platform/IconTheme.h"

#include "platform/Environment.h"
#include "platform/FolderItem.h"
#include "platform/Jpeg.h"
#include "platform/Scaling.h"

#include <QCache>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QImageReader>
#include <QTextStream>
#include <gio/gio.h>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace {

// Where themes live, in the order GTK searches them.
QStringList IconBaseDirs(const Environment& env) {
    QStringList out{env.Home + QStringLiteral("/.icons"), env.DataHome + QStringLiteral("/icons")};
    for (const QString& dir : env.DataDirs)
        out << dir + QStringLiteral("/icons");
    return out;
}

// Unthemed icons: the base folders themselves, then the pixmaps folders.
QStringList UnthemedDirs(const Environment& env) {
    QStringList out = IconBaseDirs(env);
    for (const QString& dir : env.DataDirs)
        out << dir + QStringLiteral("/pixmaps");
    out << QStringLiteral("/usr/share/pixmaps");
    out.removeDuplicates();
    return out;
}

// A key-file (index.theme, settings.ini) as group -> key -> value; regular files only.
using KeyFile = QHash<QString, QHash<QString, QString>>;
// Lines are trimmed. Blank lines and lines starting with '#' or ';' are skipped, "[Name]" opens a
// group, and other lines split at their first '=', so "Size = 48" stores Size -> 48. A line with
// no '=', or with nothing before it, is dropped, and a repeated key keeps its last value.
KeyFile ReadKeyFile(const QString& path) {
    KeyFile out;
    if (!IsRegularFile(path))
        return out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    QTextStream in(&file);
    QString group;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) ||
            line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            out[group][line.left(eq).trimmed()] = line.mid(eq + 1).trimmed();
    }
    return out;
}

// One subfolder listed in index.theme. Size and Scale give its nominal pixel size, MinSize and
// MaxSize give the range a Scalable folder covers, and Threshold gives how far from Size a
// Threshold folder still counts as holding a size.
struct ThemeDir {
    QString path; // relative to the theme's folder
    int size = 0, minSize = 0, maxSize = 0, scale = 1;
    enum { Fixed, Scalable, Threshold } type = Threshold;
    int threshold = 2;
};

// roots lists the theme's folder under every base folder where it exists, in search order. Icons
// are looked up in all of them, while the first index.theme that reads describes the theme.
struct Theme {
    QString name;
    QStringList roots; // every base/name folder that exists
    QStringList inherits;
    std::vector<ThemeDir> dirs;
};

std::shared_ptr<const Theme> LoadTheme(const QString& name, const QStringList& bases) {
    // A name with a slash is refused, so a theme's folder is always one level below a base folder.
    // An empty name is no theme.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    auto theme = std::make_shared<Theme>();
    theme->name = name;
    KeyFile index;
    for (const QString& base : bases) {
        const QString root = base + QLatin1Char('/') + name;
        if (!QFileInfo(root).isDir())
            continue;
        theme->roots << root;
        if (index.isEmpty())
            index = ReadKeyFile(root + QStringLiteral("/index.theme"));
    }
    if (index.isEmpty())
        return {}; // not an installed theme
    const auto& head = index.value(QStringLiteral("Icon Theme"));
    theme->inherits =
        head.value(QStringLiteral("Inherits")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString& parent : theme->inherits)
        parent = parent.trimmed();
    QStringList dirNames =
        head.value(QStringLiteral("Directories")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    dirNames +=
        head.value(QStringLiteral("ScaledDirectories")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& raw : dirNames) {
        const QString dirName = raw.trimmed();
        const auto& group = index.value(dirName);
        ThemeDir d;
        d.path = dirName;
        d.size = group.value(QStringLiteral("Size")).toInt();
        // A folder whose Size is missing, zero or not a number is left out. A Scale that is
        // unreadable or below 1 counts as 1, and MinSize and MaxSize default to Size.
        if (d.size <= 0)
            continue;
        d.scale = qMax(1, group.value(QStringLiteral("Scale"), QStringLiteral("1")).toInt());
        d.minSize = group.value(QStringLiteral("MinSize")).toInt();
        d.maxSize = group.value(QStringLiteral("MaxSize")).toInt();
        if (d.minSize <= 0)
            d.minSize = d.size;
        if (d.maxSize <= 0)
            d.maxSize = d.size;
        // Threshold defaults to 2 when absent. Any Type but Fixed or Scalable, a missing one
        // included, keeps the Threshold kind.
        d.threshold = group.value(QStringLiteral("Threshold"), QStringLiteral("2")).toInt();
        const QString type = group.value(QStringLiteral("Type"));
        if (type == QLatin1String("Fixed"))
            d.type = ThemeDir::Fixed;
        else if (type == QLatin1String("Scalable"))
            d.type = ThemeDir::Scalable;
        theme->dirs.push_back(d);
    }
    return theme;
}

QString GtkSettingsIconTheme(const Environment& env) {
    // The user's settings.ini comes before the system folders', and the first nonempty value wins.
    // One pair of surrounding quotes is removed, so "\"Name\"" gives Name, and "\"\"" moves on to
    // the next folder.
    QStringList folders{env.ConfigHome};
    folders += env.ConfigDirs;
    for (const QString& folder : folders) {
        QString value = ReadKeyFile(folder + QStringLiteral("/gtk-3.0/settings.ini"))
                            .value(QStringLiteral("Settings"))
                            .value(QStringLiteral("gtk-icon-theme-name"));
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) &&
            value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

const char* const Extensions[] = {".png", ".svg", ".xpm"};

// How well a theme folder suits an icon of the given pixel size: lower is better. Folders
// that hold the size come first, then larger ones (scaled down), then smaller ones.
qint64 DirRank(const ThemeDir& d, int size) {
    // Example for a 48-pixel request: a Fixed 48 folder holds it and ranks 0. A Scalable 16 to 512
    // folder of Size 128 holds it at 80*10 = 800. A Fixed 64 folder is larger and ranks 1000160. A
    // Threshold 32 folder with threshold 2 is smaller and ranks 2000160. A Fixed 24 folder of
    // Scale 2 has nominal 48 and ranks 1, just after the folder of scale 1.
    const int nominal = d.size * d.scale;
    bool holds = false;
    switch (d.type) {
    case ThemeDir::Fixed:
        holds = nominal == size;
        break;
    case ThemeDir::Scalable:
        holds = d.minSize * d.scale <= size && size <= d.maxSize * d.scale;
        break;
    case ThemeDir::Threshold:
        holds =
            (d.size - d.threshold) * d.scale <= size && size <= (d.size + d.threshold) * d.scale;
        break;
    }
    const int largest = d.type == ThemeDir::Scalable ? d.maxSize * d.scale : nominal;
    const int klass = holds ? 0 : largest >= size ? 1 : 2;
    return qint64(klass) * 1000000 + qAbs(nominal - size) * 10 + (d.scale - 1);
}

QString LookupInTheme(const Theme& theme, const QString& name, int size) {
    std::vector<const ThemeDir*> dirs;
    for (const ThemeDir& d : theme.dirs)
        dirs.push_back(&d);
    // stable_sort keeps index.theme's order among folders of equal rank. The loops below try the
    // best folder in every root before moving to the next folder.
    std::stable_sort(dirs.begin(), dirs.end(), [size](const ThemeDir* a, const ThemeDir* b) {
        return DirRank(*a, size) < DirRank(*b, size);
    });
    for (const ThemeDir* d : dirs)
        for (const QString& root : theme.roots)
            for (const char* ext : Extensions) {
                const QString path = root + QLatin1Char('/') + d->path + QLatin1Char('/') + name +
                                     QLatin1String(ext);
                if (IsRegularFile(path))
                    return path;
            }
    return {};
}

QString LookupUnthemed(const Environment& env, const QString& fileName, bool hasExtension) {
    // The value is joined as given, so a relative value with folders in it is looked for below
    // each folder. With an image extension, only that exact file counts.
    for (const QString& dir : UnthemedDirs(env)) {
        const QString base = dir + QLatin1Char('/') + fileName;
        if (hasExtension) {
            if (IsRegularFile(base))
                return base;
            continue;
        }
        for (const char* ext : Extensions)
            if (IsRegularFile(base + QLatin1String(ext)))
                return base + QLatin1String(ext);
    }
    return {};
}

// An image file drawn to fit size x size: vector images at that size, others scaled.
QImage ReadIcon(const QString& path, int size) {
    QImageReader reader(path);
    const QSize natural = reader.size();
    const bool vector = reader.format() == "svg" || reader.format() == "svgz";
    // An SVG of known size is rendered to fit the square, keeping its aspect: 100 x 50 at size 48
    // becomes 48 x 24. Any other image whose size is known and that Jpeg::Acceptable refuses gives
    // a null image. An image whose size cannot be read first is decoded anyway.
    if (vector && natural.isValid() && !natural.isEmpty())
        reader.setScaledSize(natural.scaled(size, size, Qt::KeepAspectRatio));
    else if (natural.isValid() && !Jpeg::Acceptable(natural))
        return {}; // far beyond any icon: refused, never decoded
    return FittedIcon(reader.read(), size);
}

bool HasImageExtension(const QString& name) {
    const QString suffix = QFileInfo(name).suffix().toLower();
    return suffix == QLatin1String("png") || suffix == QLatin1String("svg") ||
           suffix == QLatin1String("svgz") || suffix == QLatin1String("xpm");
}

// A file's identity for the decoded-icon cache: a file rewritten in place is read again.
QString FileStamp(const QString& path) {
    struct stat st {};
    if (::stat(NativePath(path).constData(), &st) != 0)
        return {};
    return QStringLiteral("%1.%2.%3.%4")
        .arg(qint64(st.st_ino))
        .arg(qint64(st.st_size))
        .arg(qint64(st.st_mtim.tv_sec))
        .arg(qint64(st.st_mtim.tv_nsec));
}

} // namespace

// Lookups kept while the theme setting stays the same: the chain, and each name's file
// (a miss too). Decoded icons are kept by file identity within a budget. Parsed themes are
// kept while the folders they were read from stay the same. Looked up from the pool's threads
// too (a drop's icons).
struct IconTheme::Lookups {
    explicit Lookups(std::shared_ptr<const Environment> environment)
        : folders(std::move(environment)), env(*folders) {}
    ~Lookups() {
        if (settings)
            g_object_unref(settings);
    }

    const std::shared_ptr<const Environment> folders;
    const Environment& env;
    QString qtPlatformThemeName;
    bool qtPlatformThemeKnown = false;

    std::mutex lock;
    QString stamp;
    bool chainKnown = false;
    QStringList chain;
    QHash<QString, QString> files;              // "size|icon" -> the file drawn, empty for none
    QCache<QString, QImage> decoded{16 * 1024}; // cost in KiB
    IconLookupCounts counts;
    // The GSettings value is read through one settings object (making one per icon costs
    // more than the lookup), made at the first lookup.
    bool settingsMade = false;
    GSettings* settings = nullptr;

    // Themes have their own mutex because FindTheme runs both with lock held, from
    // ComputeThemeChain, and without it. Taking the non-recursive lock again there would deadlock.
    std::mutex themesLock;
    QHash<QString, std::shared_ptr<const Theme>> themes;

    std::shared_ptr<const Theme> FindTheme(const QString& name) {
        const QStringList bases = IconBaseDirs(env);
        // The key is the base folders joined by ':', then '|' and the name, so changed folders
        // load the theme afresh. A null result is stored too, and themesLock is held while
        // loading, so one thread parses a theme at a time.
        const QString key = bases.join(QLatin1Char(':')) + QLatin1Char('|') + name;
        const std::lock_guard held(themesLock);
        const auto it = themes.constFind(key);
        if (it != themes.constEnd())
            return it.value();
        auto theme = LoadTheme(name, bases);
        themes.insert(key, theme);
        return theme;
    }

    QString QtThemeName() const {
        QString name = qtPlatformThemeKnown ? qtPlatformThemeName : QIcon::themeName();
        // hicolor is every theme's last resort, not a choice of the desktop.
        return name == QLatin1String("hicolor") ? QString() : name;
    }

    // What the lookups depend on: the folders themes live in, and the theme the desktop
    // configures: the GSettings value, settings.ini by its identity. With the lock held.
    QString ThemeSettingStampLocked() {
        if (!std::exchange(settingsMade, true)) {
            if (GSettingsSchemaSource* source = g_settings_schema_source_get_default()) {
                if (GSettingsSchema* schema = g_settings_schema_source_lookup(
                        source, "org.gnome.desktop.interface", TRUE)) {
                    if (g_settings_schema_has_key(schema, "icon-theme"))
                        settings = g_settings_new_full(schema, nullptr, nullptr);
                    g_settings_schema_unref(schema);
                }
            }
        }
        QString out = IconBaseDirs(env).join(QLatin1Char(':')) + QLatin1Char('|') +
                      UnthemedDirs(env).join(QLatin1Char(':')) + QLatin1Char('|') + QtThemeName();
        if (settings) {
            // Only a value the user set counts: g_settings_get_user_value gives null for a key
            // left at its default, and a value that is not a string is ignored.
            if (GVariant* value = g_settings_get_user_value(settings, "icon-theme")) {
                if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING))
                    out +=
                        QLatin1Char('|') + QString::fromUtf8(g_variant_get_string(value, nullptr));
                g_variant_unref(value);
            }
        }
        for (const QString& folder : QStringList{env.ConfigHome} + env.ConfigDirs)
            out += QLatin1Char('|') + FileStamp(folder + QStringLiteral("/gtk-3.0/settings.ini"));
        return out;
    }

    // Brings the caches up to date with the theme setting; with the lock held.
    void RefreshLocked() {
        // The stamp is rebuilt on every call, which stats each settings.ini. When it differs, the
        // chain and the name-to-file map are dropped. Decoded images and parsed themes stay,
        // because their keys already track their files and folders.
        QString now = ThemeSettingStampLocked();
        if (now == stamp)
            return;
        stamp = std::move(now);
        chainKnown = false;
        chain.clear();
        files.clear();
    }

    QStringList ChainLocked() {
        if (!chainKnown) {
            chain = ComputeThemeChain();
            chainKnown = true;
        }
        return chain;
    }

    // The GSettings name is read through a fresh settings object from the default schema source. A
    // name counts only when it names an installed theme, and an empty name never does. The first
    // installed one wins; the result is empty when none is installed.
    QString ConfiguredIconTheme() {
        const QString configured[] = {GSettingsIconTheme(g_settings_schema_source_get_default()),
                                      GtkSettingsIconTheme(env), QtThemeName()};
        for (const QString& name : configured)
            if (FindTheme(name))
                return name;
        return {};
    }

    QStringList ComputeThemeChain() {
        QStringList out;
        // The lambda takes itself as a parameter to recurse. It adds a theme, then its parents
        // depth first in Inherits order, skipping names already present, which ends cycles, and
        // uninstalled names. Example: A inheriting "B,hicolor" and B inheriting Adwaita give A, B,
        // Adwaita, hicolor, and the two later adds change nothing.
        const auto add = [this, &out](const auto& self, const QString& name) -> void {
            if (out.contains(name))
                return;
            const auto theme = FindTheme(name);
            if (!theme)
                return;
            out << name;
            for (const QString& parent : theme->inherits)
                self(self, parent);
        };
        add(add, ConfiguredIconTheme());
        add(add, QStringLiteral("Adwaita"));
        add(add, QStringLiteral("hicolor"));
        return out;
    }

    // An icon file drawn at size, decoded once while the file stays the same.
    QImage CachedReadIcon(const QString& path, int size) {
        // The key joins the size, the file stamp and the path, so a file rewritten in place misses
        // and is decoded again. The lock is released while decoding, so two threads may decode one
        // file at once, and the later insert replaces the earlier one. A null image is not cached
        // and is read again next time.
        const QString key =
            QString::number(size) + QLatin1Char('|') + FileStamp(path) + QLatin1Char('|') + path;
        {
            const std::lock_guard held(lock);
            if (const QImage* hit = decoded.object(key))
                return *hit;
        }
        QImage image = ReadIcon(path, size);
        const std::lock_guard held(lock);
        ++counts.decodes;
        if (!image.isNull())
            decoded.insert(key, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes() / 1024));
        return image;
    }

    // The file an Icon value names, searched through the chain and the unthemed folders;
    // empty when none draws.
    QString SearchIconFile(const QStringList& themes, const QString& icon, int size) {
        const bool hasExtension = HasImageExtension(icon);
        // For "app.png" the themes are searched for "app" and the unthemed folders for "app.png";
        // completeBaseName keeps inner dots, so "a.b.png" searches "a.b". A name with a slash
        // skips the themes entirely.
        const QString name = hasExtension ? QFileInfo(icon).completeBaseName() : icon;
        if (!name.contains(QLatin1Char('/'))) {
            for (const QString& themeName : themes) {
                const auto theme = FindTheme(themeName);
                if (!theme)
                    continue;
                const QString path = LookupInTheme(*theme, name, size);
                // A found file must also decode, so a broken file in one theme falls through to
                // the next theme in the chain.
                if (!path.isEmpty() && !CachedReadIcon(path, size).isNull())
                    return path;
            }
        }
        const QString path = LookupUnthemed(env, icon, hasExtension);
        return !path.isEmpty() && !CachedReadIcon(path, size).isNull() ? path : QString();
    }
};

IconTheme::IconTheme(std::shared_ptr<const Environment> environment)
    : m(std::make_unique<Lookups>(std::move(environment))) {}

IconTheme::~IconTheme() = default;

IconLookupCounts IconTheme::LookupCounts() {
    const std::lock_guard lock(m->lock);
    return m->counts;
}

void IconTheme::ReleaseDecodedIcons() {
    const std::lock_guard lock(m->lock);
    m->decoded.clear();
}

QString GSettingsIconTheme(GSettingsSchemaSource* source, GSettingsBackend* backend) {
    // Without the schema installed, g_settings_new would abort the process.
    if (!source)
        return {};
    GSettingsSchema* schema =
        g_settings_schema_source_lookup(source, "org.gnome.desktop.interface", TRUE);
    if (!schema)
        return {};
    QString out;
    if (g_settings_schema_has_key(schema, "icon-theme")) {
        GSettings* settings = g_settings_new_full(schema, backend, nullptr);
        if (GVariant* value = g_settings_get_user_value(settings, "icon-theme")) {
            if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING))
                out = QString::fromUtf8(g_variant_get_string(value, nullptr));
            g_variant_unref(value);
        }
        g_object_unref(settings);
    }
    g_settings_schema_unref(schema);
    return out;
}

QString IconTheme::ConfiguredIconTheme() {
    return m->ConfiguredIconTheme();
}

QStringList IconTheme::IconThemeChain() {
    const std::lock_guard lock(m->lock);
    m->RefreshLocked();
    return m->ChainLocked();
}

void IconTheme::SetUpIconTheme() {
    // Qt's theme name is taken before setThemeName replaces it. Otherwise QtThemeName, and with it
    // the stamp, would read back the chain's own first theme.
    m->qtPlatformThemeName = QIcon::themeName();
    m->qtPlatformThemeKnown = true;
    const QStringList chain = IconThemeChain();
    if (!chain.isEmpty())
        QIcon::setThemeName(chain.first());
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
}

QImage IconTheme::ThemedIconImage(const QString& icon, int size) {
    if (icon.isEmpty() || size <= 0)
        return {};
    // An absolute path is read directly when it is a regular file, with no search and no entry in
    // the map.
    if (QDir::isAbsolutePath(icon))
        return IsRegularFile(icon) ? m->CachedReadIcon(icon, size) : QImage();
    const QString key = QString::number(size) + QLatin1Char('|') + icon;
    std::optional<QString> known;
    {
        const std::lock_guard lock(m->lock);
        m->RefreshLocked();
        const auto hit = m->files.constFind(key);
        if (hit != m->files.constEnd())
            known = *hit;
    }
    if (known) {
        if (known->isEmpty())
            return {};
        // A file removed since is searched for again.
        if (QImage image = m->CachedReadIcon(*known, size); !image.isNull())
            return image;
    }
    // The lock is dropped during the search so that other lookups can proceed. Afterwards the path
    // found, or an empty one for a miss, is recorded under the key, so a later miss returns null
    // without searching until the stamp changes.
    QStringList chain;
    {
        const std::lock_guard lock(m->lock);
        chain = m->ChainLocked();
        ++m->counts.searches;
    }
    // "name.png" names the themed icon "name", as GIO reads desktop entries, and the file
    // itself in the pixmaps folders.
    const QString path = m->SearchIconFile(chain, icon, size);
    {
        const std::lock_guard lock(m->lock);
        m->files.insert(key, path);
    }
    return path.isEmpty() ? QImage() : m->CachedReadIcon(path, size);
}
