#pragma once
// Driving modal dialogs from a test: the action runs on the dialog as soon
// as it is shown, while the code under test waits in the dialog's loop.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

// Runs `trigger`, which must show a modal widget of class Dialog; `action`
// runs on that widget once it is visible and must close it. Any further
// modal window (a question the dialog should not ask) is closed and fails
// the test.
template <class Dialog = QWidget>
void WithModal(std::function<void(Dialog&)> action, const std::function<void()>& trigger)
{
    bool fired = false;
    std::string unexpected;
    QPointer<QWidget> first;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible())
            return;
        if (fired) {
            if (modal != first) {
                unexpected = modal->metaObject()->className();
                if (auto* extra = qobject_cast<QDialog*>(modal))
                    extra->reject();
                else
                    modal->close();
            }
            return;
        }
        auto* dialog = qobject_cast<Dialog*>(modal);
        if (dialog == nullptr)
            return;
        fired = true;
        first = modal;
        action(*dialog);
    });
    poll.start();
    trigger();
    poll.stop();
    EXPECT_TRUE(fired) << "no modal dialog was shown";
    EXPECT_EQ(unexpected, "") << "a further window was shown";
}
