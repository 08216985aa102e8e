#pragma once
#include <QStringList>
#include <QTreeView>
#include <functional>

// The video list: with no row it shows a picture and "Drag&Drop your video here!" and a
// click on it asks for files; files dropped from a file manager are handed on in the order
// given; Delete removes the selected video.
class MovieListView : public QTreeView {
public:
    explicit MovieListView(QWidget* parent);

    std::function<void(const QStringList& paths)> onFilesDropped;
    std::function<void()> onEmptyClicked;
    std::function<void()> onDeletePressed;

    // The cursor follows whether the list is empty.
    void UpdateCursor();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool Empty() const;
};
