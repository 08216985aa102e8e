/*
 * Puts two Qt item models over the wizard's state. MovieListModel is a two-level tree: each
 * top-level row is a movie and its children are the detail rows, and a child's internal id records
 * which movie it belongs to. MessageLinesModel is a flat list over logic.messageLines. Neither
 * model copies any data. Each keeps only a row count and asks TfrmMain for text and pictures when
 * a view paints, so the window must call the matching notifier each time the logic changes its
 * list.
 */
#include "ui/desktop/ListModels.h"

#include "platform/TextCodec.h"
#include "ui/Pictures.h"
#include "ui/wizard/RowTexts.h"
#include "ui/wizard/TfrmMain.h"

namespace {

// Top-level rows carry no id; a detail row carries its movie's index + 1.
constexpr quintptr kTopLevel = 0;

// Wide text becomes bytes through platform::Narrow and is then read as UTF-8.
QString Shown(const std::wstring& text) { return QString::fromUtf8(platform::Narrow(text)); }

}  // namespace

MovieListModel::MovieListModel(TfrmMain& wizard, QObject* parent) : QAbstractItemModel(parent), logic(wizard) {
    // The same picture on a selected row: the toolkit would tint it into the highlight.
    for (const QPixmap& picture : pictures::ImageList(QStringLiteral("list_icons"), 18)) {
        QIcon icon;
        icon.addPixmap(picture, QIcon::Normal);
        icon.addPixmap(picture, QIcon::Selected);
        images.push_back(icon);
    }
}

void MovieListModel::RowAdded() {
    // Inserting at position rows appends one row at the end. The begin call comes before the count
    // changes, so views see the old count until endInsertRows.
    beginInsertRows({}, rows, rows);
    ++rows;
    endInsertRows();
}

void MovieListModel::RowRemoved(int index) {
    if (index < 0 || index >= rows) return;
    // Detail rows carry their movie's index: every row after it changes its children's ids.
    beginResetModel();
    --rows;
    endResetModel();
}

void MovieListModel::RowMoved(int from, int to) {
    // Out-of-range or equal positions change nothing. Otherwise the whole model resets, because
    // detail rows under every movie between the two positions change their parent ids.
    if (from < 0 || to < 0 || from >= rows || to >= rows || from == to) return;
    beginResetModel();
    endResetModel();
}

void MovieListModel::Cleared() {
    beginResetModel();
    rows = 0;
    endResetModel();
}

QModelIndex MovieListModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) return {};
    // A top-level row gets id 0. A row past the count gives an invalid index.
    if (!parent.isValid()) return row < rows ? createIndex(row, 0, kTopLevel) : QModelIndex();
    // Only top-level rows have children, and detail rows have none. For example, detail row 3 of
    // movie 2 gets id 3, so id 0 can only ever mean top level.
    if (parent.internalId() != kTopLevel || row >= rows::kDetailRows) return {};
    return createIndex(row, 0, static_cast<quintptr>(parent.row() + 1));
}

QModelIndex MovieListModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == kTopLevel) return {};
    // The movie's row is recovered as id minus 1: id 3 gives top-level row 2.
    return createIndex(static_cast<int>(child.internalId() - 1), 0, kTopLevel);
}

int MovieListModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return rows;
    return parent.internalId() == kTopLevel ? rows::kDetailRows : 0;
}

QVariant MovieListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // ListRow pairs a movie with a detail row, and -1 stands for the movie's own row.
    const ListRow row =
        index.internalId() == kTopLevel ? ListRow{index.row(), -1} : ListRow{static_cast<int>(index.internalId() - 1), index.row()};
    if (role == Qt::DisplayRole) return Shown(logic.RowText(row));
    if (role == Qt::DecorationRole) {
        const int image = logic.RowImage(row);
        // An image number outside the icon list, or a negative one, gives no decoration.
        if (image >= 0 && image < images.size()) return images[image];
    }
    return {};
}

void MessageLinesModel::LineAdded() {
    beginInsertRows({}, rows, rows);
    ++rows;
    endInsertRows();
}

void MessageLinesModel::Cleared() {
    beginResetModel();
    rows = 0;
    endResetModel();
}

QVariant MessageLinesModel::data(const QModelIndex& index, int role) const {
    // Rows past the end of messageLines give nothing. This covers a count that has run ahead of
    // the lines.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= static_cast<int>(logic.messageLines.size())) return {};
    return Shown(logic.messageLines[static_cast<size_t>(index.row())]);
}
