#include "app_session.h"

#include "analysis/genetic_code_list.h"
#include "analysis/score_matrix.h"
#include "analysis/vector_settings.h"
#include "formats/letters.h"
#include "platform/settings.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {
const QStringList windowGeometry = {QStringLiteral("winsizeX"), QStringLiteral("winsizeY")};

// The tables are built on first use; using them here builds them before
// anything else runs, in start-up order.
void buildTables()
{
    upperCaseTable();
    complementTable();
    scoreMatrix();
}

// A read-only session works on a copy: loading writes to its store (a
// first run marks itself as seen at once).
QString copyOfStore(const QString& profile, QTemporaryDir& folder)
{
    const QString copy = folder.filePath(QStringLiteral("Tracora.conf"));
    if (QFileInfo::exists(profile))
        QFile::copy(profile, copy);
    return copy;
}

} // namespace

AppSession::AppSession(SessionKind kind, SettingsEnvironment environment) : m_kind(kind)
{
    buildTables();
    setApplicationGeneticCodes(loadGeneticCodes());
    // The library is loaded as the last part of the settings and saved with them.
    registerVectorLibrarySettings();

    environment.geneticCodeCount = applicationGeneticCodes().size();
    QString profile = CProfileStore::defaultPath();
    if (kind == SessionKind::readOnly) {
        m_copyFolder = std::make_unique<QTemporaryDir>();
        if (!m_copyFolder->isValid()) {
            ResetSettings(environment); // nowhere to copy to: the defaults, and the user's file untouched
            return;
        }
        profile = copyOfStore(profile, *m_copyFolder);
    }
    m_store = std::make_unique<CProfileStore>(profile);
    if (kind == SessionKind::batch) {
        for (const QString& name : windowGeometry)
            if (!m_store->contains(settingsSection, name))
                m_unsizedGeometry << name;
    }
    m_firstRun = LoadSettings(*m_store, environment);
}

AppSession::~AppSession()
{
    [[maybe_unused]] const bool written = end();
}

bool AppSession::end()
{
    if (m_ended || m_kind == SessionKind::readOnly) {
        m_ended = true;
        return true;
    }
    m_ended = true;
    SaveSettings(*m_store);
    bool written = m_store->flush();
    if (m_kind == SessionKind::batch)
        written = keepWindowlessValues() && written;
    return written;
}

// What a window start does on a first run, and the window size it works out
// from the desktop, stay to be done by the next one.
bool AppSession::keepWindowlessValues()
{
    if (m_firstRun)
        m_store->WriteProfileInt(settingsSection, QStringLiteral("Setup3"), settings::setup3);
    for (const QString& name : m_unsizedGeometry)
        m_store->remove(settingsSection, name);
    return m_store->flush();
}
