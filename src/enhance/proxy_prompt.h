#pragma once
// Asks for proxy details before a Lumicall job when no connection was found.

class QWidget;

// True to go on, false when the user cancelled the prompt and the command
// must be abandoned.
bool runProxyPrompt(QWidget* parent);
