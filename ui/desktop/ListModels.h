#pragma once
#include <QAbstractItemModel>
#include <QIcon>
#include <QVector>

class TfrmMain;

// The video list's rows, drawn from the wizard's movies: one row per movie, each with four
// detail rows. The model keeps its own count of rows and changes it only with the matching
// notification, so the views never see a count that disagrees with what they were told.
class MovieListModel : public QAbstractItemModel {
public:
    MovieListModel(TfrmMain& logic, QObject* parent);

    void RowAdded();
    void RowRemoved(int index);
    void RowMoved(int from, int to);
    void Cleared();

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override { return parent.column() > 0 ? 0 : 1; }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    TfrmMain& logic;
    int rows = 0;
    QVector<QIcon> images;
};

// The working page's message view: one row per line of the wizard's message lines.
class MessageLinesModel : public QAbstractListModel {
public:
    MessageLinesModel(TfrmMain& wizard, QObject* parent) : QAbstractListModel(parent), logic(wizard) {}

    void LineAdded();
    void Cleared();
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows; }
    QVariant data(const QModelIndex& index, int role) const override;

private:
    TfrmMain& logic;
    int rows = 0;
};
