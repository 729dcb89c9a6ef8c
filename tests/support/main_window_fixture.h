/*
 * Each test gets a new TApplication whose handler records error messages, with Form1 created,
 * shown and active before the test body runs. TearDown destroys the application, sets Form1 to
 * null and restores the working folder, so no test sees another's state.
 */
#pragma once
// A fresh application with the real main window for each test. Errors that
// would reach the error box are collected in `shownErrors` instead.

#include "editor/form1.h"
#include "vcl/application.h"
#include "vcl/exceptions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        workingFolder = QDir::currentPath();
        application = std::make_unique<TApplication>();
        // The handler rethrows to read the message; only Exception is caught, so other exception
        // types leave the handler uncaught.
        application->SetExceptionHandler([this](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const Exception& e) {
                shownErrors.push_back(e.Message());
            }
        });
        application->CreateForm(Form1);
        Form1->ShowAs(wsNormal);
        // A window that is not yet active would not receive the keys a test sends.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1->Window()));
    }

    void TearDown() override
    {
        application.reset();
        Form1 = nullptr;
        // A test may change the working folder; restoring it here keeps that change out of the
        // next test.
        QDir::setCurrent(workingFolder);
    }

    std::string PathIn(const std::string& name) const { return folder.filePath(QString::fromStdString(name)).toStdString(); }

    QTemporaryDir folder;
    QString workingFolder;
    std::unique_ptr<TApplication> application;
    std::vector<std::string> shownErrors;
};
