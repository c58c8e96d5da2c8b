#pragma once

#include "store/AppContext.h"

#include <QPointer>
#include <vector>

// A dialog of which at most one is open in an application context. The accessor hands out
// the open one or makes a new one from the context (which deletes itself when closed); a
// closed dialog is forgotten at once, so a request right after closing gets a fresh dialog
// even before the old one is deleted. The slot is the context's: the dialogs it made and that
// still exist go with it.
template <class T> class SingleDialog {
public:
    explicit SingleDialog(AppContext&) {}
    ~SingleDialog() {
        for (const QPointer<T>& dialog : m_made)
            delete dialog.data();
    }
    SingleDialog(const SingleDialog&) = delete;
    SingleDialog& operator=(const SingleDialog&) = delete;

    template <class Context> static T* instance(Context& context) {
        SingleDialog& self = context.template part<SingleDialog>();
        if (!self.m_open) {
            std::erase_if(self.m_made, [](const QPointer<T>& dialog) { return !dialog; });
            self.m_open = new T(context); // deletes itself when closed
            self.m_made.emplace_back(self.m_open);
        }
        return self.m_open;
    }
    static T* openInstance(AppContext& context) { return context.part<SingleDialog>().m_open; }
    // From the dialog's close event.
    static void closed(AppContext& context, T* dialog) {
        SingleDialog& self = context.part<SingleDialog>();
        if (self.m_open == dialog)
            self.m_open = nullptr;
    }

private:
    QPointer<T> m_open;
    std::vector<QPointer<T>> m_made; // a closed one may still wait for its deletion
};
