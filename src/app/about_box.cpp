#include "about_box.h"

#include "program_icon.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

std::unique_ptr<QDialog> makeAboutBox(QWidget* parent)
{
    auto box = std::make_unique<QDialog>(parent);
    box->setWindowTitle(aboutTitle);
    box->setModal(true);

    auto* icon = new QLabel;
    icon->setPixmap(programIcon().pixmap(48, 48));
    auto* text = new QLabel(QStringLiteral("<b>%1</b><br>View and edit DNA sequencing chromatograms.")
                                .arg(aboutVersionText.toHtmlEscaped()));
    text->setObjectName(QStringLiteral("aboutText"));

    auto* buttons = new QDialogButtonBox;
    QPushButton* close = buttons->addButton(QStringLiteral("&Close"), QDialogButtonBox::AcceptRole);
    close->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, box.get(), &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    auto* layout = new QVBoxLayout(box.get());
    layout->addLayout(row);
    layout->addWidget(buttons);
    return box;
}

void showAboutBox(QWidget* parent)
{
    makeAboutBox(parent)->exec();
}
