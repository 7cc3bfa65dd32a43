// The main window's command table: every menu entry in menu order with its
// name, caption and what it does, and the toolbar's buttons by position.
#pragma once

#include <span>

namespace voran {

enum class EntryKind { Menu, Submenu, Separator, Command };

// How a command reaches its window.
enum class OpenAction {
    None,        // a submenu, separator or menu title
    Reopen,      // close the window if open, then show it modeless
    ReopenModal, // close the window if open, then show it modal
    ShowModal,   // show it modal without closing it first
    Show,        // show the open window, or load it modeless when none is open
    Run,         // an operation of its own, no window
};

struct CommandEntry {
    EntryKind kind;
    const char* name;     // objectName of the action
    const char* caption;  // menu text, "&" marks the accelerator
    int level;            // 0 menu title, 1 entry, 2 entry of a submenu
    bool disabledAtStart; // one of the 43 entries that need a design
    OpenAction action;
    const char* window; // object name of the window it opens, or nullptr
    const char* trap;   // message of the command's error trap, or nullptr
};

std::span<const CommandEntry> CommandTable();
const CommandEntry* FindCommand(const char* name);

struct ToolbarEntry {
    const char* key; // nullptr for a separator
    const char* tooltip;
    int icon; // 1-based index of the icon
    bool enabledAtStart;
    const char* command; // the menu command it runs, or nullptr
    const char* window;  // for buttons that reopen a window themselves
    OpenAction action;
    const char* trap; // its own error trap: nullptr none, "" silent, else the message
};

// 23 positions, separators included; position p is element p - 1.
std::span<const ToolbarEntry> ToolbarTable();

} // namespace voran
