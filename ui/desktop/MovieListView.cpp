/*
 * Shows the video list as a headerless single-selection tree. While its model has no rows, it
 * paints a picture and a drop prompt instead of the tree, and a left click becomes onEmptyClicked.
 * The Delete key and drops of local files go to onDeletePressed and onFilesDropped, each only when
 * that callback is set; all other events reach QTreeView. Empty() is the one test all of this
 * shares, and the cursor changes only when UpdateCursor is called.
 */
#include "ui/desktop/MovieListView.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include "ui/Pictures.h"
#include "ui/WindowFont.h"

MovieListView::MovieListView(QWidget* parent) : QTreeView(parent) {
    setHeaderHidden(true);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(18, 18));
    // Drops land on the viewport, the widget under the cursor.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

// Having no model counts as empty too, so the prompt shows before any model is set; only top-level
// rows are counted.
bool MovieListView::Empty() const { return !model() || model()->rowCount() == 0; }

void MovieListView::UpdateCursor() {
    if (Empty()) {
        viewport()->setCursor(Qt::PointingHandCursor);
    } else {
        viewport()->unsetCursor();
    }
}

void MovieListView::paintEvent(QPaintEvent* event) {
    if (!Empty()) {
        QTreeView::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    const QRect area = viewport()->rect();
    painter.fillRect(area, palette().color(QPalette::Base));
    QFont bold = WindowFont();
    bold.setBold(true);
    bold.setPixelSize(13);  // 10 point
    painter.setFont(bold);
    const QString text = QStringLiteral("Drag&Drop your video here!");
    const QSize textSize = painter.fontMetrics().size(Qt::TextSingleLine, text);
    // Centres the 100-pixel picture and the text line below it: a 300-high viewport with 16-pixel
    // text gives top 92, so the text starts at 192.
    const int top = (area.height() - textSize.height() - 100) / 2;
    painter.drawPixmap((area.width() - 100) / 2, top, pictures::Picture(QStringLiteral("drop_here"), devicePixelRatioF()));
    painter.setPen(QColor(83, 85, 87));
    painter.drawText(QRect(0, top + 100, area.width(), textSize.height()), Qt::AlignHCenter | Qt::AlignTop, text);
}

void MovieListView::mousePressEvent(QMouseEvent* event) {
    if (Empty() && event->button() == Qt::LeftButton && onEmptyClicked) {
        onEmptyClicked();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void MovieListView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && onDeletePressed) {
        onDeletePressed();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void MovieListView::dragEnterEvent(QDragEnterEvent* event) { event->acceptProposedAction(); }

void MovieListView::dragMoveEvent(QDragMoveEvent* event) { event->acceptProposedAction(); }

void MovieListView::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    // The drop is accepted even when no local file came, so the drag ends normally; non-local URLs
    // are left out without notice.
    event->acceptProposedAction();
    if (!paths.isEmpty() && onFilesDropped) onFilesDropped(paths);
}
