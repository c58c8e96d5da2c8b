#pragma once

// Icons looked up as GTK applications look them up: the icon theme the desktop configures,
// the themes it inherits, then Adwaita, then hicolor, then the unthemed pixmaps folders.

#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

struct Environment;

// The theme a GSettings org.gnome.desktop.interface icon-theme value names, when that schema
// is in the source and a value has been set there (the schema's default is not a choice of
// the desktop); empty otherwise, and when the source is null. A null backend is GIO's own.
typedef struct _GSettingsSchemaSource GSettingsSchemaSource;
typedef struct _GSettingsBackend GSettingsBackend;
QString GSettingsIconTheme(GSettingsSchemaSource* source, GSettingsBackend* backend = nullptr);

// How often the lookups went to the file system: a name searched through the themes, an
// icon file decoded. Each is done once per distinct name and file while the theme setting
// stays the same (the chain, the name's file, a miss too, are kept until it changes).
struct IconLookupCounts {
    qint64 searches = 0;
    qint64 decodes = 0;
};

// The icon themes of one set of folders (an application context's), with what their lookups
// keep. Safe on any thread.
class IconTheme {
public:
    // The folders are read at every lookup, and may change meanwhile. They are shared with
    // the lookups' owner: pool work may still look up an icon after the owner has gone.
    explicit IconTheme(std::shared_ptr<const Environment> environment);
    ~IconTheme();
    IconTheme(const IconTheme&) = delete;
    IconTheme& operator=(const IconTheme&) = delete;

    // The theme the desktop configures: a GSettings org.gnome.desktop.interface icon-theme
    // the user has set, else gtk-icon-theme-name of gtk-3.0/settings.ini, else Qt's platform
    // theme. Only installed themes count; empty when none names one.
    QString ConfiguredIconTheme();
    // The themes searched, in order: the configured one, its Inherits (depth first), Adwaita,
    // hicolor; each installed theme once. Worked out again only when the theme setting (or
    // the folders themes live in) changes.
    QStringList IconThemeChain();
    // Called once at start-up, before any icon is asked for: remembers Qt's platform theme
    // and points Qt's own icon lookups at the configured theme, with Adwaita as its fallback.
    void SetUpIconTheme();
    // The icon a desktop entry's Icon value names (an absolute path, a theme name, or a name
    // with an image extension), drawn to fit size x size at device pixel ratio 1: the theme's
    // best size for it, scalable icons drawn at that size, others scaled smoothly. Null when
    // nothing is found.
    QImage ThemedIconImage(const QString& icon, int size);

    IconLookupCounts LookupCounts();
    // Forgets the decoded icon files (the next lookup of one decodes it again); which file
    // each icon name stands for stays known.
    void ReleaseDecodedIcons();

private:
    struct Lookups;
    std::unique_ptr<Lookups> m;
};
