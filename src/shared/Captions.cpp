/*
 * Picks a caption's spelling by the context's language and matches a text against either spelling,
 * both read as UTF-8.
 */
#include "shared/Captions.h"

#include "platform/Framework.h"
#include "store/Globals.h"

QString Caption::text(const AppContext& context) const {
    return QString::fromUtf8(GlobalModule::IsKorean(context) ? korean : english);
}

bool Caption::matches(const QString& caption) const {
    return TextEquals(caption, QString::fromUtf8(english)) ||
           TextEquals(caption, QString::fromUtf8(korean));
}
