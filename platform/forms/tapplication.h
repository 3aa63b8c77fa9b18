// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QPointer>

#include <exception>
#include <functional>

class TForm;

// The title an application gets from its executable's file name: without its
// folder and from its first "." on, lower case after its first character.
QString ApplicationTitle(const QString &executable);

// The application object: brings the platform up, creates the windows and
// runs the message loop until the main window closes.
class TApplication : public QApplication
{
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);

    // Runs the initialisation hook, when one is set.
    void Initialize();

    // Makes a window of class Form, owned by the application, and builds it;
    // reference is set before the building starts and reset if it fails.
    // The first window made is the main window.
    template <typename Form> void CreateForm(Form *&reference)
    {
        reference = new Form;
        try {
            reference->Build();
        } catch (...) {
            delete reference;
            reference = nullptr;
            throw;
        }
        if (!mainForm_)
            mainForm_ = reference;
    }

    // Shows the main window and delivers events until it closes.
    int Run();

    QString Title() const { return ApplicationTitle(applicationFilePath()); }

    // Tells the user of an exception that escaped an event handler.
    void ShowException(const std::exception &exception) const;

    bool notify(QObject *receiver, QEvent *event) override;

    std::function<void()> InitProc;

private:
    QPointer<TForm> mainForm_;
};
