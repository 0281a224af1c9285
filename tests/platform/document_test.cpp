#include "platform/document.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

namespace {

class Hint : public CObject {
public:
    explicit Hint(int v) : value(v) {}
    int value;
};

// Records what it was told; an optional action runs inside each update.
class RecordingView : public CView {
public:
    explicit RecordingView(std::vector<std::pair<RecordingView*, int>>* log = nullptr) : m_log(log) {}

    void OnUpdate(CView* sender, const CObject* hint) override
    {
        lastSender = sender;
        const auto* h = dynamic_cast<const Hint*>(hint);
        if (m_log)
            m_log->push_back({this, h ? h->value : -1});
        ++updates;
        if (duringUpdate)
            duringUpdate();
    }

    CView* lastSender = nullptr;
    int updates = 0;
    std::function<void()> duringUpdate;

private:
    std::vector<std::pair<RecordingView*, int>>* m_log;
};

} // namespace

TEST(Document, UpdatesReachEveryViewButTheSenderInOrder)
{
    std::vector<std::pair<RecordingView*, int>> log;
    CDocument document;
    RecordingView a(&log), b(&log), c(&log);
    document.AddView(&a);
    document.AddView(&b);
    document.AddView(&c);
    document.AddView(&b); // already there: no second entry
    EXPECT_EQ(b.GetDocument(), &document);

    const Hint hint(7);
    document.UpdateAllViews(&b, &hint);
    const std::vector<std::pair<RecordingView*, int>> expected = {{&a, 7}, {&c, 7}};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(a.lastSender, &b);

    log.clear();
    c.OnInitialUpdate();
    EXPECT_EQ(log, (std::vector<std::pair<RecordingView*, int>>{{&c, -1}})) << "initial update: no hint";
}

TEST(Document, ViewsMayLeaveOrDieWhileUpdatesRun)
{
    CDocument document;
    RecordingView first;
    auto second = std::make_unique<RecordingView>();
    RecordingView third;
    document.AddView(&first);
    document.AddView(second.get());
    document.AddView(&third);
    // The first view's update destroys the second and detaches the third.
    first.duringUpdate = [&] {
        second.reset();
        document.RemoveView(&third);
    };
    document.UpdateAllViews(nullptr);
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(third.updates, 0);
    EXPECT_EQ(third.GetDocument(), nullptr);
    EXPECT_EQ(document.GetViews(), std::vector<CView*>{&first});
}

TEST(Document, AViewBelongsToOneDocumentAndOutlivesIt)
{
    RecordingView view;
    {
        CDocument one;
        CDocument two;
        one.AddView(&view);
        two.AddView(&view);
        EXPECT_TRUE(one.GetViews().empty());
        EXPECT_EQ(view.GetDocument(), &two);
    }
    EXPECT_EQ(view.GetDocument(), nullptr);
}

TEST(Document, PathGivesTheTitleAndTheModifiedFlagIsPlain)
{
    CDocument document;
    EXPECT_FALSE(document.IsModified());
    document.SetPathName(QStringLiteral("/data/runs/sample 1.ab1"));
    EXPECT_EQ(document.GetPathName(), QStringLiteral("/data/runs/sample 1.ab1"));
    EXPECT_EQ(document.GetTitle(), QStringLiteral("sample 1.ab1"));
    document.SetModifiedFlag();
    EXPECT_TRUE(document.IsModified());
    document.SetModifiedFlag(false);
    EXPECT_FALSE(document.IsModified());
}
