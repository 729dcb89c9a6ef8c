#pragma once
// The modal window of a long Open or Save: what is being done, to which
// file, and a bar that fills with the share done (or moves to and fro while
// the share is not known). It cannot be closed or cancelled: the work it
// waits for replaces the text or the file in one step.

#include <QDialog>

class QProgressBar;

class ProgressWindow : public QDialog {
public:
    // Placed over `owner`, the window that was active.
    ProgressWindow(const QString& what, const QString& fileName, QWidget* owner);

    // `done` from 0 to 1; a negative value: share not known.
    void ShowProgress(double done);

protected:
    void reject() override {}
    void closeEvent(QCloseEvent* event) override;

private:
    QProgressBar* bar_;
};
