#pragma once
// The modal window of a long Open or Save: what is being done, to which
// file, and a bar that fills with the share done (or moves to and fro while
// the share is not known). It cannot be closed or cancelled: the work it
// waits for replaces the text or the file in one step.

#include "ui/modal_scope.h"

#include <QDialog>

class QLabel;
class QProgressBar;

class ProgressWindow : public QDialog {
public:
    ProgressWindow(const QString& what, const QString& fileName);

    // `done` from 0 to 1; a negative value: share not known.
    void ShowProgress(double done);

protected:
    void reject() override {}
    void closeEvent(QCloseEvent* event) override;

private:
    ModalScope scope_; // focus goes back where it was when the window closes
    QProgressBar* bar_;
};
