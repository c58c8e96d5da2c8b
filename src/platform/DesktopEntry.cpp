#include "platform/DesktopEntry.h"

#include "platform/FolderItem.h"

#include <gio/gdesktopappinfo.h>
#include <optional>

namespace {

QStringList stringList(GDesktopAppInfo* info, const char* key) {
    QStringList out;
    if (gchar** list = g_desktop_app_info_get_string_list(info, key, nullptr)) {
        for (gchar** item = list; *item; ++item)
            out << QString::fromUtf8(*item);
        g_strfreev(list);
    }
    return out;
}

} // namespace

bool isDesktopEntryName(const QString& fileName) {
    return fileName.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive);
}

DesktopEntry DesktopEntry::read(const QString& path) {
    DesktopEntry e;
    const QByteArray file = NativePath(path);
    // Read from its key file rather than by name: given a file name, GIO looks for the entry's
    // ID among every entry of the applications folders, under one lock for the process, which
    // made a first run over 20,000 entries take minutes. What is read here needs no ID.
    GKeyFile* keys = g_key_file_new();
    const bool parsed = g_key_file_load_from_file(keys, file.constData(), G_KEY_FILE_NONE, nullptr);
    GDesktopAppInfo* info = parsed ? g_desktop_app_info_new_from_keyfile(keys) : nullptr;
    g_key_file_unref(keys);
    if (!info)
        return e;
    e.loaded = true;
    e.noDisplay = g_desktop_app_info_get_nodisplay(info);
    e.hidden = g_desktop_app_info_get_is_hidden(info);
    if (g_desktop_app_info_has_key(info, "OnlyShowIn"))
        e.onlyShowIn = stringList(info, "OnlyShowIn");
    e.notShowIn = stringList(info, "NotShowIn");
    if (const char* n = g_app_info_get_name(G_APP_INFO(info)))
        e.name = BoundedName(QString::fromUtf8(n));
    // An Exec that GIO cannot read (not UTF-8, or missing) can never be launched, unless the
    // application is started over D-Bus.
    e.launchable = g_app_info_get_commandline(G_APP_INFO(info)) ||
                   g_desktop_app_info_get_boolean(info, "DBusActivatable");
    if (char* icon = g_desktop_app_info_get_string(info, "Icon")) {
        e.icon = QString::fromUtf8(icon);
        g_free(icon);
    }
    g_object_unref(info);
    return e;
}

bool DesktopEntry::shownOn(const QStringList& currentDesktops) const {
    // GLib's own rule (g_desktop_app_info_get_show_in), over the desktops of the environment
    // in use rather than the ones the process started with.
    for (const QString& desktop : currentDesktops) {
        if (notShowIn.contains(desktop))
            return false;
        if (onlyShowIn && onlyShowIn->contains(desktop))
            return true;
    }
    return !onlyShowIn;
}
