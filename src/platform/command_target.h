#pragma once
// Commands: every menu entry, accelerator and toolbar button is a command
// number. Objects that act on commands (view, document, main window,
// application) are command targets, each with a table of the commands its
// class handles: a handler that runs the command and an update handler that
// says whether its entry is enabled, checked and what it reads. A command is
// offered to the targets along a route, and the first that has an entry for
// it takes it, so a view's handler hides the document's and the
// application's handler of the same number.
//
// QtCore only, so that the document layer can declare its own tables.

#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <vector>

// The state of one command's menu entry or button while its update handler
// fills it in.
class CCmdUI {
public:
    explicit CCmdUI(int id) : m_id(id) {}

    int id() const { return m_id; }
    void Enable(bool on = true);
    void SetCheck(bool on = true) { m_checked = on; }
    void SetText(const QString& text) { m_text = text; }

    bool enabled() const { return m_enabled; }
    // Whether an update handler decided the enabling.
    bool enableSet() const { return m_enableSet; }
    bool checked() const { return m_checked; }
    // The text an update handler gave; none: keep the entry's own.
    const std::optional<QString>& text() const { return m_text; }

private:
    int m_id;
    bool m_enabled = false;
    bool m_enableSet = false;
    bool m_checked = false;
    std::optional<QString> m_text;
};

// What a target is asked to do with a command.
enum class CommandCode {
    run,    // run its handler
    update, // call its update handler with the CCmdUI
    probe,  // only say whether it has a handler
};

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;
    // True when this target has an entry of the kind asked (and ran it).
    // Derived classes dispatch through their own table first, then pass on
    // to their base class.
    virtual bool OnCmdMsg(int id, CommandCode code, CCmdUI* ui);
};

// The command table of class T: entries added once, in a function-local
// static of T's OnCmdMsg.
template <class T>
class CommandMap {
public:
    using Handler = void (T::*)();
    using RangeHandler = void (T::*)(int id);
    using UpdateHandler = void (T::*)(CCmdUI& ui);

    CommandMap& on(int id, Handler handler, UpdateHandler update = nullptr)
    {
        m_entries.push_back({id, id, [handler](T& t, int) { (t.*handler)(); }, update});
        return *this;
    }
    // One handler for the commands first..last, given the number it runs for.
    CommandMap& onRange(int first, int last, RangeHandler handler, UpdateHandler update = nullptr)
    {
        m_entries.push_back({first, last, [handler](T& t, int id) { (t.*handler)(id); }, update});
        return *this;
    }
    // An update handler alone: this class decides the enabling of a
    // command that a target further along the route runs.
    CommandMap& onUpdate(int id, UpdateHandler update)
    {
        m_entries.push_back({id, id, nullptr, update});
        return *this;
    }

    bool dispatch(T& target, int id, CommandCode code, CCmdUI* ui) const
    {
        for (const Entry& entry : m_entries) {
            if (id < entry.first || id > entry.last)
                continue;
            if (code == CommandCode::update) {
                if (!entry.update || !ui)
                    continue;
                (target.*entry.update)(*ui);
                return true;
            }
            if (!entry.handler)
                continue;
            if (code == CommandCode::run)
                entry.handler(target, id);
            return true;
        }
        return false;
    }

private:
    struct Entry {
        int first;
        int last;
        std::function<void(T&, int)> handler;
        UpdateHandler update;
    };
    std::vector<Entry> m_entries;
};

// The targets a window offers its commands to, in order; null entries
// (no view, no document) are passed over.
using CommandRoute = std::vector<CCmdTarget*>;

// Runs the command at the first target that handles it; false when none does.
bool runCommand(std::span<CCmdTarget* const> route, int id);
// The state of the command's entry: the first update handler along the
// route decides; where none decides the enabling, the entry is enabled
// exactly when some target can run the command.
CCmdUI updateCommand(std::span<CCmdTarget* const> route, int id);
