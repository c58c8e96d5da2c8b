/*
 * Answers questions about the context's settings and hands message boxes to its desktop; before
 * the settings are read, IsKorean gives false.
 */
#include "store/Globals.h"

#include "platform/Database.h"
#include "platform/Desktop.h"
#include "store/AppContext.h"
#include "store/PrefClass.h"

namespace GlobalModule {

bool IsKorean(const AppContext& context) {
    return context.MyPref &&
           context.MyPref->Language.compare(QLatin1String("korean"), Qt::CaseInsensitive) == 0;
}

void MsgBox(AppContext& context, const QString& text, std::function<void()> dismissed) {
    context.desktop().messageBox(text, std::move(dismissed));
}

} // namespace GlobalModule
