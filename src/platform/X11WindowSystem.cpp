#include "platform/WindowSystem.h"
#include "platform/X11.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <vector>

xcb_connection_t* X11Connection() {
    if (!qApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

bool IsMapNotify(const QByteArray& eventType, const void* message) {
    return eventType == "xcb_generic_event_t" &&
           (static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f) ==
               XCB_MAP_NOTIFY;
}

namespace {

xcb_atom_t internAtom(xcb_connection_t* c, const char* name, bool onlyIfExists = false) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, onlyIfExists, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

struct TaskbarAtoms {
    xcb_atom_t state, skipTaskbar, skipPager, above, type, utility, supported;
    xcb_atom_t userTime, userTimeWindow; // the last user action, on the window or one beside it
};
const TaskbarAtoms& taskbarAtoms(xcb_connection_t* c) {
    static const TaskbarAtoms atoms{internAtom(c, "_NET_WM_STATE"),
                                    internAtom(c, "_NET_WM_STATE_SKIP_TASKBAR"),
                                    internAtom(c, "_NET_WM_STATE_SKIP_PAGER"),
                                    internAtom(c, "_NET_WM_STATE_ABOVE"),
                                    internAtom(c, "_NET_WM_WINDOW_TYPE"),
                                    internAtom(c, "_NET_WM_WINDOW_TYPE_UTILITY"),
                                    internAtom(c, "_NET_SUPPORTED"),
                                    internAtom(c, "_NET_WM_USER_TIME"),
                                    internAtom(c, "_NET_WM_USER_TIME_WINDOW")};
    return atoms;
}
std::vector<xcb_atom_t> statesOf(xcb_connection_t* c, xcb_get_property_cookie_t cookie) {
    std::vector<xcb_atom_t> states;
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr)) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        states.assign(atoms, atoms + xcb_get_property_value_length(reply) / 4);
        free(reply);
    }
    return states;
}
// The states of ours a window lacks: out of the taskbar and the pager, and above for a window
// that stays on top.
std::vector<xcb_atom_t> missingStates(const std::vector<xcb_atom_t>& states, const TaskbarAtoms& a,
                                      bool above) {
    std::vector<xcb_atom_t> missing;
    for (const xcb_atom_t atom : {a.skipTaskbar, a.skipPager, a.above})
        if ((atom != a.above || above) &&
            std::find(states.begin(), states.end(), atom) == states.end())
            missing.push_back(atom);
    return missing;
}

// The window system of an X server, through Qt's connection to it. It follows the owner of
// each screen's compositor selection (_NET_WM_CM_Sn): Qt asks the server for those
// selections' events of the XFIXES extension itself, so each change of owner arrives as such
// an event, which is read here as it passes.
class X11WindowSystem : public WindowSystem, public QAbstractNativeEventFilter {
public:
    ~X11WindowSystem() override {
        if (m_watching && QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override {
        // The wire layout of the extension's selection event, as far as it is read here.
        struct SelectionNotify {
            uint8_t responseType, subtype;
            uint16_t sequence;
            uint32_t window, owner, selection;
        };
        const auto* event = static_cast<const SelectionNotify*>(message);
        if (!m_selectionEvent || (event->responseType & 0x7f) != m_selectionEvent)
            return false;
        for (Screen& screen : m_screens) {
            // A new owner, or none once the owner's window or connection is gone.
            const bool active = event->owner != XCB_NONE;
            if (event->selection == screen.compositorSelection && active != screen.compositing) {
                screen.compositing = active;
                Q_EMIT compositingChanged();
            }
        }
        return false;
    }

    bool compositingActive(const QWidget* window) override {
        xcb_connection_t* c = connection();
        if (!c)
            return QGuiApplication::platformName() != QLatin1String("xcb");
        const size_t screen = screenOf(c, window);
        return screen < m_screens.size() && m_screens[screen].compositing;
    }

    std::optional<WindowOnServer> serverState(QWidget* window) override {
        xcb_connection_t* c = connection();
        if (!c || !window || !window->testAttribute(Qt::WA_WState_Created))
            return std::nullopt;
        const xcb_window_t id = xcb_window_t(window->winId());
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        // One round trip for the three questions.
        const auto placeCookie = xcb_translate_coordinates(c, id, root, 0, 0);
        const auto sizeCookie = xcb_get_geometry(c, id);
        const auto mapCookie = xcb_get_window_attributes(c, id);
        xcb_translate_coordinates_reply_t* place =
            xcb_translate_coordinates_reply(c, placeCookie, nullptr);
        xcb_get_geometry_reply_t* size = xcb_get_geometry_reply(c, sizeCookie, nullptr);
        xcb_get_window_attributes_reply_t* map =
            xcb_get_window_attributes_reply(c, mapCookie, nullptr);
        std::optional<WindowOnServer> state;
        if (place && size && map) {
            // The server speaks device pixels; the window's geometry is in the scaled units.
            const qreal dpr = window->devicePixelRatioF();
            state = WindowOnServer{QRectF(place->dst_x / dpr, place->dst_y / dpr, size->width / dpr,
                                          size->height / dpr)
                                       .toRect(),
                                   map->map_state == XCB_MAP_STATE_VIEWABLE};
        }
        free(place);
        free(size);
        free(map);
        return state;
    }

    bool pointerButtonHeld() override {
        xcb_connection_t* c = connection();
        if (!c)
            return false;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_query_pointer_reply_t* reply =
            xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
        const bool held =
            reply && (reply->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3 |
                                     XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5));
        free(reply);
        return held;
    }

    bool hasKeyboardFocus(const QWindow* window) override {
        xcb_connection_t* c = connection();
        if (!c || !window || !window->handle())
            return true;
        xcb_get_input_focus_reply_t* reply =
            xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
        const bool focused = !reply || reply->focus == xcb_window_t(window->winId());
        free(reply);
        return focused;
    }

    void keepOutOfTaskbar(QWidget* window) override {
        xcb_connection_t* c = connection();
        if (!window || !c)
            return;
        // Both asked in one round trip. States already there (Qt's "above") stay.
        setStates(c, ask(c, window), false);
        xcb_flush(c);
    }

    std::optional<std::vector<QWidget*>>
    mapTogether(const std::vector<QWidget*>& windows) override {
        xcb_connection_t* c = connection();
        if (!c || windows.empty())
            return std::nullopt;
        // Every window's properties asked at once, one round trip for all; then each map
        // follows its states, all of them in one write. "Above" is given here too: Qt's own
        // show, which gives it, now comes after the map.
        const TaskbarAtoms& a = taskbarAtoms(c);
        std::vector<Asked> asked;
        std::vector<xcb_get_property_cookie_t> timeWindows;
        for (QWidget* window : windows) {
            asked.push_back(ask(c, window));
            timeWindows.push_back(
                xcb_get_property(c, 0, asked.back().id, a.userTimeWindow, XCB_ATOM_WINDOW, 0, 1));
        }
        for (size_t i = 0; i < asked.size(); ++i) {
            setStates(c, asked[i], true);
            // Shown without being activated, as Qt shows it: a click in the window since its
            // last show has left that click's time, after which a window manager would give
            // it the focus.
            xcb_window_t timeWindow = asked[i].id;
            if (xcb_get_property_reply_t* reply =
                    xcb_get_property_reply(c, timeWindows[i], nullptr)) {
                if (reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply) == 4)
                    timeWindow = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
                free(reply);
            }
            const uint32_t never = 0;
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, timeWindow, a.userTime, XCB_ATOM_CARDINAL,
                                32, 1, &never);
            xcb_map_window(c, asked[i].id);
        }
        // Which ones the server shows, once it has done the maps: a second round trip.
        std::vector<xcb_get_window_attributes_cookie_t> mapped;
        for (const Asked& window : asked)
            mapped.push_back(xcb_get_window_attributes(c, window.id));
        std::vector<QWidget*> onScreen;
        for (size_t i = 0; i < windows.size(); ++i) {
            xcb_get_window_attributes_reply_t* attributes =
                xcb_get_window_attributes_reply(c, mapped[i], nullptr);
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
                onScreen.push_back(windows[i]);
            free(attributes);
        }
        return onScreen;
    }

    void keepOutOfTaskbarOnceMapped(QWidget* window) override {
        xcb_connection_t* c = connection();
        if (!window || !c)
            return;
        const xcb_window_t id = xcb_window_t(window->winId());
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const TaskbarAtoms& a = taskbarAtoms(c);
        // Both asked in one round trip: the window's states and those the window manager keeps.
        const auto stateCookie = xcb_get_property(c, 0, id, a.state, XCB_ATOM_ATOM, 0, 64);
        const auto supportedCookie =
            xcb_get_property(c, 0, root, a.supported, XCB_ATOM_ATOM, 0, 1024);
        std::vector<xcb_atom_t> states = statesOf(c, stateCookie);
        const std::vector<xcb_atom_t> supported = statesOf(c, supportedCookie);
        const std::vector<xcb_atom_t> missing =
            missingStates(states, a, window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // A mapped window's states are the window manager's to change: it is asked, two at a
        // time, as the window-manager hints say. States it does not keep (i3 keeps neither
        // taskbar state, yet erases them all at a withdrawal) are nobody's but the window's
        // own, for the taskbars and pagers that read them: they are set directly.
        std::vector<xcb_atom_t> asked;
        bool setDirectly = false;
        for (const xcb_atom_t atom : missing) {
            if (std::find(supported.begin(), supported.end(), atom) != supported.end()) {
                asked.push_back(atom);
            } else {
                states.push_back(atom);
                setDirectly = true;
            }
        }
        if (setDirectly)
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, a.state, XCB_ATOM_ATOM, 32,
                                uint32_t(states.size()), states.data());
        for (size_t i = 0; i < asked.size(); i += 2) {
            xcb_client_message_event_t message = {};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = id;
            message.type = a.state;
            message.data.data32[0] = 1; // add
            message.data.data32[1] = asked[i];
            message.data.data32[2] = i + 1 < asked.size() ? asked[i + 1] : 0;
            message.data.data32[3] = 1; // from an application
            xcb_send_event(c, 0, root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY |
                               XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                           reinterpret_cast<const char*>(&message));
        }
        if (!missing.empty())
            xcb_flush(c);
    }

private:
    // A window's states and type, asked of the server; the answers are read when needed.
    struct Asked {
        xcb_window_t id;
        xcb_get_property_cookie_t state, type;
    };
    static Asked ask(xcb_connection_t* c, QWidget* window) {
        const xcb_window_t id = xcb_window_t(window->winId());
        const TaskbarAtoms& a = taskbarAtoms(c);
        return {id, xcb_get_property(c, 0, id, a.state, XCB_ATOM_ATOM, 0, 64),
                xcb_get_property(c, 0, id, a.type, XCB_ATOM_ATOM, 0, 16)};
    }
    // Adds the states of ours the window lacks to those it has; gives back its type.
    static void setStates(xcb_connection_t* c, const Asked& window, bool above) {
        const TaskbarAtoms& a = taskbarAtoms(c);
        std::vector<xcb_atom_t> states = statesOf(c, window.state);
        const std::vector<xcb_atom_t> missing = missingStates(states, a, above);
        states.insert(states.end(), missing.begin(), missing.end());
        if (!missing.empty())
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, window.id, a.state, XCB_ATOM_ATOM, 32,
                                uint32_t(states.size()), states.data());
        // Qt gives the type when it makes the window; should anything have taken it away, the
        // window is a utility window again, as Qt made it.
        xcb_get_property_reply_t* type = xcb_get_property_reply(c, window.type, nullptr);
        if (!type || xcb_get_property_value_length(type) == 0)
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, window.id, a.type, XCB_ATOM_ATOM, 32, 1,
                                &a.utility);
        free(type);
    }

    // Qt's connection; at the first use with one, the compositors' selections are watched
    // from then on.
    xcb_connection_t* connection() {
        xcb_connection_t* c = X11Connection();
        if (!c || m_watching)
            return c;
        m_watching = true;
        const char name[] = "XFIXES";
        xcb_query_extension_reply_t* extension = xcb_query_extension_reply(
            c, xcb_query_extension(c, uint16_t(strlen(name)), name), nullptr);
        if (extension && extension->present)
            m_selectionEvent = extension->first_event; // its selection event is the first
        free(extension);
        // Every screen's selection and its owner now, each kind asked in one round trip.
        const int screens = xcb_setup_roots_length(xcb_get_setup(c));
        std::vector<xcb_intern_atom_cookie_t> atoms;
        for (int n = 0; n < screens; ++n) {
            const QByteArray selection = "_NET_WM_CM_S" + QByteArray::number(n);
            atoms.push_back(
                xcb_intern_atom(c, 0, uint16_t(selection.size()), selection.constData()));
        }
        for (const xcb_intern_atom_cookie_t cookie : atoms) {
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
            m_screens.push_back({reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE), false});
            free(reply);
        }
        std::vector<xcb_get_selection_owner_cookie_t> owners;
        for (const Screen& screen : m_screens)
            owners.push_back(xcb_get_selection_owner(c, screen.compositorSelection));
        for (size_t n = 0; n < owners.size(); ++n) {
            xcb_get_selection_owner_reply_t* owner =
                xcb_get_selection_owner_reply(c, owners[n], nullptr);
            m_screens[n].compositing = owner && owner->owner != XCB_NONE;
            free(owner);
        }
        if (m_screens.size() > 1)
            connect(qApp, &QGuiApplication::screenRemoved, this,
                    [this](QScreen* gone) { m_screenOf.remove(gone); });
        QCoreApplication::instance()->installNativeEventFilter(this);
        return c;
    }

    // The number of the X screen the window is on: the first where there is one only (as
    // nearly everywhere); otherwise its root's, asked of the server once for each of Qt's
    // screens, which each lie on one X screen.
    size_t screenOf(xcb_connection_t* c, const QWidget* window) {
        if (m_screens.size() <= 1 || !window || !window->testAttribute(Qt::WA_WState_Created))
            return 0;
        QScreen* screen = window->screen();
        if (const auto known = m_screenOf.constFind(screen); known != m_screenOf.cend())
            return *known;
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(c, xcb_query_tree(c, xcb_window_t(window->winId())), nullptr);
        size_t number = 0;
        if (tree) {
            size_t n = 0;
            for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem;
                 xcb_screen_next(&it), ++n)
                if (it.data->root == tree->root)
                    number = n;
            free(tree);
        }
        m_screenOf.insert(screen, number);
        return number;
    }

    struct Screen {
        xcb_atom_t compositorSelection;
        bool compositing;
    };
    bool m_watching = false;
    uint8_t m_selectionEvent = 0;
    std::vector<Screen> m_screens; // by X screen number
    QHash<const QScreen*, size_t> m_screenOf;
};

} // namespace

std::unique_ptr<WindowSystem> makeRealWindowSystem() {
    return std::make_unique<X11WindowSystem>();
}
