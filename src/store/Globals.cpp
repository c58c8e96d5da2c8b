#include "store/Globals.h"

#include "platform/Database.h"
#include "platform/Desktop.h"
#include "store/AppContext.h"
#include "store/PrefClass.h"

namespace GlobalModule {

std::unique_ptr<PrefClass> MyPref;

bool IsKorean() {
    return MyPref && MyPref->Language.compare(QLatin1String("korean"), Qt::CaseInsensitive) == 0;
}

void MsgBox(AppContext& context, const QString& text, std::function<void()> dismissed) {
    context.desktop().messageBox(text, std::move(dismissed));
}

} // namespace GlobalModule
