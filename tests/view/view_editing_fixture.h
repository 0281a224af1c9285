#pragma once
// A shown view over a small crafted trace, for the tests that edit through it.

#include "document/trace_file.h"
#include "platform/settings.h"
#include "view/trace_view.h"
#include "view_test_support.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// Ten bases 20 samples apart (peaks 10, 30, ... 190) in 400 samples, shown
// at one pixel per sample: window x and sample agree up to the +1 of the
// pointer rule.
class ViewEditingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plainViewSettings();
        view = std::make_unique<CTraceView>();
        view->setFrameControls(&panes, nullptr, nullptr);
        view->resize(400, 220);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        doc.AddView(view.get());
        doc.mutableRecord() = makeRecord("ACGTACGTAC", 10, 20, 400);
        view->OnInitialUpdate();
    }

    int letterRow() const { return view->basesRowTop() + 2; }
    QPoint onBase(int index) const { return {peak(index), letterRow()}; }
    int peak(int index) const { return doc.record().edited.positions.at(size_t(index)); }
    QByteArray letters() const
    {
        const auto& bases = doc.record().edited.bases;
        return QByteArray(reinterpret_cast<const char*>(bases.data()), qsizetype(bases.size()));
    }
    int64_t selected() const { return view->state().selectedBase; }
    void type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(view.get(), *c);
    }
    // Undoes everything, counting the steps.
    int undoAll()
    {
        int steps = 0;
        for (; doc.CanUndo(); ++steps)
            doc.Undo();
        return steps;
    }

    // The frame's status panes as the view fills them.
    struct Panes : StatusPanes {
        QString text[2];
        void setPaneText(int pane, const QString& value) override { text[pane] = value; }
    } panes;
    CTraceFile doc;
    std::unique_ptr<CTraceView> view;
};
