#pragma once
// What the export and batch tests of the window share: a window with a copy
// of a shared trace, settings and export choices put back afterwards, and
// input to the file dialogs as a user gives it (a typed name, the accept
// button).

#include "app/export_session.h"
#include "app/main_frame.h"
#include "app/tracora_app.h"

#include "../view/modal_dialogs.h"

#include "analysis/genetic_code_list.h"
#include "platform/settings.h"
#include "platform/ui/command_binder.h"
#include "platform/ui_services.h"
#include "support/shared_traces.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

class ExportWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_SHARED_TRACES();
        ASSERT_TRUE(dir.isValid());
        setApplicationGeneticCodes(loadGeneticCodes({QStringLiteral(TRACORA_RESOURCES)}));
        ResetSettings();
        exportSession() = ExportSession{};
        app = std::make_unique<CTracoraApp>();
    }
    void TearDown() override
    {
        for (CMainFrame* frame : std::vector<CMainFrame*>(CMainFrame::windows()))
            delete frame;
        app.reset();
        exportSession() = ExportSession{};
    }
    // A writable copy of a shared trace in the test's folder.
    QString copy(const QString& shared, const QString& as)
    {
        return copySharedTrace(shared, dir.filePath(as));
    }
    CMainFrame* openCopy(const QString& shared, const QString& as)
    {
        return app->OpenDocumentWindow(copy(shared, as), false, true, nullptr);
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    ScriptedUiServices ui;
    ScopedUiServices useScripted{ui};
    std::unique_ptr<CTracoraApp> app;
};

// Puts names into the dialog's file name box as a user writes them: one
// name plainly, several each in quotes. (Set at once rather than typed key
// by key: typing opens the completion list, which takes the next click.)
inline void typeFileNames(QFileDialog& dialog, const QStringList& names)
{
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    const QString text = names.size() == 1 ? names.front()
                                           : QLatin1Char('"') + names.join(QStringLiteral("\" \"")) + QLatin1Char('"');
    edit->setText(text);
}

// The Open, Save (or relabelled) button of a file dialog.
inline QPushButton* acceptButton(QFileDialog& dialog)
{
    auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (!box)
        return nullptr;
    return box->button(dialog.acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                      : QDialogButtonBox::Open);
}

inline void clickAccept(QFileDialog& dialog)
{
    QPushButton* button = acceptButton(dialog);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Clicks the accept button where the dialog must then close; a dialog left
// open is a failure, and is closed so that the test goes on.
inline void acceptOrFail(QFileDialog& dialog)
{
    clickAccept(dialog);
    if (dialog.isVisible()) {
        ADD_FAILURE() << "the dialog did not accept";
        dialog.reject();
    }
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
