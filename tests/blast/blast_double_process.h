#pragma once
// The stand-in BLAST service (tools/blast_double) run for a test: started
// on a free port of 127.0.0.1, stopped by closing its input. What it
// answers is chosen by the address, so one double serves every case.

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

class BlastDoubleProcess {
public:
    // options: further switches of the double, such as its TLS certificate.
    explicit BlastDoubleProcess(const QStringList& options = {});
    ~BlastDoubleProcess();
    BlastDoubleProcess(const BlastDoubleProcess&) = delete;
    BlastDoubleProcess& operator=(const BlastDoubleProcess&) = delete;

    bool started() const { return m_port > 0; }
    // "http://127.0.0.1:<port>/<answer>/Blast.cgi"; answer is the kind with
    // its argument and any tag that tells one test's requests from another's.
    QString url(const QString& answer, const QString& scheme = QStringLiteral("http")) const;
    // The requests whose path holds pathPart, in the order they came.
    std::vector<QJsonObject> requests(const QString& pathPart) const;

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    int m_port = 0;
};
