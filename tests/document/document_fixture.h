#pragma once
// Helpers for the document tests: a made-up trace, a snapshot of everything
// the editing operations may touch, a view that records its updates, and
// temporary copies of the shared traces.

#include "document/range.h"
#include "document/trace_file.h"
#include "formats/trace_record.h"
#include "platform/document.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

// n calls of varied letters and qualities with peaks 10 samples apart
// (first at 10), four channels of n * 10 + 20 samples, and an original call
// list three bases shorter; the record counts as read from ABIF.
TraceRecord madeUpRecord(int32_t n);

// What editing may change, compared as a whole.
struct RecordSnapshot {
    CBaseCalls edited;
    CBaseCalls original;
    int32_t leftTrim, rightTrim, leftVector, rightVector;
    bool reversed;
    std::vector<int32_t> firstChannel;
    uint8_t firstBase;

    explicit RecordSnapshot(const TraceRecord& record);
    bool operator==(const RecordSnapshot& other) const;
};
void PrintTo(const RecordSnapshot& snapshot, std::ostream* out);

class RecordingView : public CView {
public:
    struct Update {
        bool hasHint;
        CRange hint;
    };
    void OnUpdate(CView*, const CObject* hint) override;
    std::vector<Update> updates;
};

// The shared trace folder, or empty when it is missing.
QString sharedTracesDir();
#define SKIP_WITHOUT_SHARED_TRACES()                                                                      \
    do {                                                                                                  \
        if (sharedTracesDir().isEmpty())                                                                  \
            GTEST_SKIP() << "the shared trace folder " TRACORA_SHARED_TRACES " is missing";               \
    } while (0)

// Copies a shared trace into folder; returns the copy's path.
QString copySharedTrace(const QString& name, const QTemporaryDir& folder);
QByteArray fileBytes(const QString& path);
