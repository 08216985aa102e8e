// The video list of the main window: rows drawn from the movies, add, delete, move, drop
// and file information.
#include "ui/wizard/RowTexts.h"
#include "ui/wizard/TfrmMain.h"

namespace {

// The one selected movie row, or -1.
int SelectedMovie(MainView& view) {
    // Only one selected movie row counts: several rows, or a detail row, give -1, and delete or
    // move then do nothing.
    const std::vector<ListRow> selected = view.SelectedRows();
    return selected.size() == 1 && selected.front().IsMovie() ? selected.front().movie : -1;
}

}  // namespace

void TfrmMain::AddFilesChosen() {
    const std::vector<std::wstring> files = view.ChooseVideoFiles();
    // A cancelled dialog gives no files and leaves burn-only mode as it was.
    if (files.empty()) return;
    SetBurnOnly(false);
    for (const std::wstring& file : files) vidorra.AddMovie(file);
}

void TfrmMain::FilesDropped(const std::vector<std::wstring>& paths) {
    if (paths.empty()) return;
    // Dropped videos are meant to be compiled, as added ones are: burn-only mode ends.
    SetBurnOnly(false);
    for (const std::wstring& path : paths) vidorra.AddMovie(path);
}

void TfrmMain::MovieAdded() {
    view.MovieRowAdded();
    const int last = RowCount() - 1;
    // The newest movie is taken to be the last row. A duration of zero or less marks a file that
    // could not be read; it stays in the list after the warning.
    if (last >= 0 && vidorra.GetMovie(last).GetDuration() <= 0) {
        view.MessageBox(L"Invalid video file format is not recognized by vidorra express.", L"Invalid video file format.",
                        MainView::Buttons::ok, MainView::Icon::error);
    }
}

void TfrmMain::DeleteChosen() {
    const int index = SelectedMovie(view);
    if (index < 0) return;
    if (vidorra.RemoveMovie(index)) view.MovieRowRemoved(index);
}

void TfrmMain::UpChosen() {
    const int index = SelectedMovie(view);
    // Row 0 cannot move up. The view's row moves only when the application object reports that the
    // move was made.
    if (index <= 0) return;
    if (vidorra.MoveMovie(index - 1, index)) view.MovieRowMoved(index, index - 1);
}

void TfrmMain::DownChosen() {
    const int index = SelectedMovie(view);
    // The last row cannot move down: with 3 rows, index 2 returns here.
    if (index < 0 || index >= RowCount() - 1) return;
    if (vidorra.MoveMovie(index + 1, index)) view.MovieRowMoved(index, index + 1);
}

void TfrmMain::EmptyVideoList() {
    vidorra.NewCompilation();
    view.MovieRowsCleared();
}

bool TfrmMain::FileInfoEnabled() { return !view.SelectedRows().empty(); }

void TfrmMain::FileInfoChosen() {
    std::vector<std::wstring> lines;
    for (const ListRow& row : view.SelectedRows()) {
        // Detail rows and indexes past the current movies are skipped; no dialog opens when
        // nothing is left.
        if (!row.IsMovie() || row.movie >= RowCount()) continue;
        const std::vector<std::wstring> movie = rows::InfoLines(vidorra.GetMovieFileName(row.movie), vidorra.GetMovie(row.movie));
        lines.insert(lines.end(), movie.begin(), movie.end());
    }
    if (!lines.empty()) view.ShowFileInfo(lines);
}

void TfrmMain::ListClicked() {
    if (RowCount() == 0) AddFilesChosen();
}

int TfrmMain::RowCount() const { return vidorra.MovieCount(); }

std::wstring TfrmMain::RowText(const ListRow& row) {
    // A row past the movies, for example one the view still asks for after a removal, gets an
    // empty text; a movie row shows its file name and a detail row shows that detail.
    if (row.movie < 0 || row.movie >= RowCount()) return L"";
    if (row.IsMovie()) return rows::MovieText(vidorra.GetMovieFileName(row.movie));
    return rows::DetailText(vidorra.GetMovie(row.movie), row.detail);
}

int TfrmMain::RowImage(const ListRow& row) {
    if (row.movie < 0 || row.movie >= RowCount()) return -1;
    return rows::Image(vidorra.GetMovie(row.movie), row.detail);
}
