/*
 * Checks the help lookup, the shipped help pages, the About dialog and the drawn icons.
 * helpIndexPath must prefer help/index.html beside a given folder once that file exists. The
 * contents page in the resources must link to five pages, and each of them must be present. The
 * About box must be modal, show its text in a label named aboutText and close as accepted from its
 * Close button. Named toolbar icons must draw at 16 pixels, and an unknown name must give a null
 * icon.
 */
#include "app/about_box.h"
#include "app/help.h"
#include "app/program_icon.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Help, ContentsPageBesideTheProgramComesFirst)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("help")));
    const QString page = folder.filePath(QStringLiteral("help/index.html"));
    // The help folder already exists here, but without the page itself the folder's page is not
    // chosen.
    EXPECT_NE(helpIndexPath(folder.path()), page);
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // An empty file is enough; only its existence counts.
    file.close();
    EXPECT_EQ(helpIndexPath(folder.path()), page);
}

TEST(Help, EveryPageLinkedFromTheContentsExists)
{
    const QDir help(QStringLiteral(TRACORA_RESOURCES "/help"));
    QFile index(help.filePath(QStringLiteral("index.html")));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(index.readAll());
    for (const QString& page : {QStringLiteral("getting-started.html"), QStringLiteral("menus.html"),
                                QStringLiteral("command-line.html"), QStringLiteral("keyboard-mouse.html"),
                                QStringLiteral("file-formats.html")}) {
        EXPECT_TRUE(text.contains(QStringLiteral("href=\"%1\"").arg(page))) << qPrintable(page);
        EXPECT_TRUE(help.exists(page)) << qPrintable(page);
    }
}

TEST(AboutBox, ShowsTitleVersionAndCloseButton)
{
    const std::unique_ptr<QDialog> box = makeAboutBox(nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("About Tracora"));
    EXPECT_TRUE(box->isModal());
    const QLabel* text = box->findChild<QLabel*>(QStringLiteral("aboutText"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text().contains(QStringLiteral("Tracora 2.6.6")));
    QPushButton* close = nullptr;
    for (QPushButton* button : box->findChildren<QPushButton*>()) {
        // The ampersand marks the mnemonic, so the match is on the text as stored, not as shown.
        if (button->text() == QStringLiteral("&Close"))
            close = button;
    }
    ASSERT_NE(close, nullptr);
    box->show();
    // Closing through this button must accept the dialog, not reject it.
    close->click();
    EXPECT_EQ(box->result(), QDialog::Accepted);
    EXPECT_FALSE(box->isVisible());
}

TEST(Icons, ProgramAndToolbarIconsDraw)
{
    for (const char* name : {"open", "save", "export", "print", "next-n", "find", "reverse-complement", "enhance"}) {
        const QIcon icon = toolbarIcon(QLatin1String(name));
        EXPECT_FALSE(icon.pixmap(16, 16).isNull()) << name;
    }
    EXPECT_FALSE(programIcon().pixmap(48, 48).isNull());
    EXPECT_TRUE(toolbarIcon(QStringLiteral("no-such-icon")).isNull());
}
