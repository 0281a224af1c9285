/*
 * Turns the flat menu table into a menu bar and keeps every command's QAction in a map by command
 * number, which later calls use to rename the recent-file entries and to give the view its own
 * keys. MenuBuilder walks the table once, keeping a stack of the menus opened by submenu entries
 * and not yet closed by end entries, and puts each command into the innermost one.
 */
#include "main_menu.h"

#include "menu_table.h"

#include "analysis/genetic_code_list.h"
#include "platform/command_ids.h"
#include "platform/ui/command_binder.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <vector>

namespace {

// The recent-file command numbers form an inclusive range, hence the +1: one slot per number.
constexpr int kRecentFileCount = ID_FILE_MRU_LAST - ID_FILE_MRU_FIRST + 1;

// Null slots of the three-key array are skipped; PortableText reads "Ctrl+Z" the same way whatever
// the locale.
QList<QKeySequence> keysOf(const MenuItem& item)
{
    QList<QKeySequence> keys;
    for (const char* key : item.accelerators) {
        if (key)
            keys.push_back(QKeySequence(QString::fromUtf8(key), QKeySequence::PortableText));
    }
    return keys;
}

class MenuBuilder {
public:
    MenuBuilder(QMainWindow& window, CommandBinder& binder, const CGeneticCodeList& codes)
        : m_window(window), m_binder(binder), m_codes(codes)
    {
        // Parented to the window at once; setMenuBar in build installs it only after every menu is
        // filled.
        m_result.bar = new QMenuBar(&window);
    }

    MainMenu build()
    {
        for (const MenuItem& item : menuTable())
            add(item);
        m_window.setMenuBar(m_result.bar);
        return m_result;
    }

private:
    void add(const MenuItem& item)
    {
        switch (item.kind) {
        case MenuItemKind::submenu:
            openMenu(QString::fromUtf8(item.text));
            return;
        case MenuItemKind::end:
            // An end with no menu open, or a separator outside any menu, is ignored rather than
            // touching an empty stack.
            if (!m_open.empty())
                m_open.pop_back();
            return;
        case MenuItemKind::separator:
            if (!m_open.empty())
                m_open.back()->addSeparator();
            return;
        case MenuItemKind::command:
            addCommand(item.id, QString::fromUtf8(item.text), keysOf(item));
            return;
        case MenuItemKind::recentFiles:
            addRecentFiles(QString::fromUtf8(item.text));
            return;
        case MenuItemKind::geneticCodes:
            addGeneticCodes();
            return;
        }
    }

    void openMenu(const QString& title)
    {
        // A submenu at top level goes onto the bar, otherwise it nests in the innermost open menu.
        QMenu* menu = m_open.empty() ? m_result.bar->addMenu(title) : m_open.back()->addMenu(title);
        m_binder.bindMenu(menu);
        m_open.push_back(menu);
    }

    QAction* addCommand(int id, const QString& text, const QList<QKeySequence>& keys = {})
    {
        QAction* action = makeCommandAction(id, text, &m_window);
        action->setShortcuts(keys);
        // Added to the window as well, so its keys work with the menu closed.
        m_window.addAction(action);
        if (!m_open.empty())
            m_open.back()->addAction(action);
        m_binder.bind(action);
        // A second entry with the same number replaces the first in the map, while the earlier
        // action stays in its menu.
        m_result.actions[id] = action;
        return action;
    }

    void addRecentFiles(const QString& placeholder)
    {
        // Every slot exists from the start with the placeholder text and only the first is shown;
        // showRecentFiles later renames and unhides them.
        for (int i = 0; i < kRecentFileCount; ++i)
            addCommand(recentFileCommand(i), placeholder)->setVisible(i == 0);
    }

    void addGeneticCodes()
    {
        for (int k = 0; k < m_codes.size(); ++k) {
            const int id = geneticCodeCommand(k);
            // A negative number means codes from k on have no command number left, so they get no
            // entry.
            if (id < 0)
                break;
            addCommand(id, m_codes.code(k).name());
        }
    }

    QMainWindow& m_window;
    CommandBinder& m_binder;
    const CGeneticCodeList& m_codes;
    MainMenu m_result;
    std::vector<QMenu*> m_open;
};

QString recentFileText(int index, const QString& name)
{
    // For example index 0 with "A&B" gives "&1 A&&B", index 9 gives "1&0 …", and index 10 gives
    // "11 …" with no mnemonic.
    const int number = index + 1;
    // The first nine take their digit as mnemonic, the tenth its zero.
    const QString label = number < 10    ? QStringLiteral("&%1").arg(number)
                          : number == 10 ? QStringLiteral("1&0")
                                         : QString::number(number);
    QString escaped = name;
    // Doubling '&' makes Qt show a file name's ampersand instead of taking the next letter as
    // mnemonic.
    escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return label + QLatin1Char(' ') + escaped;
}

} // namespace

MainMenu buildMainMenu(QMainWindow& window, CommandBinder& binder, const CGeneticCodeList& codes)
{
    return MenuBuilder(window, binder, codes).build();
}

void showRecentFiles(const MainMenu& menu, const QStringList& names)
{
    for (int i = 0; i < kRecentFileCount; ++i) {
        const auto found = menu.actions.find(recentFileCommand(i));
        if (found == menu.actions.end())
            continue;
        QAction* action = found->second;
        // Slots past the list are hidden except the first, which falls back to the placeholder
        // text when there are no names.
        if (i < names.size())
            action->setText(recentFileText(i, names[i]));
        else if (i == 0)
            action->setText(QStringLiteral("Recent File"));
        action->setVisible(i < names.size() || i == 0);
    }
}

void addViewAccelerators(QWidget& view, const MainMenu& menu)
{
    for (const MenuItem& item : menuTable()) {
        const auto found = menu.actions.find(item.id);
        if (item.kind != MenuItemKind::command || !item.viewAccelerator || found == menu.actions.end())
            continue;
        QAction* command = found->second;
        // A second action owned by the view carries the view-only key, and WindowShortcut keeps it
        // active only while the view's window is. Its enabled state follows the menu command
        // through changed, and triggering it triggers that command, so both keys reach the same
        // handlers.
        auto* key = new QAction(&view);
        key->setShortcut(QKeySequence(QString::fromUtf8(item.viewAccelerator), QKeySequence::PortableText));
        key->setShortcutContext(Qt::WindowShortcut);
        key->setEnabled(command->isEnabled());
        QObject::connect(command, &QAction::changed, key, [key, command] { key->setEnabled(command->isEnabled()); });
        QObject::connect(key, &QAction::triggered, command, &QAction::trigger);
        view.addAction(key);
    }
}
