#pragma once
// "About Tracora...": a small modal box with the program icon, name and version.
//
// Use: showAboutBox(mainWindow);

#include <QString>
#include <memory>

class QDialog;
class QWidget;

inline const QString aboutTitle = QStringLiteral("About Tracora");
inline const QString aboutVersionText = QStringLiteral("Tracora 2.6.6");

// The box, not yet shown.
std::unique_ptr<QDialog> makeAboutBox(QWidget* parent);

// Shows the box and returns when the user closes it.
void showAboutBox(QWidget* parent);
