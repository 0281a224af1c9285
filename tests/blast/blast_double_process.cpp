#include "blast_double_process.h"

#include <QFile>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

BlastDoubleProcess::BlastDoubleProcess(const QStringList& options)
{
    m_process.setProgram(u"python3"_s);
    m_process.setArguments(QStringList{QString::fromUtf8(TRACORA_BLAST_DOUBLE), u"--record"_s,
                                       m_folder.filePath(u"requests.jsonl"_s)} +
                           options);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    if (!m_process.waitForStarted(10000) || !m_process.waitForReadyRead(20000))
        return;
    const QByteArray line = m_process.readLine().trimmed();
    if (line.startsWith("PORT "))
        m_port = line.mid(5).toInt();
}

BlastDoubleProcess::~BlastDoubleProcess()
{
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
}

QString BlastDoubleProcess::url(const QString& answer, const QString& scheme) const
{
    return u"%1://127.0.0.1:%2/%3/Blast.cgi"_s.arg(scheme).arg(m_port).arg(answer);
}

std::vector<QJsonObject> BlastDoubleProcess::requests(const QString& pathPart) const
{
    std::vector<QJsonObject> found;
    QFile file(m_folder.filePath(u"requests.jsonl"_s));
    if (!file.open(QIODevice::ReadOnly))
        return found;
    while (!file.atEnd()) {
        const QJsonObject request = QJsonDocument::fromJson(file.readLine()).object();
        if (request.value(u"path"_s).toString().contains(pathPart))
            found.push_back(request);
    }
    return found;
}
