#pragma once

#include "platform/Database.h"
#include "platform/Desktop.h"
#include "platform/Environment.h"
#include "platform/WindowSystem.h"

#include <QObject>
#include <cstddef>
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

class IconHelpers;
class ModifierTracker;
class PrefClass;
class QWidget;

// What start-up owns for the life of the application, in one object that _Main makes and
// each test makes for itself, handed to the windows, dialogs and services when they are
// made: the folders, the desktop and the window system (the real ones unless the maker gives
// others), the modifier tracker of the real desktop, the items' icons with what their
// lookups keep, the shared connection and the settings (GlobalDB, MyPref), the parts the
// layers above keep in it (the single-instance dialogs, what the store keeps of the
// database), the failures tests inject into the database and the holds they put on pooled
// preparation. Everything goes with it. What the layers below start-up ask of it they ask
// through its signals, which start-up connects; unconnected, a request does nothing. The
// launcher windows are the launcher layer's part of it (LauncherApp).
class AppContext : public QObject {
    Q_OBJECT

public:
    // A null desktop or window system: the real one.
    AppContext(Environment environment, std::unique_ptr<Desktop> desktop = nullptr,
               std::unique_ptr<WindowSystem> windowSystem = nullptr);
    ~AppContext() override;
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    // The folders; what reads them keeps a reference and sees a change.
    const Environment& environment() const { return *m_environment; }
    void setEnvironment(Environment environment) { *m_environment = std::move(environment); }
    Desktop& desktop() const { return *m_desktop; }
    WindowSystem& windowSystem() const { return *m_windowSystem; }
    // Items' icons from the icon themes of the context's folders, with what their lookups
    // and the pictures made from them keep.
    IconHelpers& icons() const { return *m_icons; }
    // The same for work on the pool, which may outlive the context.
    std::shared_ptr<IconHelpers> sharedIcons() const { return m_icons; }
    // Given to every connection the store opens from now on, and to the shared one.
    void setDatabaseFailures(Database::FailureHook hook);
    const Database::FailureHook& databaseFailures() const { return m_databaseFailures; }
    // Tests hold back the preparation of pooled items (a dropped file, an application of the
    // first run): the hold runs on the pool thread before item i is prepared. Given to the
    // work started from now on.
    using PreparationHold = std::function<void(size_t item)>;
    void setPreparationHold(PreparationHold hold) { m_preparationHold = std::move(hold); }
    // `prepare` behind the hold, if any.
    std::function<void(size_t)> Held(std::function<void(size_t)> prepare) const;
    // The one shared database connection, opened on first use (DBConnectMethod); it goes
    // with the context.
    std::unique_ptr<Database> GlobalDB;
    // The user settings, once read.
    std::unique_ptr<PrefClass> MyPref;

    // BringMeFront's request, taken by the next dialog shown (ShowInFront).
    void askToComeToFront() { m_frontAsked = true; }
    bool takeFrontRequest() { return std::exchange(m_frontAsked, false); }

    // What a layer above keeps for the life of the context, one of each kind (the slots of
    // the dialogs that exist at most once): made from the context on first use, and gone
    // with it, the last made first, before anything else of the context goes.
    template <class Part> Part& part() {
        const std::type_index kind(typeid(Part));
        for (const auto& [k, made] : m_parts)
            if (k == kind)
                return *static_cast<Part*>(made.get());
        auto made = std::make_shared<Part>(*this);
        Part& out = *made;
        m_parts.emplace_back(kind, std::move(made));
        return out;
    }

    // The part of that kind goes, if made (the next part() makes it afresh).
    template <class Part> void releasePart() {
        const std::type_index kind(typeid(Part));
        for (auto it = m_parts.begin(); it != m_parts.end(); ++it)
            if (it->first == kind) {
                const std::shared_ptr<void> gone = std::move(it->second);
                m_parts.erase(it);
                return;
            }
    }

protected:
    // The parts go, the last made first (a context's end; a derived context's, before its own
    // members go).
    void releaseParts();

Q_SIGNALS:
    // Ends the event loop with a status (Quit, the language dialog's Cancel).
    void quitRequested(int status);
    // A dialog that answers Close Window: the editor, the preferences, the about box.
    void closeMenuHandlerRequested(QWidget* window);
    // Builds the launcher windows from the database (the language dialog's OK).
    void loadLauncherWindowsRequested();

private:
    std::shared_ptr<Environment> m_environment;
    // In the order they are made; each may use those before it.
    std::unique_ptr<WindowSystem> m_windowSystem;
    std::unique_ptr<ModifierTracker> m_modifierTracker;
    std::unique_ptr<Desktop> m_desktop;
    std::shared_ptr<IconHelpers> m_icons;
    Database::FailureHook m_databaseFailures;
    PreparationHold m_preparationHold;
    bool m_frontAsked = false;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> m_parts;
};
