#pragma once
// "Proxy Options": the proxy server and port, and the user name and
// password for it. Works on a copy; after "Save" the caller stores
// settings() in the application's record.

#include "proxy_settings.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class CProxySettingsDlg : public QDialog {
public:
    CProxySettingsDlg(QWidget* parent, const ProxySettings& settings);

    const ProxySettings& settings() const { return m_settings; }

    QLineEdit* serverEdit() const { return m_server; }
    QLineEdit* portEdit() const { return m_port; }
    QLineEdit* userEdit() const { return m_user; }
    QLineEdit* passwordEdit() const { return m_password; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* clearButton() const { return m_clear; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void makeControls();
    void layOut();
    void showSettings();
    void splitServerBox();
    void save();
    void clear();

    ProxySettings m_settings;
    QLineEdit* m_server = nullptr;
    QLineEdit* m_port = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_clear = nullptr;
};

// "host:3128" as the host and the port; a text without a trailing colon and
// digits comes back whole with no port. Leading and trailing blanks go.
struct ServerAndPort {
    QString server;
    QString port; // the digits, empty when there were none
};
ServerAndPort splitServerText(const QString& text);
