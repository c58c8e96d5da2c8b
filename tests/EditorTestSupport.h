#pragma once

#include "editor/ItemListBox.h"
#include "editor/NewLauncherWin.h"
#include "store/AppListClass.h"

#include <gtest/gtest.h>

// The editor's list shows its array: row r is element r (number, name, origin marker), and
// there are as many rows as elements.
inline void ExpectRowsMatchArray(NewLauncherWin* w) {
    const AppListArray& arr = w->LauncherItemArr()->items();
    ItemListModel* m = w->AppListBox->listModel();
    ASSERT_EQ(m->rowCount(), int(arr.size()));
    for (int r = 0; r < m->rowCount(); ++r) {
        EXPECT_EQ(m->index(r, 0).data().toString(), QString::number(r + 1));
        EXPECT_EQ(m->index(r, 2).data().toString(), arr[size_t(r)]->AppName);
        EXPECT_EQ(m->index(r, 3).data().toString(), OriginMarker(arr[size_t(r)]->NewOldValue));
    }
}
