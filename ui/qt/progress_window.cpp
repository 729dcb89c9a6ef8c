#include "ui/qt/progress_window.h"

#include "ui/qt/dialog_placement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int BarSteps = 1000;

} // namespace

ProgressWindow::ProgressWindow(const QString& what, const QString& fileName, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), bar_(new QProgressBar)
{
    setObjectName("ProgressWindow");
    // The program's title, as on its other message windows.
    setWindowTitle(QApplication::applicationName());
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(what + "\n" + fileName);
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(360);
    label->setMaximumWidth(640);
    label->setWordWrap(true);
    layout->addWidget(label);
    // A screen reader names the window by its title; what it waits for is
    // its description, and the bar says what fills it.
    setAccessibleDescription(label->text());
    bar_->setAccessibleName(what);
    bar_->setRange(0, BarSteps);
    bar_->setTextVisible(false);
    layout->addWidget(bar_);
    PlaceDialog(*this, owner);
}

void ProgressWindow::ShowProgress(double done)
{
    if (done < 0) {
        bar_->setRange(0, 0);
        return;
    }
    bar_->setRange(0, BarSteps);
    bar_->setValue(static_cast<int>(std::min(done, 1.0) * BarSteps));
}

void ProgressWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
}
