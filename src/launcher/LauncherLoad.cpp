#include "launcher/LauncherLoad.h"

#include "platform/Database.h"
#include "platform/Parallel.h"
#include "platform/RowReader.h"
#include "store/LauncherStore.h"
#include "store/StoredPicture.h"

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>
#include <unordered_map>

namespace LauncherLoad {
namespace {

// Items are fitted in batches of this many, as their rows come.
constexpr size_t kFitBatch = 16;

// A window of more items than this is read by several connections side by side, each a
// range of its rows.
constexpr size_t kRowsPerReader = 400;

using ItemRow = LauncherStore::ItemRow;
using FittedBatch = std::vector<std::pair<const AppListClass*, LauncherComposition::FittedIcon>>;

template <class F> auto onPool(F&& f) {
    return QtConcurrent::run(QThreadPool::globalInstance(), std::forward<F>(f));
}

// The fit: a batch of rows, their pictures kept compressed and their icons fitted at the
// size the window draws them. Any thread.
FittedBatch fit(std::vector<ItemRow> rows, int iconSize, qreal dpr) {
    FittedBatch fitted;
    fitted.reserve(rows.size());
    for (ItemRow& r : rows) {
        r.item->Icon = StoredPicture::fromData(r.icon);
        r.item->IconMask = StoredPicture::fromData(r.mask);
        r.icon = r.mask = {};
        fitted.emplace_back(r.item.get(), LauncherComposition::FitIcon(*r.item, iconSize, dpr));
    }
    return fitted;
}

// Each row's place in display order. The order is sorted on the row numbers alone: sorting
// the rows themselves would pass every stored icon text through the database's sorter.
using Places = std::unordered_map<qint64, size_t>;

// A range of a window's rows as read: each row with its place, those another program added
// since the order was read, and the fits of its batches, begun as the rows came.
struct RangeRead {
    std::vector<std::pair<size_t, std::shared_ptr<AppListClass>>> placed;
    AppListArray later;
    QString error; // the engine's message when the rows could not be read
    std::vector<QFuture<FittedBatch>> fits;
};

// The read: the window's rows whose row numbers lie in [from, to). Any thread: it touches
// only the reader and what it returns.
RangeRead readRange(RowReader& reader, const Settings& window, const Places& places, qint64 from,
                    qint64 to) {
    RangeRead range;
    std::vector<ItemRow> batch;
    const auto fitBatch = [&] {
        range.fits.push_back(onPool(
            [rows = std::exchange(batch, {}), size = window.compose.iconSize,
             dpr = window.compose.dpr]() mutable { return fit(std::move(rows), size, dpr); }));
    };
    const bool read =
        LauncherStore::ReadItems(reader, window.uid, from, to, [&](qint64 rowid, ItemRow&& row) {
            if (const auto at = places.find(rowid); at != places.end())
                range.placed.emplace_back(at->second, row.item);
            else
                range.later.push_back(row.item);
            batch.push_back(std::move(row));
            if (batch.size() == kFitBatch)
                fitBatch();
        });
    if (!batch.empty())
        fitBatch();
    if (!read)
        range.error = reader.ErrorMessage();
    return range;
}

// A window's reading: how many rows its order holds, and its ranges (each on a connection
// of its own but the first).
struct WindowRead {
    QString error;
    size_t count = 0;
    std::vector<QFuture<RangeRead>> ranges;
    RangeRead first;
};

WindowRead readWindow(RowReader& reader, const Settings& window, const QString& file,
                      bool ownConnections) {
    WindowRead read;
    std::vector<qint64> rowids;
    if (!LauncherStore::ReadItemOrder(reader, window.uid, rowids)) {
        read.error = reader.ErrorMessage();
        return read;
    }
    read.count = rowids.size();
    auto places = std::make_shared<Places>();
    for (size_t i = 0; i < rowids.size(); ++i)
        places->emplace(rowids[i], i);
    std::sort(rowids.begin(), rowids.end());
    const size_t ranges = ownConnections ? std::clamp<size_t>(rowids.size() / kRowsPerReader, 1,
                                                              Parallel::CoreCount())
                                         : 1;
    // Range r starts at its first row number; the first and last are open-ended, so rows
    // added since are read too.
    const auto bound = [&](size_t r) {
        return r == 0        ? std::numeric_limits<qint64>::min()
               : r == ranges ? std::numeric_limits<qint64>::max()
                             : rowids[r * rowids.size() / ranges];
    };
    for (size_t r = 1; r < ranges; ++r)
        read.ranges.push_back(onPool([file, window, places, from = bound(r), to = bound(r + 1)] {
            RowReader own(file);
            return readRange(own, window, *places, from, to);
        }));
    read.first = readRange(reader, window, *places, bound(0), bound(1));
    return read;
}

// The window's items in display order, from its reading; their fitted icons kept in the
// result. Rows another program removed between the reads are left out.
void assemble(WindowRead&& read, Result& result) {
    std::vector<RangeRead> ranges;
    ranges.push_back(std::move(read.first));
    for (QFuture<RangeRead>& range : read.ranges)
        ranges.push_back(range.takeResult());
    AppListArray ordered(read.count);
    AppListArray later;
    for (RangeRead& range : ranges) {
        if (result.error.isEmpty())
            result.error = range.error;
        for (auto& [place, item] : range.placed)
            ordered[place] = std::move(item);
        std::move(range.later.begin(), range.later.end(), std::back_inserter(later));
        for (QFuture<FittedBatch>& batch : range.fits)
            for (auto& [item, fitted] : batch.takeResult())
                LauncherComposition::KeepFitted(result.fitted, item, std::move(fitted));
    }
    if (!result.error.isEmpty()) {
        result.fitted.clear();
        return;
    }
    std::move(later.begin(), later.end(), std::back_inserter(ordered));
    std::erase_if(ordered, [](const auto& item) { return !item; });
    result.items = std::move(ordered);
    result.ok = true;
}

// The composition, once the window's icons are all fitted.
void compose(const Settings& window, Result& r) {
    LauncherComposition::Input in = window.compose;
    if (r.items.empty()) {
        // An empty window still shows its title band and panel.
        in.viewTitleMenu = true;
        in.viewBackPanel = true;
    }
    in.items = &r.items;
    in.cache = &r.fitted;
    r.out = LauncherComposition::Compose(std::move(in));
}

} // namespace

std::vector<Result> Load(const std::vector<Settings>& windows, Database& db) {
    std::vector<Result> results(windows.size());
    // Changes the caller has not committed are seen on its own connection only.
    const bool ownConnections = !db.InTransaction();
    const QString file = db.DatabaseFile;
    // Read: several windows each on a connection of their own; otherwise on the caller's,
    // here, one window after another. The fits begin on the pool as the rows come.
    std::vector<QFuture<WindowRead>> reading;
    std::vector<WindowRead> read;
    if (ownConnections && windows.size() > 1) {
        for (const Settings& window : windows)
            reading.push_back(onPool([window, file] {
                RowReader reader(file);
                return readWindow(reader, window, file, true);
            }));
    } else {
        RowReader reader(db);
        for (const Settings& window : windows)
            read.push_back(readWindow(reader, window, file, ownConnections));
    }
    // Taken up in the windows' order; a stage this thread waits for that has not begun runs
    // here, so the load ends even while other work holds the whole pool. Each window is
    // composed once its icons are fitted: on the pool, unless the composition is large
    // enough to spread itself (which only work from outside the pool does).
    std::vector<QFuture<void>> composing;
    std::vector<size_t> spreading;
    for (size_t i = 0; i < windows.size(); ++i) {
        Result& r = results[i];
        WindowRead window = reading.empty() ? std::move(read[i]) : reading[i].takeResult();
        if (!window.error.isEmpty()) {
            r.error = window.error;
            continue;
        }
        assemble(std::move(window), r);
        if (!r.ok)
            continue;
        if (LauncherComposition::Spreads(r.items.size()))
            spreading.push_back(i);
        else
            composing.push_back(onPool([&window = windows[i], &r] { compose(window, r); }));
    }
    for (const size_t i : spreading)
        compose(windows[i], results[i]);
    for (QFuture<void>& c : composing)
        c.waitForFinished();
    return results;
}

} // namespace LauncherLoad
