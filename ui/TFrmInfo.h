#pragma once
#include <QPlainTextEdit>
#include <QPushButton>
#include <string>
#include <vector>

#include "components/TVistaFrame.h"
#include "ui/ThemedDialog.h"

// The file-information dialog: what the probe read from each selected video.
class TFrmInfo : public ThemedDialog {
public:
    explicit TFrmInfo(QWidget* parent);

    void SetLines(const std::vector<std::wstring>& lines);
    int Execute() { return RunModal(); }
    // Called when the main window is first activated.
    void FirstActivation();

    TVistaFrame* VistaFrame;
    QPlainTextEdit* m_fileinfo;
    QPushButton* bt_OK;
};
