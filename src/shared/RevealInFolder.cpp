/*
 * Opens the folder that holds an item through the desktop and, when the launch fails, shows the
 * folder's path with the error text.
 */
#include "shared/RevealInFolder.h"

#include "platform/Desktop.h"
#include "platform/FolderItem.h"
#include "shared/Captions.h"
#include "store/AppContext.h"
#include "store/Globals.h"

namespace {
constexpr Caption kCannotOpen{"The folder \"%1\" could not be opened.\n%2",
                              "\"%1\" 폴더를 열 수 없습니다.\n%2"};
} // namespace

void RevealInFolder(AppContext& context, const FolderItem& item) {
    // A null item, a vanished item or one with no parent is skipped without a message.
    if (item.isNull() || !item.Exists())
        return;
    const FolderItem parent = item.Parent();
    if (parent.isNull())
        return;
    const LaunchResult r = parent.Launch(context.desktop(), true);
    if (!r.ok)
        GlobalModule::MsgBox(context,
                             kCannotOpen.text(context).arg(parent.AbsolutePath(), r.error));
}
