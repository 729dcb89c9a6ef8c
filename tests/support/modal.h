#pragma once
// Driving modal dialogs from a test: the action runs on the dialog as soon
// as it is shown, while the code under test waits in the dialog's loop.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Runs `trigger`, which must show a modal widget of class Dialog; `action`
// runs on that widget once it is visible and must close it.
template <class Dialog = QWidget>
void WithModal(std::function<void(Dialog&)> action, const std::function<void()>& trigger)
{
    auto fired = std::make_shared<bool>(false);
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&poll, action, fired] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible())
            return;
        poll.stop();
        *fired = true;
        action(*dialog);
    });
    poll.start();
    trigger();
    poll.stop();
    EXPECT_TRUE(*fired) << "no modal dialog was shown";
}
