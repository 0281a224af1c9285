#include "lumicall_fixture.h"

#include "enhance/proxy_settings.h"

#include <QDir>
#include <QFile>

namespace {
const QByteArray enhancedMark = QByteArrayLiteral("\nLUMICALL-DOUBLE-ENHANCED\n");
}

void LumicallFixture::SetUp()
{
    JobTest::SetUp();
    enhancementSettings() = EnhancementSettings {};
    // The account code is the installation's: the program reads it from its
    // settings, the library finds the account's hosts in its own file.
    const QString accountCode = QString::fromLatin1(lumiproc_test::kAccountCode);
    setLumicallSite({accountCode, {}, {}});
    lumiproc_test::writeFile(root() + "/config/Ornivale/Tracora.conf",
                             "[Settings]\nLumicall%20account%20code=" + accountCode.toStdString() + "\n");
    m_useUi = std::make_unique<ScopedUiServices>(m_ui);
}

void LumicallFixture::TearDown()
{
    m_useUi.reset();
    enhancementSettings() = EnhancementSettings {};
    setLumicallSite({});
    JobTest::TearDown();
}

QStringList LumicallFixture::traceFiles(int n, const QString& folder)
{
    const QString source = QStringLiteral(TRACORA_SHARED_TRACES "/310.ab1");
    const QString target = QString::fromStdString(root()) + QLatin1Char('/') + folder;
    QDir().mkpath(target);
    QStringList files;
    for (int i = 0; i < n && QFile::exists(source); ++i) {
        const QString path = target + QStringLiteral("/t%1.ab1").arg(i);
        QFile::copy(source, path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        files << path;
    }
    return files;
}

lumiproc_test::EnhanceDouble& LumicallFixture::startSlowDouble(int delayMs, std::vector<std::string> options)
{
    m_env.push_back(std::make_unique<lumiproc_test::ScopedEnv>("LUMIPROC_PAUSE_PERCENT", "20"));
    options.push_back("--delay-ms");
    options.push_back(std::to_string(delayMs));
    return startDouble(std::move(options));
}

QStringList LumicallFixture::uploadedOptions(const lumiproc_test::EnhanceDouble& service) const
{
    QStringList options;
    for (const lumiproc_test::DoubleRequest& request : service.requests())
        if (request.method == "PUT")
            options << QString::fromStdString(request.options);
    return options;
}

bool isEnhancedTrace(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll().endsWith(enhancedMark);
}
