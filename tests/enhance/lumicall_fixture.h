#pragma once
// A temporary world for the enhancement front end's tests: the library's job
// fixture (folders, environment, the double) plus the program's settings at
// their defaults and scripted message boxes.

#include "lumiproc_test_support.h"

#include "enhance/enhancement_settings.h"
#include "platform/ui_services.h"

#include <QString>
#include <QStringList>
#include <memory>

class LumicallFixture : public lumiproc_test::JobTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // n copies of the shared ABIF sample in a folder of their own, named
    // t0.ab1 ... (skips the test when the sample is missing).
    QStringList traceFiles(int n, const QString& folder = QStringLiteral("batch"));
    // A double that offers each result delayMs after its upload; the
    // library's polls are shortened but not cut out, so it waits for them.
    lumiproc_test::EnhanceDouble& startSlowDouble(int delayMs, std::vector<std::string> options = {});
    // The option strings the double received with its uploads.
    QStringList uploadedOptions(const lumiproc_test::EnhanceDouble& service) const;
    // Waits (with events) until done() holds; false on giving up.
    template <class Predicate>
    bool waitFor(Predicate done, int seconds = 60);

    ScriptedUiServices m_ui;
    std::unique_ptr<ScopedUiServices> m_useUi;
};

// Whether the file is the double's enhanced form of a trace.
bool isEnhancedTrace(const QString& path);

#include <QTest>

template <class Predicate>
bool LumicallFixture::waitFor(Predicate done, int seconds)
{
    return QTest::qWaitFor(done, seconds * 1000);
}
