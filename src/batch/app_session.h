#pragma once
// The program's start and end around whatever it runs (a batch, --render,
// the windows): the letter tables and search scores are built, then the
// genetic codes, the settings and the vector library loaded, in that order;
// at the end the settings and the library are written back as the kind of
// session asks.

#include "platform/profile_store.h"
#include "platform/settings.h"

#include <QStringList>
#include <memory>

class QTemporaryDir;

enum class SessionKind {
    // The windowed program: everything is written back at the end.
    window,
    // A batch without a window: written back too, but the first-run duties
    // (file associations) and the window size that needs a desktop to work
    // out are left as the next window start expects them.
    batch,
    // Reads the user's settings and never changes them (--render): the
    // store is a copy, and nothing is written at the end.
    readOnly,
};

class AppSession {
public:
    // The environment gives what defaults depend on (the desktop's work
    // area for the window size); the genetic code count is filled in here.
    explicit AppSession(SessionKind kind, SettingsEnvironment environment = {});
    // Ends the session (see end()) if the caller has not; a failure to
    // write is not reported then.
    ~AppSession();
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    // The load found the first run after installation ("Setup3").
    bool firstRun() const { return m_firstRun; }
    // The settings store, for values kept beside the settings (the recent
    // files); null when a read-only session found nowhere to copy it.
    CProfileStore* store() const { return m_store.get(); }

    // Writes the settings and the vector library back (a read-only session
    // writes nothing). Returns false when the settings file could not be
    // written. Only the first call does anything.
    [[nodiscard]] bool end();

private:
    bool keepWindowlessValues();

    SessionKind m_kind;
    std::unique_ptr<QTemporaryDir> m_copyFolder; // readOnly: holds the copy of the store
    std::unique_ptr<CProfileStore> m_store;
    QStringList m_unsizedGeometry; // batch: window sizes the store did not hold
    bool m_firstRun = false;
    bool m_ended = false;
};
